// The game's sound output and its pause while the window is inactive.
#pragma once

#include "audio/device.hpp"

namespace corvane::vantrel {

// The process-wide audio output.
audio::device& sound_device();

// Repeated calls without a change do nothing; the mark carries over to the
// next driver the device opens.
void pause_sound();
void resume_sound();

}  // namespace corvane::vantrel
