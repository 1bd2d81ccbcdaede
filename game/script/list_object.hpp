// The script's growable sequence of values.
#pragma once

#include <string>
#include <vector>

#include "game/script/value.hpp"
#include "game/script/value_holder.hpp"

namespace corvane::vantrel {

class list_object : public value_holder {
 public:
  // The element storage counts among the live values' bytes: past their
  // budget throws "Script value too large". Copying the elements takes
  // their steps (run_budget.hpp) first.
  explicit list_object(const std::vector<value>& elements = {});
  ~list_object() override;

  // The element count (unsigned), then every element as a value.
  void serialize(serializer& out) const override;
  // The count, which must not exceed the bytes left, then the elements;
  // storage past the live values' budget throws "Script value too large".
  void deserialize(deserializer& in) override;

  // "length" (ignores its arguments) and "append" (adds every argument in
  // order, returns the null value; past max_list_length elements or the live
  // values' budget it throws "Script value too large" and appends nothing;
  // the storage grows geometrically, near the budget by half of what it
  // still allows;
  // the arguments' steps are taken first), told apart by the name's
  // id; any other name is refused as by object.
  value call_method(qstring name, const std::vector<value>& args) override;
  // The element at index.to_int(); an index outside 0 .. count-1, negative
  // included, throws the element vector's own std::out_of_range (not a
  // scripting_error, so it passes the method-call wrapping unchanged).
  value get_item(value index) const override;
  // "[" the elements' texts joined by ", " "]". A list met again while its
  // own text is being built prints as "[...]", so a list that contains
  // itself still has a finite text. Nested lists are walked with a stack of
  // their own, not by recursion; a text past max_string_length throws
  // "Script value too large". Every element visited takes its share of a
  // step before its text is added.
  std::string to_string() const override;
  // Clears the elements; the storage stays, counted, until the list goes.
  // The caller holds a handle on the list.
  void drop_references() override { elements.clear(); }
  void append_held(std::vector<object*>& out) const override;

  // Index 0 first, held by value: an element object lives at least as long
  // as the list. Scripts only ever append; it grows only through append and
  // the reader, which count its capacity among the live values' bytes. A list that contains itself,
  // directly or through other lists, is never freed by counting alone
  // (see value_holder.hpp).
  std::vector<value> elements;

 private:
  // Room for `added` more elements, counted before the storage changes:
  // past max_list_length or the budget throws and changes nothing. Where
  // doubling would pass the budget, the storage grows by half of what it
  // still allows.
  void make_room(std::size_t added);

  // Set while to_string of this list runs.
  mutable bool text_in_progress_ = false;
};

}  // namespace corvane::vantrel
