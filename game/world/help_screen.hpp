// The full-screen help: six pages leafed through with the direction keys
// and left with the menu key, over nothing (the screen beneath is hidden).
#pragma once

#include <vector>

#include <boost/shared_ptr.hpp>

#include "game/ui/font.hpp"
#include "game/ui/interaction.hpp"
#include "game/world/help_page.hpp"

namespace corvane::vantrel {

class HelpInteraction : public Interaction {
 public:
  // Builds the pages; a font that cannot be loaded passes its error out.
  explicit HelpInteraction(int first_page);

  void draw() override;
  // Closing before paging: once the menu key has been pressed, the first
  // tick it is up ends the screen with 1. Up or left goes back a page, right
  // or down forward, both wrapping; both in one tick cancel out.
  int step() override;

  int page() const { return page_; }
  const std::vector<help_page>& pages() const { return pages_; }

 private:
  // Index into pages_.
  int page_;
  // Set by a press of the menu key; the screen ends once that key is up.
  bool closing = false;
  std::vector<help_page> pages_;
  // For the page counter.
  boost::shared_ptr<font> counter_font;
};

// Runs the help from `first_page` (0 to 5) until it ends.
void show_help(int first_page);

}  // namespace corvane::vantrel
