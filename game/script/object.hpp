// The heap objects a script value can hold (lists, strings, the game's
// entities) and their counted handle. The virtual operations are everything
// the script language asks of an object; the defaults refuse.
#pragma once

#include <string>
#include <vector>

#include <boost/intrusive_ptr.hpp>

#include "names/qstring.hpp"

namespace corvane::vantrel {

class value;
class serializer;
class deserializer;

class object {
 public:
  object() = default;
  // The count belongs to the handles of one object; a copy would share none
  // of them.
  object(const object&) = delete;
  object& operator=(const object&) = delete;
  virtual ~object() = default;

  // Writes the name the dynamic class is registered under (throws for an
  // unregistered class). A savegame class's override calls its base's
  // first, then writes its own fields in the order deserialize reads them.
  virtual void serialize(serializer& out) const;
  // Reads the fields serialize wrote, after the base's; object's reads
  // nothing. The savegame factory calls it on an object it has just made
  // and registered with the reader, so the object is whole (if empty) even
  // when a read fails part way, and its own fields may refer back to it.
  virtual void deserialize(deserializer& in);

  // Throws "Cannot call method: <name> on <text of this object>".
  virtual value call_method(qstring name, const std::vector<value>& args);
  // Throws "Cannot set attribute".
  virtual void set_attribute(qstring name, value v);
  // Throws "Not a sequence".
  virtual value get_item(value index) const;
  // class_text().
  virtual std::string to_string() const;
  // "<object of class <raw type name of the dynamic class>>": short
  // whatever the object holds.
  std::string class_text() const;
  // Throws "Addition not defined".
  virtual value add(value other) const;
  // An object is not equal to anything by itself; value equality already
  // treats an object as equal to itself without asking.
  virtual bool equals(value other) const;

  void add_ref() noexcept { ++ref_count_; }
  // The count left; the caller that brings it to 0 deletes the object.
  int remove_ref() noexcept { return --ref_count_; }
  int ref_count() const noexcept { return ref_count_; }
  // A value_holder: one that may hold handles on other objects.
  bool holds_values() const noexcept { return holds_values_; }

 private:
  friend class value_holder;
  struct holder_tag {};
  explicit object(holder_tag) : holds_values_(true) {}

  // Handles held on this object. A new object starts at 0, the first handle
  // makes it 1. Plain int: scripts run on the main thread only. Objects that
  // hold each other in a cycle never reach 0 (see value_holder.hpp).
  int ref_count_ = 0;
  const bool holds_values_ = false;
};

// Deletes a value_holder whose count reached 0; one whose count reaches 0
// while another is being deleted waits for it, so that freeing a chain of
// any length takes constant stack.
void free_holder(object* target) noexcept;

inline void intrusive_ptr_add_ref(object* target) noexcept { target->add_ref(); }

inline void intrusive_ptr_release(object* target) noexcept {
  if (target->remove_ref() != 0) return;
  // A string holds no handle, so deleting it never reaches another object.
  if (target->holds_values())
    free_holder(target);
  else
    delete target;
}

// One pointer wide, possibly null; assigning the object a handle already
// holds leaves the count as it was.
using object_ptr = boost::intrusive_ptr<object>;

}  // namespace corvane::vantrel
