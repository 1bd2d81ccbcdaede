// An audio output for the sound tests: registered as "sdl" for the life of
// the object (found before the built-in one), it keeps every stream it is
// given and remembers what happened to them.
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "audio/device.hpp"
#include "game/ui/sound_registry.hpp"

namespace corvane::vantrel::testing {

class recording_output;

struct recording_stream : audio::stream {
  recording_stream(audio::source* src, int number) : audio::stream(src), number(number) {}
  void stop() override {
    stopped = true;
    if (on_stop) on_stop(*this);
  }
  void lock() override {}
  void unlock() override {}
  std::pair<int, int> volumes() const { return {volume_left, volume_right}; }

  // From 0, in the order the output made them.
  const int number;
  bool stopped = false;
  static inline std::function<void(recording_stream&)> on_stop;
};

class recording_output : public audio::device_impl {
 public:
  recording_output() { ++opened; }
  audio::stream_ptr play(audio::source* src) override {
    streams.emplace_back(new recording_stream(src, static_cast<int>(streams.size())));
    return streams.back();
  }

  std::vector<boost::intrusive_ptr<recording_stream>> streams;
  // Outputs made since the last reset.
  static inline int opened = 0;
};

// Registered for the object's life; the list is as before afterwards.
class recording_audio {
 public:
  recording_audio() = default;
  recording_audio(const recording_audio&) = delete;
  recording_audio& operator=(const recording_audio&) = delete;
  ~recording_audio() {
    sound_device().close();
    *audio::device_impl_registration::head() = saved;
    recording_stream::on_stop = nullptr;
  }

  // The output the sound registry plays on now; null when it is closed.
  static recording_output* output() { return dynamic_cast<recording_output*>(sound_device().impl.get()); }

 private:
  // Read before the registration links itself in front.
  audio::device_impl_registration* const saved = *audio::device_impl_registration::head();
  const audio::device_impl_registration registration{[]() -> audio::device_impl* { return new recording_output; },
                                                     "sdl"};
};

}  // namespace corvane::vantrel::testing
