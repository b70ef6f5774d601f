/*
 * Reads the imported document for the manufacturing outputs. It works out which live objects
 * belong to the board, the board's origin, and each on-board component with its linked designator
 * and comment texts, its place in millimetres and its side. LiveOfKind validates a handle before
 * any lookup and is used for every linked handle. PlacedParts builds on IsOnBoard, BoardOrigin,
 * LayerIdOf and NormalisedAngle.
 */
#include "FabDocument.h"

#include <cmath>

#include "Kinds.h"

namespace pcb9host::fab {

namespace {

using morvik::TObject;

// Null for a handle outside 1..UINT32_MAX, one not found, a deleted object, or one of another
// kind.
const TObject* LiveOfKind(morvik::TDocument& document, int64_t handle, uint8_t kind) {
  if (handle <= 0 || handle > UINT32_MAX) return nullptr;
  const TObject* object = document.Find(static_cast<uint32_t>(handle));
  return object && !object->Deleted && object->Kind == kind ? object : nullptr;
}

std::string LinkedText(morvik::TDocument& document, const TObject& component, const char* field) {
  const TObject* text = LiveOfKind(document, component.Int(field), morvik::kKindText);
  // A missing or dead link gives an empty text, not a failure.
  return text ? text->Text("Text") : std::string();
}

}  // namespace

bool IsOnBoard(const TObject& object, morvik::TDocument& document) {
  if (object.Deleted) return false;
  const uint32_t board = document.BoardHandle();
  if (object.Handle == board) return false;
  if (object.Container == board) return true;
  // A component's designator and comment are linked to it, not held by it.
  const bool linkedText = object.Container == 0 && object.Kind == morvik::kKindText;
  const int64_t owner = linkedText ? object.Int("OwnerComponent") : object.Container;
  const TObject* component = LiveOfKind(document, owner, morvik::kKindComponent);
  // Only components held directly by the board count, so objects nested any deeper are left out.
  if (!component || component->Container != board) return false;
  if (!linkedText) return true;
  // A linked text counts only while the component points at it and its matching flag is set; e.g.
  // a comment text whose component has CommentFlag 0 is not on the board.
  return (component->Int("NameText") == object.Handle && component->Int("NameFlag") != 0) ||
         (component->Int("CommentText") == object.Handle && component->Int("CommentFlag") != 0);
}

unsigned LayerIdOf(const TObject& object) {
  const int64_t code = object.Int("Layer");
  // Maps codes outside 0..kHostLayerCount-1 to 0, so the result can index an array of
  // kHostLayerCount entries.
  return code >= 0 && code < kHostLayerCount ? static_cast<unsigned>(code) : 0;
}

TOrigin BoardOrigin(morvik::TDocument& document) {
  const TObject* board = document.Find(document.BoardHandle());
  if (!board) return {};
  return {board->Int("BoardInfo.4"), board->Int("BoardInfo.5")};
}

double NormalisedAngle(double degrees) {
  if (!std::isfinite(degrees)) return 0;
  // fmod keeps the sign: -90 gives -90 and then 270, while a tiny negative such as -1e-17 reaches
  // 360 after adding, which the return turns into 0.
  double angle = std::fmod(degrees, 360.0);
  if (angle < 0) angle += 360.0;
  return angle >= 360.0 ? 0 : angle;
}

std::vector<TPlacedPart> PlacedParts(morvik::TDocument& document) {
  const TOrigin origin = BoardOrigin(document);
  std::vector<TPlacedPart> parts;
  for (const TObject& object : document.Objects()) {
    if (object.Kind != morvik::kKindComponent || !IsOnBoard(object, document)) continue;
    TPlacedPart& part = parts.emplace_back();
    part.Designator = LinkedText(document, object, "NameText");
    part.Comment = LinkedText(document, object, "CommentText");
    part.Pattern = object.Text("Pattern");
    // Subtracts in integer host units before converting to double and millimetres.
    part.XMm = static_cast<double>(object.Int("X") - origin.X) * kMmPerUnit;
    part.YMm = static_cast<double>(object.Int("Y") - origin.Y) * kMmPerUnit;
    part.Rotation = NormalisedAngle(object.Real("Rotation"));
    // Only the bottom copper layer puts a component on the bottom; any other layer counts as top.
    part.Bottom = LayerIdOf(object) == kBottomLayerId;
  }
  return parts;
}

}  // namespace pcb9host::fab
