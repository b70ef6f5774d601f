// The viewer page as pcb9-host writes it, and the pieces it is made of: texts
// that cannot end the data block, the digests its security policy names.
// What the page does in a browser: viewer_test.js.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "HtmlText.h"
#include "Sha256.h"
#include "support/Child.h"
#include "support/TempDir.h"

namespace pcb9test {
namespace {

using pcb9host::html::AppendJsonString;

const std::string kRichExample = std::string(PCB9_BIN_DIR) + "/../examples/board.PCB";

TChildOutcome Host(std::vector<std::string> args) {
  args.insert(args.begin(), BinPath("pcb9-host"));
  return RunProgram(args);
}

TEST(ViewerText, NoTextCanEndTheScriptBlockAndEveryTextSurvives) {
  struct TCase {
    std::string Utf8, Expected;  // expected: the text as JSON reads it back
  };
  const TCase cases[] = {
      {"</script><script>alert(1)</script>", "</script><script>alert(1)</script>"},
      {"<!-- <SCRIPT a&b>", "<!-- <SCRIPT a&b>"},
      {"q\"uo'te\\", "q\"uo'te\\"},
      {std::string("c\x01\x1f\x7f\n\t", 6), std::string("c\x01\x1f\x7f\n\t", 6)},
      {"\xE2\x80\xA8 \xE2\x80\xA9", "\xE2\x80\xA8 \xE2\x80\xA9"},
      {"\xC3\xA9\xE2\x82\xAC", "\xC3\xA9\xE2\x82\xAC"},
      {"a\xFF" "b\xC3", "a\xEF\xBF\xBD" "b\xEF\xBF\xBD"},  // no UTF-8: U+FFFD
  };
  for (const TCase& c : cases) {
    std::string json;
    AppendJsonString(json, c.Utf8);
    SCOPED_TRACE(json);
    EXPECT_EQ(json.find_first_of("<>&"), std::string::npos);
    EXPECT_EQ(json.find("\xE2\x80\xA8"), std::string::npos);
    EXPECT_EQ(json.find("\xE2\x80\xA9"), std::string::npos);
    for (const char ch : json) EXPECT_FALSE(static_cast<unsigned char>(ch) < 0x20 || ch == 0x7f);
    EXPECT_EQ(nlohmann::json::parse(json).get<std::string>(), c.Expected);
  }
}

TEST(ViewerDigest, Sha256OfKnownTextsAndItsBase64) {
  struct TCase {
    std::string Text, Hex;
  };
  const TCase cases[] = {
      {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
      {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
      // 56 bytes: the length no longer fits the first block.
      {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
       "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
      {std::string(1000000, 'a'), "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
  };
  for (const TCase& c : cases) EXPECT_EQ(pcb9host::html::Hex(pcb9host::html::Sha256(c.Text)), c.Hex);
  // Fed in pieces of every size up to a block and a half, the same.
  const std::string text(200, 'x');
  for (size_t piece = 1; piece <= 96; ++piece) {
    pcb9host::html::TSha256 sha;
    for (size_t at = 0; at < text.size(); at += piece) sha.Update(std::string_view(text).substr(at, piece));
    ASSERT_EQ(sha.Final(), pcb9host::html::Sha256(text)) << piece;
  }
  EXPECT_EQ(pcb9host::html::Base64(pcb9host::html::Sha256("abc")), "ungWv48Bz+pBQUDeXa4iI7ADYaOWF3qctBD/YfIAFa0=");
}

// The text between the first `open` after `from` and the next `close`.
std::string Between(const std::string& text, const std::string& open, const std::string& close, size_t from = 0) {
  const size_t start = text.find(open, from);
  if (start == std::string::npos) return {};
  const size_t end = text.find(close, start + open.size());
  return end == std::string::npos ? std::string() : text.substr(start + open.size(), end - start - open.size());
}

class ViewerPage : public ::testing::Test {
 protected:
  TTempDir Dir;
};

TEST_F(ViewerPage, PolicyAllowsExactlyItsOwnScriptAndStyle) {
  const std::string page = Dir.File("board.html");
  const TChildOutcome run = Host({"import", kRichExample, "--html", page, "--test-mode"});
  ASSERT_EQ(run.ExitCode, 0) << run.Err;
  const std::string html = ReadFileBytes(page);
  const std::string policy = Between(html, "http-equiv=\"Content-Security-Policy\" content=\"", "\"");
  const std::string script = Between(html, "<script>", "</script>");
  const std::string style = Between(html, "<style>", "</style>");
  ASSERT_FALSE(script.empty());
  ASSERT_FALSE(style.empty());
  using pcb9host::html::Base64, pcb9host::html::Sha256;
  EXPECT_EQ(policy, "default-src 'none'; script-src 'sha256-" + Base64(Sha256(script)) + "'; style-src 'sha256-" +
                        Base64(Sha256(style)) + "'; base-uri 'none'; form-action 'none'");
  // The data block and the viewer's script are the page's only scripts.
  size_t scripts = 0;
  for (size_t at = html.find("<script"); at != std::string::npos; at = html.find("<script", at + 1)) ++scripts;
  EXPECT_EQ(scripts, 2u);
}

TEST_F(ViewerPage, DataHoldsTheBoardAsThePictureDrawsIt) {
  const std::string page = Dir.File("board.html"), svg = Dir.File("board.svg");
  const TChildOutcome run = Host({"import", kRichExample, "--html", page, "--svg", svg, "--test-mode"});
  ASSERT_EQ(run.ExitCode, 0) << run.Err;
  const std::string html = ReadFileBytes(page);
  const nlohmann::json data =
      nlohmann::json::parse(Between(html, "<script type=\"application/json\" id=\"board-data\">", "</script>"));
  // The picture's layer groups, in the picture's order.
  std::vector<std::string> groups, layers;
  const std::string picture = ReadFileBytes(svg);
  const std::regex group("<g id=\"layer-([A-Za-z0-9]+)\" fill=\"(#[0-9a-f]{6})\"");
  for (std::sregex_iterator it(picture.begin(), picture.end(), group), end; it != end; ++it)
    groups.push_back((*it)[1].str() + (*it)[2].str());
  for (const auto& layer : data["layers"]) layers.push_back(layer["name"].get<std::string>() + layer["colour"].get<std::string>());
  EXPECT_EQ(layers, groups);
  // Every component in exactly one BOM row; pads that name their component.
  std::multiset<int64_t> inRows;
  for (const auto& row : data["bom"])
    for (const auto& handle : row[2]) inRows.insert(handle.get<int64_t>());
  std::multiset<int64_t> components;
  for (const auto& [handle, component] : data["components"].items()) components.insert(std::stoll(handle));
  EXPECT_EQ(inRows, components);
  EXPECT_EQ(components.size(), 6u);
  size_t pads = 0;
  for (const auto& layer : data["layers"])
    for (const auto& item : layer["items"])
      if (item[0] == 4 && data["components"].contains(std::to_string(item[9].get<int64_t>()))) ++pads;
  EXPECT_EQ(pads, 18u);  // and two free pads
  EXPECT_EQ(data["file"], "board.PCB");
  EXPECT_EQ(data["digest"], pcb9host::html::Hex(pcb9host::html::Sha256(ReadFileBytes(kRichExample))));
}

TEST_F(ViewerPage, BatchWritesOnePagePerBoard) {
  const TChildOutcome run = Host({"import", kRichExample, "--out-dir", Dir.Path().string(), "--html", "--test-mode"});
  ASSERT_EQ(run.ExitCode, 0) << run.Err;
  EXPECT_NE(ReadFileBytes(Dir.File("board.html")).find("id=\"board-data\""), std::string::npos);
}

}  // namespace
}  // namespace pcb9test
