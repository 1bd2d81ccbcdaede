// The script's immutable text. Never changed after construction, so one
// string object may be shared by any number of values.
#pragma once

#include <string>
#include <utility>

#include "game/script/object.hpp"
#include "game/script/value.hpp"
#include "game/script/value_limits.hpp"

namespace corvane::vantrel {

class string_object : public object {
 public:
  // Counts the text among the live values' bytes: past their budget throws
  // "Script value too large". Defined here, so that a concatenation builds
  // its result inline as it did before the count.
  explicit string_object(std::string text = {}) : text_(std::move(text)) { take_value_bytes(text_.size()); }
  ~string_object() override;

  // The text as a string.
  void serialize(serializer& out) const override;
  // Only the savegame factory calls it, on a string no value holds yet: the
  // text is never seen to change. A text past the live values' budget
  // throws "Script value too large" and leaves the old one.
  void deserialize(deserializer& in) override;

  // Every copy of the text takes its steps first (run_budget.hpp), as the
  // sum and the comparison below do.
  std::string to_string() const override;
  // A new string of this text followed by other's, when other holds a
  // string object; anything else, integers included, throws "Addition
  // between string and other not defined". A sum past max_string_length or
  // the live values' budget throws "Script value too large" before any of it
  // is made.
  value add(value other) const override;
  // Byte for byte the same as other's text: a string equals an integer whose
  // decimal text it is, and a list whose text it is.
  bool equals(value other) const override;

 private:
  std::string text_;  // UTF-8, as written in the script or data file
};

}  // namespace corvane::vantrel
