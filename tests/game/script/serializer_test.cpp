/*
 * Pins the exact bytes that the serializer emits and, for integers, checks that the deserializer
 * restores them. Most cases pass a small writing step to written(), which strips the stream
 * header, and compare the rest with a hand-built byte string. Objects are numbered in the order
 * they are first met, and that numbering lives as long as one serializer, so the order of writes
 * within a case decides the expected bytes. The failing cases also capture the error log, since a
 * failure must both throw and leave one line there.
 */
#include "game/script/serializer.hpp"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/type_name.hpp"
#include "game/script/deserializer.hpp"
#include "game/script/script_test_values.hpp"
#include "game/script/stream_test_support.hpp"
#include "game/script/value.hpp"
#include "support/log_capture.hpp"
#include "support/stderr_capture.hpp"

namespace corvane::vantrel {
namespace {

using testing::bytes;
using testing::header;
using testing::make_list;
using testing::written;

TEST(game_state_stream, header_is_magic_version_and_id) {
  // Constructing a serializer replaces what the string held, so the old text must not survive in
  // front of the header.
  std::string out = "discarded";
  { serializer s(out, "savegame"); }
  EXPECT_EQ(out, bytes({0x69, 0x6C, 0x76, 0x61, 0x72, 0x73, 0x5F, 0x64, 0x6F, 0x7A, 0x69, 0x7A, 0, 0, 0, 0x14, 8}) +
                     "savegame");
  { serializer s(out, "state_snapshot"); }
  EXPECT_EQ(out, header("state_snapshot"));
  // Twelve magic bytes and four version bytes come first, so index 16 holds the length of the id:
  // 14 for state_snapshot.
  EXPECT_EQ(out[16], 0x0E);
}

// Each byte carries seven bits, lowest group first, with 0x80 set while more follow. Bit 0x40 of
// the last group is the sign, so 63 fits in one byte but 64 needs a closing 0x00. For 300, 2 * 128
// + 44 gives 0xAC (44 with the high bit) and then 0x02.
struct integer_case {
  std::int64_t number;
  std::string encoded;
};

// Non-negative values below 2^31 come out the same from both writers.
const std::vector<integer_case> integer_cases = {
    {0, bytes({0x00})},
    {63, bytes({0x3F})},
    {64, bytes({0xC0, 0x00})},
    {127, bytes({0xFF, 0x00})},
    {128, bytes({0x80, 0x01})},
    {300, bytes({0xAC, 0x02})},
    {-1, bytes({0x7F})},
    {-64, bytes({0x40})},
    {-65, bytes({0xBF, 0x7F})},
    {INT_MAX, bytes({0xFF, 0xFF, 0xFF, 0xFF, 0x07})},
    {INT_MIN, bytes({0x80, 0x80, 0x80, 0x80, 0x78})},
};

TEST(game_state_stream, integers_are_leb128_groups_read_back_to_the_same_bits) {
  for (const auto& c : integer_cases) {
    const int n = static_cast<int>(c.number);
    SCOPED_TRACE(n);
    EXPECT_EQ(written([&](serializer& s) { s.write_int(n); }), c.encoded);
    // Negative numbers are left out here because, as unsigned values, they have their top bit set
    // and end in a different last group: -1 would take five bytes instead of one.
    if (n >= 0) {
      EXPECT_EQ(written([&](serializer& s) { s.write_uint(static_cast<unsigned>(n)); }), c.encoded);
    }
    const std::string stream = header() + c.encoded;
    deserializer d(stream, "savegame");
    int back = 0;
    d.read_int(back);
    EXPECT_EQ(back, n);
  }
}

// The last group of 2^31 is 0x08, a positive remainder, whereas INT_MIN, which has the same 32
// bits, ends in the sign-extended 0x78. Even 64u keeps its closing 0x00, so the unsigned form can
// be read by the same signed rule.
TEST(game_state_stream, unsigned_values_of_32_bits_read_back_unchanged) {
  const std::vector<std::pair<unsigned, std::string>> cases = {
      {64u, bytes({0xC0, 0x00})},
      {2147483648u, bytes({0x80, 0x80, 0x80, 0x80, 0x08})},
      {4294967295u, bytes({0xFF, 0xFF, 0xFF, 0xFF, 0x0F})},
  };
  for (const auto& [number, encoded] : cases) {
    SCOPED_TRACE(number);
    EXPECT_EQ(written([&](serializer& s) { s.write_uint(number); }), encoded);
    const std::string stream = header() + encoded;
    deserializer d(stream, "savegame");
    unsigned back = 0;
    d.read_int(back);
    EXPECT_EQ(back, number);
  }
}

TEST(game_state_stream, sixteen_and_sixty_four_bit_forms) {
  // -300 is -3 * 128 + 84: 84 with the high bit is 0xD4, and -3 in seven bits is 0x7D.
  EXPECT_EQ(written([](serializer& s) { s.write_int16(-300); }), bytes({0xD4, 0x7D}));
  EXPECT_EQ(written([](serializer& s) { s.write_uint16(65535); }), bytes({0xFF, 0xFF, 0x03}));
  const std::string wide = bytes({0x80, 0x80, 0x80, 0x80, 0x80, 0x20});
  EXPECT_EQ(written([](serializer& s) { s.write_int64(std::int64_t{1} << 40); }), wide);
  EXPECT_EQ(written([](serializer& s) { s.write_uint64(std::uint64_t{1} << 40); }), wide);

  const std::string stream = header() + bytes({0xD4, 0x7D}) + wide;
  deserializer d(stream, "savegame");
  short s16 = 0;
  d.read_int16(s16);
  EXPECT_EQ(s16, -300);
  // A sixth group lies beyond 32 bits and adds nothing.
  int n = -1;
  d.read_int(n);
  EXPECT_EQ(n, 0);
}

// A leading zero means no object. In a value the integer follows it, so -1 takes two bytes, while
// a null reference is the zero alone. String lengths use the same integer groups, which is why 64
// characters need a two-byte length.
TEST(game_state_stream, null_reference_integer_value_and_string_lengths) {
  EXPECT_EQ(written([](serializer& s) { s.write_object(nullptr); }), bytes({0x00}));
  EXPECT_EQ(written([](serializer& s) { s.write_value(value(-1)); }), bytes({0x00, 0x7F}));
  EXPECT_EQ(written([](serializer& s) { s.write_string(""); }), bytes({0x00}));
  const std::string long_text(64, 'x');
  EXPECT_EQ(written([&](serializer& s) { s.write_string(long_text); }), bytes({0xC0, 0x00}) + long_text);
}

// An object met for the first time is its number, the length and text of its class name, then its
// fields. Here the list is object 1 and its fields are the count 2, the integer 1 (0x00, 0x01) and
// the string as object 2.
TEST(game_state_stream, a_list_and_a_string_are_written_by_class_name_and_fields) {
  const value list = make_list({1, make_string("ab")});
  EXPECT_EQ(written([&](serializer& s) { s.write_value(list); }),
            bytes({0x01, 0x0B}) + "list_object" + bytes({0x02, 0x00, 0x01, 0x02, 0x0D}) + "string_object" +
                bytes({0x02}) + "ab");
}

// The list takes number 1 and the text number 2. The closing 0x02, 0x02, 0x01 are the second
// element, the text written again at top level, and the list written again.
TEST(game_state_stream, an_object_met_again_is_written_as_its_number) {
  const value text = make_string("q");
  const value list = make_list({text, text});
  EXPECT_EQ(written([&](serializer& s) {
              s.write_value(list);
              s.write_value(text);
              s.write_value(list);
            }),
            bytes({0x01, 0x0B}) + "list_object" + bytes({0x02, 0x02, 0x0D}) + "string_object" + bytes({0x01}) +
                "q" + bytes({0x02, 0x02, 0x01}));

  // A list that holds itself ends in its own number, which works only because the number is
  // assigned before the elements are written.
  const value self = make_list();
  testing::as_list(self).elements.push_back(self);
  EXPECT_EQ(written([&](serializer& s) { s.write_value(self); }),
            bytes({0x01, 0x0B}) + "list_object" + bytes({0x01, 0x01}));
  // Emptying the list breaks the cycle; otherwise its reference to itself would keep it alive for
  // good.
  testing::as_list(self).elements.clear();
}

TEST(game_state_stream, an_unregistered_class_fails_after_its_code_and_is_logged_once) {
  corvane::testing::log_capture log;
  const object_ptr stranger(new testing::unregistered_object);
  const value list = make_list({stranger});
  std::string out;
  // The serializer is built here rather than through written(), because the bytes put out before
  // the throw are checked afterwards. They end with the stranger's number, 2, and no class name.
  serializer s(out, "savegame");
  try {
    s.write_value(list);
    FAIL() << "no error";
  } catch (const std::runtime_error& e) {
    EXPECT_EQ(std::string(e.what()), std::string("Attempt to serialize non-serializable object, class '") +
                                         raw_type_name(typeid(testing::unregistered_object)) + "'");
  }
  EXPECT_EQ(out.substr(header().size()), bytes({0x01, 0x0B}) + "list_object" + bytes({0x01, 0x02}));
  // By the innermost object only: the enclosing ones pass it on.
  EXPECT_EQ(log.texts(log_error),
            std::vector<std::string>{"Error occurred while serializing object " + stranger->class_text()});
}

// `depth` lists, each inside the next.
value nested_lists(int depth) {
  // The innermost list counts towards the depth, so the loop starts at 1 and a depth of 1 gives a
  // single empty list.
  value list = make_list();
  for (int i = 1; i < depth; ++i) list = make_list({list});
  return list;
}

// Exactly max_object_nesting lists still pass. Wrapping them in one more list puts the innermost
// one level over the limit, and that alone must cause the refusal.
TEST(game_state_stream, writer_refuses_objects_nested_beyond_a_thousand) {
  const value fits = nested_lists(max_object_nesting);
  EXPECT_NO_THROW(written([&](serializer& s) { s.write_value(fits); }));

  // Beside the lists, a string that no log line may hold.
  const value too_deep = make_list({nested_lists(max_object_nesting), make_string(std::string(1 << 20, 'x'))});
  corvane::testing::log_capture log;
  try {
    written([&](serializer& s) { s.write_value(too_deep); });
    FAIL() << "no error";
  } catch (const serialization_failed& e) {
    EXPECT_STREQ(e.what(), "serialization nesting too deep");
  }
  // One line, naming the class of the list that went too deep.
  EXPECT_EQ(log.texts(log_error), std::vector<std::string>{"Error occurred while serializing object " +
                                                           testing::as_list(too_deep).class_text()});
}

}  // namespace
}  // namespace corvane::vantrel
