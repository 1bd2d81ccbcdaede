// Monster types: one file "monsters/<type>.txt" per type, parsed once per
// process into a MonsterDesc of 16 numbered states. Each state is a full
// description (look, box, flags, damage behaviour, event scripts) that
// starts as a copy of the description enclosing it, so states nest and
// inherit. The Monster object (monster.hpp) runs a type.
#pragma once

#include <array>
#include <string>
#include <vector>

#include <boost/make_shared.hpp>
#include <boost/shared_ptr.hpp>

#include "game/script/code_block.hpp"
#include "game/script/value.hpp"
#include "game/ui/tile_ref.hpp"
#include "game/world/frame_view.hpp"
#include "game/world/object_music.hpp"

namespace corvane::vantrel {

class Sound;
class Monster;
class symbol_table;

// The handler index of each event.
enum monster_event : int {
  event_update = 0,
  event_init = 1,
  event_death = 2,
  event_draw = 3,
  event_interact = 4,
  event_damage = 5,
  event_enter_state = 6,
  event_leave_state = 7,
  event_notify = 8,
};
inline constexpr int monster_event_count = 9;

// The event of that name; any other name logs "Illegal event name: '<name>'"
// and gives -1.
int monster_event_from_name(const std::string& name);

// The flags of a description, by their words in the type file.
namespace monster_flag {
inline constexpr int solid = 0x1;
inline constexpr int ceiling_crawler = 0x2;
inline constexpr int ethereal = 0x4;  // read by nothing
inline constexpr int damage_all = 0x8;
inline constexpr int no_fall = 0x10;
inline constexpr int no_freeze = 0x20;
inline constexpr int no_leave = 0x40;
inline constexpr int no_chill = 0x80;
inline constexpr int no_blood = 0x100;
inline constexpr int custom_death = 0x200;
inline constexpr int always_active = 0x400;
inline constexpr int boss = 0x800;  // the word also sets always_active
}  // namespace monster_flag

// The bit of a damage type in the immune, resist and vulnerable masks;
// none (0) for a type outside 0 to 31, such as the -1 of an unknown word.
unsigned damage_mask(int damage_type);

struct monster_layer {
  tile_ref tile;
  int x_offset = 0;  // pixels
  int y_offset = 0;
};

// One state's description; never changed once its file is parsed.
class MonsterStateDesc {
 public:
  // The top-level description of a file, with every default.
  MonsterStateDesc() = default;
  // A nested one: a copy of parent one level deeper, without the parent's
  // "enter_state" and "leave_state" handlers, so that each level's own run
  // once in a transition.
  explicit MonsterStateDesc(const boost::shared_ptr<const MonsterStateDesc>& parent);

  bool has(int flag) const { return (flags & flag) != 0; }

  // Runs the event's handler on the monster with arg, event_a = a,
  // event_b = b and the view (zeros when null). False when there is no
  // handler. A standard exception escaping the script is logged
  // "Exception in monster '<type>' event '<number>': <text>" and the run
  // still counts.
  bool run_event(Monster& monster, int event, const value& arg, int a, int b, const frame_view* view) const;
  // From this description to `to` of the same type: the leave events
  // innermost first up to the common ancestor, then the enter events
  // outermost first down to `to`; nothing between equal descriptions.
  void transition(const MonsterStateDesc& to, Monster& monster) const;

  boost::shared_ptr<const MonsterStateDesc> parent;
  int depth = 0;  // parent's + 1
  // Never null. Shared with the enclosing description until this one sets
  // its own appearance, so that nested states cost no copy of the layers.
  boost::shared_ptr<const std::vector<monster_layer>> layers = boost::make_shared<std::vector<monster_layer>>();
  std::array<code_block, monster_event_count> handlers;
  int flags = 0;
  int touch_damage = 0;  // 0: none
  int touch_damage_type = 3;
  unsigned immune = 0, resist = 0, vulnerable = 0;  // damage_mask bits
  int width = 32, height = 32;                     // pixels
  int x_offset = 16, y_offset = 16;                // the box's origin from the position
  int corner_cutoff = 0;
  int corpse_x = 0, corpse_y = 0;
  int speech_x = 0, speech_y = 0;
  object_music music;  // wanted while a monster is in the state
  int alignment = 2;               // the heroine's side is 1
  bool green_blood = false;
};

inline constexpr int monster_state_count = 16;
// The state a type that defines it dies into.
inline constexpr int dying_state = 15;

struct MonsterDesc {
  bool has_dying_state = false;
  // For the two facings; recorded, not used.
  std::array<tile_ref, 2> corpse;
  // Never null once parsed; states without a block of their own share one.
  std::array<boost::shared_ptr<const MonsterStateDesc>, monster_state_count> states;
  int z = 16;
  std::string name;
};

// The type, parsed from its file on the first request for the name and
// kept for the process; the pointer stays valid. A name that is no plain
// name (util/plain_name.hpp) throws std::runtime_error, a missing file the
// archive's file_not_found and a lexer error its parse error; nothing is
// kept then. Bad lines are logged and skipped.
const MonsterDesc* load_monster_desc(const std::string& name);

// A type file's text, as load_monster_desc parses it; file_name names it in
// messages. The result's name is empty.
MonsterDesc parse_monster_desc(const std::string& text, const std::string& file_name);

namespace seams {
// Fuzzing only: the types loaded so far are forgotten, and the next load of
// a name reads its file again. No monster of them may be left.
void forget_monster_types();
}  // namespace seams

// What monster scripts are compiled against: the game's built-ins in object
// context, joined on the first parse of the process by the monster's member
// names and the monster built-ins (ids 41 to 52).
const symbol_table& monster_symbol_table();
// That joining, once per process; parse_monster_desc does it first.
void extend_monster_symbol_table();

}  // namespace corvane::vantrel
