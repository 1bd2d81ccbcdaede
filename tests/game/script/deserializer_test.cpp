/*
 * Feeds byte streams to the deserializer, some written by the serializer and some spelled out by
 * hand, and checks what comes back or which fixed error text is raised. A stream is a header
 * followed by a body, and one reader moves through it, so reads must follow the order of the
 * writes. Objects are numbered per stream from 1: the next unused number introduces a new object
 * with its class name, and a number already used refers back to that object. Tests that build
 * cyclic lists empty them at the end so that the lists can be freed.
 */
#include "game/script/deserializer.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <list>
#include <map>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "game/script/script_test_values.hpp"
#include "game/script/serializer.hpp"
#include "game/script/stream_test_support.hpp"
#include "game/script/value.hpp"
#include "support/log_capture.hpp"

namespace corvane::vantrel {
namespace {

using testing::as_list;
using testing::bytes;
using testing::entity_ptr;
using testing::header;
using testing::make_list;
using testing::test_entity;
using testing::written;

// Puts the default header, which carries the id "savegame", before whatever the callback writes.
// Readers of the stream must pass that same id.
std::string stream_of(const std::function<void(serializer&)>& write) { return header() + written(write); }

// Reads only the first value and does not look at bytes left over. The reader is gone on return,
// so a test of sharing across several reads needs a reader of its own.
value read_one_value(const std::string& stream) {
  deserializer d(stream, "savegame");
  value v;
  d.read_value(v);
  return v;
}

TEST(game_state_stream_reading, header_versions_up_to_twenty_are_accepted) {
  for (const int version : {0, 1, 19, 20}) {
    std::string stream = header();
    // Twelve bytes of magic come first, then four version bytes with the highest first, so index
    // 15 is the lowest byte. Version 20 becomes 00 00 00 14.
    stream[15] = static_cast<char>(version);
    const deserializer d(stream, "savegame");
    EXPECT_EQ(d.version(), static_cast<std::uint32_t>(version));
  }
}

TEST(game_state_stream_reading, a_list_and_its_string_read_back) {
  const value v = read_one_value(stream_of([](serializer& s) { s.write_value(make_list({1, make_string("ab")})); }));
  EXPECT_EQ(v.to_string(), "[1, ab]");
  // The printed text alone would not show the type, so the cast proves that the element is a
  // string object.
  EXPECT_TRUE(dynamic_cast<string_object*>(as_list(v).elements[1].object_ref().get()));
  // A value that starts with code 0 is a number and not an object. The byte 7F is then -1, since
  // integers carry seven bits per byte with a sign.
  EXPECT_EQ(read_one_value(header() + bytes({0x00, 0x7F})).to_int(), -1);
}

// The string is written twice inside the list and once after it. Both reads go through one reader
// because the table of known objects lives in it.
TEST(game_state_stream_reading, shared_objects_read_back_as_one) {
  const value text = make_string("shared");
  const std::string stream = stream_of([&](serializer& s) {
    s.write_value(make_list({text, text}));
    s.write_value(text);
  });
  deserializer d(stream, "savegame");
  value list, again;
  d.read_value(list);
  d.read_value(again);
  const auto& elements = as_list(list).elements;
  EXPECT_EQ(elements[0].object_ref(), elements[1].object_ref());
  EXPECT_EQ(elements[0].object_ref(), again.object_ref());
}

TEST(game_state_stream_reading, a_list_holding_itself_reads_back_as_one_list) {
  // Code 1 introduces the list, 0B is the length of its name, the next 01 is the element count and
  // the last 01 refers back to the list. This only resolves if the list is entered in the table
  // before its elements are read.
  const value v = read_one_value(header() + bytes({0x01, 0x0B}) + "list_object" + bytes({0x01, 0x01}));
  auto& elements = as_list(v).elements;
  ASSERT_EQ(elements.size(), 1u);
  EXPECT_EQ(elements[0].object_ref(), v.object_ref());
  // Removes the list's reference to itself, which would otherwise keep it alive after the test.
  elements.clear();
}

// Equal bytes on the second writing prove that sharing survived, since an object read back as two
// would be introduced twice. The numbers 64 and -65 lie just outside the -64 to 63 that fit in one
// byte, and INT_MIN is the lower end of the range.
TEST(game_state_stream_reading, a_nested_shared_self_containing_graph_writes_again_the_same) {
  const value text = make_string(std::string(70, 't'));
  const value inner = make_list({text, make_string(""), -65});
  const value root = make_list({inner, text, 64, INT_MIN});
  // Root now contains itself, and the next line closes a longer cycle through inner. The entity
  // goes last because the checks below look for it at the end of the list.
  as_list(root).elements.push_back(root);
  as_list(inner).elements.push_back(root);
  as_list(root).elements.push_back(object_ptr(new test_entity(-9, inner.object_ref())));

  const std::string first = stream_of([&](serializer& s) { s.write_value(root); });
  const value back = read_one_value(first);
  EXPECT_EQ(stream_of([&](serializer& s) { s.write_value(back); }), first);

  const auto& entity = dynamic_cast<const test_entity&>(*as_list(back).elements.back().object_ref());
  EXPECT_EQ(entity.x, -9);
  EXPECT_EQ(entity.held, as_list(back).elements[0].object_ref());
  // Taken before the clearing starts: emptying back drops its reference to the inner list, which
  // must still be reachable to be emptied too.
  const value back_inner = as_list(back).elements[0];
  for (const value* cycle : {&root, &inner, &back, &back_inner}) as_list(*cycle).elements.clear();
}

struct bad_stream_case {
  const char* name;
  std::string data;
  const char* expected;
  // Reads what follows the header; nothing for header cases.
  std::function<void(deserializer&)> read = [](deserializer&) {};
  // The id the reader is told to expect, which need not be the one in the stream.
  std::string id = "savegame";
};

const std::string list_name = bytes({0x0B}) + "list_object";

// Each case must raise deserializer::error, either in the constructor for a faulty header or in
// the read step. The expected texts are the deserializer's own constants.
std::vector<bad_stream_case> bad_stream_cases() {
  const auto read_object = [](deserializer& d) { d.read_object(); };
  const auto read_string = [](deserializer& d) {
    std::string s;
    d.read_string(s);
  };
  // The list itself reads properly here; the refusal comes from its not being an entity.
  const auto read_entity = [](deserializer& d) {
    entity_ptr e;
    d.read_entity_ref(e);
  };
  // Does the same as the default read step. It is spelled out only because the id comes after it
  // in the initialiser.
  const auto header_only = [](deserializer&) {};
  const std::string ok = header();
  // Lengths and counts are read as signed numbers: 7F is -1, FF FF FF FF 07 is 2147483647 and FF
  // FF FF 3F is 134217727. The negative ones are refused with the same text as those larger than
  // the bytes left.
  return {
      {"five bytes", "ilvar", deserializer::past_end},
      {"other twelve bytes", "ilvars_dozix", deserializer::missing_header},
      {"magic and two version bytes", std::string("ilvars_doziz") + bytes({0, 0}), deserializer::past_end},
      {"version 21", std::string("ilvars_doziz") + bytes({0, 0, 0, 0x15, 8}) + "savegame",
       deserializer::illegal_version},
      {"version FFFFFFFF", std::string("ilvars_doziz") + bytes({0xFF, 0xFF, 0xFF, 0xFF, 8}) + "savegame",
       deserializer::illegal_version},
      {"id cut short", std::string("ilvars_doziz") + bytes({0, 0, 0, 0x14, 8}) + "save", deserializer::past_end},
      {"other id", header("savegame"), deserializer::id_mismatch, header_only, "state_snapshot"},
      {"object code two ahead", ok + bytes({0x02}), deserializer::illegal_object_code, read_object},
      {"negative object code", ok + bytes({0x7F}), deserializer::illegal_object_code, read_object},
      {"class name with a blank", ok + bytes({0x01, 0x0C}) + "list_object ", deserializer::invalid_class_id,
       read_object},
      {"entity reference to a list", ok + bytes({0x01}) + list_name + bytes({0x00}), deserializer::incorrect_type,
       read_entity},
      {"string longer than the stream", ok + bytes({0xFF, 0xFF, 0xFF, 0xFF, 0x07}) + "abc", deserializer::past_end,
       read_string},
      {"negative string length", ok + bytes({0x7F}) + "abc", deserializer::past_end, read_string},
      {"list count beyond the bytes left", ok + bytes({0x01}) + list_name + bytes({0xFF, 0xFF, 0xFF, 0x3F}),
       deserializer::past_end, read_object},
      {"negative list count", ok + bytes({0x01}) + list_name + bytes({0x7F}), deserializer::past_end, read_object},
      {"integer cut short", ok + bytes({0x80, 0x80}), deserializer::past_end, [](deserializer& d) {
         // Both bytes have the top bit set, which announces another byte, so the stream ends
         // inside the number.
         int n;
         d.read_int(n);
       }},
  };
}

TEST(game_state_stream_reading, bad_streams_are_refused_with_their_fixed_text) {
  for (const bad_stream_case& c : bad_stream_cases()) {
    SCOPED_TRACE(c.name);
    try {
      // Construction belongs inside the try block because header errors are thrown by the
      // constructor.
      deserializer d(c.data, c.id);
      c.read(d);
      // ADD_FAILURE lets the loop go on to the next case, where FAIL would leave the test.
      ADD_FAILURE() << "no error";
    } catch (const deserializer::error& e) {
      EXPECT_STREQ(e.what(), c.expected);
    }
  }
}

TEST(game_state_stream_reading, an_unknown_class_name_is_logged_whole) {
  corvane::testing::log_capture log;
  // The length 0C takes in the trailing blank. The exception has a fixed text, so the log is where
  // the name shows up, in quotes that make the blank visible.
  const std::string stream = header() + bytes({0x01, 0x0C}) + "list_object ";
  deserializer d(stream, "savegame");
  EXPECT_THROW(d.read_object(), deserializer::error);
  EXPECT_EQ(log.texts(log_error), std::vector<std::string>{"Invalid class id: 'list_object '"});
}

// `depth` lists written by hand, each the only element of the one before.
std::string nested_list_stream(int depth) {
  return stream_of([&](serializer& s) {
    // List k is introduced under object number k with a count of 1, so the next list is its
    // element. Depth 2 gives code 1, name, count 1, code 2, name, count 1 and then the number 0 as
    // the innermost element.
    for (int k = 1; k <= depth; ++k) s.write_uint(static_cast<unsigned>(k)).write_string("list_object").write_uint(1);
    s.write_value(value(0));
  });
}

TEST(game_state_stream_reading, objects_nested_beyond_a_thousand_are_refused) {
  // The limit is inclusive: exactly max_object_nesting lists are read, and one more is refused.
  EXPECT_NO_THROW(read_one_value(nested_list_stream(max_object_nesting)));
  try {
    read_one_value(nested_list_stream(max_object_nesting + 1));
    FAIL() << "no error";
  } catch (const deserializer::error& e) {
    EXPECT_STREQ(e.what(), deserializer::nesting_too_deep);
  }
}

TEST(game_state_stream_reading, entity_references_and_lists) {
  const object_ptr target(new test_entity(3, nullptr));
  const std::string stream = stream_of([&](serializer& s) {
    // The first writing introduces the entity in full. The later one in the list is a reference
    // back to it, which is why the list's first entry must be the same object as found.
    s.write_object(target);
    s.write_object(nullptr);
    s.write_uint(2).write_object(target);
    s.write_object(nullptr);
  });
  deserializer d(stream, "savegame");
  // Both start out non-null, so the check on none shows that reading a null reference overwrites
  // the pointer.
  entity_ptr found(new test_entity), none(new test_entity);
  d.read_entity_ref(found);
  d.read_entity_ref(none);
  EXPECT_EQ(found->x, 3);
  EXPECT_FALSE(none);
  // Starts with more entries than the stream holds, to show that the old ones go.
  std::list<entity_ptr> list(5);
  d.read_entity_list(list);
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list.front(), found);
  EXPECT_FALSE(list.back());
}

// A record of the shared-vector reader: one integer.
struct numbered_record {
  // read_shared_vector builds a record by passing the reader to this constructor, so the record
  // takes its own bytes from the stream.
  explicit numbered_record(deserializer& d) { d.read_int(number); }
  int number = 0;
};

TEST(game_state_stream_reading, vector_readers_resize_their_target_to_the_count) {
  const std::string stream = stream_of([](serializer& s) {
    s.write_uint(2).write_string("a").write_string("bc");
    s.write_uint(1).write_int(-4);
    s.write_uint(0);
  });
  deserializer d(stream, "savegame");
  // Five old entries against a count of two: the surplus must disappear. The last read has a count
  // of 0 and empties the same vector.
  std::vector<std::string> strings(5, "old");
  d.read_string_vector(strings);
  EXPECT_EQ(strings, (std::vector<std::string>{"a", "bc"}));
  std::vector<std::shared_ptr<numbered_record>> records;
  d.read_shared_vector(records);
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0]->number, -4);
  d.read_string_vector(strings);
  EXPECT_TRUE(strings.empty());
}

// The entries put in beforehand, such as {9, 9} and "z", must vanish, and of two entries with the
// same key the first stays, so "a" keeps 1. A dropped entry's bytes must still be consumed, or the
// following read would start in the wrong place: the set {6} is skipped, and -1 is then read as
// the next count.
TEST(game_state_stream_reading, set_and_map_readers_clear_and_keep_first_entries) {
  const std::string stream = stream_of([](serializer& s) {
    s.write_uint(2).write_int(3).write_int(4).write_int(3).write_int(4);
    s.write_uint(2).write_string("a").write_int(1).write_string("a").write_int(2);
    s.write_uint(2).write_string("n").write_uint(2).write_int(5).write_int(5);
    s.write_string("n").write_uint(1).write_int(6);
    s.write_int(-1);
  });
  deserializer d(stream, "savegame");
  std::set<std::pair<int, int>> pairs{{9, 9}};
  d.read_pair_set(pairs);
  EXPECT_EQ(pairs, (std::set<std::pair<int, int>>{{3, 4}}));
  std::map<std::string, int> numbers{{"z", 0}};
  d.read_name_int_map(numbers);
  EXPECT_EQ(numbers, (std::map<std::string, int>{{"a", 1}}));
  std::map<std::string, std::set<int>> sets{{"z", {}}};
  d.read_name_set_map(sets);
  EXPECT_EQ(sets, (std::map<std::string, std::set<int>>{{"n", {5}}}));
  // A negative count is empty.
  d.read_pair_set(pairs);
  EXPECT_TRUE(pairs.empty());
}

// Reads a list that refers back to it, keeps the list in a local only, then
// fails.
class failing_reader : public object {
 public:
  failing_reader() { ++live; }
  ~failing_reader() override { --live; }
  void deserialize(deserializer& in) override {
    // The list's element resolves to this object while it is still being read. The throw then
    // destroys the local list pointer, which leaves the reader's own references.
    const object_ptr list = in.read_object();
    throw std::runtime_error("reading step failed");
  }
  // Constructions minus destructions, so 0 means that no instance is left.
  static inline int live = 0;
};

// Ties the class to the name used in the stream below, whose length byte 0E is 14. Being a static
// object, it is in place before the tests run.
const savegame_class<failing_reader> failing_registration("failing_reader");

TEST(game_state_stream_reading, a_failed_reading_step_reaches_the_caller_and_frees_everything) {
  // Object 1 is the failing_reader and object 2 a list with one element, code 1, which points back
  // to the first.
  const std::string stream =
      header() + bytes({0x01, 0x0E}) + "failing_reader" + bytes({0x02}) + list_name + bytes({0x01, 0x01});
  {
    // The inner scope ends the reader's life before the last check, so that references kept in its
    // table are released.
    deserializer d(stream, "savegame");
    try {
      d.read_object();
      FAIL() << "no error";
    } catch (const std::runtime_error& e) {
      // The text is the one thrown in deserialize, so the reader passes a foreign exception on
      // unchanged.
      EXPECT_STREQ(e.what(), "reading step failed");
    }
    // The reader still holds the half-read object, whole.
    EXPECT_EQ(failing_reader::live, 1);
  }
  EXPECT_EQ(failing_reader::live, 0);
}

}  // namespace
}  // namespace corvane::vantrel
