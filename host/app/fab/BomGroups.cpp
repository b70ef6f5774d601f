#include "BomGroups.h"

#include <algorithm>
#include <map>
#include <utility>

namespace pcb9host::fab {

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

size_t DigitRunEnd(std::string_view s, size_t at) {
  while (at < s.size() && IsDigit(s[at])) ++at;
  return at;
}

// -1, 0 or 1 for two runs of digits by value; any length, no overflow.
int CompareNumbers(std::string_view a, std::string_view b) {
  const auto significant = [](std::string_view s) {
    const size_t first = s.find_first_not_of('0');
    return first == std::string_view::npos ? std::string_view() : s.substr(first);
  };
  const std::string_view x = significant(a), y = significant(b);
  if (x.size() != y.size()) return x.size() < y.size() ? -1 : 1;
  const int order = x.compare(y);
  return order < 0 ? -1 : order > 0 ? 1 : 0;
}

// Natural comparison; equal values of different spelling ("01", "1") left
// to the caller's tie-break.
int CompareNatural(std::string_view a, std::string_view b) {
  size_t i = 0, j = 0;
  while (i < a.size() && j < b.size()) {
    if (IsDigit(a[i]) && IsDigit(b[j])) {
      const size_t ei = DigitRunEnd(a, i), ej = DigitRunEnd(b, j);
      if (const int order = CompareNumbers(a.substr(i, ei - i), b.substr(j, ej - j))) return order;
      i = ei;
      j = ej;
      continue;
    }
    const auto ca = static_cast<unsigned char>(a[i]), cb = static_cast<unsigned char>(b[j]);
    if (ca != cb) return ca < cb ? -1 : 1;
    ++i;
    ++j;
  }
  if (i < a.size()) return 1;
  return j < b.size() ? -1 : 0;
}

}  // namespace

bool NaturalLess(std::string_view a, std::string_view b) {
  if (const int order = CompareNatural(a, b)) return order < 0;
  // Same by value: the shorter spelling (fewer leading zeros) first, then
  // bytes, so that only equal texts are equivalent.
  if (a.size() != b.size()) return a.size() < b.size();
  return a < b;
}

std::vector<TBomGroup> BomGroups(const std::vector<TBomPart>& parts) {
  std::map<std::pair<std::string, std::string>, std::vector<std::string>> byKey;
  for (const TBomPart& part : parts) byKey[{part.Comment, part.Pattern}].push_back(part.Designator);
  std::vector<TBomGroup> groups;
  groups.reserve(byKey.size());
  for (auto& [key, designators] : byKey) {
    std::sort(designators.begin(), designators.end(), NaturalLess);
    groups.push_back({key.first, key.second, std::move(designators)});
  }
  // Groups by their first designator; groups that tie keep comment, pattern order.
  std::stable_sort(groups.begin(), groups.end(), [](const TBomGroup& a, const TBomGroup& b) {
    return NaturalLess(a.Designators.front(), b.Designators.front());
  });
  return groups;
}

std::string JoinDesignators(const std::vector<std::string>& designators) {
  std::string joined;
  for (size_t i = 0; i < designators.size(); ++i) {
    if (i > 0) joined += ", ";
    joined += designators[i];
  }
  return joined;
}

}  // namespace pcb9host::fab
