// Counts that claim what the bytes left could hold, nested: each container
// costs what it has read, not what its count promises, so a stream that
// lies at every level of nesting is refused within a small multiple of its
// size; that case runs in a child process whose memory is bounded. Counts
// that hold get their room at once.
#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <vector>

#include "game/script/deserializer.hpp"
#include "game/script/list_object.hpp"
#include "game/script/script_test_values.hpp"
#include "game/script/serializer.hpp"
#include "game/script/stream_test_support.hpp"
#include "game/script/value.hpp"
#include "support/memory_bound.hpp"

namespace corvane::vantrel {
namespace {

using testing::bytes;
using testing::header;

// A count padded to three groups, so that the stream's layout is known
// before the counts are.
std::string three_group_count(std::size_t n) {
  return bytes({static_cast<int>(0x80 | (n & 0x7F)), static_cast<int>(0x80 | (n >> 7 & 0x7F)),
                static_cast<int>(n >> 14 & 0x3F)});
}

// `depth` lists, each the first element of the one before, each claiming
// as many elements as there are bytes left after its count; then `padding`
// zero bytes, which read as integer elements two bytes each.
std::string nested_lying_lists(int depth, std::size_t padding) {
  const std::string list_name = bytes({0x0B}) + "list_object";
  std::string prefix = header();
  std::vector<std::size_t> count_at;
  for (int level = 0; level < depth; ++level) {
    const int code = level + 1;
    prefix += code < 64 ? bytes({code}) : bytes({0x80 | (code & 0x7F), code >> 7});
    prefix += list_name;
    count_at.push_back(prefix.size());
    prefix += three_group_count(0);
  }
  std::string stream = prefix + std::string(padding, '\0');
  for (const std::size_t at : count_at) stream.replace(at, 3, three_group_count(stream.size() - at - 3));
  return stream;
}

TEST(game_state_stream_limits, lists_nested_999_deep_each_claiming_the_bytes_left_are_refused) {
  CORVANE_EXPECT_WITHIN_MEMORY(64, {
    const std::string stream = nested_lying_lists(999, 40000);
    EXPECT_GT(stream.size(), 55000u);
    try {
      deserializer d(stream, "savegame");
      value root;
      d.read_value(root);
      ADD_FAILURE() << "read whole";
    } catch (const deserializer::error& e) {
      EXPECT_STREQ(e.what(), deserializer::past_end);
    }
  });
}

TEST(game_state_stream_limits, nested_lists_whose_counts_hold_read_back_whole) {
  // The same shape with honest counts: one list per level, 300 deep, then
  // the innermost holds ten integers.
  std::string stream = header();
  const std::string list_name = bytes({0x0B}) + "list_object";
  for (int level = 0; level < 300; ++level) {
    const int code = level + 1;
    stream += code < 64 ? bytes({code}) : bytes({0x80 | (code & 0x7F), code >> 7});
    stream += list_name + bytes({level == 299 ? 10 : 1});
  }
  for (int i = 0; i < 10; ++i) stream += bytes({0, i});
  deserializer d(stream, "savegame");
  value v;
  d.read_value(v);
  for (int level = 1; level < 300; ++level) {
    ASSERT_EQ(testing::as_list(v).elements.size(), 1u) << level;
    const value inner = testing::as_list(v).elements[0];
    v = inner;
  }
  ASSERT_EQ(testing::as_list(v).elements.size(), 10u);
  EXPECT_EQ(testing::as_list(v).elements[9].to_int(), 9);
}

TEST(game_state_stream_limits, a_list_whose_count_holds_gets_room_for_it_at_once) {
  // Lists of 1,000 integers each, one inside the other: every count holds,
  // so each vector is sized once to its count rather than grown.
  std::vector<value> inner(1000, value(7));
  std::vector<value> outer(inner);
  outer.push_back(object_ptr(new list_object(inner)));
  std::string stream;
  serializer(stream, "savegame").write_value(object_ptr(new list_object(outer)));
  deserializer d(stream, "savegame");
  value root;
  d.read_value(root);
  const std::vector<value>& read_outer = testing::as_list(root).elements;
  ASSERT_EQ(read_outer.size(), 1001u);
  EXPECT_EQ(read_outer.capacity(), 1001u);
  const std::vector<value>& read_inner = testing::as_list(read_outer.back()).elements;
  ASSERT_EQ(read_inner.size(), 1000u);
  EXPECT_EQ(read_inner.capacity(), 1000u);
  EXPECT_EQ(read_inner[999].to_int(), 7);
}

}  // namespace
}  // namespace corvane::vantrel
