#include "reader/name_table.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace html;

namespace {

struct Entry {
  const char* Name;
};

// Eight buckets for four names: probe runs wrap around the end.
constexpr Entry kEntries[] = {{"ab"}, {"AB"}, {"abc"}, {"ab"}};
constexpr TNameTable<8> kTable(kEntries);

TEST(NameTable, NamesAnswerTheirFirstEntryAndNothingElseMatches) {
  static_assert(kTable.Find("abc") == 2);
  struct Case {
    std::string name;
    int want;
  } cases[] = {
      {"ab", 0},  // listed twice: the first counts
      {"AB", 1},  {"abc", 2}, {"a", -1}, {"abcd", -1}, {"Ab", -1}, {"", -1}, {std::string("ab\0", 3), -1},
  };
  for (const auto& c : cases) EXPECT_EQ(kTable.Find(c.name), c.want) << c.name;
}

TEST(NameTable, ATableAtItsLoadLimitFindsEveryName) {
  // 128 names in 256 buckets, the most the table allows.
  std::vector<std::string> names;
  for (int i = 0; i < 128; ++i) names.push_back("n" + std::to_string(i));
  Entry entries[128];
  for (size_t i = 0; i < 128; ++i) entries[i] = {names[i].c_str()};
  const auto table = std::make_unique<TNameTable<256>>(entries);
  for (size_t i = 0; i < 128; ++i) EXPECT_EQ(table->Find(names[i]), static_cast<int>(i)) << names[i];
  EXPECT_EQ(table->Find("n128"), -1);
  EXPECT_EQ(table->Find("n"), -1);
}

}  // namespace
