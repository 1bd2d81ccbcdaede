// A framed balloon of text that points at the object speaking (or stands
// centred when nobody speaks), types its text out one character per tick,
// may offer a menu of answers, and when read removes itself from the game's
// bubble list and tells a listening object what was answered.
#pragma once

#include <string>
#include <vector>

#include "game/ui/formatted_text.hpp"
#include "game/ui/menu_list.hpp"
#include "game/world/entity.hpp"
#include "game/world/frame_view.hpp"

namespace corvane::vantrel {

class serializer;
class deserializer;

class speech_bubble {
 public:
  // The phases run typing -> waiting -> closing and never back; the menu
  // key jumps straight to closing.
  enum phase_type : int { typing = 0, waiting = 1, closing = 2 };

  // speaker may be null (a centred bubble without tail), so may listener
  // (nobody is told the answer). colour is 0xRRGGBB.
  speech_bubble(entity_ptr speaker, int x_offset, int y_offset, const std::string& text, int colour,
                bool auto_close, entity_ptr listener, int notify_id, std::vector<std::string> choices);
  // Reads the record save writes; the text is laid out again and the menu
  // rebuilt with the read answer selected (clamped to the choices).
  explicit speech_bubble(deserializer& in);

  void save(serializer& out) const;

  // One tick. The caller holds its own handle to the bubble: it may remove
  // the game's. Returns 1 on the tick it removed itself, -1 when its
  // speaker has died (the bubble then leaves the list too, telling nobody),
  // else 0.
  int update();
  void draw(const frame_view& view) const;

  // The text's size, widened and heightened by the answer menu when there
  // are choices.
  int width() const;
  int height() const;

  int phase() const { return phase_; }
  int revealed() const { return revealed_; }
  int selected_answer() const { return menu_.selected; }
  const entity_ptr& speaker() const { return speaker_; }

 private:
  void lay_out();

  std::string text_;
  std::vector<std::string> choices_;
  // text_ in "VeraSeBd.ttf" 16 at most 304 wide; its character count is
  // what the typewriter reveals.
  formatted_text layout_;
  entity_ptr speaker_;
  entity_ptr listener_;
  int notify_id_ = 0;
  int x_offset_ = 0;
  int y_offset_ = 0;
  int phase_ = typing;
  // Characters shown while typing; ticks waited while waiting.
  int revealed_ = 0;
  int colour_ = 0;
  bool cancelled_ = false;
  bool auto_close_ = false;
  // One plain entry per choice.
  menu_list menu_;
};

}  // namespace corvane::vantrel

namespace corvane::vantrel::game {

// One tick of every open bubble, over a copy of the list: a bubble closed
// meanwhile is skipped, one opened meanwhile waits for the next tick.
void update_speech_bubbles();

}  // namespace corvane::vantrel::game
