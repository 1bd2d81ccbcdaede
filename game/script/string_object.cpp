/*
 * Implements the script's text value and keeps two accounts for it: the bytes of live text, taken
 * on construction and returned on destruction, and the steps charged before text is copied or
 * compared.
 */
#include "game/script/string_object.hpp"

#include <algorithm>
#include <utility>

#include "game/script/deserializer.hpp"
#include "game/script/run_budget.hpp"
#include "game/script/scripting_error.hpp"
#include "game/script/serializer.hpp"
#include "game/script/value_limits.hpp"

namespace corvane::vantrel {

// Returns what was taken for the current text. A constructor that throws never gets here, as the
// language runs no destructor for it.
string_object::~string_object() { return_value_bytes(text_.size()); }

void string_object::serialize(serializer& out) const {
  object::serialize(out);
  out.write_string(text_);
}

void string_object::deserialize(deserializer& in) {
  object::deserialize(in);
  std::string text;
  in.read_string(text);
  // Taken before the old bytes are returned, so a throw leaves both the old text and its count as
  // they were.
  take_value_bytes(text.size());
  return_value_bytes(text_.size());
  text_ = std::move(text);
}

std::string string_object::to_string() const {
  take_steps_for_bytes(text_.size());
  return text_;
}

value string_object::add(value other) const {
  const auto* right = dynamic_cast<const string_object*>(other.object_ref().get());
  if (!right) throw scripting_error("Addition between string and other not defined");
  const std::size_t length = text_.size() + right->text_.size();
  // All three calls precede the concatenation, so a refused sum builds nothing; the new object's
  // constructor then does the actual byte count.
  check_string_length(length);
  check_value_room(length);
  take_steps_for_bytes(length);
  return object_ptr(new string_object(text_ + right->text_));
}

bool string_object::equals(value other) const {
  // Another string is compared where it is, without a copy of its text.
  if (const auto* right = dynamic_cast<const string_object*>(other.object_ref().get())) {
    // Different lengths settle the answer without reading the text, so no steps are taken.
    if (right->text_.size() != text_.size()) return false;
    take_steps_for_bytes(text_.size());
    return text_ == right->text_;
  }
  const std::string text = other.to_string();
  // No more than the shorter text can be compared. For "12" against the integer 12 that is 2
  // bytes, which is less than a step and free.
  take_steps_for_bytes(std::min(text.size(), text_.size()));
  return text_ == text;
}

value make_string(const char* text) { return object_ptr(new string_object(text)); }

value make_string(const std::string& text) { return object_ptr(new string_object(text)); }

}  // namespace corvane::vantrel
