// A script datum: a 32-bit integer, or a counted handle to an object. Passed
// and returned by value throughout evaluation, and thrown by a script's
// return, so it stays two words, copyable and unrelated to any error type.
#pragma once

#include <string>

#include <boost/operators.hpp>

#include "game/script/object.hpp"
#include "names/qstring.hpp"

namespace corvane::vantrel {

// The binary + - * / % come from the compound operators, > <= >= from < and
// ==, != from ==. The bitwise, shift and step families are part of the type
// but their compound operators are not defined, so using one does not compile.
class value
    : boost::euclidian_ring_operators1<
          value, boost::partially_ordered1<
                     value, boost::equality_comparable1<
                                value, boost::bitwise1<value, boost::shiftable1<
                                                                  value, boost::unit_steppable<value>>>>>> {
 public:
  // The null value, which is the integer 0.
  value() = default;
  value(int n) : number_(n) {}  // NOLINT(google-explicit-constructor): integers are values
  value(const object_ptr& p) : object_(p) {}  // NOLINT(google-explicit-constructor)

  const object_ptr& object_ref() const { return object_; }
  // Throws "object not convertible to int" for an object value.
  int to_int() const;
  // The object's text, or the integer in decimal ("-" before negatives only).
  std::string to_string() const;
  // The same text, added to the end of text; an object's text takes the
  // steps of its copy (run_budget.hpp) before it is added.
  void append_text(std::string& text) const;
  // Throws "Cannot set attribute of number" for an integer value.
  void set_attribute(qstring name, value v) const;
  // Every object value is true; of the integers only 0 is false.
  explicit operator bool() const { return object_ || number_ != 0; }

  // Integers wrap modulo 2^32; / and % are floored. Anything else is a
  // "Scripting error", except that an object on the left of += decides by
  // its own add. A failing operator leaves *this unchanged.
  value& operator+=(const value& other);
  value& operator-=(const value& other);
  value& operator*=(const value& other);
  value& operator/=(const value& other);
  value& operator%=(const value& other);

  // The same object (or both integers): equal numbers, else false for two
  // integers, else the object's equals. Otherwise an integer on the left is
  // never equal, and an object on the left decides by its equals. Not
  // symmetric: a string on the left compares texts.
  friend bool operator==(const value& a, const value& b);
  // Only integers are ordered; an object is never less than anything.
  friend bool operator<(const value& a, const value& b);

 private:
  // Throws "Scripting error" unless both this and other are integers.
  void require_integers(const value& other) const;

  object_ptr object_;
  // The integer when object_ is null; 0 in a value made from an object.
  int number_ = 0;
};

static_assert(sizeof(value) == 2 * sizeof(void*), "values are passed by value everywhere");

// A new string object holding a copy of the text.
value make_string(const char* text);
value make_string(const std::string& text);

}  // namespace corvane::vantrel
