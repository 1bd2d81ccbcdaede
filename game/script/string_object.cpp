#include "game/script/string_object.hpp"

#include <utility>

#include "game/script/scripting_error.hpp"

namespace corvane::vantrel {

string_object::string_object(std::string text) : text_(std::move(text)) {}

std::string string_object::to_string() const { return text_; }

value string_object::add(value other) const {
  const auto* right = dynamic_cast<const string_object*>(other.object_ref().get());
  if (!right) throw scripting_error("Addition between string and other not defined");
  return object_ptr(new string_object(text_ + right->text_));
}

bool string_object::equals(value other) const { return text_ == other.to_string(); }

value make_string(const char* text) { return object_ptr(new string_object(text)); }

value make_string(const std::string& text) { return object_ptr(new string_object(text)); }

}  // namespace corvane::vantrel
