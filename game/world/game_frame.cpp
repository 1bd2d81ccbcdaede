// One frame of the running game: the level with its objects, then the
// head-up display over it.
#include <boost/make_shared.hpp>

#include "game/ui/font_cache.hpp"
#include "game/ui/formatted_text.hpp"
#include "game/ui/tile_draw_flags.hpp"
#include "game/ui/tile_ref.hpp"
#include "game/world/actor_services.hpp"
#include "game/world/entity.hpp"
#include "game/world/game_loop.hpp"
#include "game/world/game_state.hpp"
#include "game/world/hud.hpp"
#include "game/world/logged_step.hpp"
#include "game/world/object_lists.hpp"

namespace corvane::vantrel {

void GameInteraction::draw(int fraction) { game::draw(fraction); }

namespace game {

namespace {

constexpr int white = static_cast<int>(0xffffffffu);
constexpr int monochrome = 16;
constexpr int hud_left = 16;
constexpr int spell_y = 48;

// Laid out once per font: the font cache may be emptied and filled again.
const formatted_text& help_hint() {
  static boost::shared_ptr<formatted_text> hint;
  const boost::shared_ptr<font> f = get_font("VeraSeBd.ttf", 16);
  if (!hint || hint->text_font() != f) hint = boost::make_shared<formatted_text>("Press F1 for help", 600, f);
  return *hint;
}

void draw_level(const frame_view& view) {
  const boost::shared_ptr<Level> level = current_level();
  const tile_flags_override look(game_variable("player_phase") != 0 ? monochrome : 0);
  if (level) logged_step("Exception caught while drawing level...", [&] { level->draw(view); });
}

// The easiest difficulty shows half the values.
void draw_vitals() {
  const state& s = current();
  const int shift = game_variable("difficulty") == 0 ? 1 : 0;
  draw_status_bar(hud_left, 16, life_bar, false, s.max_life >> shift, s.life >> shift);
  draw_status_bar(hud_left, 32, mana_bar, false, s.max_mana >> shift, s.mana >> shift);
}

// Nothing equipped at the spell position, or an item the table lacks,
// draws no icon; a missing collar item draws no marker.
void draw_spell() {
  const std::string spell = actors().equipped_item(0);
  if (!spell.empty())
    if (const std::optional<int> item = actors().find_item(spell))
      actors().draw_item_icon(hud_left, spell_y, *item, current().frame_count);
  const std::optional<int> collar = actors().find_item("COLLAR_SPELL_SUPPRESSION");
  if (collar && actors().item_equipped(*collar)) tile_ref("misc16x16", 5, 0).draw(hud_left, spell_y, 0, 0, 255);
}

void draw_texts() {
  const state& s = current();
  if (s.overlay_timer != 0 && s.overlay_block)
    s.overlay_block->draw(320 - s.overlay_block->width() / 2, 240 - s.overlay_block->height() / 2, white, -1);
  if (s.help_hint_timer != 0) {
    const formatted_text& hint = help_hint();
    hint.draw(320 - hint.width() / 2, 456, white, -1);
  }
}

}  // namespace

void draw_frame(const frame_view& view) {
  state& s = current();
  s.hud_bar_count = 0;
  draw_level(view);
  s.minimap.draw();
  draw_vitals();
  draw_spell();
  for (const object_ptr& obj : object_list()) {
    auto& e = static_cast<entity&>(*obj);
    if (e.alive()) e.draw_hud();
  }
  draw_texts();
}

void draw(int fraction) {
  logged_step("Exception in game::draw...", [&] { draw_frame(current_frame_view(fraction)); });
}

}  // namespace game
}  // namespace corvane::vantrel
