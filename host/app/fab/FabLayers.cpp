/*
 * Decides which Gerber layers the board needs and the file and function of each. CopperStack
 * orders the electrical layers by following the board's NextLayer chain from the top and appends
 * any it did not reach. It then forces the bottom layer last and drops unused inner layers, except
 * planes that have a net. FabLayers gives each stack position a copper file, then adds each side's
 * mask, paste and legend layers when used or when pads need them, every used mechanical layer, and
 * the outline. Both functions read the used-layer table that UsedLayers builds from the objects on
 * the board.
 */
#include "FabLayers.h"

#include <algorithm>

#include "BoardStore.h"
#include "Kinds.h"

namespace pcb9host::fab {

namespace {

using morvik::TObject;

constexpr unsigned kFirstMechanical = 57, kLastMechanical = 72;

// Electrical layers are the signal ids from top to bottom copper plus the plane ids.
bool IsElectrical(unsigned id) { return (id >= kTopLayerId && id <= kBottomLayerId) || IsPlaneId(id); }

// Layers that objects of the board use; a via uses the layers it spans.
std::array<bool, kHostLayerCount> UsedLayers(morvik::TDocument& document) {
  std::array<bool, kHostLayerCount> used{};
  for (const TObject& object : document.Objects()) {
    if (object.Kind == morvik::kKindRule || object.Kind == morvik::kKindNet || !IsOnBoard(object, document))
      continue;
    // Rules and nets are skipped, and LayerIdOf keeps the index within the array by mapping bad
    // codes to 0.
    used[LayerIdOf(object)] = true;
  }
  return used;
}

bool PlaneNet(const TObject& board, unsigned id) {
  const std::string net = board.Text(morvik::IndexedKey("Layers", id, "NetName"));
  // An empty name or "(No Net)" both mean the plane carries no net.
  return !net.empty() && net != "(No Net)";
}

// Some host layers that are not copper: the file each one is written to.
struct TOtherLayer {
  unsigned Id;
  TLayerRole Role;
  const char* File;
  const char* Function;
  bool Positive, Top;
};
constexpr TOtherLayer kOtherLayers[] = {
    {kTopSolderId, TLayerRole::SolderMask, "mask-top.gbr", "Soldermask,Top", false, true},
    {kBottomSolderId, TLayerRole::SolderMask, "mask-bottom.gbr", "Soldermask,Bot", false, false},
    {kTopPasteId, TLayerRole::Paste, "paste-top.gbr", "Paste,Top", true, true},
    {kBottomPasteId, TLayerRole::Paste, "paste-bottom.gbr", "Paste,Bot", true, false},
    {kTopOverlayId, TLayerRole::Legend, "legend-top.gbr", "Legend,Top", true, true},
    {kBottomOverlayId, TLayerRole::Legend, "legend-bottom.gbr", "Legend,Bot", true, false},
};

// Whether a pad or a drawing puts anything on a mask or paste layer of a side.
bool SideHasPads(morvik::TDocument& document, bool top, bool paste) {
  for (const TObject& object : document.Objects()) {
    if (object.Kind != morvik::kKindPad || !IsOnBoard(object, document)) continue;
    const unsigned id = LayerIdOf(object);
    const bool onSide = id == (top ? kTopLayerId : kBottomLayerId);
    // A multi-layer pad opens the mask on both sides but adds no paste; e.g. a through-hole pad on
    // kMultiLayerId brings both mask files and no paste file.
    if (onSide || (!paste && id == kMultiLayerId)) return true;
  }
  return false;
}

}  // namespace

bool IsPlaneId(unsigned id) { return morvik::IsPlaneLayer(id); }

std::vector<unsigned> CopperStack(morvik::TDocument& document) {
  const TObject* board = document.Find(document.BoardHandle());
  std::vector<unsigned> order;
  // Without a board object the stack is just top and bottom.
  if (!board) return {kTopLayerId, kBottomLayerId};
  std::array<bool, kHostLayerCount> seen{};
  unsigned id = kTopLayerId;
  // `seen` stops a NextLayer chain that loops, and the walk also ends at the first id that is out
  // of range or not electrical.
  while (id < kHostLayerCount && IsElectrical(id) && !seen[id]) {
    seen[id] = true;
    order.push_back(id);
    // A negative or out-of-range code becomes an unsigned value of kHostLayerCount or more, which
    // ends the loop.
    id = static_cast<unsigned>(board->Int(morvik::IndexedKey("Layers", id, "NextLayer")));
  }
  for (unsigned other = 1; other < kHostLayerCount; ++other)
    if (IsElectrical(other) && !seen[other]) order.push_back(other);
  // Erasing and appending leaves the bottom layer last and present exactly once, wherever the
  // chain put it.
  std::erase(order, kBottomLayerId);
  order.push_back(kBottomLayerId);
  const auto used = UsedLayers(document);
  std::erase_if(order, [&](unsigned layer) {
    // Top, bottom and every used layer stay, so the stack always holds at least two layers.
    if (layer == kTopLayerId || layer == kBottomLayerId || used[layer]) return false;
    return !(IsPlaneId(layer) && PlaneNet(*board, layer));
  });
  return order;
}

std::vector<TFabLayer> FabLayers(morvik::TDocument& document, const std::vector<unsigned>& stack) {
  std::vector<TFabLayer> layers;
  for (size_t i = 0; i < stack.size(); ++i) {
    const std::string position = "L" + std::to_string(i + 1);
    // E.g. a four-layer stack gives L1 Top, L2 and L3 Inr, and L4 Bot.
    const char* where = i == 0 ? "Top" : i + 1 == stack.size() ? "Bot" : "Inr";
    const char* name = i == 0 ? "top" : i + 1 == stack.size() ? "bottom" : "inner";
    const bool plane = IsPlaneId(stack[i]);
    layers.push_back({plane ? TLayerRole::Plane : TLayerRole::Copper, stack[i],
                      "copper-l" + std::to_string(i + 1) + "-" + name + ".gbr",
                      "Copper," + position + "," + where + (plane ? ",Plane" : ",Signal"), true, i == 0});
  }
  const auto used = UsedLayers(document);
  for (const TOtherLayer& other : kOtherLayers) {
    // Legend files depend only on use, and for paste SideHasPads ignores multi-layer pads.
    const bool pads = other.Role != TLayerRole::Legend &&
                      SideHasPads(document, other.Top, other.Role == TLayerRole::Paste);
    if (used[other.Id] || pads)
      layers.push_back({other.Role, other.Id, other.File, other.Function, other.Positive, other.Top});
  }
  for (unsigned id = kFirstMechanical; id <= kLastMechanical; ++id)
    if (used[id]) {
      // E.g. id 57 gives mechanical1.gbr with "Other,Mechanical1", and id 72 gives mechanical16.
      const std::string n = std::to_string(id - kFirstMechanical + 1);
      layers.push_back({TLayerRole::Mechanical, id, "mechanical" + n + ".gbr", "Other,Mechanical" + n, true, true});
    }
  // The outline file is always added, whether or not anything lies on the keep-out layer.
  layers.push_back({TLayerRole::Outline, kKeepOutLayerId, "outline.gbr", "Profile,NP", true, true});
  return layers;
}

}  // namespace pcb9host::fab
