// When the next frame may be drawn, for a display whose present does not
// wait for its refresh: one frame per refresh period, on the millisecond
// clock, without drift from rounding the period.
#pragma once

#include <cstdint>

namespace corvane::vantrel {

class frame_pacer {
 public:
  // A frame was drawn at `now`. The next is due a period after this one was
  // due; a frame a whole period late starts the count again from `now`, so
  // that no burst follows a stall. A rate below 1 counts as 60.
  void frame_drawn(std::uint32_t now, int refresh_rate);
  // Before the first frame, and when the clock went back (the next frame
  // lies more than a period ahead): due at once.
  bool frame_due(std::uint32_t now) const;
  std::uint32_t next_frame() const { return due; }

 private:
  bool out_of_step(std::uint32_t now) const;

  bool started = false;
  // The period's whole milliseconds at the last frame's rate.
  std::uint32_t whole_ms = 0;
  std::uint32_t due = 0;
  // Thousandths of a millisecond times the rate, below the rate: the part
  // of the period that whole milliseconds have not taken yet.
  std::uint32_t remainder = 0;
};

}  // namespace corvane::vantrel
