#include "game/script/list_object.hpp"

#include <algorithm>
#include <cstddef>
#include <utility>

#include "game/script/deserializer.hpp"
#include "game/script/run_budget.hpp"
#include "game/script/serializer.hpp"
#include "game/script/value_limits.hpp"
#include "names/predefined_ids.hpp"

namespace corvane::vantrel {

list_object::list_object(const std::vector<value>& elements)
    : elements((take_steps_for_elements(elements.size()), elements)) {
  check_list_length(elements.size());
  take_value_bytes(this->elements.capacity() * sizeof(value));
}

// The elements go after this, each inner list waiting for its turn in
// free_holder, so a list nested a million deep takes constant stack.
list_object::~list_object() { return_value_bytes(elements.capacity() * sizeof(value)); }

void list_object::append_held(std::vector<object*>& out) const {
  for (const value& element : elements)
    if (element.object_ref()) out.push_back(element.object_ref().get());
}

void list_object::serialize(serializer& out) const {
  object::serialize(out);
  out.write_uint(static_cast<unsigned>(elements.size()));
  for (const value& element : elements) out.write_value(element);
}

void list_object::deserialize(deserializer& in) {
  object::deserialize(in);
  elements.clear();
  in.read_each_reserving([&](std::size_t count) { make_room(count); },
                         [&] {
                           make_room(1);
                           in.read_value(elements.emplace_back());
                         });
}

value list_object::call_method(qstring name, const std::vector<value>& args) {
  switch (name.id()) {
    case names::id_length:
      return static_cast<int>(elements.size());
    case names::id_append: {
      // Room first, so that a failure appends nothing and the copies below
      // cannot reallocate under an argument vector that is this list's own.
      const std::size_t count = args.size();
      take_steps_for_elements(count);
      make_room(count);
      for (std::size_t i = 0; i < count; ++i) elements.push_back(args[i]);
      return value();
    }
    default:
      return object::call_method(std::move(name), args);
  }
}

void list_object::make_room(std::size_t added) {
  const std::size_t needed = elements.size() + added;
  check_list_length(needed);
  const std::size_t held = elements.capacity();
  if (needed <= held) return;
  // Doubling keeps appending one at a time linear overall; where the doubled
  // storage would not fit the budget, the list grows by half of what the
  // budget still allows: appending up to the budget then moves the storage
  // a few dozen times at most, not once per element, and leaves the other
  // half to the other values (and to a spread argument) meanwhile.
  const std::size_t half_room = held + (max_script_value_bytes - value_bytes_in_use()) / sizeof(value) / 2;
  const std::size_t capacity = std::max(needed, std::min({2 * held, half_room, max_list_length}));
  const std::size_t added_bytes = (capacity - held) * sizeof(value);
  check_value_room(added_bytes);
  elements.reserve(capacity);
  take_value_bytes(added_bytes);
}

value list_object::get_item(value index) const {
  // Unsigned, so a negative index is out of range like one past the end.
  return elements.at(static_cast<unsigned>(index.to_int()));
}

std::string list_object::to_string() const {
  if (text_in_progress_) return "[...]";
  // The lists whose text is being built, innermost last, each with the index
  // of its next element. Leaving clears their marks, exceptions included.
  struct open_lists {
    struct entry {
      const list_object* list;
      std::size_t next;
    };
    open_lists() = default;
    open_lists(const open_lists&) = delete;
    open_lists& operator=(const open_lists&) = delete;
    ~open_lists() {
      for (const entry& open : entries) open.list->text_in_progress_ = false;
    }
    std::vector<entry> entries;
  } open;
  std::string text;
  const auto enter = [&](const list_object& list) {
    list.text_in_progress_ = true;
    open.entries.push_back({&list, 0});
    text += "[";
  };
  enter(*this);
  // Each element visited takes its share of a step before it is written.
  std::size_t visited = 0;
  while (!open.entries.empty()) {
    open_lists::entry& top = open.entries.back();
    const std::vector<value>& items = top.list->elements;
    if (top.next == items.size()) {
      top.list->text_in_progress_ = false;
      open.entries.pop_back();
      text += "]";
      continue;
    }
    if (++visited % elements_per_step == 0) take_steps(1);
    if (top.next != 0) text += ", ";
    const value& item = items[top.next++];
    const auto* inner = dynamic_cast<const list_object*>(item.object_ref().get());
    if (inner && !inner->text_in_progress_)
      enter(*inner);
    else
      item.append_text(text);
    check_string_length(text.size());
  }
  return text;
}

}  // namespace corvane::vantrel
