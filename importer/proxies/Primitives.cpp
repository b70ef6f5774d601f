/*
 * Proxies for host board objects: each keeps a handle and local copies of the host's fields.
 * Sync(Direction) runs SyncBitFields and then exchanges the fields with the host through that
 * kind's PcbApi_Query call, with the direction choosing fetch or store. Text and pad also clamp
 * their strings to capacity after the exchange and make further host calls. A pad's per-layer
 * arrays are filled layer by layer on fetch, or written according to its stack mode on store. The
 * pad's per-layer getters read those arrays, not the host, so they return whatever the last fetch
 * or assignment left there. Via size and shape, by contrast, are asked of the host on each call.
 */
#include "proxies/Primitives.h"

#include <algorithm>
#include <cmath>

#include "hostapi/HostOps.h"
#include "hostapi/PcbApi.h"
#include "hostapi/PcbApiObjectsCustom.h"

namespace pcb9 {

// --- track ---------------------------------------------------------------------

TPcbTrack::TPcbTrack(uint32_t handle) : TPCBObject(handle) { ObjectKind = kTrackKind; }

int32_t TPcbTrack::Sync(uint8_t Direction) {
  SyncBitFields(Direction);
  return PcbApi_QueryTrack(Direction, Handle, &Flags, &Index, &Layer, &Net, &StateFlag,
                           &OwnerComponent, &X, &Y, &X2, &Y2, &Width, &OwnerPolygon,
                           &OwnerCoordinate, &OwnerDimension);
}

// The base moves the first point; this moves the second end by the same offset.
void TPcbTrack::MoveBy(int32_t dx, int32_t dy) {
  TPCBObject::MoveBy(dx, dy);
  X2 = ShiftCoord(X2, dx);
  Y2 = ShiftCoord(Y2, dy);
}

// --- via -----------------------------------------------------------------------

TPcbVia::TPcbVia(uint32_t handle) : TPCBObject(handle) { ObjectKind = kViaKind; }

int32_t TPcbVia::Sync(uint8_t Direction) {
  SyncBitFields(Direction);
  // The via's layer crosses as a host layer id, not as a layer code.
  TLayerId layerId = GetLayer();
  // The layer is passed through a local id: GetLayer first, so a store sends the current layer,
  // and SetLayer after, so a fetch takes the host's value.
  int32_t status = PcbApi_QueryVia(Direction, Handle, &Flags, &Index, &layerId, &Net, &StateFlag,
                                   &OwnerComponent, &X, &Y, &Size, &HoleSize, &StartLayer,
                                   &EndLayer, &ExtraFlag1, &ExtraFlag2);
  SetLayer(layerId);
  return status;
}

int32_t TPcbVia::GetSizeOnLayer(TLayerId layer) {
  int32_t xSize = 0, ySize = 0;
  // A non-zero host result gives 0. Only the X size is returned; the Y size is dropped.
  if (PcbApi_QueryPadOrViaSizeOnLayer(Handle, layer, &xSize, &ySize) != 0) return 0;
  return xSize;
}

uint8_t TPcbVia::GetShapeOnLayer(TLayerId layer) {
  uint8_t shape = 0;
  if (PcbApi_QueryPadOrViaShapeOnLayer(Handle, layer, &shape) != 0) return 0;
  return shape;
}

// --- fill ----------------------------------------------------------------------

TPcbFill::TPcbFill(uint32_t handle) : TPCBObject(handle) { ObjectKind = kFillKind; }

int32_t TPcbFill::Sync(uint8_t Direction) {
  SyncBitFields(Direction);
  return PcbApi_QueryFill(Direction, Handle, &Flags, &Index, &Layer, &Net, &StateFlag,
                          &OwnerComponent, &X, &Y, &X2, &Y2, &OwnerPolygon, &Rotation);
}

void TPcbFill::MoveBy(int32_t dx, int32_t dy) {
  TPCBObject::MoveBy(dx, dy);
  X2 = ShiftCoord(X2, dx);
  Y2 = ShiftCoord(Y2, dy);
}

// --- arc -----------------------------------------------------------------------

TPcbArc::TPcbArc(uint32_t handle) : TPCBObject(handle) { ObjectKind = kArcKind; }

int32_t TPcbArc::Sync(uint8_t Direction) {
  SyncBitFields(Direction);
  return PcbApi_QueryArc(Direction, Handle, &Flags, &Index, &Layer, &Net, &StateFlag,
                         &OwnerComponent, &X, &Y, &Radius, &StartAngle, &EndAngle, &Width,
                         &OwnerPolygon);
}

// --- text ----------------------------------------------------------------------

TPcbText::TPcbText(uint32_t handle) : TPCBObject(handle) {
  ObjectKind = kTextKind;
  // These TrueType defaults are what a store sends unless they are changed first; a fetch
  // overwrites them.
  TrueTypeFontName.Assign("Arial");
  TrueTypeValue = MilsToUnitsRounded(20);
}

int32_t TPcbText::Sync(uint8_t Direction) {
  SyncBitFields(Direction);
  PcbApi_QueryText(Direction, Handle, &Flags, &Index, &Layer, &Net, &StateFlag, &OwnerComponent,
                   &X, &Y, &Height, &Font, &Rotation, &Mirrored, &Text, &Width, &OwnerCoordinate,
                   &OwnerDimension);
  // Clamping after the exchange keeps a longer host string within kTextCapacity.
  Text.Clamp(kTextCapacity);
  // The status returned comes from this TrueType call, raised to 1 when the bar-code call returns
  // 1; the text query's own result is not kept.
  int32_t status = PcbApi_QueryTrueTypeTextInfo(Direction, Handle, &TrueTypeByte1,
                                                &TrueTypeFontName, &TrueTypeByte2, &TrueTypeByte3,
                                                &TrueTypeByte4, &TrueTypeValue);
  // The display string only ever comes from the host, whatever the direction.
  PcbApi_GetDesignatorDisplayString(&DisplayText, Handle);
  DisplayText.Clamp(kTextCapacity);
  if (PcbApi_QueryBarCodeTextInfo(Direction, Handle, &BarCodeByte1, &BarCodeByte2, &BarCodeByte3,
                                  &BarCodeByte4) == 1)
    status = 1;
  return status;
}

// --- pad -----------------------------------------------------------------------

TPcbPad::TPcbPad(uint32_t handle) : TPCBObject(handle) { ObjectKind = kPadKind; }

int32_t TPcbPad::Sync(uint8_t Direction) {
  SyncBitFields(Direction);
  int32_t status = PcbApi_QueryPad(
      Direction, Handle, &Flags, &Index, &Layer, &Net, &StateFlag, &OwnerComponent, &X, &Y,
      &TopXSize, &TopYSize, &MidXSize, &MidYSize, &BottomXSize, &BottomYSize, &HoleSize, &TopShape,
      &MidShape, &BottomShape, &Name, &PadByte1, &PadByte2, &Rotation, &PadString1, &PadString2,
      &PadValue1, &PadString3, &PadByte3, &PadByte4, &PadValue2, &PadReal, &PadValue3, &PadValue4,
      &PadValue5, &ExtraFlag1, &ExtraFlag2);
  // Strings are clamped even when the pad query fails, so they never exceed kNameCapacity.
  Name.Clamp(kNameCapacity);
  PadString1.Clamp(kNameCapacity);
  PadString2.Clamp(kNameCapacity);
  PadString3.Clamp(kNameCapacity);
  // On a failed query the stack mode and the layer arrays are left as they were.
  if (status != 0) return status;
  PcbApi_QueryPadStackMode(Direction, Handle, &StackMode);
  // Only kSyncFetch reads the layers; any other direction writes them.
  if (Direction == kSyncFetch)
    FetchLayers();
  else
    StoreLayers();
  return 0;
}

// 332 host calls per pad: the host is bound once for all of them (the
// Sync before has bound it) and each call goes straight to its function.
void TPcbPad::FetchLayers() {
  EnsureBound();
  const TPcbApiTable& api = PcbApi();
  using detail::CallOrDefault;
  for (int i = 0; i < kLayerIdCount; ++i) {
    const auto id = static_cast<TLayerId>(i);
    // Each array has one slot per layer id, indexed by i, so it must hold kLayerIdCount entries.
    CallOrDefault<int32_t>(api.PcbApi_QueryPadOrViaShapeOnLayer, 0, Handle, id, &LayerShape[i]);
    CallOrDefault<int32_t>(api.PcbApi_QueryPadOrViaSizeOnLayer, 0, Handle, id, &LayerXSize[i],
                           &LayerYSize[i]);
    CallOrDefault<int32_t>(api.PcbApi_QueryPadCornerRadiusOnLayer, 0, Handle, id,
                           &LayerCornerRadius[i]);
    CallOrDefault<int32_t>(api.PcbApi_QueryPadCRPercentageOnLayer, 0, Handle, id,
                           &LayerCornerPercent[i]);
    // The mid layers share one percentage: the last of them wins.
    if (id == kTopLayer)
      TopCornerPercent = LayerCornerPercent[i];
    else if (id > kTopLayer && id < kBottomLayer)
      MidCornerPercent = LayerCornerPercent[i];
    else if (id == kBottomLayer)
      BottomCornerPercent = LayerCornerPercent[i];
  }
}

void TPcbPad::StoreLayers() {
  for (int i = 0; i < kLayerIdCount; ++i) {
    const auto id = static_cast<TLayerId>(i);
    // A full stack sends each layer's own shape, size and corner percentage. Otherwise each
    // rounded-rectangle layer triggers the same three shared percentages for the top, bottom and
    // first mid layer, so two such layers make the identical three calls twice.
    if (StackMode == kFullStack) {
      PcbApi_SetPadShapeOnLayer(Handle, id, LayerShape[i]);
      PcbApi_SetPadSizeOnLayer(Handle, id, LayerXSize[i], LayerYSize[i]);
      PcbApi_SetCRPctOnLayer(Handle, id, LayerCornerPercent[i]);
    } else if (LayerShape[i] == kRoundedRectangle) {
      PcbApi_SetCRPctOnLayer(Handle, kTopLayer, TopCornerPercent);
      PcbApi_SetCRPctOnLayer(Handle, kBottomLayer, BottomCornerPercent);
      PcbApi_SetCRPctOnLayer(Handle, static_cast<TLayerId>(kTopLayer + 1), MidCornerPercent);
    }
  }
}

namespace {
// Ids at or above kLayerIdCount make every getter return 0 instead of indexing past the arrays.
bool ValidLayer(TLayerId layer) { return layer < kLayerIdCount; }
}  // namespace

int32_t TPcbPad::GetXSizeOnLayer(TLayerId layer) {
  return ValidLayer(layer) ? LayerXSize[layer] : 0;
}
int32_t TPcbPad::GetYSizeOnLayer(TLayerId layer) {
  return ValidLayer(layer) ? LayerYSize[layer] : 0;
}
uint8_t TPcbPad::GetShapeOnLayer(TLayerId layer) {
  return ValidLayer(layer) ? LayerShape[layer] : 0;
}
int32_t TPcbPad::GetWidthOnLayer(TLayerId layer) {
  // The width is the smaller side: sizes 60 by 40 give 40.
  return ValidLayer(layer) ? std::min(LayerXSize[layer], LayerYSize[layer]) : 0;
}
int32_t TPcbPad::GetCornerRadiusOnLayer(TLayerId layer) {
  return ValidLayer(layer) ? LayerCornerRadius[layer] : 0;
}

int32_t TPcbPad::LayerCorner(int which, TLayerId layer, int32_t margin) {
  if (!ValidLayer(layer)) return 0;
  // The margin is added on both sides in 64-bit arithmetic, so a large size plus margin cannot
  // overflow: an X size of 600 with margin 10 gives w = 620.
  const double w = static_cast<double>(int64_t{LayerXSize[layer]} + 2 * int64_t{margin});
  const double h = static_cast<double>(int64_t{LayerYSize[layer]} + 2 * int64_t{margin});
  return TurnedCorner(which, X, Y, w, h, Rotation);
}

// Values 0 to 7 give X and then Y for corners 1 to 4 in turn.
int32_t TPcbPad::GetCornerX1OnLayer(TLayerId l, int32_t m) { return LayerCorner(0, l, m); }
int32_t TPcbPad::GetCornerY1OnLayer(TLayerId l, int32_t m) { return LayerCorner(1, l, m); }
int32_t TPcbPad::GetCornerX2OnLayer(TLayerId l, int32_t m) { return LayerCorner(2, l, m); }
int32_t TPcbPad::GetCornerY2OnLayer(TLayerId l, int32_t m) { return LayerCorner(3, l, m); }
int32_t TPcbPad::GetCornerX3OnLayer(TLayerId l, int32_t m) { return LayerCorner(4, l, m); }
int32_t TPcbPad::GetCornerY3OnLayer(TLayerId l, int32_t m) { return LayerCorner(5, l, m); }
int32_t TPcbPad::GetCornerX4OnLayer(TLayerId l, int32_t m) { return LayerCorner(6, l, m); }
int32_t TPcbPad::GetCornerY4OnLayer(TLayerId l, int32_t m) { return LayerCorner(7, l, m); }

// which: 0 = first X, 1 = first Y, 2 = second X, 3 = second Y.
int32_t TPcbPad::CentreLineEnd(int which, TLayerId layer) {
  if (!ValidLayer(layer)) return 0;
  // Example: sizes 100 by 60 at rotation 0 give b = 50, c = 30, e = 20, dx = 20, dy = 0, so the
  // ends are X-20 and X+20 at Y. For sizes 60 by 100 at rotation 0, g is 90 degrees, dx is about 0
  // and dy is -20, so the ends are Y+20 and Y-20. A square pad has both ends at its centre.
  const int32_t b = LayerXSize[layer] / 2, c = LayerYSize[layer] / 2;
  if (b == c) return which % 2 == 0 ? X : Y;
  const bool first = which < 2;
  double dx = 0, dy = 0;
  if (c < b) {
    const double e = static_cast<double>(int64_t{b} - c);
    dx = std::cos(DegToRad(Rotation)) * e;
    dy = std::sin(DegToRad(Rotation)) * e;
  } else {
    // Taller than wide: the line runs along the turned Y axis.
    const double e = static_cast<double>(int64_t{c} - b), g = DegToRad(90 - Rotation);
    dx = std::cos(g) * e;
    dy = -std::sin(g) * e;
  }
  // An even value picks X and an odd one picks Y; the first end subtracts the offset and the
  // second adds it.
  if (which % 2 == 0) return RoundCoord(first ? X - dx : X + dx);
  return RoundCoord(first ? Y - dy : Y + dy);
}

int32_t TPcbPad::GetXOnLayer(TLayerId layer) { return CentreLineEnd(0, layer); }
int32_t TPcbPad::GetYOnLayer(TLayerId layer) { return CentreLineEnd(1, layer); }
int32_t TPcbPad::GetX2OnLayer(TLayerId layer) { return CentreLineEnd(2, layer); }
int32_t TPcbPad::GetY2OnLayer(TLayerId layer) { return CentreLineEnd(3, layer); }

// --- region --------------------------------------------------------------------

TPCBRegion::TPCBRegion(uint32_t handle) : TPCBObject(handle) { ObjectKind = kRegionKind; }

int32_t TPCBRegion::Sync(uint8_t Direction) {
  SyncBitFields(Direction);
  return PcbApi_QueryRegion(Direction, Handle, &RegionByte, &Flags, &Index, &Layer, &Net,
                            &StateFlag, &OwnerComponent, &RegionValue6, &RegionValue5,
                            &RegionValue1, &RegionValue2, &RegionValue3, &RegionValue4);
}

// --- embedded board ------------------------------------------------------------

TPcbEmbeddedBoard::TPcbEmbeddedBoard(uint32_t handle) : TPCBObject(handle) {
  ObjectKind = kEmbeddedBoardKind;
  // An embedded board starts on the top layer.
  SetLayer(kTopLayer);
}

int32_t TPcbEmbeddedBoard::Sync(uint8_t Direction) {
  SyncBitFields(Direction);
  return PcbApi_QueryEmbeddedBoard(Direction, Handle, &Flags, &Index, &StateFlag, &X, &Y,
                                   &EmbeddedBoardName, &EmbeddedBoardValue1, &EmbeddedBoardValue2,
                                   &EmbeddedBoardValue3, &EmbeddedBoardValue4, &EmbeddedBoardReal,
                                   &Mirrored, &EmbeddedBoardByte);
}

// --- from-to and manual from-to -----------------------------------------------------

TPcbFromTo::TPcbFromTo(uint32_t handle) : TPCBObject(handle) {
  ObjectKind = kFromToKind;
  // The exchange below passes no Layer, Flags or StateFlag; the index starts at 0.
  Index = 0;
}

int32_t TPcbFromTo::Sync(uint8_t Direction) {
  SyncBitFields(Direction);
  return PcbApi_QueryFromTo(Direction, Handle, &Index, &X, &Y, &FromToFlag1, &X2, &Y2,
                            &FromToFlag2, &Net);
}

TPcbManualFromTo::TPcbManualFromTo(uint32_t handle) : TPCBObject(handle) {
  ObjectKind = kManualFromToKind;
  // The index starts at 0 before any exchange.
  Index = 0;
}

int32_t TPcbManualFromTo::Sync(uint8_t Direction) {
  SyncBitFields(Direction);
  return PcbApi_QueryManualFromTo(Direction, Handle, &Index, &ManualFromToText1,
                                  &ManualFromToText2, &ManualFromToText3, &ManualFromToValue);
}

// --- kinds with the base exchange ----------------------------------------------------

TPcbComponentBody::TPcbComponentBody(uint32_t handle) : TPCBObject(handle) {
  // Only the kind is set here; no Sync of its own is defined in this file.
  ObjectKind = kComponentBodyKind;
}

TPcbDifferentialPair::TPcbDifferentialPair(uint32_t handle) : TPCBObject(handle) {
  ObjectKind = kDifferentialPairKind;
}

}  // namespace pcb9
