#include "game/ui/sound_registry.hpp"

namespace corvane::vantrel {

audio::device& sound_device() {
  static audio::device d;
  return d;
}

void pause_sound() { sound_device().pause(true); }

void resume_sound() { sound_device().pause(false); }

}  // namespace corvane::vantrel
