// Damaged copies of a writer-made stream: every prefix, and every byte with
// single bits and whole bytes flipped. Each read must succeed or be refused
// with the reader's error (or a reading step's runtime error), never crash,
// hang or trip a sanitizer.
#include <gtest/gtest.h>

#include <climits>
#include <stdexcept>
#include <string>

#include "game/script/deserializer.hpp"
#include "game/script/script_test_values.hpp"
#include "game/script/serializer.hpp"
#include "game/script/stream_test_support.hpp"
#include "game/script/value.hpp"
#include "support/leak_check_pause.hpp"
#include "support/stderr_capture.hpp"

namespace corvane::vantrel {
namespace {

using testing::entity_ptr;
using testing::make_list;
using testing::test_entity;

// Shared and nested lists, strings of 0 to 300 bytes, extreme integers and
// entities; no cycle, so the fixture itself frees everything.
std::string fixture() {
  const value shared_text = make_string(std::string(64, 's'));
  const value inner = make_list({shared_text, INT_MIN, INT_MAX, -65, 64});
  value strings = make_list();
  for (const int length : {0, 1, 63, 64, 127, 128, 300})
    testing::as_list(strings).elements.push_back(make_string(std::string(static_cast<std::size_t>(length), 'a')));
  const object_ptr entity(new test_entity(-1, inner.object_ref()));
  const value root = make_list({inner, strings, shared_text, make_list({inner, make_list()}), entity, -1});
  std::string out;
  serializer s(out, "savegame");
  s.write_value(root);
  s.write_object(entity);
  s.write_object(object_ptr(new test_entity(INT_MAX, nullptr)));
  s.write_int(INT_MIN).write_uint(4294967295u).write_string("end");
  return out;
}

// Reads everything fixture() wrote, in order.
void read_fixture(const std::string& stream) {
  deserializer d(stream, "savegame");
  value root;
  d.read_value(root);
  entity_ptr first, second;
  d.read_entity_ref(first);
  d.read_entity_ref(second);
  int n = 0;
  d.read_int(n);
  d.read_int(n);
  std::string text;
  d.read_string(text);
}

// True when the read succeeded; a refusal of the expected kinds is false,
// anything else fails the test.
bool reads_or_refuses(const std::string& stream) {
  try {
    read_fixture(stream);
    return true;
  } catch (const deserializer::error&) {
  } catch (const std::runtime_error&) {
  }
  return false;
}

TEST(game_state_stream_robustness, the_fixture_reads_back_whole) { EXPECT_TRUE(reads_or_refuses(fixture())); }

TEST(game_state_stream_robustness, every_prefix_is_refused) {
  const std::string whole = fixture();
  const corvane::testing::stderr_capture quiet;  // every refused class name is logged
  for (std::size_t size = 0; size < whole.size(); ++size) {
    SCOPED_TRACE(size);
    EXPECT_FALSE(reads_or_refuses(whole.substr(0, size)));
  }
}

TEST(game_state_stream_robustness, every_flipped_byte_reads_or_is_refused) {
  const std::string whole = fixture();
  // A flip can turn a reference into one to an enclosing list: a cycle that
  // counting never frees.
  const corvane::testing::leak_check_pause cycles_may_leak;
  const corvane::testing::stderr_capture quiet;
  for (std::size_t i = 0; i < whole.size(); ++i)
    for (const int mask : {0x01, 0x40, 0x80, 0xFF}) {
      std::string damaged = whole;
      damaged[i] = static_cast<char>(damaged[i] ^ mask);
      SCOPED_TRACE("byte " + std::to_string(i) + " ^ " + std::to_string(mask));
      reads_or_refuses(damaged);
    }
}

}  // namespace
}  // namespace corvane::vantrel
