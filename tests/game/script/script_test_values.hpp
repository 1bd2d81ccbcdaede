// Builders and probe objects shared by the script value tests.
#pragma once

#include <initializer_list>
#include <string>
#include <typeinfo>
#include <vector>

#include "game/script/list_object.hpp"
#include "game/script/object.hpp"
#include "game/script/string_object.hpp"
#include "game/script/value.hpp"

namespace corvane::vantrel::testing {

inline value make_list(std::initializer_list<value> elements = {}) {
  return object_ptr(new list_object(std::vector<value>(elements)));
}

inline list_object& as_list(const value& v) { return dynamic_cast<list_object&>(*v.object_ref()); }

// The default text of an object whose dynamic class is `type`, built from the
// compiler's own type name (one leading '*' dropped).
inline std::string object_text(const std::type_info& type) {
  std::string name = type.name();
  if (!name.empty() && name.front() == '*') name.erase(0, 1);
  return "<object of class " + name + ">";
}

// Counts its live instances, so that tests see when counting frees it.
class counted_object : public object {
 public:
  counted_object() { ++live; }
  ~counted_object() override { --live; }
  static inline int live = 0;
};

// Records every equals call and answers with a fixed result.
class equals_spy : public object {
 public:
  explicit equals_spy(bool answer) : answer(answer) {}
  bool equals(value other) const override {
    ++calls;
    last_other = other.to_string();
    return answer;
  }
  bool answer;
  mutable int calls = 0;
  mutable std::string last_other;
};

}  // namespace corvane::vantrel::testing
