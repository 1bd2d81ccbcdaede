/*
 * Checks a growing table of collector entries that must never move an entry once it is stored, and
 * that can be cleared and refilled. Each test fills the table with numbered entries, then compares
 * addresses or counts.
 */
#include "core/gc_member_table.hpp"

#include <gtest/gtest.h>

#include <cstddef>

namespace corvane {
namespace {

// Entries are told apart by their count; the object pointers stay null.
gc_member entry(int count) { return {nullptr, count, gc_member_state::held}; }

TEST(gc_member_table, entries_keep_their_place_while_the_table_grows_past_a_block) {
  constexpr std::size_t count = 300'000;  // more than two blocks
  gc_member_table table;
  gc_member* first = &table.push_back(entry(0));
  for (std::size_t i = 1; i < count; ++i) table.push_back(entry(static_cast<int>(i)));
  ASSERT_EQ(table.size(), count);
  // The pointer was taken before the other 299,999 entries were added; storage that reallocates as
  // it grows would have left it dangling.
  EXPECT_EQ(first, &table[0]);
  for (const std::size_t i : {std::size_t{1}, std::size_t{131'071}, std::size_t{131'072}, count - 1})
    EXPECT_EQ(table[i].count, static_cast<int>(i)) << i;
}

TEST(gc_member_table, clearing_forgets_the_entries_and_the_table_grows_again) {
  gc_member_table table;
  for (int round = 0; round < 2; ++round) {
    // The round shifts each count by one, so entry 199,999 holds 199,999 and then 200,000; a
    // leftover from the first round would not pass.
    for (int i = 0; i < 200'000; ++i) table.push_back(entry(i + round));
    EXPECT_EQ(table[199'999].count, 199'999 + round);
    table.clear();
    EXPECT_EQ(table.size(), 0u);
  }
  table.push_back(entry(7));
  EXPECT_EQ(table[0].count, 7);
}

TEST(gc_member_table, clearing_keeps_the_blocks_asked_for_in_place) {
  constexpr std::size_t filled = 300'000, kept = 250'000;  // two blocks kept, a third given back
  gc_member_table table;
  for (std::size_t i = 0; i < filled; ++i) table.push_back(entry(static_cast<int>(i)));
  const gc_member* second_block = &table[200'000];
  table.clear(kept);
  EXPECT_EQ(table.size(), 0u);
  // Negated counts tell new entries from old ones in the reused memory, since the address check
  // alone would pass with stale contents.
  for (std::size_t i = 0; i < filled; ++i) table.push_back(entry(-static_cast<int>(i)));
  EXPECT_EQ(&table[200'000], second_block);
  EXPECT_EQ(table[200'000].count, -200'000);
  EXPECT_EQ(table[filled - 1].count, -static_cast<int>(filled - 1));
}

}  // namespace
}  // namespace corvane
