/*
 * Tests saving object graphs with object_writer and restoring them with object_reader, with each
 * parameterised test run in binary and in text. Most tests write a graph or some values into a
 * string, finish the writer, then read the string back and compare; those for bad input build the
 * stream directly with an encoder. Classes take part by registering a class id. finish() matters
 * on both sides: the writer's completes the output, and the reader's runs the on_deserialized
 * hooks and then the deferred calls.
 */
#include <gtest/gtest.h>

#include <boost/exception/get_error_info.hpp>

#include <functional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "core/serialization/convert_stream.hpp"
#include "core/serialization/open_stream.hpp"
#include "graph_test_classes.hpp"
#include "stream_test_helpers.hpp"
#include "util/exception.hpp"
#include "util/i18n/istring.hpp"
#include "util/i18n/string_table.hpp"

namespace corvane::serialization_test {
namespace {

const serializable_registration<graph_node> graph_node_class("graph_node");

// Its serialize fails after writing the label.
class failing_node : public graph_node {
 public:
  using graph_node::graph_node;
  // The object is left open with one of its three fields written, so closing it falls to the
  // writer.
  void serialize(object_writer& writer) override {
    writer.write(label);
    throw std::runtime_error("serialize failed");
  }
};
const serializable_registration<failing_node> failing_node_class("failing_node");

// Holds a graph_node by value-like embedding: written by class id and fields,
// without an object number of its own.
class holder_node : public serializable {
 public:
  holder_node() = default;
  explicit holder_node(object_reader& reader) : serializable(reader), embedded(reader.read_object_of_class()) {}
  void serialize(object_writer& writer) override {
    // The class id has to come first, since the reader needs it to choose the class to construct.
    // embedded must already hold a graph_node here, as neither pointer is checked.
    const auto* inner = embedded.get_as<graph_node>();
    writer.write_class_id(inner);
    embedded.get_as<serializable>()->serialize(writer);
  }
  void traverse(gc_visitor visit) override { visit(&embedded); }
  gc_handle embedded;
};
const serializable_registration<holder_node> holder_node_class("holder_node");

// Inherits a working serialize, so what stops it from being written is the absent registration,
// which that of its base class does not make up for.
class unregistered_node : public graph_node {};

gc_handle node(const std::string& label) { return make_managed<graph_node>(label); }
graph_node& as_node(const gc_handle& handle) { return *handle.get_as<graph_node>(); }

class object_graph_test : public services_test, public ::testing::WithParamInterface<bool> {
 protected:
  // Writes through `write`, returning the finished stream.
  std::string stream_of(const std::function<void(object_writer&)>& write) {
    std::string out;
    object_writer writer(&out, "graph", GetParam());
    write(writer);
    writer.finish();
    return out;
  }
};

INSTANTIATE_TEST_SUITE_P(forms, object_graph_test, ::testing::Values(true, false),
                         [](const auto& info) { return info.param ? "binary" : "text"; });

TEST_P(object_graph_test, shared_cyclic_and_self_references_come_back_as_the_same_objects) {
  // a reaches b twice, b points to itself, and b leads back to a. On reading, both back references
  // are met while their targets are still being built.
  const std::string stream = stream_of([](object_writer& writer) {
    gc_handle a = node("a"), b = node("b");
    as_node(a).first = b;
    as_node(a).second = b;
    as_node(b).first = b;
    as_node(b).second = a;
    writer.write(a);
    writer.write(b);
  });
  object_reader reader(stream, "graph", "graph test");
  gc_handle a, b;
  reader.read(a);
  reader.read(b);
  reader.finish();
  ASSERT_TRUE(a.get_as<graph_node>());
  EXPECT_EQ(as_node(a).label, "a");
  EXPECT_EQ(as_node(a).first, b);
  EXPECT_EQ(as_node(a).second, b);
  EXPECT_EQ(as_node(b).label, "b");
  EXPECT_EQ(as_node(b).first, b);
  EXPECT_EQ(as_node(b).second, a);
  // Each hook runs once however often the node is referenced, and in the order the objects start
  // in the stream: b is read in the middle of a, yet a comes first.
  EXPECT_EQ(graph_node::order, (std::vector<std::string>{"a", "b"}));
}

istring text_of(const char* key, bool translate, std::uint32_t number, std::vector<istring> args = {}) {
  istring text(key);
  text.translate = translate;
  text.number = number;
  text.args = std::move(args);
  return text;
}

// Key, flag, number and every argument, all the way down.
void expect_same_text(const istring& actual, const istring& expected) {
  EXPECT_EQ(actual.key, expected.key);
  EXPECT_EQ(actual.translate, expected.translate) << expected.key;
  EXPECT_EQ(actual.number, expected.number) << expected.key;
  // Stops this level before the loop could index past the end of a shorter args list.
  ASSERT_EQ(actual.args.size(), expected.args.size()) << expected.key;
  for (std::size_t i = 0; i < expected.args.size(); ++i) expect_same_text(actual.args[i], expected.args[i]);
}

TEST_P(object_graph_test, values_round_trip) {
  const byte_grid grid{{{0, 1, 2, 3}, {4, 5, 6, 7}, {8, 9, 254, 255}}};
  const istring text =
      text_of("Found %1 of %2", true, 7,
              {text_of("coins", false, 0), text_of("%1 chests", true, 0xFFFFFFFF, {text_of("two", false, 0)})});
  const std::string stream = stream_of([&](object_writer& writer) {
    writer.write(true);
    writer.write(2.5);
    writer.write(0.25f);
    writer.write(grid);
    writer.write(qstring("a name"));
    writer.write(std::string("a string"));
    writer.write(text);
  });
  object_reader reader(stream, "", "");
  bool flag = false;
  double number = 0;
  float small = 0;
  byte_grid grid_back{};
  qstring name;
  std::string string;
  // Starts out filled, so the read has to replace every member; arguments merely added to the old
  // one would fail the size check.
  istring text_back = text_of("stale", false, 1, {text_of("stale argument", false, 0)});
  reader.read(flag);
  reader.read(number);
  reader.read(small);
  reader.read(grid_back);
  reader.read(name);
  reader.read(string);
  reader.read(text_back);
  reader.finish();
  EXPECT_TRUE(flag);
  EXPECT_EQ(number, 2.5);
  EXPECT_EQ(small, 0.25f);
  EXPECT_EQ(grid_back, grid);
  EXPECT_EQ(name, qstring("a name"));
  EXPECT_EQ(string, "a string");
  expect_same_text(text_back, text);
  // What came back is a whole text again: its arguments fill in.
  text_back.args[1].args[0] = text_of("2", false, 0);
  // The table is empty, so keys stand for themselves: the inner "%1 chests" takes "2" and becomes
  // "2 chests", which fills %2 while "coins" fills %1.
  EXPECT_EQ(text_back(string_table()).str(), "Found coins of 2 chests");
}

TEST_P(object_graph_test, static_objects_travel_by_name) {
  gc_handle hero = node("hero");
  const std::string stream = stream_of([&](object_writer& writer) {
    // Once added, hero is written as its name instead of as an object, so a reader finds it only
    // if it was given the same name.
    writer.add_static_object("the hero", hero);
    writer.write(hero);
    writer.write(std::string("the hero"));
    writer.write(std::string("the hero"));
  });
  {
    object_reader knowing(stream, "graph", "");
    knowing.add_static_object("the hero", hero);
    EXPECT_EQ(knowing.read_object(), hero);
    EXPECT_EQ(knowing.read_static_object(), hero);
  }
  object_reader unknowing(stream, "graph", "");
  // An unknown name yields an empty handle from both calls, but only read_static_object warns. The
  // check for silence therefore has to stand between the two reads.
  EXPECT_FALSE(unknowing.read_object());
  EXPECT_FALSE(log.contains(log_warning, "Static object not found"));
  EXPECT_FALSE(unknowing.read_static_object());
  EXPECT_TRUE(log.contains(log_warning, "Static object not found: 'the hero'"));
}

TEST_P(object_graph_test, a_failing_serialize_closes_every_object_and_reaches_the_caller) {
  std::string out;
  object_writer writer(&out, "graph", GetParam());
  gc_handle outer = node("outer");
  as_node(outer).first = make_managed<failing_node>("inner");
  EXPECT_THROW(writer.write(outer), std::runtime_error);
  // Each object logs an error as the exception passes through it, the inner before the outer, and
  // the caller still gets the original type.
  const auto errors = log.lines_from(log_error);
  ASSERT_EQ(errors.size(), 2u);
  EXPECT_NE(errors[0].find("Error occurred while serializing object " + as_node(outer).first->describe()),
            std::string::npos);
  EXPECT_NE(errors[1].find("Error occurred while serializing object " + outer->describe()), std::string::npos);
  // Both end markers were written: once closed, the stream is well formed.
  writer.finish();
  // Conversion walks the whole stream, so an object left open would make it throw. It does not
  // know the classes, so the fields missing from inner go unnoticed.
  EXPECT_NO_THROW(serialization_detail::convert_stream(out, 0));
}

TEST_P(object_graph_test, finish_appends_to_the_output) {
  std::string out = "kept|";
  object_writer writer(&out, "graph", GetParam());
  writer.write(true);
  writer.finish();
  ASSERT_EQ(out.rfind("kept|", 0), 0u);
  object_reader reader(out.substr(5), "graph", "");
  bool flag = false;
  reader.read(flag);
  reader.finish();
  EXPECT_TRUE(flag);
}

TEST_P(object_graph_test, an_object_read_by_class_keeps_its_own_slot) {
  const std::string stream = stream_of([](object_writer& writer) {
    gc_handle holder = make_managed<holder_node>();
    holder.get_as<holder_node>()->embedded = node("embedded");
    writer.write(holder);
    writer.write(holder);
  });
  object_reader reader(stream, "graph", "");
  const gc_handle holder = reader.read_object();
  const gc_handle again = reader.read_object();
  reader.finish();
  ASSERT_TRUE(holder.get_as<holder_node>());
  // The second write of holder produces only a reference by number. Had the embedded node taken a
  // slot of its own on reading, that number could lead to the wrong object.
  EXPECT_EQ(again, holder);
  EXPECT_EQ(as_node(holder.get_as<holder_node>()->embedded).label, "embedded");
}

// Labels run from "0" at the head to length - 1, and a length below 1 still gives one node. The
// handle to the head keeps the nodes alive while last walks along them as a plain pointer.
gc_handle chain_of(int length) {
  gc_handle head = node("0");
  graph_node* last = &as_node(head);
  for (int i = 1; i < length; ++i) {
    last->first = node(std::to_string(i));
    last = &as_node(last->first);
  }
  return head;
}

TEST_P(object_graph_test, deep_chains_read_back_and_hostile_nesting_fails_cleanly) {
  // A chain as deep as the limit goes both ways; one more cannot be written.
  const std::string stream = stream_of([](object_writer& writer) { writer.write(chain_of(max_serialization_nesting)); });
  object_reader reader(stream, "graph", "");
  gc_handle last = reader.read_object();
  reader.finish();
  int length = 1;
  for (; as_node(last).first; ++length) last = as_node(last).first;
  EXPECT_EQ(length, max_serialization_nesting);
  EXPECT_EQ(as_node(last).label, std::to_string(max_serialization_nesting - 1));
  {
    std::string out;
    object_writer writer(&out, "graph", GetParam());
    try {
      writer.write(chain_of(max_serialization_nesting + 1));
      // ADD_FAILURE does not return as FAIL would, so the part on nested input below still runs.
      ADD_FAILURE() << "no serialization_error";
    } catch (const serialization_error& e) {
      EXPECT_EQ(error_description(e), "Object graph nested too deeply");
    }
  }

  // The same shape nested beyond the limit, built element by element.
  auto encoder = serialization_detail::make_encoder(GetParam() ? 1 : 0, "graph");
  constexpr int hostile = max_serialization_nesting + 10;
  // Each pass opens an object in the place of its parent's first field, right after the label. The
  // encoder accepts this depth; the limit under test is the reader's.
  for (int i = 0; i < hostile; ++i) {
    encoder->begin_object(i, "graph_node");
    encoder->write_name("n");
  }
  for (int i = 0; i < hostile; ++i) {
    // The innermost object is closed first and needs nulls for both first and second. The others
    // already have the object nested in them as first, and need one null each.
    if (i == 0) encoder->write_null();
    encoder->write_null();
    encoder->end_object();
  }
  encoder->end();
  object_reader deep(encoder->str(), "graph", "");
  EXPECT_EQ(parse_failure([&] { deep.read_object(); }).message, "Serialization stream nested too deeply");
}

TEST_P(object_graph_test, out_of_range_numbers_fail) {
  const auto stream = [&](const std::function<void(serialization_detail::encoder&)>& write) {
    auto encoder = serialization_detail::make_encoder(GetParam() ? 1 : 0, "graph");
    write(*encoder);
    encoder->end();
    return encoder->str();
  };
  // The elements follow the order in which an istring is read: key, translate, number, args. 2^32
  // is one more than the 0xFFFFFFFF that values_round_trip gets through.
  object_reader text_reader(stream([](serialization_detail::encoder& e) {
                              e.write_name("key");
                              e.write_bool(true);
                              e.write_uint(std::uint64_t{1} << 32);
                              e.begin_array();
                              e.end_array();
                            }),
                            "graph", "");
  istring text("unchanged");
  EXPECT_EQ(parse_failure([&] { text_reader.read(text); }).message, "Unsigned integer out of range for type");

  object_reader grid_reader(stream([](serialization_detail::encoder& e) {
                              // A grid has 3 x 4 = 12 cells, so the failure waits in the last one:
                              // 255 fits a byte, 256 does not.
                              for (int i = 0; i < 11; ++i) e.write_uint(255);
                              e.write_uint(256);
                            }),
                            "graph", "");
  byte_grid grid{};
  EXPECT_EQ(parse_failure([&] { grid_reader.read(grid); }).message, "Unsigned integer out of range for type");
}

TEST_P(object_graph_test, bad_references_and_class_ids_fail) {
  auto encoder = serialization_detail::make_encoder(GetParam() ? 1 : 0, "graph");
  encoder->write_reference(5);
  encoder->begin_object(0, "no_such_class");
  encoder->end_object();
  encoder->end();
  object_reader reader(encoder->str(), "graph", "");
  // No object has been read yet, so number 5 leads nowhere, which surfaces as std::out_of_range
  // and not as a parse failure. The reference is used up all the same, and the next read meets the
  // object after it.
  EXPECT_THROW(reader.read_object(), std::out_of_range);
  EXPECT_EQ(parse_failure([&] { reader.read_object(); }).message, "invalid class id");
  EXPECT_TRUE(log.contains(log_error, "Invalid class id: 'no_such_class'"));
}

TEST_P(object_graph_test, unregistered_classes_cannot_be_written) {
  std::string out;
  object_writer writer(&out, "graph", GetParam());
  try {
    writer.write(make_managed<unregistered_node>());
    FAIL() << "no serialization_error";
  } catch (const serialization_error& e) {
    // The message names the exact class, not its registered base. How the anonymous namespace and
    // the signature below are spelled depends on the compiler.
    EXPECT_EQ(error_description(e),
              "Attempt to serialize non-serializable object, class "
              "'corvane::serialization_test::(anonymous namespace)::unregistered_node'");
    const char* const* function = boost::get_error_info<boost::throw_function>(e);
    ASSERT_TRUE(function);
    EXPECT_STREQ(*function, "corvane::qstring corvane::get_class_id(const corvane::serializable*)");
  }
}

TEST_F(services_test, finish_runs_the_hooks_then_the_deferred_calls) {
  std::string out;
  object_writer writer(&out, "graph", false);
  gc_handle a = node("a");
  as_node(a).first = node("b");
  writer.write(a);
  writer.finish();
  object_reader reader(out, "graph", "");
  // The returned handle is dropped, yet the hooks of both nodes still run in finish().
  reader.read_object();
  std::vector<std::string> calls;
  reader.defer([&] { calls.push_back("deferred " + std::to_string(graph_node::order.size())); });
  // An empty function is accepted here and throws only when finish() calls it. The deferred call
  // added before it has run by then, and saw both hooks done: order.size() was 2.
  reader.defer({});
  EXPECT_THROW(reader.finish(), std::bad_function_call);
  EXPECT_EQ(graph_node::order, (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(calls, std::vector<std::string>{"deferred 2"});
}

}  // namespace
}  // namespace corvane::serialization_test
