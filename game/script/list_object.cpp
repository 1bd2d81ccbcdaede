#include "game/script/list_object.hpp"

#include <cstddef>
#include <utility>

#include "names/predefined_ids.hpp"

namespace corvane::vantrel {

namespace {

// Marks a list's text as being built for as long as it lives, exceptions
// included.
class text_in_progress_guard {
 public:
  explicit text_in_progress_guard(bool& flag) : flag_(flag) { flag_ = true; }
  text_in_progress_guard(const text_in_progress_guard&) = delete;
  text_in_progress_guard& operator=(const text_in_progress_guard&) = delete;
  ~text_in_progress_guard() { flag_ = false; }

 private:
  bool& flag_;
};

}  // namespace

list_object::list_object(const std::vector<value>& elements) : elements(elements) {}

value list_object::call_method(qstring name, const std::vector<value>& args) {
  switch (name.id()) {
    case names::id_length:
      return static_cast<int>(elements.size());
    case names::id_append: {
      // Room first, so that a failure appends nothing and the copies below
      // cannot reallocate under an argument vector that is this list's own.
      const std::size_t count = args.size();
      elements.reserve(elements.size() + count);
      for (std::size_t i = 0; i < count; ++i) elements.push_back(args[i]);
      return value();
    }
    default:
      return object::call_method(std::move(name), args);
  }
}

value list_object::get_item(value index) const {
  // Unsigned, so a negative index is out of range like one past the end.
  return elements.at(static_cast<unsigned>(index.to_int()));
}

std::string list_object::to_string() const {
  if (text_in_progress_) return "[...]";
  const text_in_progress_guard guard(text_in_progress_);
  std::string text = "[";
  for (std::size_t i = 0; i < elements.size(); ++i) {
    if (i != 0) text += ", ";
    text += elements[i].to_string();
  }
  text += "]";
  return text;
}

}  // namespace corvane::vantrel
