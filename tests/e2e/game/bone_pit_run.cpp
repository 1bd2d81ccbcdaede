// The bone pit as a first-time player meets it when she does nothing: a
// new game begun at Chapter V (the settings say the story has reached it),
// the chapter's scene answered, then no key at all. Counted on the game's
// own ticks from her arrival: she is still alive five seconds later, and
// the wardens' first blow takes at least five seconds to kill her from full
// life. The ticks from her arrival to a warden beside her and to its first
// blow, and from that blow to her death, are written to "bone_pit.txt".
#include <cstdlib>
#include <memory>
#include <string>

#include "game/actors/monster.hpp"
#include "game/actors/player.hpp"
#include "game/ui/input.hpp"
#include "game/world/game_state.hpp"
#include "game_watch.hpp"
#include "play_through.hpp"

namespace corvane::vantrel::testing {

namespace {

// Five seconds of the game's 50 ticks a second.
constexpr int five_seconds = 250;
// Long enough for a warden to reach her and kill her.
constexpr int standing_ticks = 6000;

int now() { return game::current().frame_count; }

// A warden's box within a tile of hers: she has not moved from the door.
bool warden_beside_her() {
  const Player& h = *heroine();
  for (const Monster* m : monsters())
    if (m->type().name == "bone_warden" &&
        std::abs(m->pixel_x() - h.pixel_x()) - m->width() / 2 - h.width() / 2 <= 32)
      return true;
  return false;
}

}  // namespace

void play_through::bone_pit_run() {
  to_title_menu();
  start_new_game("Bone Pit", "Chapter V");
  through_scene("chapter5", [] {
    return game::current().level_name == "deep/bonepit" && game_on_top() && heroine_standing();
  });
  struct times {
    int arrival = -1;
    int warden_at_door = -1;
    int first_blow = -1;
    int death = -1;
  };
  auto t = std::make_shared<times>();
  script.add("standing still in the bone pit until she dies", standing_ticks, [t](int) {
    const game::state& s = game::current();
    if (t->arrival < 0) {
      check(s.life == s.max_life, "she arrives in the bone pit with " + std::to_string(s.life) + " life");
      t->arrival = now();
    }
    if (t->warden_at_door < 0 && warden_beside_her()) t->warden_at_door = now();
    if (t->first_blow < 0 && s.life < s.max_life) t->first_blow = now();
    if (s.life > 0) return false;
    t->death = now();
    return true;
  });
  script.then("the bone pit's times", [t] {
    write_lines("bone_pit.txt", {"warden at the door " + std::to_string(t->warden_at_door - t->arrival),
                                 "first blow " + std::to_string(t->first_blow - t->arrival),
                                 "death " + std::to_string(t->death - t->first_blow)});
    check(t->death - t->arrival > five_seconds, "she died " + std::to_string(t->death - t->arrival) +
                                                    " ticks after her arrival");
    check(t->death - t->first_blow >= five_seconds,
          "the first blow killed her in " + std::to_string(t->death - t->first_blow) + " ticks");
  });
  script.tap(action_jump);
  script.wait_for("the choice after her death", screen_ticks, [] { return menu_starting_with("Try again"); });
  choose("Quit");
  script.wait_for("the title after the game", screen_ticks, title_screen_on_top);
  quit();
}

}  // namespace corvane::vantrel::testing
