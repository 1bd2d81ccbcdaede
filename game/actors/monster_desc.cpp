/*
 * Turns a type's name into a parsed MonsterDesc, keeps each success for later requests, and holds
 * the names monster scripts are compiled against. load_monster_desc first joins the monster's
 * names to the shared symbol table, then answers from the cache or reads and parses the type's
 * file. Table and cache are function-local statics, so they exist from first use on. Monsters hold
 * plain pointers into the cache, so its entries must stay in place once stored.
 */
#include "game/actors/monster_desc.hpp"

#include <iterator>
#include <map>
#include <stdexcept>

#include "game/actors/monster_execution_context.hpp"
#include "game/script/symbol_table.hpp"
#include "game/ui/resource_archive.hpp"
#include "util/log_format.hpp"
#include "util/plain_name.hpp"

namespace corvane::vantrel {

namespace {

// The position of a name is its monster_event number, so the order must match the enum: "damage"
// sits at 5, which is event_damage.
constexpr const char* event_names[monster_event_count] = {
    "update", "init", "death", "draw", "interact", "damage", "enter_state", "leave_state", "notify"};

// The names a script may use bare for the monster's attributes and methods.
constexpr const char* member_names[] = {"x",
                                        "y",
                                        "dx",
                                        "dir",
                                        "speed",
                                        "dy",
                                        "frame",
                                        "state",
                                        "hp",
                                        "aux0",
                                        "aux1",
                                        "apply_gravity",
                                        "ceiling_walk_without_falling",
                                        "walk_without_falling",
                                        "reverse_direction",
                                        "move_horiz",
                                        "move_vert",
                                        "at_ledge",
                                        "launch_missile",
                                        "melee_strike",
                                        "drop_item",
                                        "die",
                                        "launch_fire_attack",
                                        "launch_light_beam",
                                        "launch_downward_light_beam",
                                        "launch_upward_light_beam",
                                        "play_sound",
                                        "play_displaced_sound"};

struct builtin_entry {
  const char* name;
  int min_args, max_args;
};
// In id order from first_monster_builtin.
constexpr builtin_entry monster_builtins[] = {
    {"player_is_below", 0, 0},     {"face_player", 0, 0},         {"horiz_player_dist", 0, 0},
    {"vert_player_dist", 0, 0},    {"facing_player", 0, 0},       {"player_facing_self", 0, 0},
    {"draw_bar", 5, 5},            {"draw_thread", 1, 1},         {"there_is_no_inferno", 0, 0},
    {"player_ducking", 0, 0},      {"intersects_player", 0, 0},   {"event", 0, 0}};
// Compares only the count, 12 entries against 53 - 41; two swapped rows would still compile and
// make scripts call the wrong built-in.
static_assert(std::size(monster_builtins) == monster_builtin_end - first_monster_builtin);

// Built on first use rather than by a static initialiser, which could run
// before the name table's.
symbol_table& table() {
  static symbol_table symbols(true);
  return symbols;
}

// Only successes are kept: a failed load tries the file again next time.
std::map<std::string, MonsterDesc>& type_cache() {
  static std::map<std::string, MonsterDesc> cache;
  return cache;
}

}  // namespace

int monster_event_from_name(const std::string& name) {
  for (int event = 0; event < monster_event_count; ++event)
    if (name == event_names[event]) return event;
  error_log("Illegal event name: '%s'", name);
  return -1;
}

// The range test must guard the shift, which is undefined for a negative count or one of 32 and
// more. Type 3 gives 8; -1 gives 0, which adds nothing when or-ed into a mask.
unsigned damage_mask(int damage_type) {
  return damage_type >= 0 && damage_type < 32 ? 1u << damage_type : 0u;
}

// The delegated copy also takes over the parent's own parent and depth, so both are set again
// here; handlers such as "update" stay inherited. parent_desc is dereferenced and must not be
// null.
MonsterStateDesc::MonsterStateDesc(const boost::shared_ptr<const MonsterStateDesc>& parent_desc)
    : MonsterStateDesc(*parent_desc) {
  parent = parent_desc;
  depth = parent_desc->depth + 1;
  handlers[event_enter_state] = code_block();
  handlers[event_leave_state] = code_block();
}

const symbol_table& monster_symbol_table() { return table(); }

void extend_monster_symbol_table() {
  // The initialiser of a local static runs once, however often the function is called. A second
  // pass would add the names again, and the built-ins' ids depend on the order of adding.
  static const bool extended = [] {
    symbol_table& t = table();
    for (const char* name : member_names) t.add_self_member(qstring(name));
    for (const builtin_entry& b : monster_builtins) t.add(b.name, false, b.min_args, b.max_args);
    return true;
  }();
  (void)extended;
}

const MonsterDesc* load_monster_desc(const std::string& name) {
  // Before the read: a first load that fails still extends the table.
  extend_monster_symbol_table();
  std::map<std::string, MonsterDesc>& cache = type_cache();
  if (const auto found = cache.find(name); found != cache.end()) return &found->second;
  // A script's or a data file's name must not reach another folder.
  if (!is_plain_name(name)) throw std::runtime_error(refused_name_message("monster type", name));
  const std::string path = "monsters/" + name + ".txt";
  MonsterDesc desc = parse_monster_desc(resource_archive.read_text(path), path);
  desc.name = name;
  // Reached only when reading and parsing threw nothing. std::map does not move its nodes, so the
  // address survives later loads.
  return &cache.emplace(name, std::move(desc)).first->second;
}

namespace seams {
// Destroys the descriptions, so pointers given out earlier dangle; the symbol table keeps its
// added names.
void forget_monster_types() { type_cache().clear(); }
}  // namespace seams

}  // namespace corvane::vantrel
