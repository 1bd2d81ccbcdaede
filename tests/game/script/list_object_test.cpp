/*
 * Exercises the script list through its methods, its indexing and its text. Methods are called by
 * qstring name on the object behind a value, while as_list opens the elements directly to check or
 * change them. Values share the objects they refer to, so a list can be put inside itself; the
 * later tests check that its text stays finite and that such cycles are broken afterwards.
 */
#include "game/script/list_object.hpp"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "game/script/operators.hpp"
#include "game/script/scripting_error.hpp"
#include "game/script/script_test_values.hpp"
#include "names/predefined_ids.hpp"
#include "names/qstring.hpp"

namespace corvane::vantrel {
namespace {

using testing::as_list;
using testing::make_list;

const qstring length_name(names::id_length);
const qstring append_name(names::id_append);

int length_of(const value& list, const std::vector<value>& args = {}) {
  return list.object_ref()->call_method(length_name, args).to_int();
}

TEST(script_list, length_counts_elements_and_ignores_arguments) {
  EXPECT_EQ(length_of(make_list()), 0);
  EXPECT_EQ(length_of(make_list({1, 2, 3})), 3);
  EXPECT_EQ(length_of(make_list({7}), {1, 2}), 1);
}

// A name built from text equals the predefined one, so script calls reach the same methods.
TEST(script_list, methods_are_told_apart_by_the_predefined_name) {
  EXPECT_EQ(length_name.str(), "length");
  EXPECT_EQ(append_name.str(), "append");
  EXPECT_EQ(qstring("length"), length_name);
}

TEST(script_list, append_adds_every_argument_in_order_and_returns_null) {
  const value list = make_list({0});
  const value text = make_string("ab");
  const value result = list.object_ref()->call_method(append_name, {1, text, 3});
  // A null value has no object and reads as 0; both are checked, since the integer 0 also has no
  // object.
  EXPECT_FALSE(result.object_ref());
  EXPECT_EQ(result.to_int(), 0);
  const auto& elements = as_list(list).elements;
  ASSERT_EQ(elements.size(), 4u);
  EXPECT_EQ(elements[1].to_int(), 1);
  // Pointer equality: the list refers to the same string object and doesn't copy it.
  EXPECT_EQ(elements[2].object_ref(), text.object_ref());
  EXPECT_EQ(elements[3].to_int(), 3);
  list.object_ref()->call_method(append_name, {});
  EXPECT_EQ(length_of(list), 4);
}

TEST(script_list, append_of_the_lists_own_elements_copies_them_once) {
  const value list = make_list({1, 2});
  auto& elements = as_list(list).elements;
  // Asks for no spare capacity, so that growing is likely to move the storage the arguments are
  // read from.
  elements.shrink_to_fit();
  // The argument vector is the list's own storage. Reading it while appending could use freed
  // memory or never reach an end; only the two original elements may be added.
  list.object_ref()->call_method(append_name, elements);
  EXPECT_EQ(list.to_string(), "[1, 2, 1, 2]");
}

TEST(script_list, get_item_returns_the_element_and_range_checks_unsigned) {
  const value element = make_list();
  const value list = make_list({element});
  EXPECT_EQ(list.object_ref()->get_item(0).object_ref(), element.object_ref());
  // As an unsigned number -1 is huge, so a single upper bound check rejects it too.
  for (const int index : {-1, 1, 100}) {
    SCOPED_TRACE(index);
    EXPECT_THROW(list.object_ref()->get_item(index), std::out_of_range);
  }
  EXPECT_EQ(make_list({5, 6}).object_ref()->get_item(1).to_int(), 6);
}

TEST(script_list, text_joins_element_texts) {
  const struct {
    const char* label;
    value list;
    const char* text;
  } rows[] = {
      {"empty", make_list(), "[]"},
      {"integer and string", make_list({1, make_string("ab")}), "[1, ab]"},
      {"nested", make_list({make_list({1}), make_list(), -3}), "[[1], [], -3]"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.label);
    EXPECT_EQ(row.list.to_string(), row.text);
  }
}

// Breaks the cycles a test made on purpose, which counting never frees.
class cycle_test : public ::testing::Test {
 protected:
  // The vector keeps each list alive until here; emptying them drops the references that hold the
  // cycle together.
  ~cycle_test() override {
    for (const auto& list : lists) as_list(list).elements.clear();
  }
  value new_list() { return lists.emplace_back(make_list()); }
  std::vector<value> lists;
};

TEST_F(cycle_test, a_list_that_contains_itself_has_a_finite_text) {
  const value list = new_list();
  list.object_ref()->call_method(append_name, {list});
  EXPECT_EQ(length_of(list), 1);
  EXPECT_EQ(list.object_ref()->get_item(0).object_ref(), list.object_ref());
  // The outer list prints its brackets, then meets itself and prints [...] instead of descending
  // again.
  EXPECT_EQ(list.to_string(), "[[...]]");
  // A string on the left compares its text with the other operand's, so this also needs the cyclic
  // text to end.
  EXPECT_EQ(op_equal(make_string("x"), list).to_int(), 0);
  EXPECT_EQ(op_equal(make_string("[[...]]"), list).to_int(), 1);
  try {
    list.object_ref()->call_method(qstring("foo"), {});
    ADD_FAILURE() << "no error";
  } catch (const scripting_error& e) {
    EXPECT_STREQ(e.what(), "Cannot call method: foo on [[...]]");
  }
}

TEST_F(cycle_test, lists_holding_each_other_print_each_once) {
  const value a = new_list();
  const value b = new_list();
  a.object_ref()->call_method(append_name, {b});
  b.object_ref()->call_method(append_name, {a, 1});
  // a holds b, and b holds a and 1: printing a opens b in full, and only the a inside it becomes
  // [...].
  EXPECT_EQ(a.to_string(), "[[[...], 1]]");
  EXPECT_EQ(b.to_string(), "[[[...]], 1]");
  // A list met twice but not inside itself prints in full both times.
  const value twice = new_list();
  twice.object_ref()->call_method(append_name, {make_list({2}), make_list({2})});
  EXPECT_EQ(twice.to_string(), "[[2], [2]]");
}

// An element whose text cannot be made.
class failing_text : public object {
 public:
  std::string to_string() const override { throw scripting_error("no text"); }
};

// If the mark for "being printed" outlived the exception, the second call would give "[...]"
// instead of "[1]".
TEST(script_list, a_failed_text_leaves_the_list_printable) {
  const value list = make_list({value(object_ptr(new failing_text))});
  EXPECT_THROW(list.to_string(), scripting_error);
  as_list(list).elements = {1};
  EXPECT_EQ(list.to_string(), "[1]");
}

}  // namespace
}  // namespace corvane::vantrel
