// One page of the help screen: a heading, text blocks and pictures, all
// placed in pixels of the 640 x 480 screen and fixed once built.
#pragma once

#include <string>
#include <vector>

#include "game/ui/formatted_text.hpp"
#include "game/ui/tile_ref.hpp"

namespace corvane::vantrel {

// A paragraph's text as shown: "$" and a letter become the name of the key
// bound to an action ("$u" the "{up key (Up)}" of the up action; letters d,
// f, j, l, m, r, s, u), any other "$" is dropped with the letter after it,
// then every "{" gains "00ffff:", so each braced group shows in cyan.
std::string expand_help_text(const std::string& text);

class help_page {
 public:
  struct paragraph {
    formatted_text text;
    int x, y;
  };
  struct picture {
    tile_ref tile;
    int x, y;
  };

  // Laid out in "VeraSeBd.ttf" 16, at most the screen wide.
  explicit help_page(const std::string& title);

  // The text expanded, then laid out like the title within max_width.
  void add_paragraph(int x, int y, int max_width, const std::string& text);
  // The set is looked up on the first draw.
  void add_picture(const std::string& tileset, int tile, int x, int y);

  // The title centred at the top in white, the paragraphs in yellow, then
  // the pictures over them.
  void draw() const;

  formatted_text title;
  // Drawn in order.
  std::vector<paragraph> paragraphs;
  std::vector<picture> pictures;
};

// The six pages, from "Basic Controls" to "Credits". Key names are those
// bound now.
std::vector<help_page> built_in_help_pages();

}  // namespace corvane::vantrel
