/*
 * Checks the script operators as plain functions on values: arithmetic, comparison, negation,
 * addition and subscripts, for integers, strings and lists. Successful results are tabled as
 * operator, operands and expected integer and run by expect_results. Failures are tabled as an
 * action on a vector of operands, so that the operands' texts can be compared before and after. An
 * operator that doesn't suit its operands raises scripting_error, while an index outside a list
 * raises std::out_of_range.
 */
#include "game/script/operators.hpp"

#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <stdexcept>
#include <string>
#include <typeinfo>
#include <vector>

#include "game/script/scripting_error.hpp"
#include "game/script/script_test_values.hpp"
#include "names/qstring.hpp"

namespace corvane::vantrel {
namespace {

using testing::make_list;
using testing::object_text;

struct binary_row {
  const char* label;
  binary_operator op;
  value a;
  value b;
  int expected;
};

void expect_results(const std::vector<binary_row>& rows) {
  for (const auto& row : rows) {
    SCOPED_TRACE(row.label);
    const value result = row.op(row.a, row.b);
    // to_int alone would not show that the result is a plain integer and refers to no object.
    EXPECT_FALSE(result.object_ref());
    EXPECT_EQ(result.to_int(), row.expected);
  }
}

// Division rounds down, where C++ rounds toward zero: -7 / 2 is -4, not -3. The remainder takes
// the divisor's sign, so that divisor * quotient + remainder gives the dividend: 3 * -3 + 2 = -7.
// Overflow wraps modulo 2^32, which makes 65536 * 65536 zero. Dividing INT_MIN by -1 is undefined
// in C++ and commonly traps, so that pair needs its own path.
TEST(script_operators, integer_arithmetic_wraps_and_floors) {
  expect_results({
      {"7 / 2", op_divide, 7, 2, 3},
      {"-7 / 2", op_divide, -7, 2, -4},
      {"7 / -2", op_divide, 7, -2, -4},
      {"-7 / -2", op_divide, -7, -2, 3},
      {"6 / -3", op_divide, 6, -3, -2},
      {"0 / -5", op_divide, 0, -5, 0},
      {"7 % 3", op_modulo, 7, 3, 1},
      {"-7 % 3", op_modulo, -7, 3, 2},
      {"7 % -3", op_modulo, 7, -3, -2},
      {"-7 % -3", op_modulo, -7, -3, -1},
      {"6 % -3", op_modulo, 6, -3, 0},
      {"min / -1", op_divide, INT_MIN, -1, INT_MIN},
      {"min % -1", op_modulo, INT_MIN, -1, 0},
      {"7 / -1", op_divide, 7, -1, -7},
      {"min / 2", op_divide, INT_MIN, 2, -1073741824},
      {"min % 3", op_modulo, INT_MIN, 3, 1},
      {"max + 1", op_add, INT_MAX, 1, INT_MIN},
      {"min - 1", op_subtract, INT_MIN, 1, INT_MAX},
      {"min + min", op_add, INT_MIN, INT_MIN, 0},
      {"65536 * 65536", op_multiply, 65536, 65536, 0},
      {"max * max", op_multiply, INT_MAX, INT_MAX, 1},
      {"min * -1", op_multiply, INT_MIN, -1, INT_MIN},
      {"-3 * 4", op_multiply, -3, 4, -12},
      {"2 - 5", op_subtract, 2, 5, -3},
  });
}

// Negating INT_MIN wraps to itself. An object counts as true even when it is an empty string or
// list, so "not" gives 0 for both.
TEST(script_operators, negation_and_not) {
  const struct {
    const char* label;
    unary_operator op;
    value a;
    int expected;
  } rows[] = {
      {"-5", op_negate, 5, -5},
      {"-(-7)", op_negate, -7, 7},
      {"-min", op_negate, INT_MIN, INT_MIN},
      {"not 0", op_not, 0, 1},
      {"not -3", op_not, -3, 0},
      {"not \"\"", op_not, make_string(""), 0},
      {"not []", op_not, make_list(), 0},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.label);
    EXPECT_EQ(row.op(row.a).to_int(), row.expected);
  }
}

// The left operand decides equality. A string compares its text with the other's text, so "5" == 5
// holds but "012" == 12 does not; an integer on the left never equals a string, and a list equals
// only itself. '<' and '>' give 0 as soon as an object takes part. '<=' and '>=' also accept
// equality, which is why "5" >= 5 is 1 while 5 >= "5" is 0.
TEST(script_operators, comparisons_order_integers_only_and_equality_asks_the_left_operand) {
  const value list = make_list({1, 2});
  // Same text as the first list but another object, to tell identity from equal contents.
  const value same_looking_list = make_list({1, 2});
  const value list_text = make_string("[1, 2]");
  expect_results({
      {"3 < 4", op_less, 3, 4, 1},
      {"4 < 3", op_less, 4, 3, 0},
      {"-1 < 0", op_less, -1, 0, 1},
      {"4 > 3", op_greater, 4, 3, 1},
      {"3 <= 3", op_less_equal, 3, 3, 1},
      {"4 <= 3", op_less_equal, 4, 3, 0},
      {"3 >= 4", op_greater_equal, 3, 4, 0},
      {"4 >= 4", op_greater_equal, 4, 4, 1},
      {"3 != 4", op_not_equal, 3, 4, 1},
      {"3 != 3", op_not_equal, 3, 3, 0},
      {"null == 0", op_equal, value(), 0, 1},
      {"5 == \"5\"", op_equal, 5, make_string("5"), 0},
      {"\"5\" == 5", op_equal, make_string("5"), 5, 1},
      {"\"12\" == 12", op_equal, make_string("12"), 12, 1},
      {"\"012\" == 12", op_equal, make_string("012"), 12, 0},
      {"\"-1\" == -1", op_equal, make_string("-1"), -1, 1},
      {"string == list", op_equal, list_text, list, 1},
      {"list == string", op_equal, list, list_text, 0},
      {"list == itself", op_equal, list, list, 1},
      {"equal-looking lists", op_equal, list, same_looking_list, 0},
      {"list != itself", op_not_equal, list, list, 0},
      {"\"a\" < \"b\"", op_less, make_string("a"), make_string("b"), 0},
      {"\"b\" > \"a\"", op_greater, make_string("b"), make_string("a"), 0},
      {"\"a\" <= \"a\"", op_less_equal, make_string("a"), make_string("a"), 1},
      {"\"a\" >= \"a\"", op_greater_equal, make_string("a"), make_string("a"), 1},
      {"list <= itself", op_less_equal, list, list, 1},
      {"list <= equal-looking list", op_less_equal, list, same_looking_list, 0},
      {"\"5\" >= 5", op_greater_equal, make_string("5"), 5, 1},
      {"5 >= \"5\"", op_greater_equal, 5, make_string("5"), 0},
      {"5 <= \"5\"", op_less_equal, 5, make_string("5"), 0},
      {"list < 1", op_less, list, 1, 0},
      {"1 < list", op_less, 1, list, 0},
      {"list > 1", op_greater, list, 1, 0},
      {"1 > list", op_greater, 1, list, 0},
      {"list < itself", op_less, list, list, 0},
  });
}

// The text of an error that `action` raises, with the operands' texts
// unchanged by it.
struct error_row {
  const char* label;
  std::vector<value> operands;
  // Takes the operands as a parameter so that the test holds the same values and can look at them
  // after the failure.
  std::function<void(const std::vector<value>&)> action;
  const char* message;
};

std::vector<std::string> texts(const std::vector<value>& values) {
  std::vector<std::string> result;
  for (const auto& v : values) result.push_back(v.to_string());
  return result;
}

std::function<void(const std::vector<value>&)> binary(binary_operator op) {
  // at() makes a row with too few operands throw std::out_of_range, which the test doesn't catch
  // as the expected error.
  return [op](const std::vector<value>& operands) { op(operands.at(0), operands.at(1)); };
}

std::function<void(const std::vector<value>&)> calling_method(const char* name) {
  // Needs an object as the first operand, since the pointer is used without a check.
  return [name](const std::vector<value>& operands) { operands.at(0).object_ref()->call_method(qstring(name), {}); };
}

// For addition the left operand picks the message: an integer, a string and a list each fail with
// their own. A subscript first needs an object, then a sequence, then an integer index, and each
// step has its own text.
TEST(script_operators, failures_raise_their_own_text_and_change_nothing) {
  const value s = make_string("x");
  const value list = make_list({1, make_string("ab")});
  // Held in a named string because a row keeps only the pointer from c_str(); it must outlive the
  // rows.
  const std::string plain_object_error = "Cannot call method: foo on " + object_text(typeid(object));
  const std::vector<error_row> rows = {
      {"5 / 0", {5, 0}, binary(op_divide), "Scripting error"},
      {"5 % 0", {5, 0}, binary(op_modulo), "Scripting error"},
      {"0 / 0", {0, 0}, binary(op_divide), "Scripting error"},
      {"min % 0", {INT_MIN, 0}, binary(op_modulo), "Scripting error"},
      {"1 + string", {1, s}, binary(op_add), "Scripting error"},
      {"string + 1", {s, 1}, binary(op_add), "Addition between string and other not defined"},
      {"string + list", {s, list}, binary(op_add), "Addition between string and other not defined"},
      {"list + list", {list, make_list({2})}, binary(op_add), "Addition not defined"},
      {"list + 1", {list, 1}, binary(op_add), "Addition not defined"},
      {"string - 1", {s, 1}, binary(op_subtract), "Scripting error"},
      {"1 - string", {1, s}, binary(op_subtract), "Scripting error"},
      {"list * 2", {list, 2}, binary(op_multiply), "Scripting error"},
      {"2 * list", {2, list}, binary(op_multiply), "Scripting error"},
      {"string / 0", {s, 0}, binary(op_divide), "Scripting error"},
      {"6 % string", {6, s}, binary(op_modulo), "Scripting error"},
      {"-string", {s}, [](const std::vector<value>& o) { op_negate(o.at(0)); }, "Scripting error"},
      {"3[0]", {3, 0}, binary(op_subscript), "Scripting error"},
      {"\"abc\"[0]", {make_string("abc"), 0}, binary(op_subscript), "Not a sequence"},
      {"list[list]", {make_list({1}), make_list({0})}, binary(op_subscript), "object not convertible to int"},
      {"list[string]", {make_list({1}), make_string("0")}, binary(op_subscript), "object not convertible to int"},
      {"length on a string", {make_string("ab")}, calling_method("length"), "Cannot call method: length on ab"},
      {"foo on a list", {list}, calling_method("foo"), "Cannot call method: foo on [1, ab]"},
      {"foo on an object", {value(object_ptr(new object))}, calling_method("foo"), plain_object_error.c_str()},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.label);
    // Texts are taken before the action, so an operator that changed an operand on its way to
    // failing would show up.
    const auto before = texts(row.operands);
    try {
      row.action(row.operands);
      ADD_FAILURE() << "no error";
    } catch (const scripting_error& e) {
      EXPECT_STREQ(e.what(), row.message);
    }
    EXPECT_EQ(texts(row.operands), before);
  }
}

TEST(script_operators, subscript_indexes_a_list_and_passes_range_errors_on) {
  const value element = make_string("only");
  const value list = make_list({element});
  EXPECT_EQ(op_subscript(list, 0).object_ref(), element.object_ref());
  // INT_MIN checks that the most negative index is rejected like -1 and doesn't wrap round to a
  // valid one.
  for (const int index : {-1, 1, INT_MIN}) {
    SCOPED_TRACE(index);
    EXPECT_THROW(op_subscript(list, index), std::out_of_range);
  }
}

}  // namespace
}  // namespace corvane::vantrel
