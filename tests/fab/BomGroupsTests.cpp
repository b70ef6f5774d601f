// The parts list's groups and the natural order of designators.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "fab/BomGroups.h"

namespace pcb9test {
namespace {

using namespace pcb9host::fab;

// Each pair is checked in both directions, so the order must be strict. Digit runs compare by
// value even beyond 64 bits. When two values tie, the run with fewer leading zeros comes first (R1
// before R01, R0 before R00). A text that is a prefix of another comes first. A non-ASCII letter
// before the digits still leaves 2 before 10.
TEST(BomGroups, NaturalOrder) {
  struct TCase {
    const char* Less;
    const char* More;
  };
  const TCase cases[] = {
      {"R2", "R10"},        {"R9", "R10"},     {"C1", "R1"},      {"R1", "R1A"},
      {"R1A", "R2"},        {"U2.3", "U2.10"}, {"R1", "R01"},     {"", "A"},
      {"R99999999999999999999", "R100000000000000000000"},  // beyond 64 bits
      {"R0", "R00"},        {"IC", "IC1"},     {"R1B", "R1b"},    {"J\xE4""2", "J\xE4""10"},
  };
  for (const TCase& c : cases) {
    EXPECT_TRUE(NaturalLess(c.Less, c.More)) << c.Less << " < " << c.More;
    EXPECT_FALSE(NaturalLess(c.More, c.Less)) << c.More << " < " << c.Less;
  }
  // Equal texts must not compare less, which std::sort requires of any comparator it is given.
  EXPECT_FALSE(NaturalLess("R10", "R10"));
}

TEST(BomGroups, SortingIsAStrictOrderOverMixedTexts) {
  // The mix covers the empty text, bare numbers, a bare prefix and different letter case, so
  // std::sort must reach a single fixed order.
  std::vector<std::string> texts = {"R10", "R01", "R1", "R", "10", "1", "01", "", "R1A", "R1a", "R2"};
  std::sort(texts.begin(), texts.end(), NaturalLess);
  // "1" comes before "01" and "01" before "10", so a value tie falls back to the count of zeros.
  // "R" with no digits comes before every R with a number.
  const std::vector<std::string> expected = {"", "1", "01", "10", "R", "R1", "R01", "R1A", "R1a", "R2", "R10"};
  EXPECT_EQ(texts, expected);
}

TEST(BomGroups, GroupsByCommentAndPattern) {
  struct TCase {
    const char* What;
    std::vector<TBomPart> Parts;
    std::vector<TBomGroup> Groups;
  };
  // Comment and pattern are compared exactly, as a pair. Case, a trailing space or a comma moved
  // from one field to the other keeps groups apart. Groups are ordered by their first designator:
  // C2, then C10, then U3. A repeated designator is kept twice, and the empty designator's group
  // sorts first.
  const TCase cases[] = {
      {"no parts", {}, {}},
      {"one group in natural order",
       {{"R10", "10k", "0805"}, {"R2", "10k", "0805"}, {"R1", "10k", "0805"}},
       {{"10k", "0805", {"R1", "R2", "R10"}}}},
      {"same comment, other pattern",
       {{"R1", "10k", "0805"}, {"R2", "10k", "0603"}},
       {{"10k", "0805", {"R1"}}, {"10k", "0603", {"R2"}}}},
      {"case and spaces keep groups apart",
       {{"C1", "100n", "C0603"}, {"C2", "100N", "C0603"}, {"C3", "100n ", "C0603"}},
       {{"100n", "C0603", {"C1"}}, {"100N", "C0603", {"C2"}}, {"100n ", "C0603", {"C3"}}}},
      {"groups follow their first designator",
       {{"U3", "LM358", "SO8"}, {"C12", "1u", "0805"}, {"C2", "100n", "0603"}, {"C10", "1u", "0805"}},
       {{"100n", "0603", {"C2"}}, {"1u", "0805", {"C10", "C12"}}, {"LM358", "SO8", {"U3"}}}},
      {"a repeated designator stays, empty ones too",
       {{"R1", "1k", "R"}, {"R1", "1k", "R"}, {"", "", ""}},
       {{"", "", {""}}, {"1k", "R", {"R1", "R1"}}}},
      {"a separator in a comment is not a key of its own",
       {{"X1", "a", "b,c"}, {"X2", "a,b", "c"}},
       {{"a", "b,c", {"X1"}}, {"a,b", "c", {"X2"}}}},
  };
  for (const TCase& c : cases) {
    const std::vector<TBomGroup> groups = BomGroups(c.Parts);
    // The size is asserted first so that the loop below never indexes past the shorter list.
    ASSERT_EQ(groups.size(), c.Groups.size()) << c.What;
    for (size_t i = 0; i < groups.size(); ++i) {
      EXPECT_EQ(groups[i].Comment, c.Groups[i].Comment) << c.What << " group " << i;
      EXPECT_EQ(groups[i].Pattern, c.Groups[i].Pattern) << c.What << " group " << i;
      EXPECT_EQ(groups[i].Designators, c.Groups[i].Designators) << c.What << " group " << i;
    }
  }
}

TEST(BomGroups, JoinedDesignators) {
  // Items are joined with ", " and nothing before or after. An empty list gives "", and an empty
  // first designator leaves a leading ", ".
  EXPECT_EQ(JoinDesignators({"R2", "R10"}), "R2, R10");
  EXPECT_EQ(JoinDesignators({}), "");
  EXPECT_EQ(JoinDesignators({"", "R1"}), ", R1");
}

}  // namespace
}  // namespace pcb9test
