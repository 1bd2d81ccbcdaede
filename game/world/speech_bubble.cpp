// The bubble's life: construction, the savegame record and the tick.
#include "game/world/speech_bubble.hpp"

#include <algorithm>
#include <utility>

#include "game/script/deserializer.hpp"
#include "game/script/serializer.hpp"
#include "game/ui/font_cache.hpp"
#include "game/ui/input.hpp"
#include "game/ui/input_taps.hpp"
#include "game/world/game_state.hpp"
#include "game/world/world_range.hpp"

namespace corvane::vantrel {

namespace {

constexpr int text_width = 304;
constexpr int text_size = 16;
// Ticks an auto-closing bubble waits besides two per character.
constexpr int auto_close_ticks = 128;

// Drops the game's handle to the bubble; the others keep their order.
void remove_from_game(const speech_bubble* bubble) {
  auto& bubbles = game::current().speech_bubbles;
  const auto found =
      std::find_if(bubbles.begin(), bubbles.end(), [bubble](const auto& handle) { return handle.get() == bubble; });
  if (found != bubbles.end()) bubbles.erase(found);
}

}  // namespace

speech_bubble::speech_bubble(entity_ptr speaker, int x_offset, int y_offset, const std::string& text, int colour,
                             bool auto_close, entity_ptr listener, int notify_id, std::vector<std::string> choices)
    : text_(text),
      choices_(std::move(choices)),
      speaker_(std::move(speaker)),
      listener_(std::move(listener)),
      notify_id_(notify_id),
      x_offset_(clamped_to_world(x_offset)),
      y_offset_(clamped_to_world(y_offset)),
      colour_(colour),
      auto_close_(auto_close) {
  lay_out();
  menu_ = menu_list(choices_, 0);
}

speech_bubble::speech_bubble(deserializer& in) {
  in.read_string(text_);
  in.read_entity_ref(speaker_);
  in.read_entity_ref(listener_);
  in.read_int(notify_id_);
  in.read_int(x_offset_);
  in.read_int(y_offset_);
  in.read_int(phase_);
  in.read_int(revealed_);
  // The drawing adds the offsets to a position and the tick counts on.
  x_offset_ = clamped_to_world(x_offset_);
  y_offset_ = clamped_to_world(y_offset_);
  revealed_ = clamped_to_world(revealed_);
  in.read_int(colour_);
  in.read_bool(cancelled_);
  in.read_bool(auto_close_);
  in.read_string_vector(choices_);
  int selected = 0;
  in.read_int(selected);
  // A stored index outside the answers would select nothing drawable.
  const int last = std::max(static_cast<int>(choices_.size()) - 1, 0);
  lay_out();
  menu_ = menu_list(choices_, std::clamp(selected, 0, last));
}

void speech_bubble::lay_out() { layout_ = formatted_text(text_, text_width, get_font("VeraSeBd.ttf", text_size)); }

void speech_bubble::save(serializer& out) const {
  out.write_string(text_);
  out.write_object(speaker_);
  out.write_object(listener_);
  out.write_int(notify_id_).write_int(x_offset_).write_int(y_offset_);
  out.write_int(phase_).write_int(revealed_).write_int(colour_);
  out.write_byte(cancelled_ ? 1 : 0);
  out.write_byte(auto_close_ ? 1 : 0);
  out.write_uint(static_cast<unsigned>(choices_.size()));
  for (const std::string& choice : choices_) out.write_string(choice);
  out.write_int(menu_.selected);
}

int speech_bubble::width() const {
  if (choices_.empty()) return layout_.width();
  return std::max(menu_.width(), layout_.width());
}

int speech_bubble::height() const { return layout_.height() + (choices_.empty() ? 0 : menu_.height()); }

int speech_bubble::update() {
  if (speaker_ && !speaker_->alive()) {
    // Left in the list it would keep the heroine still for good, since
    // outside a cutscene nothing else clears the list.
    remove_from_game(this);
    return -1;
  }
  const int characters = layout_.character_count();
  switch (phase_) {
    case typing:
      if (held_or_tapped(action_menu)) {
        cancelled_ = true;
        phase_ = closing;
        return 0;
      }
      if (held_or_tapped(action_fire)) {
        revealed_ = characters;
      } else if (revealed_ < characters) {
        ++revealed_;
        if (revealed_ < characters) return 0;
      }
      // A key still down from reading must not answer the bubble: wait
      // until every key is up.
      if (Input::held(action_any)) {
        revealed_ = characters;
      } else {
        phase_ = waiting;
        revealed_ = 0;
      }
      return 0;
    case waiting:
      if (held_or_tapped(action_menu)) {
        cancelled_ = true;
        phase_ = closing;
      }
      if (auto_close_ && ++revealed_ >= 2 * characters + auto_close_ticks) phase_ = closing;
      if (!choices_.empty()) {
        const int r = menu_.step();
        if (r != 0) {
          cancelled_ = r == -1;
          phase_ = closing;
        }
      } else if (Input::pressed(action_any)) {
        phase_ = closing;
      }
      return 0;
    default: {
      if (Input::held(action_any)) return 0;
      remove_from_game(this);
      if (listener_) listener_->notify(notify_id_, cancelled_ ? -1 : choices_.empty() ? 0 : menu_.selected);
      return 1;
    }
  }
}

}  // namespace corvane::vantrel
