// The sample adventure toured headless in the running game on the software
// display, as a player meets it: the first room left alone for ten
// seconds, every room of every area, the trader's menu with her buy and
// sell windows, the elder's story and question, each spell in flight and
// the magic cross, the monsters at work and the warden's bones, the iron
// door shut and opened, the wyrm's fire going out at the lair's trench,
// and the chapters ending in order up to the conclusion. Each sight is
// written as a "sample-tour-*.png" in the build tree.
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <boost/filesystem.hpp>
#include <deque>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "game/actors/corpse.hpp"
#include "game/actors/fire_attack.hpp"
#include "game/actors/inventory.hpp"
#include "game/actors/item_data.hpp"
#include "game/actors/missile.hpp"
#include "game/actors/monster.hpp"
#include "game/actors/player.hpp"
#include "game/actors/shop_windows.hpp"
#include "game/ui/input.hpp"
#include "game/ui/resource_archive.hpp"
#include "game/ui/run_loop.hpp"
#include "game/world/actor_services.hpp"
#include "game/world/creature.hpp"
#include "game/world/game_loop.hpp"
#include "game/world/game_script.hpp"
#include "game/world/game_state.hpp"
#include "game/world/generic_execution_context.hpp"
#include "game/world/max_chapter.hpp"
#include "game/world/object_lists.hpp"
#include "game/world/save_name_interaction.hpp"
#include "game/world/speech_bubble.hpp"
#include "game_watch.hpp"
#include "support/log_capture.hpp"
#include "support/world/world_harness.hpp"
#include "util/fs/cache.hpp"

namespace corvane::vantrel {
namespace {

using testing::heroine;
using testing::items_held;
using testing::monsters;
using testing::pickups;

// An action's first built-in key, down or up, for the tick about to run.
void push_action(int action, bool down) {
  const int sym = Input::default_keys[action][0];
  SDL_Event e = down ? testing::key_down(sym) : testing::key_up(sym);
  SDL_PushEvent(&e);
}

void push_key(int sym, bool down) {
  SDL_Event e = down ? testing::key_down(sym) : testing::key_up(sym);
  SDL_PushEvent(&e);
}

std::vector<Monster*> monsters_of(const std::string& type) {
  std::vector<Monster*> found;
  for (Monster* m : monsters())
    if (m->type().name == type) found.push_back(m);
  return found;
}

int missiles_of(const std::string& type) {
  int n = 0;
  for (const object_ptr& obj : game::all_objects())
    if (auto* m = dynamic_cast<const Missile*>(obj.get()); m && m->type().name == type) ++n;
  return n;
}

int corpses() {
  int n = 0;
  for (const object_ptr& obj : game::all_objects()) n += dynamic_cast<const Corpse*>(obj.get()) != nullptr;
  return n;
}

class SampleTour : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { ASSERT_TRUE(resource_archive.add_archive(CORVANE_SAMPLE_ARCHIVE)); }

  void SetUp() override {
    // A frame asked for is written under the name waiting for it.
    input.clock.on_frame = [this] {
      if (input.clock.captured && !shot_name.empty()) {
        testing::write_frame_png(*input.clock.captured, "sample-tour-" + shot_name + ".png");
        shot_name.clear();
        input.clock.captured.reset();
        ++shots_written;
      }
      if (on_frame) on_frame();
    };
  }
  void TearDown() override {
    EXPECT_EQ(log.lines_from(4), std::vector<std::string>{});
    game::end_session();
    game::current().speech_bubbles.clear();
    game::current().save_name.clear();
    game::enable_auto_save();
  }

  // A new game as the sample's script sets one up, without its menus: the
  // variables given, the inventory holding `items` (worn where a slot is
  // free), and the room entered.
  void begin(const std::string& level, int entry, const std::map<std::string, int>& variables,
             const std::map<std::string, int>& items) {
    game::state& s = game::current();
    s.game_variables = variables;
    s.level_flags.clear();
    s.frame_count = 0;
    s.game_ended = false;
    s.save_name = "Sample Tour";
    s.life = s.max_life = 20;
    s.mana = s.max_mana = 10;
    new_game_inventory();
    give("ICE_MAGIC");
    for (const auto& [name, count] : items) give(name, count);
    game::enter_level(level, entry);
  }
  static void give(const std::string& item, int count = 1) {
    game_inventory().add(item_index(item), count);
    game_inventory().equip_if_free(item_index(item));
  }
  static void wear(const std::string& item) { game_inventory().equip(item_index(item)); }

  // The game's own screen for `updates` input updates; `each` sees every
  // update's number from 0 before that tick reads its input.
  void play(int updates, const std::function<void(int)>& each = {}) {
    const int start = input.events.update_now() + 1;
    for (int u = 0; u <= updates; ++u) input.events.at[start + u];
    input.events.after_push = [&, start](int update) {
      const int n = update - start;
      if (each) each(n);
      if (n >= updates) game::current().game_ended = true;
    };
    GameInteraction game_screen;
    run_interaction(game_screen);
    input.events.after_push = nullptr;
    game::current().game_ended = false;
  }
  // The next frame drawn is written as "sample-tour-<name>.png".
  void shoot(const std::string& name) {
    shot_name = name;
    input.clock.capture_next = true;
  }
  // Onto the cell's column, feet where they are.
  static void stand_at_column(int column) { heroine()->set_x(column * 32 + 16); }

  testing::world_screen screen;
  testing::scripted_input input;
  corvane::testing::log_capture log;
  std::string shot_name;
  // Taken in turn, each at the first speech bubble that stands whole
  // after a frame without one.
  std::deque<std::string> wanted_shots;
  bool bubble_shot = false;
  int shots_written = 0;
  std::function<void()> on_frame;
};

// The game script's "new_game" for the chapters a player may choose: the
// first room of that chapter, and what the chapters before would have
// given (the first chapter opens with its scene).
TEST_F(SampleTour, ANewGameStartsEachChapterWhereItsStoryStands) {
  const std::vector<std::pair<int, std::string>> starts{
      {0, "caverns/entrance"}, {1, "settlement/square"}, {2, "deep/descent"}, {3, "deep/hollow"},
      {4, "deep/bonepit"},     {5, "deep/lair"},         {6, "deep/lair"}};
  for (const auto& [chapter, level] : starts) {
    SCOPED_TRACE(chapter);
    game::current().game_variables = {{"chapter", chapter}};
    new_game_inventory();
    GenericExecutionContext context(nullptr, value(0));
    game::script().new_game.execute(context, {});
    EXPECT_EQ(game::current().pending_level_name, level);
    EXPECT_EQ(items_held("ICE_MAGIC"), 1);
    EXPECT_EQ(items_held("ELECTRICAL_MAGIC"), chapter > 0 ? 1 : 0);
    EXPECT_EQ(items_held("FIRE_MAGIC"), chapter > 1 ? 2 : 0);
    EXPECT_EQ(items_held("MEDALLION_WATER_BREATHING"), chapter > 1 ? 1 : 0);
    EXPECT_EQ(items_held("SHADOW_MAGIC"), chapter > 3 ? 1 : 0);
    EXPECT_EQ(items_held("WYRM_HEART"), chapter > 5 ? 1 : 0);
    game::current().pending_level_name.clear();
  }
}

TEST_F(SampleTour, TheFirstRoomIsSafeToStandIn) {
  begin("caverns/entrance", 0, {}, {});
  // Ten seconds of a player who only looks.
  play(500, [&](int n) {
    if (n == 60) shoot("caverns-entrance");
  });
  EXPECT_EQ(game::current().life, 20);
  EXPECT_EQ(monsters_of("walker").size(), 2u) << "the two dozing walkers";
  EXPECT_EQ(pickups("GOLD_COIN").size(), 1u);
  EXPECT_EQ(shots_written, 1);
}

struct room_sight {
  const char* level;
  const char* shot;
  const char* monster;  // one type the room shows; empty for none
  const char* music;
};

TEST_F(SampleTour, EveryRoomOfEveryAreaIsEnteredWithItsMusicMinimapAndSnapshot) {
  const std::vector<room_sight> rooms{
      {"caverns/hall", "caverns-hall", "walker", "rain"},
      {"caverns/gallery", "caverns-gallery", "bat", "tunnels"},
      {"caverns/gate", "caverns-gate", "walker", "rain"},
      {"settlement/square", "settlement-square", "elder", "guild"},
      {"settlement/shop", "settlement-shop", "trader", "guild"},
      {"settlement/cistern", "settlement-cistern", "", "guild"},
      {"deep/descent", "deep-descent", "marsh_gas", "hollow"},
      {"deep/hollow", "deep-hollow", "bloom", "hollow"},
      {"deep/bonepit", "deep-bonepit", "bone_warden", "hollow"},
      {"deep/lair", "deep-lair", "wyrm", "hollow"}};
  for (const room_sight& room : rooms) {
    SCOPED_TRACE(room.level);
    // Every chapter's scene and every room's word already seen, so that the
    // room itself shows.
    begin(room.level, 1, {{"chapter", 5}, {"gate_seen", 1}, {"pool_told", 1}, {"bats_told", 1}}, {});
    EXPECT_EQ(game::current_level()->music, room.music);
    const std::string area = std::string(room.level).substr(0, std::string(room.level).find('/'));
    EXPECT_EQ(game::current().minimap.current_map, area);
    play(80, [&](int n) {
      if (n == 70) shoot(room.shot);
    });
    if (*room.monster) {
      EXPECT_FALSE(monsters_of(room.monster).empty());
    }
    EXPECT_NE(game::current().snapshot.find(room.level), std::string::npos) << "the room's entry took a snapshot";
    game::end_session();
  }
  EXPECT_EQ(shots_written, static_cast<int>(rooms.size()));
}

// The gallery's bats roost away from its door, then circle over her head
// and dive at her in turn: standing at the door she is bitten, but not in
// her first two seconds there, and ten seconds of it leave her alive.
TEST_F(SampleTour, TheGallerysBatsBiteWithALetUp) {
  begin("caverns/gallery", 1, {{"bats_told", 1}}, {});
  int first_bite = -1;
  play(500, [&](int n) {
    if (first_bite < 0 && game::current().life < 20) first_bite = n;
  });
  EXPECT_GE(first_bite, 100) << "a bat bit her at once, or never came down to her";
  EXPECT_GT(game::current().life, 0);
}

// The first time in, the hall and the first room with bats (the gallery,
// or the descent for a game begun at chapter III) have her say what they
// ask: a jump out of the pool's deep water, a spell cast upwards at the
// bats. A press of fire puts her words away.
TEST_F(SampleTour, TheRoomsSayWhatTheyAskTheFirstTimeIn) {
  const struct {
    const char* level;
    std::map<std::string, int> variables;
    const char* shot;
  } rooms[] = {{"caverns/hall", {}, "hint-pool"},
               {"caverns/gallery", {}, "hint-bats"},
               {"deep/descent", {{"chapter", 2}}, "hint-bats-descent"}};
  for (const auto& room : rooms) {
    SCOPED_TRACE(room.level);
    begin(room.level, 1, room.variables, {});
    bool she_said_it = false;
    int shown = -1;
    play(250, [&](int n) {
      const auto& bubbles = game::current().speech_bubbles;
      if (shown < 0 && !bubbles.empty() && bubbles.front()->phase() == speech_bubble::waiting) {
        shown = n;
        she_said_it = bubbles.front()->speaker().get() == heroine();
        shoot(room.shot);
      }
      // Fire once the words stand whole and the frame is shot.
      if (shown >= 0 && n == shown + 10) push_action(action_fire, true);
      if (shown >= 0 && n == shown + 12) push_action(action_fire, false);
    });
    EXPECT_TRUE(she_said_it);
    EXPECT_TRUE(game::current().speech_bubbles.empty()) << "her words are still up";
    game::end_session();
  }
  EXPECT_EQ(shots_written, 3);
}

TEST_F(SampleTour, UnderTheCisternsWaterSheDrownsInBubblesWithoutTheMedallion) {
  begin("settlement/cistern", 1, {{"chapter", 2}}, {});
  int lowest_life = 20;
  // Off the ledge into the water; after 32 ticks under it the breath runs
  // out, and she would drown some 80 ticks later.
  play(115, [&](int n) {
    if (n == 0) push_action(action_right, true);
    if (n == 60) push_action(action_right, false);
    if (n == 110) shoot("settlement-cistern-bubbles");
    lowest_life = std::min(lowest_life, game::current().life);
  });
  EXPECT_LT(lowest_life, 20) << "drowning hurts";
  // The medallion: the same swim costs nothing.
  begin("settlement/cistern", 1, {{"chapter", 2}}, {{"MEDALLION_WATER_BREATHING", 1}});
  play(115, [&](int n) {
    if (n == 0) push_action(action_right, true);
    if (n == 60) push_action(action_right, false);
  });
  EXPECT_EQ(game::current().life, 20);
}

TEST_F(SampleTour, TheTraderSellsForTheGoldFoundAndBuysBack) {
  begin("settlement/shop", 1, {{"chapter", 2}}, {{"GOLD_COIN", 40}, {"RING_LIGHT", 1}});
  bool sell_window_shown = false;
  play(500, [&](int n) {
    if (n == 5) stand_at_column(10);
    if (n == 10) push_action(action_up, true);  // she talks to the trader
    if (n == 12) push_action(action_up, false);
    if (n == 150) shoot("trader-menu");
    if (n == 160) push_key(SDLK_RETURN, true);  // "Buy"
    if (n == 161) push_key(SDLK_RETURN, false);
    if (n == 200) shoot("buy-window");
    if (n == 210) push_action(action_fire, true);  // a healing potion
    if (n == 211) push_action(action_fire, false);
    if (n == 230) push_action(action_menu, true);  // the window closes
    if (n == 232) push_action(action_menu, false);
    // The window is gone by 270: an earlier word to her is not heard.
    if (n == 280) push_action(action_up, true);
    if (n == 282) push_action(action_up, false);
    if (n == 425) push_key(SDLK_DOWN, true);  // "Sell"
    if (n == 426) push_key(SDLK_DOWN, false);
    if (n == 428) push_key(SDLK_RETURN, true);
    if (n == 429) push_key(SDLK_RETURN, false);
    if (n == 465) shoot("sell-window");
    if (n == 466) sell_window_shown = dynamic_cast<const SellMenu*>(testing::item_window_taking_input()) != nullptr;
    if (n == 472) push_action(action_menu, true);
    if (n == 474) push_action(action_menu, false);
  });
  EXPECT_TRUE(sell_window_shown);
  EXPECT_EQ(items_held("HEALING_POTION"), 1);
  EXPECT_EQ(items_held("GOLD_COIN"), 34);
  EXPECT_EQ(shots_written, 3);
}

// The save name field in the sample's own font, "m" and "w" side by side;
// Escape cancels it.
TEST_F(SampleTour, TheNameFieldShowsWhatIsTyped) {
  game::current().save_name = "mwm";
  const int start = input.events.update_now() + 1;
  for (int u = 0; u <= 10; ++u) input.events.at[start + u];
  input.events.at[start + 10].push_back(testing::key_down(SDLK_ESCAPE));
  input.events.at[start + 11].push_back(testing::key_up(SDLK_ESCAPE));
  input.events.after_push = [&](int update) {
    if (update == start + 5) shoot("name-field-mwm");
  };
  EXPECT_LT(game::run_save_name_window(), 0);
  input.events.after_push = nullptr;
  EXPECT_EQ(shots_written, 1);
}

TEST_F(SampleTour, TheElderTellsHisStoryAndAsks) {
  begin("settlement/square", 1, {{"chapter", 1}}, {});
  play(420, [&](int n) {
    if (n == 5) stand_at_column(17);
    if (n == 10) push_action(action_up, true);
    if (n == 12) push_action(action_up, false);
    if (n == 150) shoot("elder-story");
    for (const int at : {160, 170}) {  // the text whole, then the box away
      if (n == at) push_action(action_fire, true);
      if (n == at + 2) push_action(action_fire, false);
    }
    if (n == 260) shoot("elder-asks");
    if (n == 270) push_key(SDLK_RETURN, true);  // "I will go."
    if (n == 271) push_key(SDLK_RETURN, false);
    if (n == 360) shoot("elder-answers");
  });
  EXPECT_EQ(items_held("MEDALLION_WATER_BREATHING"), 1);
  EXPECT_EQ(shots_written, 3);
}

struct spell_sight {
  const char* shot;
  std::map<std::string, int> items;
  const char* worn;
  int charge;        // ticks fire is held
  const char* missile;  // in flight when the shot is taken; empty for the beam
};

TEST_F(SampleTour, EverySpellFliesAndTheMagicCrossShowsThem) {
  const std::vector<spell_sight> spells{
      {"spell-ice", {}, "ICE_MAGIC", 20, "SNOWBALL"},
      {"spell-lightning", {{"ELECTRICAL_MAGIC", 1}}, "ELECTRICAL_MAGIC", 20, "SPARK"},
      {"spell-fire-dart", {{"FIRE_MAGIC", 1}}, "FIRE_MAGIC", 20, "FLAME_DART"},
      {"spell-fire-beam", {{"FIRE_MAGIC", 2}}, "FIRE_MAGIC", 70, ""},
      {"spell-shadow", {{"SHADOW_MAGIC", 1}}, "SHADOW_MAGIC", 20, "DARK_BOLT"}};
  for (const spell_sight& spell : spells) {
    SCOPED_TRACE(spell.shot);
    begin("settlement/square", 1, {{"chapter", 1}}, spell.items);
    wear(spell.worn);
    bool seen = false;
    play(spell.charge + 30, [&](int n) {
      if (n == 0) push_action(action_fire, true);
      if (n == spell.charge) push_action(action_fire, false);
      if (n == spell.charge + 14) {
        shoot(spell.shot);
        seen = *spell.missile ? missiles_of(spell.missile) > 0
                              : heroine()->spell == spell_kind::fire_beam && heroine()->cast_mode == cast_mode::casting;
      }
    });
    EXPECT_TRUE(seen);
    game::end_session();
  }
  begin("settlement/square", 1, {{"chapter", 1}},
        {{"ELECTRICAL_MAGIC", 1}, {"FIRE_MAGIC", 1}, {"SHADOW_MAGIC", 1}});
  play(40, [&](int n) {
    if (n == 0) push_action(action_select, true);
    if (n == 30) shoot("magic-cross");
    if (n == 36) push_action(action_select, false);
  });
  EXPECT_EQ(shots_written, static_cast<int>(spells.size()) + 1);
}

TEST_F(SampleTour, TheMonstersOfTheDeepAtWork) {
  // The bloom spits at her.
  begin("deep/hollow", 1, {{"chapter", 5}}, {});
  bool spat = false;
  play(240, [&](int) {
    if (!spat && missiles_of("SPIT") > 0) {
      spat = true;
      shoot("bloom-spits");
    }
  });
  EXPECT_TRUE(spat);
  game::end_session();

  // Shadow undoes the wardens: they fall to bones, and one leaves the collar.
  begin("deep/bonepit", 1, {{"chapter", 5}}, {});
  play(60, [&](int n) {
    if (n == 20)
      for (Monster* m : monsters_of("bone_warden")) m->take_damage(50, damage_dark);
    if (n == 55) shoot("warden-bones");
  });
  EXPECT_TRUE(monsters_of("bone_warden").empty());
  EXPECT_EQ(corpses(), 2);
  EXPECT_EQ(pickups("COLLAR_SPELL_SUPPRESSION").size(), 1u);
  game::end_session();

  // The wyrm rears and breathes fire along the floor; burnt down (a burning
  // death takes its 32 ticks), it leaves its heart.
  begin("deep/lair", 1, {{"chapter", 5}}, {});
  game::current().life = game::current().max_life = 200;  // she only watches
  bool breathed = false;
  play(360, [&](int n) {
    if (n == 5) stand_at_column(18);  // the wyrm on the screen
    const std::vector<Monster*> wyrm = monsters_of("wyrm");
    if (!breathed && !wyrm.empty() && wyrm.front()->state() == 1 && wyrm.front()->frame == 30) {
      breathed = true;
      shoot("wyrm-breathes");
    }
    if (n == 280)
      for (Monster* m : wyrm) m->take_damage(500, damage_fire);
  });
  EXPECT_TRUE(breathed);
  EXPECT_TRUE(monsters_of("wyrm").empty());
  EXPECT_EQ(pickups("WYRM_HEART").size(), 1u);
  EXPECT_EQ(shots_written, 3);
}

// Standing at the lair's door for thirty seconds, she sees wall after wall
// of the wyrm's fire go out at the trench before her; none reaches her, and
// none burns the wyrm that breathes it.
TEST_F(SampleTour, AtTheLairsDoorTheWyrmsFireGoesOutAtTheTrenchAndSparesTheWyrm) {
  begin("deep/lair", 1, {{"chapter", 5}}, {});
  const int life = game::current().life;
  // The trench is the floor's columns 5 and 6; the first flame past it
  // would stand in column 4.
  constexpr int beyond_trench = 7 * 32;
  int walls = 0, nearest_left = 1 << 30;
  bool shot = false, rearing = false;
  play(1500, [&](int) {
    // Each time it rears, it breathes a wall.
    const std::vector<Monster*> wyrm = monsters_of("wyrm");
    const bool now = !wyrm.empty() && wyrm.front()->state() == 1;
    walls += now && !rearing;
    rearing = now;
    for (const object_ptr& obj : game::all_objects())
      if (const auto* flame = dynamic_cast<const FireAttack*>(obj.get())) {
        nearest_left = std::min(nearest_left, flame->pixel_x() - flame->width() / 2);
        if (!shot && flame->pixel_x() < 9 * 32 && flame->flame_height > 90) {
          shot = true;
          shoot("lair-fire");
        }
      }
  });
  EXPECT_GE(walls, 5) << "the wyrm breathes every few seconds";
  EXPECT_LT(nearest_left, 1 << 30) << "no fire seen";
  EXPECT_GE(nearest_left, beyond_trench);
  EXPECT_EQ(game::current().life, life);
  const std::vector<Monster*> wyrm = monsters_of("wyrm");
  ASSERT_EQ(wyrm.size(), 1u);
  EXPECT_EQ(wyrm.front()->hp, 48);
  EXPECT_EQ(shots_written, 1);
}

TEST_F(SampleTour, TheIronDoorOpensOnlyForItsKey) {
  for (const bool with_key : {false, true}) {
    SCOPED_TRACE(with_key);
    std::map<std::string, int> items;
    if (with_key) items["IRON_KEY"] = 1;
    begin("caverns/gate", 1, {{"chapter", 1}, {"gate_seen", 1}}, items);
    play(90, [&](int n) {
      if (n == 5) stand_at_column(15);
      if (n == 10) push_action(action_up, true);
      if (n == 14) push_action(action_up, false);
    });
    EXPECT_EQ(game::current().level_name, with_key ? "settlement/square" : "caverns/gate");
    game::end_session();
  }
}

TEST_F(SampleTour, TheChaptersEndInOrderAndTheConclusionEndsTheGame) {
  // Each scene's frame once a speech bubble stands whole, or its caption.
  on_frame = [this] {
    const auto& bubbles = game::current().speech_bubbles;
    if (bubbles.empty()) bubble_shot = false;
    if (!bubble_shot && !wanted_shots.empty() && !bubbles.empty() &&
        bubbles.front()->phase() == speech_bubble::waiting) {
      shoot(wanted_shots.front());
      wanted_shots.pop_front();
      bubble_shot = true;
    }
  };
  wanted_shots = {"chapter1b"};
  begin("caverns/gate", 1, {}, {{"IRON_KEY", 1}});
  EXPECT_EQ(game::game_variable("gate_seen"), 1);
  wanted_shots = {"chapter2"};
  play(120, [&](int n) {
    if (n == 5) stand_at_column(15);
    if (n == 10) push_action(action_up, true);
    if (n == 14) push_action(action_up, false);
  });
  EXPECT_EQ(game::current().level_name, "settlement/square");
  EXPECT_EQ(game::game_variable("chapter"), 1);
  EXPECT_GE(max_chapter(), 2);
  game::end_session();

  wanted_shots = {"chapter3"};
  begin("deep/descent", 1, {{"chapter", 1}}, {});
  EXPECT_EQ(game::game_variable("chapter"), 2);
  EXPECT_GE(max_chapter(), 3);
  game::end_session();

  // Chapters IV to VI begin in the deep's next rooms.
  const std::vector<std::pair<std::string, std::string>> deep_chapters{
      {"deep/hollow", "chapter4"}, {"deep/bonepit", "chapter5"}, {"deep/lair", "chapter6"}};
  int chapter = 3;
  for (const auto& [level, scene] : deep_chapters) {
    SCOPED_TRACE(level);
    wanted_shots = {scene};
    begin(level, 1, {{"chapter", chapter - 1}}, {});
    EXPECT_EQ(game::game_variable("chapter"), chapter);
    EXPECT_GE(max_chapter(), chapter + 1);
    game::end_session();
    ++chapter;
  }

  // Through the portal, chapter VII's way home, then the conclusion.
  wanted_shots = {"chapter7", "conclusion"};
  begin("settlement/feast", 1, {{"chapter", 5}}, {{"WYRM_HEART", 1}});
  EXPECT_EQ(max_chapter(), 8) << "the title's View menu offers the conclusion";
  EXPECT_FALSE(game::session_running()) << "the conclusion ends the game";
  fs::flush_all();  // the copy is queued
  EXPECT_TRUE(boost::filesystem::exists(screen.config.folder / "completed.txt"));
  EXPECT_EQ(shots_written, 8);
}

}  // namespace
}  // namespace corvane::vantrel
