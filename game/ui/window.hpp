// Windows: framed content drawn over the screen running beneath them, modal
// while open, either centred on the 640 x 480 screen or sliding down from
// above it and back up before returning.
#pragma once

#include <cstdint>

namespace corvane::vantrel {

class Interaction;

// What a window shows; the content outlives the run that shows it.
class WindowInteraction {
 public:
  WindowInteraction() = default;
  WindowInteraction(const WindowInteraction&) = default;
  WindowInteraction& operator=(const WindowInteraction&) = default;
  virtual ~WindowInteraction() = default;

  // Top-left corner of the content at (x, y).
  virtual void draw(int x, int y) = 0;
  // One tick; non-zero closes the window and becomes its result.
  virtual int step() = 0;
  // As Interaction::key_event; the base ignores them.
  virtual void key_event(int character, int keycode);

  // The tile of tile set "border" whose frames are the frame pieces: 0 the
  // standard frame, 1 the cutscenes' story boxes. Set by each content.
  std::uint8_t frame_style = 0;
};

// Centred until the content's step returns non-zero; returns that value.
int run_window(WindowInteraction& content, int width, int height);
// Slides in, runs the content, slides out; returns the content's result.
int run_pulldown_window(WindowInteraction& content, int width, int height);

// Either of the two above, for screens shown centred or pulled down.
using window_runner = int (*)(WindowInteraction& content, int width, int height);

// The content rectangle filled opaque black and the 8-pixel frame around
// it, from the frames of tile `style` of tile set "border": 0 the top and
// bottom edges, 1 the sides, 2 to 5 the corners top left, bottom left,
// bottom right, top right. Nothing for a width or height below 1; only the
// background when the set lacks the tile.
void draw_window_frame(int x, int y, int width, int height, std::uint8_t style);

namespace seams {
// Tests only: the content of the window that the interaction runs, while
// that content takes input (a pulldown's only once it has slid in and until
// it has answered); null for any other interaction.
WindowInteraction* content_taking_input(Interaction& interaction);
}  // namespace seams

}  // namespace corvane::vantrel
