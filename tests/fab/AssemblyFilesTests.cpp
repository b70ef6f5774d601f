// The assembly files' CSV: fields that any reader splits back as written,
// and no field that a spreadsheet runs or that carries a control character.
#include <gtest/gtest.h>

#include <sstream>

#include "fab/AssemblyFiles.h"

namespace pcb9test {
namespace {

using namespace pcb9host::fab;

// Each case pairs a raw text with the exact field CsvField must return. A comma or a quote makes
// the field quoted, with inner quotes doubled. CR, LF, tab and ESC each become '?'. A leading '=',
// '+' or '@' gets an apostrophe, placed inside the quotes when quoting is also needed. A leading
// '-' is left as it is, so "-5V" stays plain.
TEST(AssemblyFiles, CsvFields) {
  struct TCase {
    const char* Text;
    const char* Field;
  };
  const TCase cases[] = {
      {"10k", "10k"},
      {"", ""},
      {"1k, 1%", "\"1k, 1%\""},
      {"say \"hi\"", "\"say \"\"hi\"\"\""},
      {"line\r\nbreak", "line??break"},
      {"tab\tand\x1B[1m", "tab?and?[1m"},
      {"=HYPERLINK(\"x\")", "\"'=HYPERLINK(\"\"x\"\")\""},
      {"+5V", "'+5V"},
      {"@SUM", "'@SUM"},
      {"-5V", "-5V"},
      {"\xB5" "F", "\xC2\xB5" "F"},  // Latin-1 micro sign in UTF-8
  };
  for (const TCase& c : cases) EXPECT_EQ(CsvField(c.Text), c.Field) << c.Text;
}

TEST(AssemblyFiles, PlacementOfOneSideInNaturalOrder) {
  const std::vector<TPlacedPart> parts = {
      {"R10", "1k", "0805", 1.5, -2.25, 90, false},
      {"R2", "1k", "0805", 0.00001, 3, 359.9999, false},
      {"U1", "MCU", "QFP", 10, 10, 180, true},
  };
  std::ostringstream top, bottom;
  WritePlacementCsv(top, parts, false);
  WritePlacementCsv(bottom, parts, true);
  EXPECT_EQ(top.str(),
            "Designator,Comment,Pattern,X (mm),Y (mm),Rotation,Side\r\n"
            "R2,1k,0805,0.0000,3.0000,0.000,Top\r\n"
            "R10,1k,0805,1.5000,-2.2500,90.000,Top\r\n");
  EXPECT_EQ(bottom.str(),
            "Designator,Comment,Pattern,X (mm),Y (mm),Rotation,Side\r\n"
            "U1,MCU,QFP,10.0000,10.0000,180.000,Bottom\r\n");
}

// Parts here set only designator, comment and pattern. R3 has R2's comment but a different
// pattern, so it gets its own row. Rows follow their first designator in natural order: C1, R2,
// R3. "R2, R10" contains a comma, so that field is quoted.
TEST(AssemblyFiles, BomRowsOfGroups) {
  const std::vector<TPlacedPart> parts = {
      {"R10", "1k", "0805"}, {"C1", "100n", "0603"}, {"R2", "1k", "0805"}, {"R3", "1k", "0603"}};
  std::ostringstream bom;
  WriteBomCsv(bom, parts);
  EXPECT_EQ(bom.str(),
            "Quantity,Designators,Comment,Pattern\r\n"
            "1,C1,100n,0603\r\n"
            "2,\"R2, R10\",1k,0805\r\n"
            "1,R3,1k,0603\r\n");
}

}  // namespace
}  // namespace pcb9test
