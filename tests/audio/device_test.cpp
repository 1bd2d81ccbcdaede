#include "audio/device.hpp"

#include <SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>
#include <vector>

#include "audio/sample_clip.hpp"
#include "support/log_capture.hpp"
#include "test_sources.hpp"

namespace corvane::audio {
namespace {

// Starts SDL's audio with the named driver for one test and stops it after.
class sdl_audio {
 public:
  explicit sdl_audio(const char* driver) {
    setenv("SDL_AUDIODRIVER", driver, 1);
    ok = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
  }
  ~sdl_audio() {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
  }
  bool ok;
};

TEST(AudioRegistry, FindsTheSdlDriverByExactName) {
  ASSERT_NE(device_impl_registration::find("sdl"), nullptr);
  EXPECT_EQ(device_impl_registration::find("SDL"), nullptr);
  EXPECT_EQ(device_impl_registration::all().front(), device_impl_registration::find("sdl"));
}

TEST(AudioDevice, OpensTheDummyDriverAndLogsItsDevices) {
  sdl_audio audio("dummy");
  ASSERT_TRUE(audio.ok) << SDL_GetError();
  corvane::testing::log_capture captured;
  device d;
  d.open();
  ASSERT_TRUE(d.impl);
  EXPECT_TRUE(captured.contains(2, "SDL Audio driver: 'dummy'"));
  EXPECT_TRUE(captured.contains(2, "   Device 0: 'System audio output device'"));
  stream_ptr s = d.play(make_sample_clip(testing::constant_source(100, 1)));
  ASSERT_TRUE(s);
  EXPECT_FALSE(s->is_playing());
  d.open();  // replacing the driver finishes and detaches its streams
  EXPECT_TRUE(s->is_finished());
  EXPECT_TRUE(captured.contains(2, "Closed sdl audio device."));
  d.close();
  EXPECT_TRUE(s->is_finished());
}

TEST(AudioDevice, WithoutAudioRunsSilently) {
  // SDL's audio subsystem is not started: there is no output device.
  corvane::testing::log_capture captured;
  device d;
  d.open();
  EXPECT_FALSE(d.impl);
  EXPECT_EQ(captured.count("No SDL audio device available."), 1u);
  EXPECT_FALSE(d.play(make_sample_clip(testing::constant_source(10, 1))));
  EXPECT_FALSE(d.play(clip_ptr()));
}

TEST(AudioDevice, DiskDriverHearsTheMixedOutput) {
  const auto file = std::filesystem::temp_directory_path() / ("corvane-disk-audio-" + std::to_string(getpid()));
  setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
  setenv("SDL_DISKAUDIODELAY", "0", 1);
  {
    sdl_audio audio("disk");
    ASSERT_TRUE(audio.ok) << SDL_GetError();
    device d;
    d.open();
    ASSERT_TRUE(d.impl);
    stream_ptr s = d.play(make_sample_clip(testing::constant_source(96000, 1000)));
    s->set_volume(128);
    s->set_loop(true);
    s->play();
    // The driver wrote silence before the stream started: wait, bounded,
    // until several buffers have been written after it.
    const auto size = [&] { return std::filesystem::exists(file) ? std::filesystem::file_size(file) : 0; };
    const auto started = size();
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < deadline && size() < started + 8 * 16384) std::this_thread::yield();
    d.close();
  }
  std::ifstream in(file, std::ios::binary);
  std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::filesystem::remove(file);
  ASSERT_GE(bytes.size(), 16384u);
  std::size_t run = 0, longest = 0;
  for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
    const auto v = static_cast<std::int16_t>(static_cast<unsigned char>(bytes[i]) |
                                             (static_cast<unsigned char>(bytes[i + 1]) << 8));
    run = v == 500 ? run + 1 : 0;
    longest = std::max(longest, run);
  }
  EXPECT_GE(longest, 8192u);
}

}  // namespace
}  // namespace corvane::audio
