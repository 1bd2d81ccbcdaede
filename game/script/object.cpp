/*
 * Gives script objects their fallback behaviour: operations without a sensible default throw a
 * scripting_error, while text, equality and saving have plain answers.
 */
#include "game/script/object.hpp"

#include <typeinfo>

#include "core/type_name.hpp"
#include "game/script/scripting_error.hpp"
#include "game/script/serializer.hpp"
#include "game/script/value.hpp"

namespace corvane::vantrel {

void object::serialize(serializer& out) const { out.write_class_name(this); }

void object::deserialize(deserializer&) {}

value object::call_method(qstring name, const std::vector<value>&) {
  // to_string is virtual, so an override's text, such as a list's elements, ends up in the
  // message.
  throw scripting_error("Cannot call method: " + name.str() + " on " + to_string());
}

void object::set_attribute(qstring, value) { throw scripting_error("Cannot set attribute"); }

value object::get_item(value) const { throw scripting_error("Not a sequence"); }

std::string object::to_string() const { return class_text(); }

std::string object::class_text() const {
  // Dereferencing matters: typeid of a polymorphic object finds the dynamic class, typeid of the
  // pointer would not.
  return std::string("<object of class ") + raw_type_name(typeid(*this)) + ">";
}

value object::add(value) const { throw scripting_error("Addition not defined"); }

bool object::equals(value) const { return false; }

}  // namespace corvane::vantrel
