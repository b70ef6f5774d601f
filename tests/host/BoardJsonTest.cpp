// The reference host's new board and its dump: what a fresh document holds,
// the shape the dump contract fixes, and values stored through the board
// queries showing up under their group and value number.
#include <gtest/gtest.h>

#include <string>

#include "Document.h"
#include "DumpJson.h"
#include "support/HostFixture.h"
#include "Kinds.h"
#include "PcbApiExports.h"

namespace morvik {
namespace {

class HostBoard : public pcb9test::THostFixture {
 protected:
  // Board() dereferences the document's board object, and Handle() gives the handle that the
  // PcbApi queries take.
  TObject& Board() { return *TDocument::Instance().Find(TDocument::Instance().BoardHandle()); }
  uint32_t Handle() { return TDocument::Instance().BoardHandle(); }
};

TEST_F(HostBoard, NewBoardStartsWithItsRulesOnMultiLayer) {
  // A fresh board's members must all be rules. Each is contained by the board, has layer value 74
  // and "All" for both scopes, and they come in the listed order.
  TObject& board = Board();
  EXPECT_EQ(board.Handle, 1u);
  EXPECT_EQ(board.Kind, kKindBoard);
  std::vector<std::string> names;
  for (uint32_t h : board.Lists.Members()) {
    const TObject& rule = *TDocument::Instance().Find(h);
    ASSERT_EQ(rule.Kind, kKindRule);
    EXPECT_EQ(rule.Container, board.Handle);
    EXPECT_EQ(rule.Int("Layer"), 74);
    EXPECT_EQ(rule.Text("Scope1"), "All");
    EXPECT_EQ(rule.Text("Scope2"), "All");
    names.push_back(rule.Text("RuleName"));
  }
  EXPECT_EQ(names, (std::vector<std::string>{"Clearance", "Width", "ShortCircuit", "UnRoutedNet"}));
}

TEST_F(HostBoard, NewBoardLinksItsElectricalLayersTopToBottom) {
  // prev starts at 99 so that the first query has to overwrite it with 0 for the check below to
  // pass.
  uint8_t id = 1, prev = 99, next = 0;
  std::vector<int> walk;
  TShortString name;
  // The guard caps the walk at 100 steps, so a cycle in the links fails the test instead of
  // hanging it.
  for (int guard = 0; id != 0 && guard < 100; ++guard) {
    // Here the leading 1 reads values back, while 0 stores the given ones, as the later tests use
    // these queries.
    ASSERT_EQ(PcbApi_QueryLayer(1, id, Handle(), &name, nullptr, nullptr, nullptr, &prev, &next,
                                nullptr),
              0);
    EXPECT_EQ(prev, walk.empty() ? 0 : walk.back());
    walk.push_back(id);
    id = next;
  }
  // The second layer is 2 and the 32nd is 39, so the planes come after 31 signal layers and layer
  // 32 comes last.
  ASSERT_EQ(walk.size(), 48u);  // 32 signal layers and 16 planes
  EXPECT_EQ(walk[1], 2);
  EXPECT_EQ(walk[31], 39);
  EXPECT_EQ(walk.back(), 32);
  // name still holds the last layer read, which is layer 32.
  EXPECT_EQ(name, "BottomLayer");
}

TEST_F(HostBoard, DumpHasTheContractsShape) {
  const nlohmann::json j = BoardJson(Board());
  for (const char* group : {"BoardInfo", "GridOptions", "OutputOptions", "GerberOptions",
                            "PrinterOptions", "PlacerOptions", "EcoOptions"})
    EXPECT_TRUE(j.at(group).is_object()) << group;
  EXPECT_EQ(j["BoardInfo"].size(), 9u);  // 1..8 and 10; 9 is CurrentLayer
  EXPECT_TRUE(j["BoardInfo"].contains("10"));
  EXPECT_EQ(j["GridOptions"].size(), 14u);
  EXPECT_EQ(j["OutputOptions"].size(), 24u);
  EXPECT_EQ(j["GerberOptions"].size(), 19u);
  EXPECT_EQ(j["PrinterOptions"].size(), 26u);
  EXPECT_EQ(j["PrinterOptions"]["14"].size(), 27u);
  EXPECT_EQ(j["PlacerOptions"].size(), 6u);
  EXPECT_EQ(j["EcoOptions"].size(), 2u);
  EXPECT_EQ(j["CurrentLayer"], "TopLayer");
  EXPECT_EQ(j["PlotLayers"].size(), 109u);
  EXPECT_EQ(j["FlipLayers"].size(), 109u);
  EXPECT_EQ(j["PlotterPens"].size(), 8u);
  EXPECT_EQ(j["PlotterPens"][0].size(), 2u);
  EXPECT_EQ(j["CompositeLayers"].size(), 82u);
  EXPECT_EQ(j["CompositeLayers"][0].size(), 4u);
  ASSERT_EQ(j["Layers"].size(), 82u);
  // Layer ids run from 1 to 82 in array order. Only ids 39 to 54, the sixteen planes, carry a
  // NetName.
  for (unsigned i = 0; i < 82; ++i) {
    const auto& layer = j["Layers"][i];
    EXPECT_EQ(layer["LayerId"], i + 1);
    EXPECT_EQ(layer.contains("NetName"), i + 1 >= 39 && i + 1 <= 54) << i;
  }
  EXPECT_EQ(j["Layers"][0]["Name"], "TopLayer");
  // Index 38 is layer 39, the first plane, which has no net on a fresh board.
  EXPECT_EQ(j["Layers"][38]["NetName"], "(No Net)");
  EXPECT_EQ(j["Layers"][81]["Name"], "ViaHoleLayer");
  ASSERT_EQ(j["LayerPairs"].size(), 1u);
  EXPECT_EQ(j["LayerPairs"][0]["PairLayer2"], "BottomLayer");
}

// A plane keeps the net it was named after, not only the name: of two nets
// called GND, plane 1 named while the first was the newest keeps the first
// through every later store of the board, plane 2 named after the second
// takes the second, and a plane whose name goes away keeps no net.
TEST_F(HostBoard, PlaneKeepsTheNetItWasNamedAfter) {
  // Creates a net and stores its name with a leading 0.
  auto net = [](const char* name) {
    const uint32_t handle = PcbApi_CreateObject(kKindNet);
    TShortString text(name);
    EXPECT_EQ(PcbApi_QueryNet(0, handle, nullptr, &text, nullptr, nullptr), 0);
    return handle;
  };
  // Stores a plane's net name through the query's last argument.
  auto name = [&](uint8_t id, const char* text) {
    TShortString value(text);
    EXPECT_EQ(PcbApi_QueryInternalPlane(0, id, Handle(), nullptr, nullptr, nullptr, nullptr, nullptr,
                                        nullptr, &value),
              0);
  };
  // Layers is zero-based, so plane id 39 is read from index 38.
  auto planeNet = [&](unsigned id) { return BoardJson(Board())["Layers"][id - 1]["Net"]; };
  net("VCC");
  const uint32_t first = net("GND");
  name(39, "GND");
  const uint32_t second = net("GND");
  name(39, "GND");  // the board stored again: plane 1 as it was
  name(40, "GND");
  EXPECT_EQ(planeNet(39), first);
  EXPECT_EQ(planeNet(40), second);
  // Plane 41 was never named, so its net is 0.
  EXPECT_EQ(planeNet(41), 0);
  // Both "(No Net)" and a name that no net has leave the plane with net 0.
  name(40, "(No Net)");
  name(41, "nobody");
  EXPECT_EQ(planeNet(40), 0);
  EXPECT_EQ(planeNet(41), 0);
}

TEST_F(HostBoard, StoredValuesShowUnderTheirGroupAndIndex) {
  TShortString path("C:\\boards\\caf\xE9.pcb");
  int32_t value1 = -5, value10 = 77;
  uint32_t layer = 0x01010028;  // signal layer 40
  ASSERT_EQ(PcbApi_QueryBoard(0, Handle(), &value1, &path, nullptr, nullptr, nullptr, nullptr,
                              nullptr, nullptr, &layer, &value10),
            0);
  // The block is as long as the 27-entry PrinterOptions "14" array, so byte 6 shows at index 6.
  uint8_t block[27] = {};
  block[6] = 66;
  double scale = 2.5;
  ASSERT_EQ(PcbApi_QueryBoardPrinterOptions(
                0, Handle(), nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                nullptr, nullptr, nullptr, &scale, nullptr, nullptr, block, nullptr, nullptr,
                nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                nullptr),
            0);
  uint8_t plot = 1;
  // Index 109 is the last plot layer; the dump's array is zero-based, so it appears at [108]. In
  // the same way, composite layer 82 appears at [81] and pen 8 at [7].
  ASSERT_EQ(PcbApi_QueryBoardOutputOptionsPlotLayers(0, Handle(), 109, &plot), 0);
  int32_t a = 1, b = 2, d = -4;
  uint8_t c = 3;
  ASSERT_EQ(PcbApi_QueryBoardPrinterOptionsCompositeLayer(0, Handle(), 82, &a, &b, &c, &d), 0);
  int32_t pen1 = 8, pen2 = 80000;
  ASSERT_EQ(PcbApi_QueryBoardPrinterOptionsPlotterPen(0, Handle(), 8, &pen1, &pen2), 0);

  const nlohmann::json j = BoardJson(Board());
  EXPECT_EQ(j["BoardInfo"]["1"], -5);
  EXPECT_EQ(j["BoardInfo"]["2"], "C:\\boards\\caf\u00e9.pcb");  // Latin-1 text
  EXPECT_EQ(j["BoardInfo"]["10"], 77);
  EXPECT_EQ(j["CurrentLayer"], "SignalLayer40");
  EXPECT_EQ(j["PrinterOptions"]["11"], 2.5);
  EXPECT_EQ(j["PrinterOptions"]["14"][6], 66);
  EXPECT_EQ(j["PlotLayers"][108], 1);
  EXPECT_EQ(j["CompositeLayers"][81], nlohmann::json({1, 2, 3, -4}));
  EXPECT_EQ(j["PlotterPens"][7], nlohmann::json({8, 80000}));
}

// Each refused call returns 1. The cases are a track handle where the board is needed, and
// layer-info ids 0 and 83 beside the 82 layers. They also cover flip layers 0 and 110 beside 109,
// pen 9 beside 8, plane 38 just below the first plane 39, and pair indexes 1 and -1 when only pair
// 0 exists.
TEST_F(HostBoard, QueriesRefuseOtherObjectsAndIndexesOutOfRange) {
  const uint32_t track = PcbApi_CreateObject(kKindTrack);
  int32_t info = 1, count = 0;
  uint8_t scratch = 0, value = 5;
  TShortString text;
  EXPECT_EQ(PcbApi_QueryBoardLayerInfo(1, track, 1, &scratch, &scratch, &info), 1);
  EXPECT_EQ(PcbApi_QueryBoardLayerInfo(1, Handle(), 0, &scratch, &scratch, &info), 1);
  EXPECT_EQ(PcbApi_QueryBoardLayerInfo(1, Handle(), 83, &scratch, &scratch, &info), 1);
  EXPECT_EQ(PcbApi_QueryBoardOutputOptionsFlipLayers(0, Handle(), 110, &value), 1);
  EXPECT_EQ(PcbApi_QueryBoardOutputOptionsFlipLayers(0, Handle(), 0, &value), 1);
  EXPECT_EQ(PcbApi_QueryBoardPrinterOptionsPlotterPen(1, Handle(), 9, &info, &info), 1);
  EXPECT_EQ(PcbApi_QueryInternalPlane(1, 38, Handle(), &text, nullptr, nullptr, nullptr,
                                      nullptr, nullptr, &text),
            1);
  EXPECT_EQ(PcbApi_QueryLayer(1, 83, Handle(), &text, nullptr, nullptr, nullptr, nullptr,
                              nullptr, nullptr),
            1);
  EXPECT_EQ(PcbApi_QueryBoardLayerPairsCount(track, &count, 1), 1);
  uint32_t l1 = 0, l2 = 0;
  EXPECT_EQ(PcbApi_QueryBoardLayerPairAt(1, Handle(), 1, &l1, &l2, &value, &value), 1);
  EXPECT_EQ(PcbApi_QueryBoardLayerPairAt(1, Handle(), -1, &l1, &l2, &value, &value), 1);
  // The refused stores of 5 must leave FlipLayers at 109 entries with its last entry unchanged.
  const nlohmann::json j = BoardJson(Board());
  EXPECT_EQ(j["FlipLayers"].size(), 109u);
  EXPECT_EQ(j["FlipLayers"][108], 0);
}

TEST_F(HostBoard, ShrinkingThePairCountDropsTheRemovedPairs) {
  int32_t count = 0;
  // Count 0 drops the board's existing pair. Raising the count to 1 then adds a blank pair.
  ASSERT_EQ(PcbApi_QueryBoardLayerPairsCount(Handle(), &count, 0), 0);
  count = 1;
  ASSERT_EQ(PcbApi_QueryBoardLayerPairsCount(Handle(), &count, 0), 0);
  // Starting from 9 shows that the read really wrote 0 to both layers.
  uint32_t l1 = 9, l2 = 9;
  uint8_t f1 = 9, f2 = 9;
  ASSERT_EQ(PcbApi_QueryBoardLayerPairAt(1, Handle(), 0, &l1, &l2, &f2, &f1), 0);
  EXPECT_EQ(l1, 0u);  // the old pair is gone, not revived
  EXPECT_EQ(l2, 0u);
  // A negative count is accepted as a store, and the count reads back as 0.
  count = -3;
  ASSERT_EQ(PcbApi_QueryBoardLayerPairsCount(Handle(), &count, 0), 0);
  ASSERT_EQ(PcbApi_QueryBoardLayerPairsCount(Handle(), &count, 1), 0);
  EXPECT_EQ(count, 0);
}

}  // namespace
}  // namespace morvik
