#include "game/script/value.hpp"

#include <charconv>
#include <limits>
#include <utility>

#include "game/script/run_budget.hpp"
#include "game/script/scripting_error.hpp"
#include "game/script/wrapping_arithmetic.hpp"

namespace corvane::vantrel {

int value::to_int() const {
  if (object_) throw scripting_error("object not convertible to int");
  return number_;
}

std::string value::to_string() const {
  if (object_) return object_->to_string();
  std::string text;
  append_text(text);
  return text;
}

void value::append_text(std::string& text) const {
  if (object_) {
    // The object's text took the steps of making it; adding it to the end is
    // another copy.
    const std::string piece = object_->to_string();
    take_steps_for_bytes(piece.size());
    text += piece;
    return;
  }
  // A list's text appends one number per element: no string of its own each.
  char digits[std::numeric_limits<int>::digits10 + 3];
  text.append(digits, std::to_chars(digits, digits + sizeof digits, number_).ptr);
}

void value::set_attribute(qstring name, value v) const {
  if (!object_) throw scripting_error("Cannot set attribute of number");
  object_->set_attribute(std::move(name), std::move(v));
}

void value::require_integers(const value& other) const {
  if (object_ || other.object_) throw scripting_error("Scripting error");
}

value& value::operator+=(const value& other) {
  if (object_) return *this = object_->add(other);
  require_integers(other);
  number_ = wrapping_add(number_, other.number_);
  return *this;
}

value& value::operator-=(const value& other) {
  require_integers(other);
  number_ = wrapping_subtract(number_, other.number_);
  return *this;
}

value& value::operator*=(const value& other) {
  require_integers(other);
  number_ = wrapping_multiply(number_, other.number_);
  return *this;
}

value& value::operator/=(const value& other) {
  require_integers(other);
  if (other.number_ == 0) throw scripting_error("Scripting error");
  number_ = floored_divide(number_, other.number_);
  return *this;
}

value& value::operator%=(const value& other) {
  require_integers(other);
  if (other.number_ == 0) throw scripting_error("Scripting error");
  number_ = floored_modulo(number_, other.number_);
  return *this;
}

bool operator==(const value& a, const value& b) {
  // An object value's number is always 0, so the same object is equal to
  // itself without asking it.
  if (a.object_ == b.object_) return a.number_ == b.number_;
  if (!a.object_) return false;
  return a.object_->equals(b);
}

bool operator<(const value& a, const value& b) {
  return !a.object_ && !b.object_ && a.number_ < b.number_;
}

}  // namespace corvane::vantrel
