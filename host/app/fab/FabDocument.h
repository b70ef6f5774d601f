#pragma once
// What the manufacturing outputs read of the imported document: the
// objects that are on the board (on it or in one of its components), the
// components as an assembly house sees them, and host units in millimetres
// from the board's origin.
#include <cstdint>
#include <string>
#include <vector>

#include "Document.h"

namespace pcb9host::fab {

constexpr double kMmPerUnit = 0.0254 / 10000;  // host units are 1/10000 mil
constexpr unsigned kTopLayerId = 1, kBottomLayerId = 32, kTopOverlayId = 33, kBottomOverlayId = 34,
                   kTopPasteId = 35, kBottomPasteId = 36, kTopSolderId = 37, kBottomSolderId = 38,
                   kKeepOutLayerId = 56, kMultiLayerId = 74, kHostLayerCount = 83;

// A live object of the board or of a live component of the board.
bool IsOnBoard(const morvik::TObject& object, morvik::TDocument& document);

// The host layer id of an object (0 for a code beyond the host's layers).
unsigned LayerIdOf(const morvik::TObject& object);

// The board's origin (its settings' origin) in host units.
struct TOrigin {
  int64_t X = 0, Y = 0;
};
TOrigin BoardOrigin(morvik::TDocument& document);

// A component as placed: its designator and comment (the texts it links,
// as Latin-1 bytes), pattern, place in mm from the board origin, rotation
// in [0, 360) degrees and side.
struct TPlacedPart {
  std::string Designator, Comment, Pattern;
  double XMm = 0, YMm = 0, Rotation = 0;
  bool Bottom = false;
};

// The board's live components in document order.
std::vector<TPlacedPart> PlacedParts(morvik::TDocument& document);

// The angle in [0, 360), 0 for one that is not finite.
double NormalisedAngle(double degrees);

}  // namespace pcb9host::fab
