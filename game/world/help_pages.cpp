// The built-in help texts. They name keys in braces directly, so they show
// the default keys whatever is bound.
#include <string>

#include "core/product.hpp"
#include "game/world/help_page.hpp"

namespace corvane::vantrel {

namespace {

// Five rows, 80 pixels apart from y = 48, with the picture on alternating sides. Text at x = 16
// ends by 16 + 512 = 528, short of the picture at 544; in the other rows the picture stands at 16
// and the text runs from 96 to 608.
help_page basic_controls() {
  help_page p("Basic Controls");
  // A braced word is stored with its colour: "{left}" becomes "{00ffff:left}" in expand_help_text.
  p.add_paragraph(16, 48, 512, "Press {left} and {right} to walk.");
  p.add_picture("doziz_ilvar_walk", 0, 544, 48);
  p.add_paragraph(96, 128, 512, "Press {down} to duck.  Keep {down} pressed to look down.");
  p.add_picture("doziz_ilvar_crouch", 0, 16, 128);
  p.add_paragraph(16, 208, 512,
                  "Press {up} to enter doors, talk with people, interact with objects, or to look up.");
  p.add_picture("doziz_ilvar_stand", 4, 544, 208);
  p.add_paragraph(96, 288, 512, "Press {ctrl} to jump.  Keep {ctrl} pressed to jump higher.");
  p.add_picture("doziz_ilvar_jump", 0, 16, 288);
  p.add_paragraph(16, 368, 512,
                  "Hold down {alt} to gather magic power.  Release {alt} to cast a spell.  Greater spells, once "
                  "learned, require more power.");
  p.add_picture("doziz_ilvar_stand", 1, 544, 368);
  return p;
}

// One paragraph holds the whole table, its line breaks and indents written into the text. At 608
// pixels wide it ends at x = 624, as far from the right edge as it starts from the left. The
// reference to pages 3-4 relies on the order in built_in_help_pages.
help_page more_controls() {
  help_page p("More controls");
  p.add_paragraph(16, 48, 608,
                  "{Esc} - main menu\n"
                  "{Space} - inventory box (see pages 3-4)\n"
                  "\n"
                  "Shortcut keys:\n"
                  "  {F1} - help\n"
                  "  {1} to {3} - select spell\n"
                  "  {9} - Use mana potion\n"
                  "  {0} - Use healing potion\n");
  return p;
}

// The picture sits between two paragraphs, and nothing moves by itself: if the first text grows by
// some lines, the y values below it have to be raised by hand.
help_page inventory_first() {
  help_page p("Inventory (1/2)");
  p.add_paragraph(16, 48, 608, "Press {space} to bring up the inventory box.");
  p.add_picture("inventory_sample", 0, 56, 96);
  p.add_paragraph(16, 192, 608,
                  "This shows all of the items you are carrying and all the magic you know.  A number on an items "
                  "indicates how many items of that type you are carrying, or (in the case of magic) how many "
                  "spells you know for that type of magic.\n"
                  "\n"
                  "An {E} indicates that an item is equipped.  You can only equip one item of each class except for "
                  "rings.  You can equip two rings, one on each hand.  Equipped rings are indicated with {R} and "
                  "{L} instead of {E}.");
  return p;
}

help_page inventory_second() {
  help_page p("Inventory (2/2)");
  // Adding the picture before the text changes nothing on screen, since draw puts the pictures
  // after all paragraphs. The text starts 96 pixels below the picture's top (144 - 48), the same
  // distance as on the page before (192 - 96).
  p.add_picture("inventory_sample", 0, 56, 48);
  p.add_paragraph(16, 144, 608,
                  "Press {left} and {right} to select an inventory item.  The bottom of the inventory box shows a "
                  "description of the selected item.\n"
                  "\n"
                  "Press {alt} to equip, unequip, or otherwise use an item.\n"
                  "\n"
                  "Press {ctrl} to exit the inventory box.");
  return p;
}

// The long text has the 256 pixels from y = 48 to the first item row at 304. The three rows follow
// 48 pixels apart, each with its picture at x = 16 and its text from 48 to 624.
help_page life_and_mana() {
  help_page p("Life and Mana");
  p.add_paragraph(16, 48, 608,
                  "The red bar at the top left corner of the screen shows your current life.  As you take damage, a "
                  "portion of the bar turns dark.  When the entire bar has turned dark, you are dead.\n"
                  "\n"
                  "The blue bar below the life bar shows your mana.  Mana is magical energy.  Each time you cast a "
                  "spell, a portion of the blue bar turns dark.  When it has turned completely dark, you can no "
                  "longer cast spells.\n"
                  "\n"
                  "The following items can restore your life or mana:");
  p.add_picture("items", 0, 16, 304);
  p.add_paragraph(48, 304, 576, "Healing potion: restores life.  Use from inventory box or by pressing {0}.");
  p.add_picture("items", 1, 16, 352);
  p.add_paragraph(48, 352, 576, "Mana potion: restores mana.  Use from inventory box or by pressing {9}.");
  // This last row starts at 400, which leaves 48 pixels before the page counter at 448, so there
  // is no room for a fourth row at this spacing.
  p.add_picture("healingglobe", 0, 16, 400);
  p.add_paragraph(48, 400, 576, "Healing orb: restores life and mana.  Cannot be picked up.  Use by pressing {up}.");
  return p;
}

// product_title is made a std::string so that + can join it to the literals around it. The brace
// opened before it is closed at the start of the next literal, which colours the title like the
// other braced names. The joined text still goes through expand_help_text, so a "$" in the title
// would be taken as a key escape.
help_page credits() {
  help_page p("Credits");
  p.add_paragraph(16, 48, 608,
                  "{" + std::string(product_title) +
                      "} is built on the {Corvane} engine.\n"
                      "\n"
                      "Design and programming:\n"
                      "  {The Corvane developers}\n"
                      "\n"
                      "Artwork:\n"
                      "  {The Corvane artists}\n"
                      "\n"
                      "Outside components:\n"
                      "  {SDL 2} by Sam Lantinga and others - zlib licence\n"
                      "  {FreeType} by the FreeType Project - FreeType licence\n"
                      "  {libpng} and {zlib} by their authors - libpng and zlib licences\n"
                      "  {libopenmpt} by the OpenMPT developers - BSD licence\n"
                      "  {Opus}, {opusfile} and {libogg} by Xiph.Org - BSD licences\n"
                      "  {liblzma} by the XZ Utils authors - public domain\n"
                      "  {libsodium} by Frank Denis - ISC licence\n"
                      "  {GLEW} by its authors - modified BSD licence\n"
                      "  {Boost} and {utfcpp} by their authors - Boost Software Licence\n"
                      "  {Bitstream Vera} fonts by Bitstream - Bitstream Vera licence");
  return p;
}

}  // namespace

// The order here sets the page numbers: show_help counts from 0 and the counter on screen from 1,
// so the inventory pages at index 2 and 3 are the pages 3-4 named under "More controls". A page
// added or removed also changes the range show_help accepts.
std::vector<help_page> built_in_help_pages() {
  std::vector<help_page> pages;
  pages.push_back(basic_controls());
  pages.push_back(more_controls());
  pages.push_back(inventory_first());
  pages.push_back(inventory_second());
  pages.push_back(life_and_mana());
  pages.push_back(credits());
  return pages;
}

}  // namespace corvane::vantrel
