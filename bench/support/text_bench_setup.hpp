// What the text benchmarks share: our side's game screen over the interface
// fixtures, and SDL_ttf's side over the same font file.
#pragma once

#include <SDL_ttf.h>

#include <stdexcept>
#include <string>

#include "game/ui/render_contexts.hpp"
#include "quorvellis/bitmap.hpp"
#include "support/ui_fixtures.hpp"

namespace corvane::bench {

// The fixtures mounted and the game screen bound to a 640 x 480 bitmap.
class our_screen {
 public:
  our_screen() {
    vantrel::testing::mount_ui_fixtures();
    vantrel::screen_context = quorvellis::render_context(screen);
  }
  ~our_screen() { vantrel::screen_context = quorvellis::render_context(); }
  our_screen(const our_screen&) = delete;
  our_screen& operator=(const our_screen&) = delete;

  const quorvellis::bitmap& pixels() const { return screen; }

 private:
  quorvellis::bitmap screen{640, 480};
};

// The fixture "VeraSeBd.ttf" at a pixel size, opened by SDL_ttf.
class ttf_font {
 public:
  explicit ttf_font(int size = 16) {
    if (TTF_Init() != 0) throw std::runtime_error(TTF_GetError());
    const std::string file = std::string(vantrel::testing::ui_fixture_folder) + "/fonts/VeraSeBd.ttf";
    font = TTF_OpenFont(file.c_str(), size);
    if (!font) throw std::runtime_error(TTF_GetError());
  }
  ~ttf_font() {
    TTF_CloseFont(font);
    TTF_Quit();
  }
  ttf_font(const ttf_font&) = delete;
  ttf_font& operator=(const ttf_font&) = delete;

  TTF_Font* font;
};

}  // namespace corvane::bench
