#include "game/ui/frame_pacing.hpp"

namespace corvane::vantrel {

namespace {

constexpr int fallback_rate = 60;

// Differences on the wrapping clock.
std::int32_t since(std::uint32_t now, std::uint32_t then) { return static_cast<std::int32_t>(now - then); }

}  // namespace

void frame_pacer::frame_drawn(std::uint32_t now, int refresh_rate) {
  const auto rate = static_cast<std::uint32_t>(refresh_rate > 0 ? refresh_rate : fallback_rate);
  whole_ms = 1000 / rate;
  if (out_of_step(now) || since(now, due) >= static_cast<std::int32_t>(whole_ms)) {
    started = true;
    due = now;
    remainder = 0;
  }
  // The period is 1000 / rate ms: whole milliseconds now, the rest carried.
  remainder += 1000 % rate;
  due += whole_ms + remainder / rate;
  remainder %= rate;
}

bool frame_pacer::frame_due(std::uint32_t now) const { return out_of_step(now) || since(now, due) >= 0; }

bool frame_pacer::out_of_step(std::uint32_t now) const {
  return !started || since(due, now) > static_cast<std::int32_t>(whole_ms + 1);
}

}  // namespace corvane::vantrel
