/*
 * Each tick, step reads the keys and, unless the scene is paused, hands over to run_script, which
 * executes script lines until a wait holds it up. A waiting tick goes to pass_tick, which moves
 * the view, the actors and the speech bubbles. wait_ticks and waiting_for_speech hold the script
 * up, and finished tells step that the run is over. draw changes none of this and shows what the
 * last tick left.
 */
#include "game/world/cutscene_interaction.hpp"

#include "game/ui/font_cache.hpp"
#include "game/ui/input.hpp"
#include "game/ui/loop_seams.hpp"
#include "game/ui/rect_drawing.hpp"
#include "game/world/cutscene_entity.hpp"
#include "game/world/game_state.hpp"
#include "game/world/hud.hpp"
#include "game/world/object_lists.hpp"
#include "game/world/speech_bubble.hpp"
#include "util/log_format.hpp"

namespace corvane::vantrel {

namespace {

constexpr int text_colour = static_cast<int>(0xffffffffu);
constexpr int screen_centre_x = 320;
constexpr int screen_centre_y = 240;
constexpr int prompt_y = 456;
constexpr std::uint32_t prompt_ms = 1000;

bool no_speech() { return game::current().speech_bubbles.empty(); }

}  // namespace

CutsceneInteraction::CutsceneInteraction(const std::string& text, bool preview)
    : text_font(get_font("VeraSeBd.ttf", 16)), saved_level(game::current_level()), preview(preview), script(text) {}

int CutsceneInteraction::step() {
  // An open bubble or a held menu key keeps the prompt away; a further key press while it shows
  // extends it.
  if (Input::pressed(action_any) && !Input::held(action_menu) && no_speech()) prompt_until = clock_ms() + prompt_ms;
  if (Input::pressed(action_menu)) return 1;
  if (preview) {
    if (Input::pressed(action_jump)) paused = !paused;
    if (Input::pressed(action_fire)) restart();
  }
  // The keys are read before this, so a paused preview can still be resumed, restarted or left.
  if (paused) return 0;
  run_script();
  if (!finished) return 0;
  if (!preview) return 1;
  // A finished preview pauses rather than returning 1, so it can be replayed. Resuming it without
  // a restart pauses it again after one run_script call, because finished is still set.
  paused = true;
  return 0;
}

void CutsceneInteraction::restart() {
  script.rewind();
  kill_all_objects();
  wait_ticks = scroll_x = scroll_y = frame_counter = 0;
  game::set_current_level(nullptr);
  caption.clear();
  // Else a replay after the end would pause again at its first tick.
  finished = false;
}

void CutsceneInteraction::kill_all_objects() {
  // The cast is unchecked, so every object in the list must be an entity.
  for (const object_ptr& obj : game::all_objects()) static_cast<entity&>(*obj).mark_dead();
}

void CutsceneInteraction::run_script() {
  // A scroll within this tick then glides from the view as it is now.
  game::set_view(game::current().view_x, game::current().view_y);
  // The waits are tested before each line is read, so a command that starts one gets its first
  // tick in the same call. With wait_ticks at 3, this call and the next two each pass one tick,
  // and the fourth reads on.
  for (;;) {
    if (wait_ticks != 0) {
      --wait_ticks;
      pass_tick();
      return;
    }
    if (waiting_for_speech) {
      if (!no_speech()) {
        pass_tick();
        return;
      }
      // Left set, it would hold up the next speech without a "wait_speech".
      waiting_for_speech = false;
    }
    std::string line;
    if (!script.next_line(line)) {
      finished = true;
      return;
    }
    run_command(line);
    // A skipped story box ends the scene at once.
    if (finished) return;
  }
}

void CutsceneInteraction::pass_tick() {
  ++frame_counter;
  game::scroll_view(scroll_x, scroll_y);
  for (const object_ptr& obj : game::all_objects()) {
    auto& e = static_cast<entity&>(*obj);
    // Saved before update can move the object, so a frame between two ticks can be drawn from the
    // old place towards the new one.
    e.save_previous_position();
    e.update();
  }
  game::update_speech_bubbles();
  if (no_speech()) waiting_for_speech = false;
}

Entity* CutsceneInteraction::find_actor(const std::string& name) {
  const auto found = actor_ids.find(name);
  if (found == actor_ids.end()) {
    error_log("Entity identifier not found: '%s'", name);
    return nullptr;
  }
  selection_id = found->second;
  // The walk runs over a copy, so objects created or removed meanwhile do not shift its index.
  // There is only one walk at a time: a second find_actor replaces the first.
  selection = game::all_objects();
  selection_index = 0;
  return next_actor();
}

Entity* CutsceneInteraction::next_actor() {
  while (selection_index < static_cast<int>(selection.size())) {
    // The index moves on before the test, so the next call resumes behind the actor returned.
    // Objects that are not an Entity are passed over.
    auto* actor = dynamic_cast<Entity*>(selection[selection_index++].get());
    if (actor && (selection_id == -1 || actor->id == selection_id)) return actor;
  }
  selection.clear();
  selection_index = 0;
  return nullptr;
}

void CutsceneInteraction::draw(int fraction) {
  frame_view view = game::current_frame_view(fraction);
  // Frames are timed by the cutscene's own counter, which stands still during a pause.
  view.frame_counter = frame_counter;
  if (const boost::shared_ptr<Level> level = game::current_level()) {
    level->draw(view);
  } else {
    fill_rect(0, 0, 640, 480, 0);
    game::draw_objects(view);
    game::draw_speech_bubbles(view);
  }
  draw_texts();
}

void CutsceneInteraction::draw_texts() {
  // A signed difference, so a clock that wraps changes nothing.
  if (static_cast<std::int32_t>(clock_ms() - prompt_until) <= 0)
    text_font->draw_text(screen_centre_x - text_font->text_width(prompt) / 2, prompt_y, prompt, text_colour);
  // The block of lines is centred around screen_centre_y: three lines of height 20 start at 240 -
  // 30 = 210 and follow at 230 and 250.
  const int h = text_font->line_height();
  const int n = static_cast<int>(caption.size());
  for (int i = 0; i < n; ++i)
    text_font->draw_text(screen_centre_x - text_font->text_width(caption[i]) / 2,
                         screen_centre_y + i * h - (n * h) / 2, caption[i], text_colour);
}

}  // namespace corvane::vantrel
