// What a new board holds before anything is loaded into it: its settings and
// option defaults, its layers with the electrical stack linked from top to
// bottom, one drill pair and the design rules every new board starts with.
#include <string>
#include <vector>

#include "BoardStore.h"
#include "Kinds.h"

namespace morvik {

namespace {

using T = TFieldType;

// One entry of kBoardDefaults: a field's name and type, and the value PopulateNewBoard stores
// under them with board.Set.
struct TBoardDefault {
  TFieldInfo Field;
  TValue Value;
};

// Values that are not 0 or empty on a new board.
const TBoardDefault kBoardDefaults[] = {
    {{"CurrentLayer", T::LayerCode}, int64_t{kTopLayerId}},
    {{"BoardInfo.6", T::I32}, int64_t{100000000}},  // sheet 10000 x 8000 mil
    {{"BoardInfo.7", T::I32}, int64_t{80000000}},
    {{"SplitPlaneMode", T::I32}, int64_t{1}},
    {{"ExternalDielectrics.1", T::Text}, std::string("FR-4")},
    {{"ExternalDielectrics.2", T::U8}, int64_t{1}},
    {{"ExternalDielectrics.3", T::Real}, 4.8},
    {{"ExternalDielectrics.4", T::I32}, int64_t{126000}},
    {{"ExternalDielectrics.5", T::Text}, std::string("FR-4")},
    {{"ExternalDielectrics.6", T::U8}, int64_t{1}},
    {{"ExternalDielectrics.7", T::Real}, 4.8},
    {{"ExternalDielectrics.8", T::I32}, int64_t{126000}},
    {{"GridOptions.5", T::Real}, 200000.0},  // snap and component grids of 20 mil
    {{"GridOptions.6", T::Real}, 200000.0},
    {{"GridOptions.7", T::Real}, 200000.0},
    {{"GridOptions.8", T::Real}, 200000.0},
    {{"GridOptions.11", T::Real}, 1000000.0},
    {{"GridOptions.12", T::Real}, 1000000.0},
    {{"GridOptions.13", T::Real}, 200000.0},
    {{"GridOptions.14", T::Real}, 200000.0},
    {{"PrinterOptions.11", T::Real}, 1.0},  // print scale
    {{"PlacerOptions.1", T::Text}, std::string("Cluster")},
    {{"GerberOptions.13", T::Text}, std::string("Gerber")},
};

// The electrical layers of the stack, top to bottom.
std::vector<uint8_t> StackOrder() {
  // The top layer comes first, then the ids from 2 up to the one below kBottomLayerId, then every
  // plane id from kFirstPlaneId to kLastPlaneId, and the bottom layer last, so the planes sit
  // after all the mid layers rather than among them.
  std::vector<uint8_t> order{kTopLayerId};
  for (uint8_t id = 2; id < kBottomLayerId; ++id) order.push_back(id);
  for (uint8_t id = kFirstPlaneId; id <= kLastPlaneId; ++id) order.push_back(id);
  order.push_back(kBottomLayerId);
  return order;
}

// Each layer value is stored on the board itself, under the key IndexedKey builds from "Layers",
// the layer id and the value's name.
void SetLayerValue(TObject& board, unsigned id, const char* name, TFieldType type, TValue value) {
  board.Set(IndexedKey("Layers", id, name), type, std::move(value));
}

// Every layer id from 1 to kLastLayer gets its name and the same copper and FR-4 dielectric
// values, and plane layers also get a net name; the links that follow are set only on the layers
// StackOrder returns.
void AddLayers(TObject& board) {
  for (unsigned id = 1; id <= kLastLayer; ++id) {
    SetLayerValue(board, id, "Name", T::Text, std::string(LayerName(static_cast<uint8_t>(id))));
    SetLayerValue(board, id, "CopperThickness", T::I32, int64_t{14000});
    SetLayerValue(board, id, "DielectricMaterial", T::Text, std::string("FR-4"));
    SetLayerValue(board, id, "DielectricType", T::U8, int64_t{1});
    SetLayerValue(board, id, "DielectricConstant", T::Real, 4.8);
    SetLayerValue(board, id, "DielectricHeight", T::I32, int64_t{126000});
    if (IsPlaneLayer(id)) SetLayerValue(board, id, "NetName", T::Text, std::string(kNoPlaneNet));
  }
  const std::vector<uint8_t> order = StackOrder();
  for (size_t i = 0; i < order.size(); ++i) {
    // A layer with no neighbour on one side gets 0 there, so the top layer's PrevLayer and the
    // bottom layer's NextLayer are 0 and mark the two ends of the stack.
    const int64_t prev = i > 0 ? order[i - 1] : 0;
    const int64_t next = i + 1 < order.size() ? order[i + 1] : 0;
    SetLayerValue(board, order[i], "PrevLayer", T::LayerId, prev);
    SetLayerValue(board, order[i], "NextLayer", T::LayerId, next);
  }
}

// One drill pair, stored at index 0 under a count of 1, spanning the stack from the top layer to
// the bottom one.
void AddLayerPairs(TObject& board) {
  board.Set("LayerPairs.Count", T::I32, int64_t{1});
  board.Set(IndexedKey("LayerPairs", 0, "PairLayer1"), T::LayerCode, int64_t{kTopLayerId});
  board.Set(IndexedKey("LayerPairs", 0, "PairLayer2"), T::LayerCode, int64_t{kBottomLayerId});
}

struct TNewRule {
  uint8_t RuleKind;
  const char* RuleName;
  int64_t RuleValue;
};

// The four rules each new board starts with; the first number is the rule kind given to
// CreateRule, and 100000 is 10 mil, so the width rule also asks for 10 mil.
const TNewRule kNewRules[] = {
    {0, "Clearance", 100000},  // 10 mil
    {2, "Width", 100000},
    {15, "ShortCircuit", 0},
    {16, "UnRoutedNet", -1},
};

// Each rule is made by the document, given its name, value, scopes of All and the MultiLayer
// layer, and only then made a member of the board.
void AddRules(TDocument& document, TObject& board) {
  for (const TNewRule& field : kNewRules) {
    TObject& rule = document.CreateRule(field.RuleKind);
    rule.Set("RuleName", T::Text, std::string(field.RuleName));
    rule.Set("RuleFlag1", T::U8, int64_t{0});
    rule.Set("RuleValue", T::I32, field.RuleValue);
    rule.Set("RuleFlag2", T::U8, int64_t{0});
    rule.Set("Scope1", T::Text, std::string("All"));
    rule.Set("Scope2", T::Text, std::string("All"));
    rule.Set("Layer", T::LayerCode, int64_t{kMultiLayerId});
    document.AddMember(board, rule);
  }
}

}  // namespace

// Stores the defaults from kBoardDefaults, then the layers, the drill pair and the rules; the
// rules are created in the document passed here and added as members of this board.
void PopulateNewBoard(TDocument& document, TObject& board) {
  for (const TBoardDefault& value : kBoardDefaults)
    board.Set(value.Field.Name, value.Field.Type, value.Value);
  AddLayers(board);
  AddLayerPairs(board);
  AddRules(document, board);
}

}  // namespace morvik
