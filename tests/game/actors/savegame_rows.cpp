/*
 * Builds one sample object for each savegame class and turns such an object into lines of text, so
 * that a copy read back can be compared with its source field by field. Each row pairs a builder
 * with a lister that casts the plain object down to the row's class; fields_of picks the row by
 * registered class name and runs its lister. all_classes_stream takes its objects from the same
 * rows, but swaps some for objects that share or hold one another, and writes them behind a count
 * that read_all_classes reads first. Its lists close reference cycles, which break_list_cycles
 * must open before the objects can be freed.
 */
#include "savegame_rows.hpp"

#include <stdexcept>
#include <typeinfo>

#include "game/actors/beam.hpp"
#include "game/actors/bubble.hpp"
#include "game/actors/cloud.hpp"
#include "game/actors/corpse.hpp"
#include "game/actors/door_object.hpp"
#include "game/actors/fire_attack.hpp"
#include "game/actors/frost_particle.hpp"
#include "game/actors/inventory_object.hpp"
#include "game/actors/item_data.hpp"
#include "game/actors/lightning.hpp"
#include "game/actors/missile.hpp"
#include "game/actors/monster.hpp"
#include "game/actors/overland_mounts.hpp"
#include "game/actors/overland_player.hpp"
#include "game/actors/particle.hpp"
#include "game/actors/player.hpp"
#include "game/actors/transfer_point.hpp"
#include "game/script/class_registration.hpp"
#include "game/script/list_object.hpp"
#include "game/script/string_object.hpp"

namespace corvane::vantrel::testing {

// Handing back the list lets a row chain its calls: f("x", 1)("y", 2) appends "x 1" and then "y
// 2". A bool or plain enum argument converts to long long and lands here too, so a flag shows as 0
// or 1.
field_list& field_list::operator()(const std::string& name, long long number) {
  lines.push_back(name + " " + std::to_string(number));
  return *this;
}

// The quotes keep an empty text visible and tell the text '7' from the number 7.
field_list& field_list::operator()(const std::string& name, const std::string& text) {
  lines.push_back(name + " '" + text + "'");
  return *this;
}

// Null has to be handled before class_name_of, which looks at the object itself. It goes out
// through the text overload, so the line reads "attached 'null'" and has no arrow.
field_list& field_list::operator()(const std::string& name, const object* reference) {
  if (!reference) return (*this)(name, std::string("null"));
  std::string shown = class_name_of(*reference);
  if (const auto* text = dynamic_cast<const string_object*>(reference)) shown += " '" + text->to_string() + "'";
  // Only the length is shown, never the elements: a list may hold itself, as one in
  // all_classes_stream does, and walking into it would not end.
  if (const auto* list = dynamic_cast<const list_object*>(reference))
    shown += " of " + std::to_string(list->elements.size());
  lines.push_back(name + " -> " + shown);
  return *this;
}

// The reference is tested first, so to_int is only asked of a value that holds no object.
field_list& field_list::operator()(const std::string& name, const value& v) {
  if (v.object_ref()) return (*this)(name, v.object_ref().get());
  return (*this)(name, static_cast<long long>(v.to_int()));
}

// typeid on a reference to a polymorphic object gives its dynamic class, so a Monster passed as a
// plain object is still looked up as a Monster.
const std::string& class_name_of(const object& obj) { return registered_class_name(typeid(obj)); }

namespace {

// The lines that the entity rows begin with. The list and string rows leave it out, since their
// classes have no position or flag id.
void entity_fields(field_list& f, const entity& e) { f("x", e.x())("y", e.y())("flag_id", e.flag_id()); }

void creature_fields(field_list& f, const creature& c) {
  entity_fields(f, c);
  f("status_kind", c.status_kind())("status_timer", c.status_timer())("radiance", c.radiance());
}

// Adapts a lister written for T to the common signature of savegame_row. T is named by the caller
// and Fields is deduced; the lister is captured by copy, so it lives as long as the row. The cast
// is to a reference, so an object of the wrong class throws std::bad_cast rather than being read
// as a T.
template <typename T, typename Fields>
savegame_row row(const char* class_name, std::function<object_ptr()> make, Fields fields) {
  return {class_name, std::move(make),
          [fields](field_list& f, const object& obj) { fields(f, dynamic_cast<const T&>(obj)); }};
}

// A box entity's flag id set after it was made, where the constructor
// takes none.
template <typename T>
T* with_flag(T* e, int flag_id) {
  e->set_flag_id(flag_id);
  // The same pointer comes back with its own type, so a builder can go on to set the members of
  // the class before object_ptr takes the object over.
  return e;
}

// Makes a new monster on every call, which all_classes_stream relies on to get two separate ones.
object_ptr saved_monster() {
  boost::intrusive_ptr<Monster> m(new Monster(saved_monster_type(), 150, 160, 7));
  // The state changes before the fields are set, so that neither the change nor the type's
  // enter_state handler can overwrite the values below.
  m->set_state(3);
  // The two differ, so a reader that swapped them would fail the comparison.
  m->hp = 7;
  m->max_hp = 9;
  m->dir = 0;
  m->dy = -3;
  m->frame = 5;
  m->speed = 4;
  // One aux value holds an object and the other a plain number, so both kinds of script value pass
  // through the stream.
  m->aux0 = make_string("kept");
  m->aux1 = -12;
  m->breath = 20;
  m->set_radiance(30);
  m->apply_effect(damage_fire, 3);
  return m;
}

object_ptr saved_player() {
  const boost::intrusive_ptr<Player> p = player_with_saved_fields();
  // Cold here and fire on the monster, so that the two creature rows carry different status kinds.
  p->apply_effect(damage_cold, 2);
  return p;
}

// A particle that has lived three ticks, so its age is not 0.
object_ptr aged_particle(const object_ptr& attached) {
  // The attached object is kept as given: the particle row passes a new Bubble, all_classes_stream
  // one of its own monsters.
  const object_ptr p = create_particle("steady", 10, 20, 3, -1, attached);
  for (int i = 0; i < 3; ++i) static_cast<entity&>(*p).update();
  return p;
}

}  // namespace

// The script must be in monster_content() before load_monster_desc asks for its name. Its init
// handler counts in $runs and entering state 3 sets $entered, so a test can tell from these
// variables whether making or reading a monster ran a handler.
const MonsterDesc& saved_monster_type() {
  monster_content().put_monster("round_trip_saved",
                                "on init: $runs = $runs + 1\n"
                                "state 3:\n"
                                "    on enter_state: $entered = 1\n");
  return *load_monster_desc("round_trip_saved");
}

// The table is built on the first call and shared afterwards. It stores the builders without
// running them, so the fixture is needed only once make is called. The order of the rows is also
// the order in which all_classes_stream writes its objects.
const std::vector<savegame_row>& savegame_rows() {
  static const std::vector<savegame_row> rows{
      row<cloud>(
          "cloud",
          [] {
            auto* c = with_flag(new cloud(90, 100, 3), 2);
            c->age = 17;
            return object_ptr(c);
          },
          [](field_list& f, const cloud& c) {
            entity_fields(f, c);
            f("age", c.age)("size", c.size);
          }),
      row<door>(
          "door",
          [] {
            // The factory returns a plain object_ptr and takes no countdown, so that field is set
            // afterwards through a cast.
            const object_ptr d = create_door(110, 120, 5, 3, true, "a text", -9, "another");
            static_cast<door&>(*d).countdown = 11;
            return d;
          },
          [](field_list& f, const door& d) {
            entity_fields(f, d);
            f("tileset", d.appearance.tileset)("frame", d.appearance.index)("always_drawn", d.always_drawn);
            f("text_1", d.text_1)("number", d.number)("text_2", d.text_2)("countdown", d.countdown);
          }),
      row<FireAttack>(
          "fire_attack",
          [] {
            auto* column = with_flag(new FireAttack(70, 80, 6), 3);
            column->flame_height = 45;
            // A negative value, to show that the sign survives the stream.
            column->growth = -3;
            column->age = 30;
            return object_ptr(column);
          },
          [](field_list& f, const FireAttack& a) {
            entity_fields(f, a);
            f("height", a.flame_height)("growth", a.growth)("direction", a.direction)("age", a.age);
          }),
      row<frost_particle>(
          "frost_particle", [] { return object_ptr(with_flag(new frost_particle(20, 30, -300, 45, 9, true, 2), 10)); },
          [](field_list& f, const frost_particle& p) {
            entity_fields(f, p);
            f("dx", p.dx)("dy", p.dy)("life", p.life)("armed", p.armed)("alignment", p.alignment());
          }),
      row<Beam>(
          "beam",
          [] {
            auto* beam = with_flag(new Beam(50, 60, Beam::fire, 0), 4);
            beam->age = 9;
            // A round trip bounds the length to between 0 and Beam::max_length. A sample outside
            // that range would come back changed, while 70 comes back as 70.
            beam->length = 70;
            return object_ptr(beam);
          },
          [](field_list& f, const Beam& b) {
            entity_fields(f, b);
            f("kind", b.kind)("direction", b.direction)("age", b.age)("length", b.length);
          }),
      row<lightning>(
          "lightning",
          [] {
            auto* bolt = with_flag(new lightning(200, 90, 4, 5, 2), 11);
            bolt->set_y(170);  // 80 pixels below where it started
            // The hit list is the only owner of these two bubbles.
            bolt->hit = {entity_ptr(new Bubble(1, 2)), entity_ptr(new Bubble(3, 4))};
            bolt->age = 6;
            bolt->stopped = true;
            return object_ptr(bolt);
          },
          [](field_list& f, const lightning& l) {
            entity_fields(f, l);
            f("direction", l.direction)("strength", l.strength)("alignment", l.alignment())("origin", l.origin);
            // The number of hits comes ahead of the hits, so a lost or added one shows as a wrong
            // count and not only as a missing line.
            f("hits", static_cast<long long>(l.hit.size()));
            for (std::size_t i = 0; i < l.hit.size(); ++i) f("hit " + std::to_string(i), l.hit[i].get());
            f("age", l.age)("stopped", l.stopped);
          }),
      row<Bubble>(
          "bubble", [] { return object_ptr(with_flag(new Bubble(30, 40), 5)); },
          [](field_list& f, const Bubble& b) { entity_fields(f, b); }),
      row<Missile>(
          "missile", [] { return object_ptr(with_flag(new Missile("turner", 10, 20, 3, -1, 2), 6)); },
          [](field_list& f, const Missile& m) {
            entity_fields(f, m);
            f("dx", m.dx())("dy", m.dy())("type", m.type().name)("alignment", m.alignment());
          }),
      row<Monster>("monster", saved_monster,
                   [](field_list& f, const Monster& m) {
                     creature_fields(f, m);
                     f("type", m.type().name)("hp", m.hp)("max_hp", m.max_hp)("dir", m.dir)("dy", m.dy);
                     f("state", m.state())("frame", m.frame)("speed", m.speed)("aux0", m.aux0)("aux1", m.aux1);
                     f("breath", m.breath);
                   }),
      row<Corpse>(
          "corpse", [] { return object_ptr(new Corpse(130, 140, -5, 7, tile_ref("corpse16x8", 0), 8)); },
          [](field_list& f, const Corpse& c) {
            entity_fields(f, c);
            f("dx", c.dx)("dy", c.dy)("tileset", c.appearance.tileset)("frame", c.appearance.index);
          }),
      row<transfer_point>(
          "transfer_point",
          [] {
            // The constructor takes the flag id, so with_flag is not needed. An empty level stands
            // between filled ones: a reader that skipped it would move "south/cave" from slot 2 to
            // slot 1. The entry of -1 covers a negative number.
            return object_ptr(
                new transfer_point(300, 310, 12, {{"north/gate", 2}, {"", 0}, {"south/cave", -1}, {"x", 7}}, true));
          },
          [](field_list& f, const transfer_point& t) {
            entity_fields(f, t);
            // Each slot gives two lines, such as "level 0 'north/gate'" and "entry 0 2".
            for (std::size_t i = 0; i < t.targets.size(); ++i)
              f("level " + std::to_string(i), t.targets[i].level)("entry " + std::to_string(i), t.targets[i].entry);
            f("flying", t.flying);
          }),
      row<boat>(
          "boat", [] { return object_ptr(with_flag(new boat(336, 80), 13)); },
          [](field_list& f, const boat& b) { entity_fields(f, b); }),
      row<dragon>(
          "dragon", [] { return object_ptr(with_flag(new dragon(368, 112), 14)); },
          [](field_list& f, const dragon& d) { entity_fields(f, d); }),
      row<overland_player>(
          "overland_player",
          [] {
            auto* p = with_flag(new overland_player(400, 144, 4, false), 15);
            p->mode = overland_mode::mounting;
            p->counter = 7;
            return object_ptr(p);
          },
          [](field_list& f, const overland_player& p) {
            entity_fields(f, p);
            f("dir", p.dir)("mode", p.mode)("counter", p.counter);
          }),
      row<particle>(
          "particle", [] { return aged_particle(object_ptr(new Bubble(4, 5))); },
          [](field_list& f, const particle& p) {
            entity_fields(f, p);
            // For the attached object only its class is shown, here a bubble; its own fields are
            // not compared.
            f("type", p.type().name)("dx", p.dx())("dy", p.dy())("age", p.age())("attached", p.attached().get());
          }),
      row<Player>("player", saved_player,
                  [](field_list& f, const Player& p) {
                    creature_fields(f, p);
                    f("vx", p.vx)("vy", p.vy)("pose", p.pose)("pose_timer", p.pose_timer)("facing", p.facing);
                    f("spell", p.spell)("charge_limit", p.charge_limit)("beam_length", p.beam_length);
                    f("submerged_ticks", p.submerged_ticks)("cast_timer", p.cast_timer)("cast_mode", p.cast_mode);
                    f("aim", p.aim);
                  }),
      row<InventoryObject>(
          "inventory_object", [] { return object_ptr(new InventoryObject(60, 70, 9, "GEM", 5, -2, -7)); },
          [](field_list& f, const InventoryObject& i) {
            entity_fields(f, i);
            // item() gives a position in the item table; showing the name found there makes a
            // mismatch readable.
            f("item", item_at(i.item()).name)("count", i.count())("dx", i.dx())("dy", i.dy());
          }),
      row<list_object>(
          "list_object",
          [] {
            // Mixes the kinds of element: positive, negative and zero numbers, a string, and an
            // empty list, which shows as "element 3 -> list_object of 0".
            return object_ptr(new list_object({1, -70, make_string("in a list"), object_ptr(new list_object), 0}));
          },
          [](field_list& f, const list_object& l) {
            f("length", static_cast<long long>(l.elements.size()));
            for (std::size_t i = 0; i < l.elements.size(); ++i) f("element " + std::to_string(i), l.elements[i]);
          }),
      row<string_object>(
          "string_object",
          [] { return make_string("a line\nand \xc3\xa9, then a NUL: " + std::string(1, '\0')).object_ref(); },
          [](field_list& f, const string_object& s) { f("text", s.to_string()); }),
  };
  return rows;
}

std::vector<std::string> fields_of(const object& obj) {
  for (const savegame_row& r : savegame_rows())
    if (class_name_of(obj) == r.class_name) {
      field_list f;
      r.fields(f, obj);
      return f.lines;
    }
  // A class without a row gives a single line naming it, so the caller's comparison reports it
  // instead of ending in an exception.
  return {"no row for " + class_name_of(obj)};
}

namespace {

// Throws where fields_of returns a line, because the caller needs a row whose builder it can run.
const savegame_row& row_named(const std::string& name) {
  for (const savegame_row& r : savegame_rows())
    if (name == r.class_name) return r;
  throw std::runtime_error("no row for " + name);
}

}  // namespace

// Works in three steps: it makes the objects that refer to each other, walks the rows to put one
// object of each class in order, and writes them all. The objects have to be linked before the
// first write, since the stream holds them as they are at that moment.
all_classes_stream::all_classes_stream() {
  const value shared_text = make_string("shared");
  const object_ptr first_monster = saved_monster();
  const object_ptr second_monster = saved_monster();
  auto& first = static_cast<Monster&>(*first_monster);
  auto& second = static_cast<Monster&>(*second_monster);
  // A list of strings that refers back to its monster from inside the
  // monster's own fields.
  const object_ptr strings(new list_object({make_string("first"), shared_text, first_monster}));
  // Closes a cycle of counted references: the monster holds the list and the list holds the
  // monster. Neither would be freed if the destructor did not empty the list.
  first.aux0 = strings;
  first.aux1 = shared_text;
  // Replaces the string from saved_monster by a number, so the two monsters save different kinds
  // of value in aux0.
  second.aux0 = -5;
  const object_ptr more_strings(new list_object({make_string("a"), make_string("b"), shared_text}));
  second.aux1 = more_strings;
  const object_ptr itself(new list_object({7, shared_text}));
  // The list has to exist before it can be added to itself. It ends with four elements: 7, the
  // shared text, itself and more_strings.
  static_cast<list_object&>(*itself).elements.push_back(itself);
  static_cast<list_object&>(*itself).elements.push_back(more_strings);
  lists = {strings, more_strings, itself};
  // Made ahead of the loop because the lightning row comes before the player row, and the bolt
  // must hit the same player that is written later.
  const object_ptr player = row_named("player").make();

  for (const savegame_row& r : savegame_rows()) {
    // Copied into a std::string so that the comparisons below compare text and not pointers.
    const std::string name = r.class_name;
    if (name == "monster")
      objects.push_back(first_monster);
    else if (name == "particle")
      objects.push_back(aged_particle(first_monster));
    else if (name == "list_object")
      objects.push_back(itself);
    else if (name == "string_object")
      objects.push_back(shared_text.object_ref());
    else if (name == "player")
      objects.push_back(player);
    else if (name == "lightning") {
      const object_ptr bolt = r.make();
      // Replaces the two bubbles from the row's builder. The pointers are made from plain
      // addresses, which works because the count lies in the object itself, so they share it with
      // the existing owners. As the bolt comes earlier in the order, the stream meets this monster
      // and the player first inside its hit list and only later as entries of their own.
      static_cast<lightning&>(*bolt).hit = {entity_ptr(&first), entity_ptr(&static_cast<entity&>(*player))};
      objects.push_back(bolt);
    } else
      objects.push_back(r.make());
  }
  objects.push_back(second_monster);
  objects.push_back(aged_particle(second_monster));

  serializer out(bytes, "savegame");
  // Nineteen rows and the two objects added after the loop make a count of 21.
  out.write_uint(static_cast<unsigned>(objects.size()));
  for (const object_ptr& obj : objects) out.write_object(obj);
}

// The members are still whole while this body runs, so the lists are emptied first and the objects
// go when the vectors are destroyed.
all_classes_stream::~all_classes_stream() { break_list_cycles(lists); }

std::vector<object_ptr> read_all_classes(deserializer& in) {
  // Starts with that many null pointers, which the loop fills in stream order.
  std::vector<object_ptr> objects(in.read_count());
  for (object_ptr& obj : objects) obj = in.read_object();
  return objects;
}

// Counted references cannot free a cycle, so the lists let go of their elements. The vector keeps
// its own reference to each list meanwhile, so one that holds itself is not destroyed in the
// middle of its own clear. Null pointers and objects of other classes are skipped.
void break_list_cycles(const std::vector<object_ptr>& objects) {
  for (const object_ptr& obj : objects)
    if (auto* list = dynamic_cast<list_object*>(obj.get())) list->elements.clear();
}

}  // namespace corvane::vantrel::testing
