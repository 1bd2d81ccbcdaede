// One row per savegame class: a builder that sets every field the class
// saves to something other than its default, and the list of those fields
// as text, to compare an object with its read-back copy field by field.
// Also the stream that holds one of each, with shared and self references.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "game/script/object.hpp"
#include "game/script/value.hpp"
#include "monster_fixture.hpp"
#include "player_fixture.hpp"

namespace corvane::vantrel::testing {

// Every field as a "name value" line, so that a mismatch names the field.
// A reference shows the class it is registered under (or "null"), a string
// object its text and a list its length: the identity of what is shared is
// the stream's business, checked by writing the copy again.
class field_list {
 public:
  field_list& operator()(const std::string& name, long long number);
  field_list& operator()(const std::string& name, const std::string& text);
  field_list& operator()(const std::string& name, const value& v);
  field_list& operator()(const std::string& name, const object* reference);

  std::vector<std::string> lines;
};

struct savegame_row {
  const char* class_name;
  // Needs the fixtures of MonsterTest (tables, types, a playfield).
  std::function<object_ptr()> make;
  // Every saved field of an object of the row's class.
  std::function<void(field_list&, const object&)> fields;
};

// All nineteen, one per registered class.
const std::vector<savegame_row>& savegame_rows();

// The fields of obj by the row of its class.
std::vector<std::string> fields_of(const object& obj);

// The registered name of obj's class.
const std::string& class_name_of(const object& obj);

// The monster type of the rows, loaded; its file lies in monster_content().
const MonsterDesc& saved_monster_type();

// A "savegame" stream: a count, then one of each class written as a
// top-level object. The monsters' aux values hold lists of strings that
// refer back to the monster and share a string; a list holds itself; a
// particle is attached to a monster that a lightning bolt has hit, with
// the heroine.
struct all_classes_stream {
  all_classes_stream();
  all_classes_stream(const all_classes_stream&) = delete;
  all_classes_stream& operator=(const all_classes_stream&) = delete;
  // Empties every list, breaking the cycles the objects form.
  ~all_classes_stream();

  std::vector<object_ptr> objects;  // in the order written
  std::string bytes;

 private:
  std::vector<object_ptr> lists;  // every list made, to empty at the end
};

// Reads what all_classes_stream wrote: the count, then that many objects.
std::vector<object_ptr> read_all_classes(deserializer& in);

// Empties every list among the objects a reader introduced, so that the
// cycles they closed are freed.
void break_list_cycles(const std::vector<object_ptr>& objects);

}  // namespace corvane::vantrel::testing
