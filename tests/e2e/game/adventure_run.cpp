// The sample adventure played from "New Game" to its conclusion along one
// fixed route, as a player would: the settings and the instructions
// looked through first, every room walked, its monsters fought with the
// spell the room asks for, the elder answered, the trader paid, every
// spell cast once (the strong ones with the second spells of the square,
// the small sparks in the cistern's water), the flooded cistern crossed,
// each chapter's scene watched, and one viewed again from the title at the
// end; what she says to herself in the hall and the gallery answered. She
// drowns once in the hall's pool and tries again, then swims
// across it, and drinks a healing potion by its key in the fight after;
// she waits for a bat's bite in the gallery; the wyrm she beams
// from behind the lair's trench, where its fire goes out, and she fetches
// its heart once the last flame is gone. Nothing but input reaches the
// game. The game is saved and quit in the square after the shop, and the
// second run loads it and plays on to the end. Where the route is off, the
// script stops with the reason.
#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include <boost/filesystem.hpp>

#include "game/actors/fire_attack.hpp"
#include "game/actors/inventory_object.hpp"
#include "game/actors/item_grid_window.hpp"
#include "game/actors/monster.hpp"
#include "game/actors/player.hpp"
#include "game/ui/input.hpp"
#include "game/ui/user_data_directory.hpp"
#include "game/world/game_state.hpp"
#include "game/world/level.hpp"
#include "game/world/max_chapter.hpp"
#include "game/world/object_lists.hpp"
#include "game/world/savegame_file.hpp"
#include "game/world/state_stream.hpp"
#include "game/world/speech_bubble.hpp"
#include "game_watch.hpp"
#include "play_through.hpp"

namespace corvane::vantrel::testing {

namespace {

constexpr char adventure_name[] = "Adventure";
// Four pixels a tick at full speed; the widest room has 30 columns.
constexpr int walk_limit = 30 * 32;
// A scene's captions and speech, answered as they come.
constexpr int scene_ticks = 6000;
constexpr int fight_ticks = 8000;
// Held past 64 ticks with two fire spells the charge becomes the beam.
constexpr int beam_charge = 72;
// Pixels between her box and a monster's from which each spell hits: a
// snowball falls as it flies; the beam reaches across the lair from behind
// its trench.
constexpr int snowball_reach = 40;
constexpr int dart_reach = 120;
constexpr int beam_reach = 520;
// Ticks without moving while walking before she jumps.
constexpr int stuck_ticks = 6;
constexpr int jump_hold = 20;

int pixel_centre(int column) { return column * 32 + 16; }

std::vector<Monster*> alive_of(const std::string& type) {
  std::vector<Monster*> found;
  for (Monster* m : monsters())
    if (m->type().name == type && m->hp > 0) found.push_back(m);
  return found;
}

// The nearest pickup of the item made by the game (no flag id), or null.
InventoryObject* nearest_dropped(const std::string& item) {
  InventoryObject* found = nullptr;
  for (InventoryObject* p : pickups(item))
    if (p->flag_id() < 0 &&
        (!found || std::abs(p->pixel_x() - heroine()->pixel_x()) < std::abs(found->pixel_x() - heroine()->pixel_x())))
      found = p;
  return found;
}

struct distance {
  int dx;   // from her centre to the monster's
  int gap;  // between their boxes
};

// To the nearest of the monsters, none of them null.
distance nearest_of(const std::vector<Monster*>& found, const Player& h) {
  const Monster* nearest = *std::min_element(found.begin(), found.end(), [&h](Monster* a, Monster* b) {
    return std::abs(a->pixel_x() - h.pixel_x()) < std::abs(b->pixel_x() - h.pixel_x());
  });
  const int dx = nearest->pixel_x() - h.pixel_x();
  return {dx, std::abs(dx) - nearest->width() / 2 - h.width() / 2};
}

std::string here() {
  const Player* p = heroine();
  return p ? game::current().level_name + " column " + std::to_string(p->tile_x()) + " row " +
                 std::to_string(p->tile_y()) + " life " + std::to_string(game::current().life)
           : "outside the game";
}

void check_here(bool ok, const std::string& what) { check(ok, what + " (at " + here() + ")"); }

bool fire_in_room() {
  for (const object_ptr& obj : game::all_objects())
    if (dynamic_cast<const FireAttack*>(obj.get())) return true;
  return false;
}

// A quarter of her life lost, and a healing potion to drink: a first-time
// player drinks early rather than late.
bool hurt_enough_to_drink() {
  return game::current().life <= game::current().max_life * 3 / 4 && items_held("HEALING_POTION") > 0;
}

std::vector<std::string> inventory_lines() {
  std::vector<std::string> items;
  for (const std::string& line : game_record())
    if (line.rfind("item ", 0) == 0) items.push_back(line);
  return items;
}

}  // namespace

void play_through::adventure_run() {
  to_title_menu();
  look_through_settings();
  read_instructions();
  start_new_game(adventure_name);
  through_scene("chapter1a", [] { return game::current().level_name == "caverns/entrance" && game_on_top(); });
  play_caverns();
  play_settlement_square();
  script.then("the spells seen", [this] { write_lines("spells_seen-adventure.txt", spells_seen); });
  save_and_quit("adventure_saved.txt");
  quit();
}

void play_through::adventure_load_run() {
  load_and_record(adventure_name);
  shot("after_load");
  play_cistern();
  play_deep();
  open_title_menu();
  view_chapter("Chapter II", "chapter2");
  script.then("the spells seen", [this] { write_lines("spells_seen-adventure_load.txt", spells_seen); });
  quit();
}

void play_through::play_caverns() {
  script.wait_for("the heroine standing in the entrance", screen_ticks, heroine_standing);
  shot("entrance");
  fight("walker", charge_ticks, snowball_reach);
  take_dropped("GOLD_COIN");
  take_dropped("GOLD_COIN");
  take_at(17, "GOLD_COIN");
  enter_door(27, "caverns/hall", "");
  // She says what the pool asks of her before anything else.
  hear_her_out("hint-pool");

  shot("hall");
  drown_and_try_again(12, 2);
  take_at(7, "HEALING_POTION");
  // Across the pool under water, without the medallion (she jumps out of
  // it), before the walker is fought.
  auto swam = std::make_shared<bool>(false);
  walk_to("across the pool", [swam] {
    *swam = *swam || heroine()->head_in_water();
    return 21;
  });
  script.then("the swim survived", [swam] { check_here(*swam, "she never went under the pool's water"); });
  // The swim and the walker cost her a quarter of her life: she drinks the
  // potion she took by the pool.
  fight("walker", charge_ticks, snowball_reach);
  script.then("a potion drunk in the fight", [this] {
    check_here(potions_drunk > 0, "no healing potion drunk in the fight with the hall's walker");
  });
  take_at(25, "ELECTRICAL_MAGIC");
  enter_door(27, "caverns/gallery", "");
  hear_her_out("hint-bats");

  shot("gallery");
  // She waits by the door for a bat's bite, which it gives between its
  // circles over her head; she lives through it.
  script.wait_for("a bat's bite", fight_ticks, [] {
    check_here(game::current().life > 0, "the bats killed her");
    return game::current().life < game::current().max_life;
  });
  // The bats dive at her feet, under her sparks: one spark cast, then she
  // runs past them with what the room holds.
  wear_spell('u', "ELECTRICAL_MAGIC");
  cast_until("a spark", [this] { return seen("SPARK"); });
  take_at(7, "GOLD_COIN");
  take_at(10, "RING_LIGHT");
  take_at(14, "IRON_KEY");
  enter_door(17, "caverns/gate", "chapter1b");

  shot("gate");
  wear_spell('l', "ICE_MAGIC");
  fight("walker", charge_ticks, snowball_reach);
  take_at(10, "MANA_POTION");
  enter_door(15, "settlement/square", "chapter2");
  chapter_ended(1);
}

void play_through::play_settlement_square() {
  shot("square");
  take_at(8, "GOLD_COIN");
  talk_to_elder();
  enter_door(13, "settlement/shop", "");
  shot("shop");
  trade();
  enter_door(2, "settlement/square", "");
  // The second spells of ice and lightning, each cast at once at full
  // charge: the cold blast, then the lightning ball.
  take_at(20, "ICE_MAGIC");
  cast_until("a cold blast", [this] { return seen("HORIZ_COLD_BLAST"); }, beam_charge);
  take_at(25, "ELECTRICAL_MAGIC");
  wear_spell('u', "ELECTRICAL_MAGIC");
  cast_until("a lightning ball", [this] { return seen("LIGHTNING_BALL"); }, beam_charge);
  shot_before_input("square-after-spells");
}

void play_through::play_cistern() {
  enter_door(23, "settlement/cistern", "");
  shot("cistern");
  // Along the bottom of the first basin, down the shaft at its end and back
  // left under the ledge; the medallion keeps her breathing.
  walk_to_column(15);
  take_at(12, "FIRE_MAGIC");
  // Under water the spark splits into two small sparks of one or two kinds,
  // the lightning ball into eight of four kinds, of which those aimed down
  // into the floor are gone at once: three kinds are seen. The sparks are
  // gone before her next spell.
  cast_until("a spark under water", [this] { return minor_sparks_seen() >= 1; });
  cast_until("a lightning ball under water", [this] { return minor_sparks_seen() >= 3; }, beam_charge);
  shot("cistern-bottom");
  script.then("breathing under water", [] {
    check_here(game::current().life == game::current().max_life, "the swim hurt her");
  });
  enter_door(2, "deep/descent", "chapter3");
  chapter_ended(2);
}

void play_through::play_deep() {
  shot("descent");
  take_at(8, "HEALING_POTION");
  // Past the gas, the bat and the walker without a fight: standing in the
  // gas to fight costs more life than the room gives back.
  enter_door(17, "deep/hollow", "chapter4");

  shot("hollow");
  wear_spell('r', "FIRE_MAGIC");
  fight("bloom", charge_ticks, dart_reach);
  take_at(7, "MANA_POTION");
  take_at(15, "SHADOW_MAGIC");
  enter_door(17, "deep/bonepit", "chapter5");

  shot("bonepit");
  wear_spell('d', "SHADOW_MAGIC");
  fight("bone_warden", charge_ticks, dart_reach);
  take_dropped("COLLAR_SPELL_SUPPRESSION");
  take_off("COLLAR_SPELL_SUPPRESSION");
  enter_door(17, "deep/lair", "chapter6");

  shot("lair");
  wear_spell('r', "FIRE_MAGIC");
  // From the door she steps up to the trench's near side, from where the
  // beam reaches the wyrm; its walls of fire go out in the trench.
  fight("wyrm", beam_charge, beam_reach);
  script.wait_for("the wyrm's heart", screen_ticks, [] { return nearest_dropped("WYRM_HEART") != nullptr; });
  script.wait_for("the wyrm's last fire gone out", screen_ticks, [] { return !fire_in_room(); });
  take_dropped("WYRM_HEART");
  // The portal to the feast: the way home, then the conclusion, which ends
  // the game.
  walk_to_column(27);
  script.hold(action_up, 4);
  through_scene("chapter7", [] {
    const auto& bubbles = game::current().speech_bubbles;
    return cutscene_on_top() && game::current_level() == find_level("settlement/feast") && !bubbles.empty();
  });
  through_scene("conclusion", title_screen_on_top);
  script.wait_for("completed.txt", screen_ticks, [] {
    return boost::filesystem::exists(boost::filesystem::path(user_data_directory()) / "completed.txt");
  });
  script.then("the game completed", [] {
    check(max_chapter() == 8, "max_chapter " + std::to_string(max_chapter()) + " after the conclusion");
  });
}

// The chapter's scene played: "chapter" counts the chapters ended from 0,
// "max_chapter" the chapters reached from 1.
void play_through::chapter_ended(int ended) {
  script.then("chapter " + std::to_string(ended) + " ended", [ended] {
    check_here(game::game_variable("chapter") == ended && max_chapter() >= ended + 1,
               "chapter " + std::to_string(game::game_variable("chapter")) + ", max_chapter " +
                   std::to_string(max_chapter()) + " at the end of chapter " + std::to_string(ended));
  });
}

// Right or left along the floor to the column's centre, jumping where a step
// stops her; her own column from the function, -1 for nothing to walk to.
void play_through::walk_to(const std::string& what, std::function<int()> column) {
  struct progress {
    int key = -1;
    int last_x = 0;
    int still = 0;
    int jumping = 0;
  };
  auto p = std::make_shared<progress>();
  script.add("walk to " + what, walk_limit, [p, column = std::move(column)](int) {
    const Player& h = *heroine();
    if (p->jumping > 0 && --p->jumping == 0) push_event(action_key(action_jump, false));
    const int to = column();
    const int dx = to < 0 ? 0 : pixel_centre(to) - h.pixel_x();
    check_here(game::current().life > 0, "she died on the walk");
    if (std::abs(dx) <= 6) {
      if (p->key >= 0) push_event(action_key(p->key, false));
      if (p->jumping > 0) push_event(action_key(action_jump, false));
      return true;
    }
    const int key = dx > 0 ? action_right : action_left;
    if (key != p->key) {
      if (p->key >= 0) push_event(action_key(p->key, false));
      push_event(action_key(key, true));
      p->key = key;
      p->still = 0;
    } else if (h.x() != p->last_x) {
      p->still = 0;
    } else if (++p->still == stuck_ticks && p->jumping == 0) {
      push_event(action_key(action_jump, true));
      p->jumping = jump_hold;
      p->still = 0;
    }
    p->last_x = h.x();
    return false;
  });
  script.wait_for("standing after the walk to " + what, screen_ticks, heroine_standing);
}

void play_through::walk_to_column(int column) {
  walk_to("column " + std::to_string(column), [column] { return column; });
}

// The map's pickup at the column; she may have taken it on the way.
void play_through::take_at(int column, const std::string& item) {
  const auto lies_there = [column, item] {
    const std::vector<InventoryObject*> there = pickups(item);
    return std::any_of(there.begin(), there.end(),
                       [column](const InventoryObject* p) { return std::abs(p->tile_x() - column) <= 1; });
  };
  walk_to_column(column);
  script.wait_for(item + " taken", screen_ticks, [lies_there, item] { return !lies_there() && items_held(item) > 0; });
}

// The nearest one the game dropped; it may still be falling.
void play_through::take_dropped(const std::string& item) {
  auto before = std::make_shared<int>();
  script.wait_for("a dropped " + item, screen_ticks, [before, item] {
    *before = items_held(item);
    return nearest_dropped(item) != nullptr;
  });
  walk_to("the dropped " + item, [item] {
    const InventoryObject* p = nearest_dropped(item);
    return p ? p->tile_x() : -1;
  });
  script.wait_for(item + " taken", screen_ticks, [before, item] { return items_held(item) > *before; });
}

// Up on the door; the next room's entry once the game shows it again, and
// the scene played on the way when one is named.
void play_through::enter_door(int column, const std::string& level, const std::string& scene) {
  walk_to_column(column);
  script.hold(action_up, 4);
  const auto arrived = [level] { return game::current().level_name == level && game_on_top() && heroine_standing(); };
  if (scene.empty()) {
    script.wait_for(level, screen_ticks, arrived);
  } else {
    through_scene(scene, arrived);
  }
}

// Speech answered with fire as it waits, until what follows the scene
// shows (the game, the title, or the next scene); its frame is shot at the
// first speech that stands whole.
void play_through::through_scene(const std::string& scene, std::function<bool()> over) {
  struct progress {
    bool seen = false;
    bool shot = false;
  };
  auto p = std::make_shared<progress>();
  script.add("the scene " + scene, scene_ticks, [this, p, scene, over = std::move(over)](int ticks) {
    if (ticks % 16 == 1) push_event(action_key(action_fire, false));
    if (cutscene_on_top()) p->seen = true;
    const auto& bubbles = game::current().speech_bubbles;
    const bool waiting = !bubbles.empty() && bubbles.front()->phase() == speech_bubble::waiting;
    if (p->seen && !p->shot && waiting) {
      p->shot = true;
      shoot_now(scene);
    }
    if (p->seen && over()) {
      check(p->shot, "the scene " + scene + " showed no speech");
      return true;
    }
    if (ticks % 16 == 0 && waiting && p->shot) push_event(action_key(action_fire, true));
    return false;
  });
}

// With select held, the cross's direction: u, l, r or d.
void play_through::wear_spell(char direction, const std::string& item) {
  const int action = direction == 'u' ? action_up : direction == 'l' ? action_left : direction == 'r' ? action_right
                                                                                                        : action_down;
  script.press(action_select);
  script.hold(action, 3);
  script.release(action_select);
  script.then(item + " worn", [item] { check_here(item_worn(item), item + " is not worn"); });
}

// Each monster of the type in turn, the nearest first: she walks up to it,
// turns to it and casts with fire held for the charge, until none is left
// alive; a healing potion by its hot key between spells when she is hurt
// enough, which mends her.
void play_through::fight(const std::string& type, int charge, int reach) {
  struct progress {
    int phase = 0;  // 0 choosing, 1 walking, 2 charging, 3 casting
    int key = -1;
    int held = 0;
    int casts = 0;
    // Before the potion's key went down; -1 when it is up.
    int potions = -1;
    int life = 0;
  };
  auto p = std::make_shared<progress>();
  script.add("fight the " + type, fight_ticks, [this, p, type, reach, charge](int) {
    check(heroine() != nullptr, "the game ended in the fight with the " + type);
    check_here(game::current().life > 0, "she died in the fight with the " + type);
    const Player& h = *heroine();
    const std::vector<Monster*> left = alive_of(type);
    switch (p->phase) {
      case 0: {
        if (left.empty()) return true;
        check_here(++p->casts <= most_casts * 4, "still fighting the " + type + " after " +
                                                     std::to_string(most_casts * 4) + " spells");
        const auto [dx, gap] = nearest_of(left, h);
        const int towards = dx > 0 ? action_right : action_left;
        if (gap > reach) {
          p->key = towards;
          push_event(action_key(towards, true));
          p->phase = 1;
          return false;
        }
        // Turned to it first: a tap on the way.
        if ((towards == action_right) != h.facing_right()) {
          p->key = towards;
          push_event(action_key(towards, true));
          p->phase = 1;
          return false;
        }
        push_event(action_key(action_fire, true));
        p->held = 0;
        p->phase = 2;
        return false;
      }
      case 1: {
        if (left.empty()) {
          push_event(action_key(p->key, false));
          p->phase = 0;
          return false;
        }
        const auto [dx, gap] = nearest_of(left, h);
        const bool facing_it = (dx > 0) == h.facing_right();
        if (gap <= reach && facing_it) {
          push_event(action_key(p->key, false));
          p->phase = 0;
          --p->casts;
        } else if ((dx > 0) != (p->key == action_right)) {
          push_event(action_key(p->key, false));
          p->phase = 0;
          --p->casts;
        }
        return false;
      }
      case 2:
        if (++p->held == charge) {
          push_event(action_key(action_fire, false));
          p->phase = 3;
        }
        return false;
      default:
        if (p->potions >= 0) {
          push_key(SDLK_0, false);
          check_here(items_held("HEALING_POTION") == p->potions - 1 && game::current().life > p->life,
                     "the healing potion's key did not mend her");
          ++potions_drunk;
          p->potions = -1;
        }
        if (hurt_enough_to_drink()) {
          push_key(SDLK_0, true);
          p->potions = items_held("HEALING_POTION");
          p->life = game::current().life;
          return false;
        }
        if (h.cast_mode != cast_mode::idle) return false;
        if (heroine_standing()) p->phase = 0;
        return false;
    }
  });
  script.wait_for("standing after the fight with the " + type, screen_ticks, heroine_standing);
}

bool play_through::seen(const std::string& sight) const {
  return std::find(spells_seen.begin(), spells_seen.end(), sight) != spells_seen.end();
}

int play_through::minor_sparks_seen() const {
  return static_cast<int>(std::count_if(spells_seen.begin(), spells_seen.end(), [](const std::string& sight) {
    return sight.rfind("MINOR_SPARK_", 0) == 0;
  }));
}

// The missiles in the room and the beam she casts, by name, once each.
void play_through::note_sights() {
  std::vector<std::string> now = missiles_in_room();
  const Player* h = heroine();
  if (h && h->spell == spell_kind::fire_beam && h->cast_mode == cast_mode::casting) now.push_back("fire beam");
  for (const std::string& sight : now)
    if (!seen(sight)) spells_seen.push_back(sight);
}

// Into the pool until she drowns; "Try again" brings her back to the room's
// entry at the column given, with what she carried there.
void play_through::drown_and_try_again(int pool_column, int entry_column) {
  auto carried = std::make_shared<std::vector<std::string>>();
  script.then("what she carries at the entry", [carried] { *carried = inventory_lines(); });
  walk_to_column(pool_column);
  script.wait_for("her drowning", scene_ticks, [] { return game::current().life == 0; });
  script.tap(action_jump);
  script.wait_for("the choice after her death", screen_ticks, [] { return menu_starting_with("Try again"); });
  shot("try-again");
  choose("Try again");
  script.wait_for("the room again", screen_ticks, [] { return game_on_top() && heroine_standing(); });
  // The room as she came in, her words about the pool with it.
  hear_her_out("");
  script.then("back at the entry with her things", [carried, entry_column] {
    check_here(game::current().level_name == "caverns/hall" && heroine()->tile_x() == entry_column,
               "not back at the hall's entry");
    check_here(game::current().life == game::current().max_life, "her life is not whole again");
    check_here(inventory_lines() == *carried, "her things differ from those she carried in");
  });
  shot("after-try-again");
}

void play_through::talk_to_elder() {
  walk_to_column(17);
  script.hold(action_up, 4);
  script.wait_for("the elder's story box", scene_ticks, window_taking_input_now);
  shot("elder-story");
  // The text whole at the first fire, the box away at a later one.
  script.add("the story box read", screen_ticks, [](int ticks) {
    if (ticks % 8 == 0) push_event(action_key(action_fire, true));
    if (ticks % 8 == 1) push_event(action_key(action_fire, false));
    return ticks % 8 == 1 && !window_taking_input_now();
  });
  script.wait_for("the elder's question", scene_ticks, [] {
    const auto& bubbles = game::current().speech_bubbles;
    return !bubbles.empty() && bubbles.front()->phase() == speech_bubble::waiting;
  });
  shot("elder-asks");
  script.add("Return on \"I will go.\"", 2, [](int ticks) {
    push_key(SDLK_RETURN, ticks == 0);
    return ticks == 1;
  });
  script.wait_for("the medallion worn", scene_ticks, [] { return item_worn("MEDALLION_WATER_BREATHING"); });
  answer_speech();
}

// Sells the ring, then buys the second fire spell and a healing potion for
// the wyrm's fire: the funds change by half the ring's value and by the
// prices.
void play_through::trade() {
  auto funds = std::make_shared<int>();
  walk_to_column(10);
  script.then("the funds before the trade", [funds] { *funds = items_held("GOLD_COIN"); });
  script.hold(action_up, 4);
  script.wait_for("the trader's menu", scene_ticks, [] {
    const menu_list* menu = menu_taking_input();
    return menu && selected_label(*menu) == "Buy";
  });
  shot("trader-menu");
  choose("Sell");
  pick_in_item_window("RING_LIGHT", "sell-window");
  close_item_window();
  script.then("the ring sold", [funds] {
    check_here(items_held("RING_LIGHT") == 0, "the ring is still carried");
    check_here(items_held("GOLD_COIN") == *funds + 20, "the funds after the sale are " +
                                                           std::to_string(items_held("GOLD_COIN")) + ", not " +
                                                           std::to_string(*funds + 20));
    *funds = items_held("GOLD_COIN");
  });
  script.wait_for("the shop again", screen_ticks, [] { return game_on_top() && heroine_standing(); });
  script.hold(action_up, 4);
  choose("Buy");
  auto potions = std::make_shared<int>();
  script.then("the potions before", [potions] { *potions = items_held("HEALING_POTION"); });
  pick_in_item_window("FIRE_MAGIC", "buy-window");
  pick_in_item_window("HEALING_POTION", "");
  close_item_window();
  script.then("the fire spell and the potion bought", [funds, potions] {
    check_here(items_held("FIRE_MAGIC") == 1, "no fire spell bought");
    check_here(items_held("HEALING_POTION") == *potions + 1, "no potion bought");
    check_here(items_held("GOLD_COIN") == *funds - 25 - 6, "the funds after the purchase are " +
                                                               std::to_string(items_held("GOLD_COIN")) + ", not " +
                                                               std::to_string(*funds - 25 - 6));
  });
  answer_speech();
}

// The cursor moved right onto the item, its window shot when named, then
// fire.
void play_through::pick_in_item_window(const std::string& item, const std::string& shot_of_window) {
  script.wait_for("the window for " + item, screen_ticks, [] { return item_window_taking_input() != nullptr; });
  if (!shot_of_window.empty()) shot(shot_of_window);
  script.add("the cursor on " + item, screen_ticks, [item](int ticks) {
    const BaseInventoryMenu* window = item_window_taking_input();
    check_here(window != nullptr, "the window for " + item + " closed");
    if (ticks % 2 == 1) {
      push_event(action_key(action_right, false));
      return false;
    }
    if (item_under_cursor(*window) == item) return true;
    push_event(action_key(action_right, true));
    return false;
  });
  script.tap(action_fire);
}

void play_through::close_item_window() {
  script.add("the item window closed", screen_ticks, [](int ticks) {
    const bool open = item_window_taking_input() != nullptr;
    if (ticks % 4 == 0 && open) push_event(action_key(action_menu, true));
    if (ticks % 4 == 2) push_event(action_key(action_menu, false));
    return ticks % 4 == 3 && !open;
  });
}

// The inventory opened, the item chosen there, which takes it off.
void play_through::take_off(const std::string& item) {
  script.tap(action_inventory);
  pick_in_item_window(item, "inventory");
  close_item_window();
  script.wait_for("the game after the inventory", screen_ticks, game_on_top);
  script.then(item + " taken off", [item] { check_here(!item_worn(item), item + " is still worn"); });
}

// Her own words as a room's entry has her say them, a moment after she
// stands in it: the frame shot when named, then answered.
void play_through::hear_her_out(const std::string& shot_of_words) {
  script.wait_for("her words", screen_ticks, [] {
    const auto& bubbles = game::current().speech_bubbles;
    return !bubbles.empty() && bubbles.front()->phase() == speech_bubble::waiting &&
           bubbles.front()->speaker().get() == heroine();
  });
  if (!shot_of_words.empty()) shot_before_input(shot_of_words);
  answer_speech();
}

// Fire at each speech bubble that waits, until none is left.
void play_through::answer_speech() {
  script.add("the speech answered", scene_ticks, [](int ticks) {
    const auto& bubbles = game::current().speech_bubbles;
    if (ticks % 16 == 1) push_event(action_key(action_fire, false));
    if (ticks % 16 == 2 && bubbles.empty() && game_on_top()) return true;
    if (ticks % 16 == 0 && !bubbles.empty() && bubbles.front()->phase() == speech_bubble::waiting)
      push_event(action_key(action_fire, true));
    return false;
  });
}

}  // namespace corvane::vantrel::testing
