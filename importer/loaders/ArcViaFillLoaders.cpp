/*
 * Reads arc, via and fill records from the token stream into host primitives. Each loader creates
 * the host object, starts it with BeginPrimitive and takes the net, flags, layer and owning
 * polygon from the modal attribute registers. It then reads its coordinates in the file's fixed
 * order and hands the object and net to StorePrimitive. The group functions pass each loader to
 * RunGroupLoop with its accepted attribute set.
 */
#include "ArcViaFillLoaders.h"

#include <array>
#include <utility>

#include "PrimitiveRecord.h"
#include "hostapi/HostOps.h"
#include "proxies/Primitives.h"
#include "stream/TokenStream.h"

namespace pcb9 {

namespace {

struct TViaPair {
  uint8_t Start;
  uint8_t End;
};

// File layer codes by pair number 1..8; pair 0 and 9..255 are through vias.
constexpr std::array<TViaPair, 9> kViaPairs = {{
    {1, 16},  // 0: through
    {1, 2},
    {3, 4},
    {5, 6},
    {7, 8},
    {9, 10},
    {11, 12},
    {13, 14},
    {15, 16},
}};

const TViaPair& ViaPair(uint8_t pair) {
  // For example, pair 3 gives codes 5 and 6, while any pair past 8 falls back to entry 0, the
  // through pair 1..16.
  return pair < kViaPairs.size() ? kViaPairs[pair] : kViaPairs[0];
}

void SkipWord() {
  int16_t ignored = 0;
  ReadWord(ignored);
}

void SkipCoords(int count) {
  int32_t ignored = 0;
  for (int i = 0; i < count; ++i) ReadCoord(ignored);
}

// A start equal to the end means a full circle; an end of 0 means 360.
void FixArcAngles(double& start, double& end) {
  // Checked first so that 0 to 0 becomes a full circle; afterwards 90 to 0 becomes 90 to 360.
  if (start == end) {
    start = 0;
    end = 360;
  }
  if (end == 0) end = 360;
}

// The via's layer from its own register when given, else from the pair.
TLayerId ViaLayer(uint16_t layerRegister, uint8_t pairLayer) {
  // Only the register's low byte is a layer code. With register 0 and pair 2, the start uses code
  // 3, which the old-layer table maps to kTopLayer + 2.
  return OldLayerToHostLayer(layerRegister != 0 ? static_cast<uint8_t>(layerRegister & 0xFF)
                                                : pairLayer);
}

}  // namespace

uint8_t ViaPairStartLayer(uint8_t pair) { return ViaPair(pair).Start; }
uint8_t ViaPairEndLayer(uint8_t pair) { return ViaPair(pair).End; }

uint32_t LoadArc() {
  TPcbArc arc(NewHostObject(kArcKind));
  BeginPrimitive(arc);
  ApplyFlagsAndLayer(arc);
  const TModalAttributes& a = Run().ModalAttributes;
  const uint32_t net = SignExtend(a.AttrNet);

  ReadCoord(arc.X);
  ReadCoord(arc.Y);
  ReadCoord(arc.Radius);
  ReadReal(arc.StartAngle);
  ReadReal(arc.EndAngle);
  FixArcAngles(arc.StartAngle, arc.EndAngle);
  ReadCoord(arc.Width);
  SkipWord();

  arc.OwnerPolygon = SignExtend(a.AttrPolygon);
  return StorePrimitive(arc, net);
}

uint32_t LoadVia() {
  TPcbVia via(NewHostObject(kViaKind));
  BeginPrimitive(via);
  const TModalAttributes& a = Run().ModalAttributes;
  // Vias skip ApplyFlagsAndLayer: their layers come from the start and end registers below.
  via.Flags = a.AttrFlags;
  const uint32_t net = SignExtend(a.AttrNet);
  via.Size = a.AttrViaSize;
  via.HoleSize = a.AttrViaHoleSize;
  const uint8_t pair = static_cast<uint8_t>(a.AttrViaLayerPair & 0xFF);
  // Start and end are chosen independently: a file may give only one.
  via.StartLayer = ViaLayer(a.AttrViaStartLayer, ViaPairStartLayer(pair));
  via.EndLayer = ViaLayer(a.AttrViaEndLayer, ViaPairEndLayer(pair));
  via.StateFlag = a.AttrStateFlag != 0;

  ReadCoord(via.X);
  ReadCoord(via.Y);
  // From format level 8, two extra coordinates follow the position and are read past.
  if (Run().FormatLevel >= 8) SkipCoords(2);
  SkipWord();

  return StorePrimitive(via, net);
}

uint32_t LoadFill() {
  TPcbFill fill(NewHostObject(kFillKind));
  BeginPrimitive(fill);
  ApplyFlagsAndLayer(fill);
  const TModalAttributes& a = Run().ModalAttributes;
  const uint32_t net = SignExtend(a.AttrNet);

  ReadCoord(fill.X);
  ReadCoord(fill.Y);
  ReadCoord(fill.X2);
  ReadCoord(fill.Y2);
  // Stored lower left first, upper right second.
  if (fill.X > fill.X2) std::swap(fill.X, fill.X2);
  if (fill.Y > fill.Y2) std::swap(fill.Y, fill.Y2);
  // Files below level 9 carry no rotation, so it is not read here.
  if (Run().FormatLevel >= 9) ReadReal(fill.Rotation);

  fill.OwnerPolygon = SignExtend(a.AttrPolygon);
  return StorePrimitive(fill, net);
}

void LoadArcGroup(TPcbComponent* component) {
  RunGroupLoop(AcceptedAttributes::Arc, LoadArc, component);
}

void LoadViaGroup(TPcbComponent* component) {
  RunGroupLoop(AcceptedAttributes::Via, LoadVia, component);
}

void LoadFillGroup(TPcbComponent* component) {
  RunGroupLoop(AcceptedAttributes::Fill, LoadFill, component);
}

}  // namespace pcb9
