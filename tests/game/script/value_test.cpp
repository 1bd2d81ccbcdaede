/*
 * Checks what a script value does when it holds an integer and when it holds a counted object:
 * truth, text, conversion, equality, attributes and being thrown. The script_object tests then
 * follow the objects themselves, through their default text and the counts their handles keep.
 * Where an operation must be refused, the call sits in a try block followed by ADD_FAILURE, so a
 * call that throws nothing also fails. counted_object::live is shared by all tests, so the tests
 * that use it compare with the number read at their start.
 */
#include "game/script/value.hpp"

#include <gtest/gtest.h>

#include <climits>
#include <exception>
#include <string>
#include <typeinfo>

#include "game/script/scripting_error.hpp"
#include "game/script/script_test_values.hpp"

namespace corvane::vantrel {
namespace {

using testing::counted_object;
using testing::equals_spy;
using testing::make_list;
using testing::object_text;

// An object is true whatever it holds, so the empty list, "" and "0" all count as true; of the
// integers here only 0 is false.
TEST(script_value, truth_of_integers_and_objects) {
  const struct {
    const char* label;
    value v;
    bool truth;
  } rows[] = {
      {"null value", value(), false},
      {"zero", value(0), false},
      {"minus one", value(-1), true},
      {"int min", value(INT_MIN), true},
      {"empty list", make_list(), true},
      {"empty string", make_string(""), true},
      {"string 0", make_string("0"), true},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.label);
    EXPECT_EQ(static_cast<bool>(row.v), row.truth);
  }
  // A null value equals zero, yet there is no object behind it.
  EXPECT_TRUE(value() == value(0));
  EXPECT_FALSE(value().object_ref());
}

// INT_MIN is the edge case: its positive counterpart does not fit an int, so a conversion that
// negates first would overflow.
TEST(script_value, integer_text_is_plain_decimal) {
  const struct {
    int n;
    const char* text;
  } rows[] = {{0, "0"}, {INT_MIN, "-2147483648"}, {INT_MAX, "2147483647"}, {1000000, "1000000"}, {-5, "-5"}};
  for (const auto& row : rows) EXPECT_EQ(value(row.n).to_string(), row.text);
}

// The text "12" looks like a number, but a string object is refused and not parsed, and it keeps
// its text afterwards.
TEST(script_value, to_int_gives_the_number_and_refuses_objects) {
  EXPECT_EQ(value(-42).to_int(), -42);
  const value s = make_string("12");
  try {
    s.to_int();
    ADD_FAILURE() << "no error";
  } catch (const scripting_error& e) {
    EXPECT_STREQ(e.what(), "object not convertible to int");
  }
  EXPECT_EQ(s.to_string(), "12");
}

// The spy is set to answer false, so the true result can only come from both values holding the
// same object.
TEST(script_value, same_object_is_equal_to_itself_without_asking) {
  equals_spy* spy = new equals_spy(false);
  const value a{object_ptr(spy)};
  const value b = a;
  EXPECT_TRUE(a == b);
  EXPECT_FALSE(a != b);
  EXPECT_EQ(spy->calls, 0);
}

TEST(script_value, left_object_decides_equality_an_integer_on_the_left_never_equals) {
  equals_spy* spy = new equals_spy(true);
  const value object_value{object_ptr(spy)};
  EXPECT_TRUE(object_value == value(5));
  EXPECT_EQ(spy->calls, 1);
  EXPECT_EQ(spy->last_other, "5");
  EXPECT_FALSE(value(5) == object_value);
  EXPECT_TRUE(value(5) != object_value);
  // Still 1: neither comparison with the integer on the left reached the spy.
  EXPECT_EQ(spy->calls, 1);
  // Two different objects: the left one's equals, given the right one.
  const value other = make_string("other");
  EXPECT_TRUE(object_value == other);
  EXPECT_EQ(spy->last_other, "other");
  // With the sides exchanged the string's own equals decides, and the spy's answer no longer
  // matters.
  EXPECT_FALSE(other == object_value);
}

// A null value is refused as a number, while strings and lists get the shorter message.
TEST(script_value, set_attribute_refuses_numbers_and_reaches_the_object) {
  const struct {
    const char* label;
    value target;
    const char* message;
  } rows[] = {
      {"integer", value(3), "Cannot set attribute of number"},
      {"null value", value(), "Cannot set attribute of number"},
      {"string", make_string("s"), "Cannot set attribute"},
      {"list", make_list({1}), "Cannot set attribute"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.label);
    const std::string before = row.target.to_string();
    try {
      row.target.set_attribute(qstring("x"), value(1));
      ADD_FAILURE() << "no error";
    } catch (const scripting_error& e) {
      EXPECT_STREQ(e.what(), row.message);
    }
    EXPECT_EQ(row.target.to_string(), before);
  }
}

TEST(script_value, a_thrown_value_is_no_error_and_keeps_its_object) {
  // A script's return throws its value through handlers of errors.
  const value list = make_list({1});
  try {
    try {
      throw list;
    } catch (const std::exception&) {
      ADD_FAILURE() << "caught as an error";
    }
  } catch (const value& returned) {
    // Compares handles, not contents: the very same list must arrive, not an equal one.
    EXPECT_EQ(returned.object_ref(), list.object_ref());
  }
}

TEST(script_object, default_text_and_method_error_name_the_dynamic_class) {
  const value plain{object_ptr(new object)};
  const value counted{object_ptr(new counted_object)};
  EXPECT_EQ(plain.to_string(), object_text(typeid(object)));
  EXPECT_EQ(counted.to_string(), object_text(typeid(counted_object)));
  try {
    plain.object_ref()->call_method(qstring("foo"), {});
    ADD_FAILURE() << "no error";
  } catch (const scripting_error& e) {
    EXPECT_EQ(std::string(e.what()), "Cannot call method: foo on " + object_text(typeid(object)));
  }
}

TEST(script_object, handles_count_from_zero_and_free_at_the_last_release) {
  const int before = counted_object::live;
  auto* raw = new counted_object;
  EXPECT_EQ(raw->ref_count(), 0);
  {
    object_ptr first(raw);
    EXPECT_EQ(raw->ref_count(), 1);
    object_ptr second = first;
    second = first;  // already holds it
    EXPECT_EQ(raw->ref_count(), 2);
    // The count lives in the object, so a handle given the raw pointer joins the count that exists
    // and stays at 2.
    second = raw;
    EXPECT_EQ(raw->ref_count(), 2);
    {
      const value held(first);
      const value copy = held;
      // first and second, plus the two values.
      EXPECT_EQ(raw->ref_count(), 4);
    }
    EXPECT_EQ(raw->ref_count(), 2);
    second.reset();
    EXPECT_FALSE(second);
    EXPECT_EQ(counted_object::live, before + 1);
  }
  EXPECT_EQ(counted_object::live, before);
}

TEST(script_object, releasing_a_list_releases_its_elements) {
  const int before = counted_object::live;
  object_ptr kept(new counted_object);
  value list = make_list({value(object_ptr(new counted_object)), value(kept), 7});
  EXPECT_EQ(counted_object::live, before + 2);
  // One count for kept and one for the list's element; the temporaries are gone by now.
  EXPECT_EQ(kept->ref_count(), 2);
  list = value();
  EXPECT_EQ(counted_object::live, before + 1);
  EXPECT_EQ(kept->ref_count(), 1);
  kept.reset();
  EXPECT_EQ(counted_object::live, before);
}

}  // namespace
}  // namespace corvane::vantrel
