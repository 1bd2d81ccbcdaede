// What every draw of one game frame is given: where the view stands between
// the last two ticks, and the animation time.
#pragma once

namespace corvane::vantrel {

struct frame_view {
  int view_x = 0;  // top-left of the view, 1/256 pixel
  int view_y = 0;
  int frame_counter = 0;  // ticks of the running game
  int fraction = 0;       // elapsed part of the current tick, 0 to 256
};

}  // namespace corvane::vantrel
