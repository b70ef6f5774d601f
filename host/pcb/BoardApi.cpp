// The board's settings and option queries. Each query copies between the
// caller's pointers and the board's stored values by the group's field
// table; per-index queries check their index and touch nothing (status 1)
// outside its range.
#include <string>

#include "BoardStore.h"
#include "Checks.h"
#include "ExportGuard.h"
#include "PcbApiExports.h"

using namespace morvik;

namespace {

// Inclusive at both ends: with first 1 and last kLastLayer, index 0 is refused and kLastLayer is
// accepted.
bool InRange(unsigned index, unsigned first, unsigned last) {
  return index >= first && index <= last;
}

// The board handle is looked up first, and the exported function's name goes along with the
// lookup. An unknown board returns kRefused before any pointer is touched. Otherwise
// ExchangeFields pairs each pointer with group.Fields in list order and moves values in the
// direction dir selects, then 0 is returned. Because the list holds only void*, each pointer's
// position and type must match its entry in the table.
int32_t ExchangeGroup(const char* call, uint8_t dir, uint32_t board, const TBoardGroup& group,
                      std::initializer_list<void*> pointers) {
  TObject* object = FindBoard(call, board);
  if (!object) return kRefused;
  ExchangeFields(dir, *object, group.Fields, pointers);
  return 0;
}

// Checks the board first and then the index. An unknown board gives kRefused. An index outside
// first..last goes through Refuse with "no index N", and Refuse's status is returned; for example
// index 0 with first 1 gives "no index 0". Only a valid index reaches ExchangeIndexed, which gets
// the group's name and its per-index value table.
int32_t ExchangeAt(const char* call, uint8_t dir, uint32_t board, const char* group,
                   unsigned index, unsigned first, unsigned last,
                   std::span<const TFieldInfo> values, std::initializer_list<void*> pointers) {
  TObject* object = FindBoard(call, board);
  if (!object) return kRefused;
  // Callers pass uint8_t indexes, widened to unsigned, so no index can be negative.
  if (!InRange(index, first, last)) return Refuse(call, board, "no index " + std::to_string(index));
  ExchangeIndexed(dir, *object, group, index, values, pointers);
  return 0;
}

}  // namespace

extern "C" {

// The function-level try catches every exception, so none crosses the extern "C" boundary; it
// returns what ExportFault gives for kRefused. The ten pointers follow kBoardInfo's field order,
// and CurrentLayer is the ninth field.
int32_t PCB9_CALL PcbApi_QueryBoard(uint8_t Dir, uint32_t Board, int32_t* Value1,
                                    TShortString* Value2, uint8_t* Value3, int32_t* Value4,
                                    int32_t* Value5, int32_t* Value6, int32_t* Value7,
                                    uint8_t* Value8, uint32_t* CurrentLayer, int32_t* Value10) try {
  return ExchangeGroup(__func__, Dir, Board, kBoardInfo,
                       {Value1, Value2, Value3, Value4, Value5, Value6, Value7, Value8,
                        CurrentLayer, Value10});
} catch (...) {
  return ExportFault(__func__, kRefused);
}

// One entry per layer id from 1 to kLastLayer: two bytes and one int32 for each layer.
int32_t PCB9_CALL PcbApi_QueryBoardLayerInfo(uint8_t Dir, uint32_t Board, uint8_t LayerId,
                                             uint8_t* A, uint8_t* B, int32_t* Info) try {
  return ExchangeAt(__func__, Dir, Board, "LayerInfo", LayerId, 1, kLastLayer, kLayerInfoValues,
                    {A, B, Info});
} catch (...) {
  return ExportFault(__func__, kRefused);
}

// Builds its own one-field table instead of a named group: a single I32 field, "SplitPlaneMode".
// Being static, it is built once. The board lookup and the exchange are the same as in
// ExchangeGroup, written out inline.
int32_t PCB9_CALL PcbApi_QueryBoardSplitPlaneMode(uint8_t Dir, uint32_t Board, int32_t* Mode) try {
  static const TFieldInfo kMode[] = {{"SplitPlaneMode", TFieldType::I32}};
  TObject* object = FindBoard(__func__, Board);
  if (!object) return kRefused;
  ExchangeFields(Dir, *object, kMode, {Mode});
  return 0;
} catch (...) {
  return ExportFault(__func__, kRefused);
}

// Fourteen pointers of three types (bytes, doubles and one int32 ninth), which must match
// kGridOptions entry for entry.
int32_t PCB9_CALL PcbApi_QueryBoardGridsEx(uint8_t Dir, uint32_t Board, uint8_t* Value1,
                                           uint8_t* Value2, uint8_t* Value3, uint8_t* Value4,
                                           double* Value5, double* Value6, double* Value7,
                                           double* Value8, int32_t* Value9, uint8_t* Value10,
                                           double* Value11, double* Value12, double* Value13,
                                           double* Value14) try {
  return ExchangeGroup(__func__, Dir, Board, kGridOptions,
                       {Value1, Value2, Value3, Value4, Value5, Value6, Value7, Value8, Value9,
                        Value10, Value11, Value12, Value13, Value14});
} catch (...) {
  return ExportFault(__func__, kRefused);
}

// Twenty-four pointers: two int32 first, then 22 bytes, in kOutputOptions order.
int32_t PCB9_CALL PcbApi_QueryBoardOutputOptions(
    uint8_t Dir, uint32_t Board, int32_t* Value1, int32_t* Value2, uint8_t* Value3,
    uint8_t* Value4, uint8_t* Value5, uint8_t* Value6, uint8_t* Value7, uint8_t* Value8,
    uint8_t* Value9, uint8_t* Value10, uint8_t* Value11, uint8_t* Value12, uint8_t* Value13,
    uint8_t* Value14, uint8_t* Value15, uint8_t* Value16, uint8_t* Value17, uint8_t* Value18,
    uint8_t* Value19, uint8_t* Value20, uint8_t* Value21, uint8_t* Value22, uint8_t* Value23,
    uint8_t* Value24) try {
  return ExchangeGroup(__func__, Dir, Board, kOutputOptions,
                       {Value1,  Value2,  Value3,  Value4,  Value5,  Value6,  Value7,  Value8,
                        Value9,  Value10, Value11, Value12, Value13, Value14, Value15, Value16,
                        Value17, Value18, Value19, Value20, Value21, Value22, Value23, Value24});
} catch (...) {
  return ExportFault(__func__, kRefused);
}

// Indexes 1 to kOptionLayerCount, one byte each, in the "PlotLayers" group.
int32_t PCB9_CALL PcbApi_QueryBoardOutputOptionsPlotLayers(uint8_t Dir, uint32_t Board,
                                                           uint8_t Index, uint8_t* Value) try {
  return ExchangeAt(__func__, Dir, Board, "PlotLayers", Index, 1, kOptionLayerCount, kPlotLayerValue,
                    {Value});
} catch (...) {
  return ExportFault(__func__, kRefused);
}

// Shares its range and value table kPlotLayerValue with the PlotLayers query; only the group name
// "FlipLayers" differs.
int32_t PCB9_CALL PcbApi_QueryBoardOutputOptionsFlipLayers(uint8_t Dir, uint32_t Board,
                                                           uint8_t Index, uint8_t* Value) try {
  return ExchangeAt(__func__, Dir, Board, "FlipLayers", Index, 1, kOptionLayerCount, kPlotLayerValue,
                    {Value});
} catch (...) {
  return ExportFault(__func__, kRefused);
}

// Nineteen pointers in kGerberOptions order; the thirteenth is a TShortString and the rest are
// bytes or int32.
int32_t PCB9_CALL PcbApi_QueryBoardGerberOptions(
    uint8_t Dir, uint32_t Board, uint8_t* Value1, uint8_t* Value2, uint8_t* Value3,
    uint8_t* Value4, uint8_t* Value5, uint8_t* Value6, uint8_t* Value7, int32_t* Value8,
    int32_t* Value9, int32_t* Value10, int32_t* Value11, int32_t* Value12, TShortString* Value13,
    int32_t* Value14, uint8_t* Value15, uint8_t* Value16, int32_t* Value17, int32_t* Value18,
    uint8_t* Value19) try {
  return ExchangeGroup(__func__, Dir, Board, kGerberOptions,
                       {Value1, Value2, Value3, Value4, Value5, Value6, Value7, Value8, Value9,
                        Value10, Value11, Value12, Value13, Value14, Value15, Value16, Value17,
                        Value18, Value19});
} catch (...) {
  return ExportFault(__func__, kRefused);
}

// Twenty-six pointers in kPrinterOptions order: three short strings first, then bytes, int32 and
// doubles mixed.
int32_t PCB9_CALL PcbApi_QueryBoardPrinterOptions(
    uint8_t Dir, uint32_t Board, TShortString* Value1, TShortString* Value2, TShortString* Value3,
    uint8_t* Value4, uint8_t* Value5, uint8_t* Value6, uint8_t* Value7, uint8_t* Value8,
    uint8_t* Value9, int32_t* Value10, double* Value11, double* Value12, double* Value13,
    uint8_t* Value14, uint8_t* Value15, uint8_t* Value16, double* Value17, double* Value18,
    double* Value19, int32_t* Value20, int32_t* Value21, uint8_t* Value22, uint8_t* Value23,
    uint8_t* Value24, uint8_t* Value25, uint8_t* Value26) try {
  return ExchangeGroup(__func__, Dir, Board, kPrinterOptions,
                       {Value1,  Value2,  Value3,  Value4,  Value5,  Value6,  Value7,
                        Value8,  Value9,  Value10, Value11, Value12, Value13, Value14,
                        Value15, Value16, Value17, Value18, Value19, Value20, Value21,
                        Value22, Value23, Value24, Value25, Value26});
} catch (...) {
  return ExportFault(__func__, kRefused);
}

// Pens are numbered from 1 to kPenCount, with two int32 values for each pen.
int32_t PCB9_CALL PcbApi_QueryBoardPrinterOptionsPlotterPen(uint8_t Dir, uint32_t Board,
                                                            uint8_t Pen, int32_t* First,
                                                            int32_t* Second) try {
  return ExchangeAt(__func__, Dir, Board, "PlotterPens", Pen, 1, kPenCount, kPenValues, {First, Second});
} catch (...) {
  return ExportFault(__func__, kRefused);
}

// Indexed by layer id over the same 1..kLastLayer range as LayerInfo, with four values per layer
// from kCompositeValues.
int32_t PCB9_CALL PcbApi_QueryBoardPrinterOptionsCompositeLayer(uint8_t Dir, uint32_t Board,
                                                                uint8_t LayerId, int32_t* Value1,
                                                                int32_t* Value2, uint8_t* Value3,
                                                                int32_t* Value4) try {
  return ExchangeAt(__func__, Dir, Board, "CompositeLayers", LayerId, 1, kLastLayer, kCompositeValues,
                    {Value1, Value2, Value3, Value4});
} catch (...) {
  return ExportFault(__func__, kRefused);
}

// Two short strings, then four bytes, in kPlacerOptions order.
int32_t PCB9_CALL PcbApi_QueryBoardAdvancedPlacerOptions(uint8_t Dir, uint32_t Board,
                                                         TShortString* Value1,
                                                         TShortString* Value2, uint8_t* Value3,
                                                         uint8_t* Value4, uint8_t* Value5,
                                                         uint8_t* Value6) try {
  return ExchangeGroup(__func__, Dir, Board, kPlacerOptions,
                       {Value1, Value2, Value3, Value4, Value5, Value6});
} catch (...) {
  return ExportFault(__func__, kRefused);
}

// One byte and one short string, in kEcoOptions order.
int32_t PCB9_CALL PcbApi_QueryBoardEngineeringChangeOrderOptions(uint8_t Dir, uint32_t Board,
                                                                 uint8_t* Value1,
                                                                 TShortString* Value2) try {
  return ExchangeGroup(__func__, Dir, Board, kEcoOptions, {Value1, Value2});
} catch (...) {
  return ExportFault(__func__, kRefused);
}

// The top's four values come first, then the bottom's in the same material, type, constant, height
// order; this order must hold in the table too.
int32_t PCB9_CALL PcbApi_QueryBoardExternalDielectrics(
    uint8_t Dir, uint32_t Board, TShortString* TopMaterial, uint8_t* TopType, double* TopConstant,
    int32_t* TopHeight, TShortString* BottomMaterial, uint8_t* BottomType,
    double* BottomConstant, int32_t* BottomHeight) try {
  return ExchangeGroup(__func__, Dir, Board, kExternalDielectrics,
                       {TopMaterial, TopType, TopConstant, TopHeight, BottomMaterial, BottomType,
                        BottomConstant, BottomHeight});
} catch (...) {
  return ExportFault(__func__, kRefused);
}

}  // extern "C"
