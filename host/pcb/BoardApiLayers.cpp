// The board's layer stack, layer dielectrics and drill layer pairs.
#include <deque>
#include <string>
#include <string_view>

#include "BoardStore.h"
#include "Checks.h"
#include "ExportGuard.h"
#include "Kinds.h"
#include "PcbApiExports.h"

using namespace morvik;

namespace {

// Group under which each layer's values are kept, one key per suffix, so layer 5's name is stored
// as "Layers.5.Name"; the layer, plane and dielectric queries all write under it.
constexpr const char* kLayers = "Layers";
constexpr const char* kPairs = "LayerPairs";
// The number of drill layer pairs; it bounds the indexes the pair query accepts, so pairs are
// addressed 0..Count-1.
const TFieldInfo kPairCount = {"LayerPairs.Count", TFieldType::I32};

// The newest net of that name not deleted; 0 for none.
uint32_t NewestNetNamed(std::string_view name) {
  // An empty name or the no-net marker binds nothing, even if some net is literally called "(No
  // Net)".
  if (name.empty() || name == kNoPlaneNet) return 0;
  static const TFieldName kName("Name");
  const std::deque<TObject>& objects = TDocument::Instance().Objects();
  // Walking from the back of the object list makes the last-added live net of that name win when
  // several share it.
  for (auto o = objects.rbegin(); o != objects.rend(); ++o)
    if (o->Kind == kKindNet && !o->Deleted && o->TextView(kName) == name) return o->Handle;
  return 0;
}

// An internal plane keeps the net it was named after, not only its name:
// nets may share a name. When a store gives the plane another name, it
// takes the net just stored under that name (the newest of that name); a
// store that leaves the name as it was keeps the plane's net.
void BindPlaneNet(TObject& board, uint8_t id, const std::string& before) {
  const std::string name = board.Text(IndexedKey(kLayers, id, "NetName"));
  // An unchanged name keeps the stored handle, even if a newer net of that name now exists.
  if (name == before) return;
  // When no live net has that name, handle 0 is stored.
  board.Set(IndexedKey(kLayers, id, kPlaneNet.Name), kPlaneNet.Type, int64_t{NewestNetNamed(name)});
}

// Shared by the layer, plane and dielectric queries: checks the board handle and the layer id,
// exchanges the values in pointer order, and after a plane store rebinds the plane's net. Returns
// 0 on success, kRefused after recording why.
int32_t ExchangeLayer(const char* call, uint8_t dir, uint32_t board, uint8_t id, bool plane,
                      std::span<const TFieldInfo> values, std::initializer_list<void*> pointers) {
  TObject* object = FindBoard(call, board);
  if (!object) return kRefused;
  // Id 0 (NoLayer) and anything above 82 are refused.
  if (id < 1 || id > kLastLayer) return Refuse(call, board, "no layer id " + std::to_string(id));
  if (plane && !IsPlaneLayer(id))
    return Refuse(call, board, "layer id " + std::to_string(id) + " is no internal plane");
  // Only a store (direction 0) into a plane can rename its net, so only then is the name before
  // the exchange kept for comparison.
  const bool rename = plane && dir == 0;
  const std::string before = rename ? object->Text(IndexedKey(kLayers, id, "NetName")) : std::string();
  ExchangeIndexed(dir, *object, kLayers, id, values, pointers);
  if (rename) BindPlaneNet(*object, id, before);
  return 0;
}

int32_t PairCount(const TObject& board) {
  return static_cast<int32_t>(board.Int(kPairCount.Name));
}

// A new count drops the pairs beyond it, so they cannot reappear later.
void SetPairCount(TObject& board, int32_t count) {
  // Clamps into 0..1024: a count of -3 becomes 0 and drops every pair, 2000 becomes 1024.
  if (count < 0) count = 0;
  if (count > kMaxLayerPairs) count = kMaxLayerPairs;
  // The stored count is still the old one here: going from 5 to 2 erases pairs 2, 3 and 4, while
  // raising the count erases nothing and leaves the new indexes unset.
  for (int32_t i = count; i < PairCount(board); ++i)
    for (const TFieldInfo& value : kPairValues)
      board.Erase(IndexedKey(kPairs, static_cast<unsigned>(i), value.Name));
  board.Set(kPairCount.Name, kPairCount.Type, int64_t{count});
}

}  // namespace

extern "C" {

int32_t PCB9_CALL PcbApi_QueryLayer(uint8_t Dir, uint8_t LayerId, uint32_t Board,
                                    TShortString* Name, int32_t* CopperThickness,
                                    uint8_t* LayerFlag1, uint8_t* LayerFlag2, uint8_t* PrevLayer,
                                    uint8_t* NextLayer, uint8_t* LayerValue) try {
  return ExchangeLayer(__func__, Dir, Board, LayerId, false, kLayerValues,
                       {Name, CopperThickness, LayerFlag1, LayerFlag2, PrevLayer, NextLayer,
                        LayerValue});
} catch (...) {
  return ExportFault(__func__, kRefused);
}

// Only plane ids 39..54 are accepted; a store that changes NetName also rebinds the plane's net
// handle.
int32_t PCB9_CALL PcbApi_QueryInternalPlane(uint8_t Dir, uint8_t LayerId, uint32_t Board,
                                            TShortString* Name, int32_t* CopperThickness,
                                            uint8_t* LayerFlag1, uint8_t* LayerFlag2,
                                            uint8_t* PrevLayer, uint8_t* NextLayer,
                                            TShortString* NetName) try {
  return ExchangeLayer(__func__, Dir, Board, LayerId, true, kPlaneValues,
                       {Name, CopperThickness, LayerFlag1, LayerFlag2, PrevLayer, NextLayer,
                        NetName});
} catch (...) {
  return ExportFault(__func__, kRefused);
}

// Dielectric values share the layer's key prefix under other suffixes, so any id 1..82 is
// accepted.
int32_t PCB9_CALL PcbApi_QueryLayerDielectric(uint8_t Dir, uint8_t LayerId, uint32_t Board,
                                              TShortString* Material, uint8_t* Type,
                                              double* Constant, int32_t* Height) try {
  return ExchangeLayer(__func__, Dir, Board, LayerId, false, kDielectricValues,
                       {Material, Type, Constant, Height});
} catch (...) {
  return ExportFault(__func__, kRefused);
}

// Direction 1 reads the count; any other value stores *Count, clamped, which drops the pairs past
// it. The pointer is needed either way.
int32_t PCB9_CALL PcbApi_QueryBoardLayerPairsCount(uint32_t Board, int32_t* Count, uint8_t Dir) try {
  TObject* board = FindBoard(__func__, Board);
  if (!board) return kRefused;
  if (!Count) return Refuse(__func__, Board, "no count pointer");
  if (Dir == 1)
    *Count = PairCount(*board);
  else
    SetPairCount(*board, *Count);
  return 0;
} catch (...) {
  return ExportFault(__func__, kRefused);
}

int32_t PCB9_CALL PcbApi_QueryBoardLayerPairAt(uint8_t Dir, uint32_t Board, int32_t Index,
                                               uint32_t* PairLayer1, uint32_t* PairLayer2,
                                               uint8_t* PairFlag2, uint8_t* PairFlag1) try {
  TObject* board = FindBoard(__func__, Board);
  if (!board) return kRefused;
  // Index is zero-based and must be below the current count, so the count has to be raised before
  // new pairs are written.
  if (Index < 0 || Index >= PairCount(*board))
    return Refuse(__func__, Board, "no layer pair " + std::to_string(Index));
  ExchangeIndexed(Dir, *board, kPairs, static_cast<unsigned>(Index), kPairValues,
                  {PairLayer1, PairLayer2, PairFlag2, PairFlag1});
  return 0;
} catch (...) {
  return ExportFault(__func__, kRefused);
}

}  // extern "C"
