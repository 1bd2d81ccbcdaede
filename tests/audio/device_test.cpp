#include "audio/device.hpp"

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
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

// An endless tone that counts the callbacks reading it, so that the main
// thread can wait for the audio thread without guessing at times.
class counting_source : public source {
 public:
  counting_source() { length_ = -1; }

  std::int64_t read(std::int16_t* buffer, std::int64_t count) override {
    std::fill_n(buffer, std::max<std::int64_t>(count, 0), std::int16_t{100});
    {
      const std::lock_guard<std::mutex> lock(mutex);
      ++reads;
    }
    read_done.notify_all();
    return std::max<std::int64_t>(count, 0);
  }

  // Until the callback has read this source `more` times again; false when
  // that takes over 30 s, which only a stalled audio thread would.
  bool await_reads(int more) {
    std::unique_lock<std::mutex> lock(mutex);
    const int target = reads + more;
    return read_done.wait_for(lock, std::chrono::seconds(30), [&] { return reads >= target; });
  }

 private:
  std::mutex mutex;
  std::condition_variable read_done;
  int reads = 0;
};

// The callback mixes on SDL's thread while the main thread starts, changes
// and stops streams: every change goes through the device lock.
TEST(AudioDevice, StreamChangesFromTheMainThreadMeetTheCallbackSafely) {
  testing::disk_audio_file file;
  sdl_audio audio("disk");
  ASSERT_TRUE(audio.ok) << SDL_GetError();
  device d;
  d.open();
  ASSERT_TRUE(d.impl);
  auto* tone = new counting_source;
  const stream_ptr steady = d.play(tone);
  steady->play();
  for (int round = 0; round < 6; ++round) {
    const stream_ptr short_one = d.play(make_sample_clip(testing::constant_source(2000, 7)));
    short_one->set_volume(64, 192);
    short_one->set_loop(round % 2 == 0);
    short_one->play();
    steady->set_volume(256 - 32 * round);
    ASSERT_TRUE(tone->await_reads(1)) << "round " << round;
    EXPECT_FALSE(steady->is_finished());
    short_one->pause();
    short_one->stop();
    EXPECT_TRUE(short_one->is_finished());
  }
  steady->pause();
  steady->play();
  ASSERT_TRUE(tone->await_reads(1));
  d.close();
  EXPECT_TRUE(steady->is_finished());
}

}  // namespace
}  // namespace corvane::audio
