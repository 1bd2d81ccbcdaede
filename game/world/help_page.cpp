/*
 * Builds a help page by laying out its texts as they are added, so that drawing only has to place
 * finished blocks.
 */
#include "game/world/help_page.hpp"

#include "game/ui/font_cache.hpp"
#include "game/ui/screen_fit.hpp"

namespace corvane::vantrel {

namespace {

constexpr int title_top = 16;
constexpr int title_colour = static_cast<int>(0xffffffffu);
constexpr int text_colour = static_cast<int>(0xffff00ffu);

formatted_text layout(const std::string& text, int max_width) {
  return formatted_text(text, max_width, get_font("VeraSeBd.ttf", 16));
}

}  // namespace

help_page::help_page(const std::string& title) : title(layout(title, game_screen_width)) {}

void help_page::add_paragraph(int x, int y, int max_width, const std::string& text) {
  // Key names are put in here, once; a key bound differently later does not change a page already
  // built.
  paragraphs.push_back({layout(expand_help_text(text), max_width), x, y});
}

void help_page::add_picture(const std::string& tileset, int tile, int x, int y) {
  pictures.push_back({tile_ref(tileset, tile), x, y});
}

void help_page::draw() const {
  // Half the title's width is taken from the screen's middle: 200 pixels wide, it starts at 320 -
  // 100 = 220.
  title.draw(game_screen_width / 2 - title.width() / 2, title_top, title_colour, -1);
  for (const paragraph& p : paragraphs) p.text.draw(p.x, p.y, text_colour, -1);
  for (const picture& p : pictures) p.tile.draw(p.x, p.y, 0, 0, 255);
}

}  // namespace corvane::vantrel
