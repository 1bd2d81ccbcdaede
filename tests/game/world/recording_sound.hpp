// Named sounds played into streams that only remember the volumes they were
// given, with effect files a test writes into a folder of its own. Sets up
// a fresh settings store and user data folder while it lives.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "audio/device.hpp"
#include "game/ui/resource_archive.hpp"
#include "game/ui/settings.hpp"
#include "game/ui/sound_registry.hpp"
#include "game/ui/user_data_directory.hpp"
#include "tools/content/sound_writers.hpp"
#include "support/temp_folder.hpp"

namespace corvane::vantrel::testing {

struct recording_stream : audio::stream {
  using audio::stream::stream;
  void stop() override {}
  void lock() override {}
  void unlock() override {}
  std::pair<int, int> volumes() const { return {volume_left, volume_right}; }
};

struct recording_output : audio::device_impl {
  audio::stream_ptr play(audio::source* src) override {
    streams.emplace_back(new recording_stream(src));
    return streams.back();
  }
  std::vector<boost::intrusive_ptr<recording_stream>> streams;
};

class recording_sound {
 public:
  recording_sound() {
    settings::reset_for_tests();
    user_data_directory() = settings_folder.path();
    resource_archive.add_directory(sounds.path().string());
    // Made after the built-in drivers, so found first by the output.
    audio::device_impl_registration::head();
    static const audio::device_impl_registration recording(
        []() -> audio::device_impl* { return new recording_output; }, "sdl");
    init_sound();
    output = dynamic_cast<recording_output*>(sound_device().impl.get());
  }
  recording_sound(const recording_sound&) = delete;
  recording_sound& operator=(const recording_sound&) = delete;
  ~recording_sound() {
    sound_device().close();
    settings::reset_for_tests();
    user_data_directory().clear();
  }

  // A short tone as "sounds/<name>.opus"; names must differ between tests
  // of one process, since the sound registry keeps what it loaded.
  void put_effect(const std::string& name) const {
    sounds.put("sounds/" + name + ".opus", content::encode_opus(content::wav_tone(0.05, 440, 2)));
  }

  corvane::testing::temp_folder settings_folder;
  corvane::testing::temp_folder sounds;
  // Null when the recording output did not open.
  recording_output* output = nullptr;
};

}  // namespace corvane::vantrel::testing
