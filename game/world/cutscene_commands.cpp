// The line commands of a cutscene. Each reads its arguments from the rest
// of the line; a line it cannot read is logged and skipped.
#include <cstdint>

#include <boost/make_shared.hpp>

#include "game/ui/sound_registry.hpp"
#include "game/ui/story_box.hpp"
#include "game/ui/text_wrap.hpp"
#include "game/ui/tile_set.hpp"
#include "game/world/cutscene_entity.hpp"
#include "game/world/cutscene_interaction.hpp"
#include "game/world/game_state.hpp"
#include "game/world/object_lists.hpp"
#include "game/world/speech_bubble.hpp"
#include "game/world/world_range.hpp"
#include "util/log_format.hpp"

namespace corvane::vantrel {

namespace {

constexpr int default_z = 16;
constexpr unsigned caption_columns = 38;
constexpr int full_volume = 255;

// A colour reads as hexadecimal, and so does every number after it on the
// same line.
bool read_colour(std::istringstream& line, int& colour) { return static_cast<bool>(line >> std::hex >> colour); }

}  // namespace

// Tested in this order, by exact word.
const CutsceneInteraction::command CutsceneInteraction::commands[] = {
    {"level", &CutsceneInteraction::level_command},
    {"no_level", &CutsceneInteraction::no_level_command},
    {"advance", &CutsceneInteraction::advance_command},
    {"set_view", &CutsceneInteraction::set_view_command},
    {"set_scroll", &CutsceneInteraction::set_scroll_command},
    {"create", &CutsceneInteraction::create_command},
    {"kill", &CutsceneInteraction::kill_command},
    {"kill_all", &CutsceneInteraction::kill_all_command},
    {"set_velocity", &CutsceneInteraction::set_velocity_command},
    {"accelerate", &CutsceneInteraction::accelerate_command},
    {"move", &CutsceneInteraction::move_command},
    {"set_hot_spot", &CutsceneInteraction::set_hot_spot_command},
    {"set_appearance", &CutsceneInteraction::set_appearance_command},
    {"story_box", &CutsceneInteraction::story_box_command},
    {"speak", &CutsceneInteraction::speak_command},
    {"clear_speech", &CutsceneInteraction::clear_speech_command},
    {"wait_speech", &CutsceneInteraction::wait_speech_command},
    {"set_text", &CutsceneInteraction::set_text_command},
    {"clear_text", &CutsceneInteraction::clear_text_command},
    {"play_sound", &CutsceneInteraction::play_sound_command},
    {"play_music", &CutsceneInteraction::play_music_command},
    {"stop_music", &CutsceneInteraction::stop_music_command},
};

// Takes the first word as the command and hands over the same stream, so a handler's reading
// starts right after that word. Blank lines and lines whose first word begins with '#' do nothing.
void CutsceneInteraction::run_command(const std::string& line_text) {
  std::istringstream line(line_text);
  std::string word;
  if (!(line >> word) || word.front() == '#') return;
  for (const command& c : commands) {
    if (word == c.word) {
      (this->*c.run)(line);
      return;
    }
  }
  // Reached only when no table entry matched, since a match returns from inside the loop.
  error_log("unknown cutscene command '%s'", word);
}

// next_actor takes no argument, so the walk's place is kept outside this loop and f must not start
// another walk. A name that matches no actor means f is not called at all.
template <typename F>
void CutsceneInteraction::for_each_actor(const std::string& name, F&& f) {
  for (Entity* actor = find_actor(name); actor; actor = next_actor()) f(*actor);
}

template <typename F>
void CutsceneInteraction::for_each_actor_with_pair(std::istringstream& line, const char* error, F&& f) {
  std::string name;
  int a = 0, b = 0;
  // The name and both numbers are read before any actor is looked up, so an incomplete line
  // changes nothing.
  if (!(line >> name >> a >> b)) {
    error_log(error);
    return;
  }
  for_each_actor(name, [&](Entity& actor) { f(actor, a, b); });
}

void CutsceneInteraction::level_command(std::istringstream& line) {
  std::string name;
  if (!(line >> name)) {
    error_log("'level' needs name");
    return;
  }
  int x = 0, y = 0;
  // The position is optional but counts only as a pair: "level cave 40" shows the level from (0,
  // 0), just like "level cave".
  const bool at = static_cast<bool>(line >> x >> y);
  game::set_current_level(find_level(name));
  if (at)
    game::set_view(x, y);
  else
    game::set_view(0, 0);
  game::close_all_doors();
}

// A null level is a state the world code has to cope with; the camera, for one, tests the pointer
// before applying map codes.
void CutsceneInteraction::no_level_command(std::istringstream&) { game::set_current_level(nullptr); }

void CutsceneInteraction::advance_command(std::istringstream& line) {
  int n = 0;
  // A missing or unreadable count means one tick.
  if (!(line >> n)) n = 1;
  if (n < 0) {
    // Counted down as it is, it would wait for about 2^32 ticks.
    error_log("'advance' needs a count of 0 or more");
    n = 0;
  }
  // Replaces whatever count was there and does not add to it.
  wait_ticks = n;
}

void CutsceneInteraction::set_view_command(std::istringstream& line) {
  int x = 0, y = 0;
  if (!(line >> x >> y)) {
    error_log("'set_view' needs x, y");
    return;
  }
  game::set_view(x, y);
}

void CutsceneInteraction::set_scroll_command(std::istringstream& line) {
  // Read straight into the fields: the one that fails becomes 0, the one
  // after it keeps its value.
  if (!(line >> scroll_x)) {
    // Extraction leaves the field untouched when the line has already ended, so the 0 is written
    // explicitly to match what an unreadable number gives.
    scroll_x = 0;
    error_log("'set_scroll' needs x, y");
  } else if (!(line >> scroll_y)) {
    scroll_y = 0;
    error_log("'set_scroll' needs x, y");
  }
}

void CutsceneInteraction::create_command(std::istringstream& line) {
  std::string name, tileset;
  int x = 0, y = 0, n = 0;
  if (!(line >> name >> x >> y >> tileset >> n)) {
    error_log("'create' needs id, x, y, tileset, n");
    return;
  }
  // A velocity counts only whole; the z only after it.
  int velocity_x = 0, velocity_y = 0, z = default_z;
  // Separate variables keep a half-read pair out of the actor. If the line ends in "5" alone, vx
  // is read but vy fails: the velocity stays (0, 0), and z stays 16 because the failed stream is
  // not read further.
  int vx = 0, vy = 0, read_z = 0;
  if (line >> vx >> vy) {
    velocity_x = clamped_to_world(vx);
    velocity_y = clamped_to_world(vy);
    if (line >> read_z) z = read_z;
  }
  // The table's size is taken before the insertion and serves as the number for a new name: the
  // first name gets 0, the second 1.
  const int next_id = static_cast<int>(actor_ids.size());
  // emplace keeps an existing entry, so creating a second actor under a known name gives it the
  // same number, and commands for that name then address both.
  const int id = actor_ids.emplace(name, next_id).first->second;
  game::add_object(object_ptr(new Entity(id, x, y, tile_ref(tileset, n, 0), velocity_x, velocity_y, z)));
}

void CutsceneInteraction::kill_command(std::istringstream& line) {
  std::string name;
  // Without an id the walk still runs, and finds nothing.
  if (!(line >> name)) error_log("'kill' needs id");
  for_each_actor(name, [](Entity& actor) { actor.mark_dead(); });
}

void CutsceneInteraction::kill_all_command(std::istringstream&) { kill_all_objects(); }

void CutsceneInteraction::set_velocity_command(std::istringstream& line) {
  for_each_actor_with_pair(line, "'set_velocity' needs id, dx, dy", [](Entity& actor, int dx, int dy) {
    // This replaces the old velocity, and no sum is formed, so clamping the plain int is enough.
    actor.velocity_x = clamped_to_world(dx);
    actor.velocity_y = clamped_to_world(dy);
  });
}

void CutsceneInteraction::accelerate_command(std::istringstream& line) {
  for_each_actor_with_pair(line, "'accelerate' needs id, ddx, ddy", [](Entity& actor, int dx, int dy) {
    // The sum is formed in 64 bits and then clamped: 2,000,000,000 + 2,000,000,000 does not fit an
    // int, and signed overflow would be undefined.
    actor.velocity_x = clamped_to_world(std::int64_t{actor.velocity_x} + dx);
    actor.velocity_y = clamped_to_world(std::int64_t{actor.velocity_y} + dy);
  });
}

void CutsceneInteraction::move_command(std::istringstream& line) {
  for_each_actor_with_pair(line, "'move' needs id, dx, dy", [](Entity& actor, int dx, int dy) {
    // A one-time shift relative to the present position, widened like the sum in
    // accelerate_command. The actor's velocity is left alone and goes on moving it afterwards.
    actor.set_x(clamped_to_world(std::int64_t{actor.pixel_x()} + dx));
    actor.set_y(clamped_to_world(std::int64_t{actor.pixel_y()} + dy));
  });
}

void CutsceneInteraction::set_hot_spot_command(std::istringstream& line) {
  for_each_actor_with_pair(line, "'set_hot_spot' needs id, dx, dy", [](Entity& actor, int dx, int dy) {
    // speak reads these offsets when it makes a bubble, so they have to be set before the speak
    // line they are meant for.
    actor.speech_x = clamped_to_world(dx);
    actor.speech_y = clamped_to_world(dy);
  });
}

void CutsceneInteraction::set_appearance_command(std::istringstream& line) {
  std::string name, tileset;
  int n = 0;
  if (!(line >> name >> tileset >> n)) {
    error_log("'set_appearance' needs id, tileset, n");
    return;
  }
  for_each_actor(name, [&](Entity& actor) {
    actor.appearance = tile_ref(tileset, n, 0);
    // The frame keeps counting up for as long as the actor lives, so without this reset the new
    // picture would start in the middle of its animation.
    actor.frame = 0;
  });
}

void CutsceneInteraction::story_box_command(std::istringstream& line) {
  int colour = 0;
  if (!read_colour(line, colour)) {
    error_log("'story_box': expected color code");
    return;
  }
  const std::string text = read_text_argument(line, script);
  // Read from the line the text ended on: hexadecimal when that is still
  // the colour's line.
  std::string tileset;
  // On the colour's own line, a tile number written as 10 is therefore read as 16.
  int n = 0;
  // Declared outside the if so that the tileset stays held while the raw picture pointer obtained
  // from it is in use.
  boost::shared_ptr<TileSet> set;
  const Tile* picture = nullptr;
  // The picture is optional: unless both the tileset and the number can be read, the box is shown
  // with a null picture.
  if (line >> tileset >> n) {
    set = get_tileset(tileset);
    picture = set->drawn_tile(n);
  }
  // A false result from the box ends the whole cutscene, not just this command.
  if (!show_story_box(text, colour, true, picture)) finished = true;
}

void CutsceneInteraction::speak_command(std::istringstream& line) {
  std::string speaker;
  if (!(line >> speaker)) {
    error_log("'speak': expected speaker");
    return;
  }
  int colour = 0;
  if (!read_colour(line, colour)) {
    error_log("'speak': expected color code");
    return;
  }
  // The text is consumed before the speaker is looked up, so it is gone from the script even when
  // no actor has that name.
  const std::string text = read_text_argument(line, script);
  auto& bubbles = game::current().speech_bubbles;
  // A new speech replaces all the bubbles on show. They disappear even if the speaker turns out to
  // match nobody.
  bubbles.clear();
  const auto add = [&](entity_ptr actor, int x_offset, int y_offset) {
    bubbles.push_back(boost::make_shared<speech_bubble>(std::move(actor), x_offset, y_offset, text, colour, true,
                                                        entity_ptr(), 0, std::vector<std::string>{}));
  };
  if (speaker == "*") {
    // The speaker "*" stands for no actor: it makes a single bubble with a null actor and no
    // offset.
    add(entity_ptr(), 0, 0);
    return;
  }
  // Each actor of that name gets its own bubble with the same text and colour, placed by its own
  // speech offset.
  for_each_actor(speaker, [&](Entity& actor) { add(entity_ptr(&actor), actor.speech_x, actor.speech_y); });
}

void CutsceneInteraction::clear_speech_command(std::istringstream&) { game::current().speech_bubbles.clear(); }

// Only raises a flag and returns; like wait_ticks, it is acted on outside the command.
void CutsceneInteraction::wait_speech_command(std::istringstream&) { waiting_for_speech = true; }

void CutsceneInteraction::set_text_command(std::istringstream& line) {
  // Wrapping happens once, here, so the caption holds lines already broken at 38 columns and
  // replaces the one before it.
  caption = wrap_text(read_text_argument(line, script), caption_columns);
}

void CutsceneInteraction::clear_text_command(std::istringstream&) { caption.clear(); }

void CutsceneInteraction::play_sound_command(std::istringstream& line) {
  std::string name;
  if (!(line >> name)) {
    error_log("'play_sound': expected name of sound");
    return;
  }
  get_sound(name)->play(full_volume, full_volume);
}

void CutsceneInteraction::play_music_command(std::istringstream& line) {
  std::string name;
  // The name ends at the first blank and the rest of the line is ignored: "play_music night wind"
  // asks for "night".
  if (!(line >> name)) {
    error_log("'play_music': expected name of song");
    return;
  }
  play_music_named(name);
}

void CutsceneInteraction::stop_music_command(std::istringstream&) { stop_music(); }

}  // namespace corvane::vantrel
