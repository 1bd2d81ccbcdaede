#include "audio/device.hpp"

#include <SDL.h>
#include <gtest/gtest.h>

#include <vector>

#include "audio/sample_clip.hpp"
#include "support/log_capture.hpp"
#include "sdl_audio.hpp"
#include "test_sources.hpp"

namespace corvane::audio {
namespace {

using testing::sdl_audio;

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
  testing::disk_audio_file file;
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
    file.await_growth(8 * 16384);
    d.close();
  }
  const std::vector<std::int16_t> samples = file.samples();
  ASSERT_GE(samples.size(), 8192u);
  EXPECT_GE(testing::disk_audio_file::longest_run(samples, 500), 8192u);
}

}  // namespace
}  // namespace corvane::audio
