#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "audio/device.hpp"
#include "game/ui/resource_archive.hpp"
#include "game/ui/settings_folder.hpp"
#include "game/ui/sound_registry.hpp"
#include "game/world/game_state.hpp"
#include "support/sound_fixtures.hpp"
#include "support/temp_folder.hpp"

namespace corvane::vantrel {
namespace {

// Streams that only remember the volumes Sound::play gives them.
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

class PositionalSound : public testing::SettingsFolderTest {
 protected:
  void SetUp() override {
    testing::SettingsFolderTest::SetUp();
    sounds.put("sounds/step.opus", audio::testing::encode_opus(audio::testing::wav_tone(0.05, 440, 2)));
    resource_archive.add_directory(sounds.path().string());
    // Made after the built-in drivers, so found first by the output.
    audio::device_impl_registration::head();
    static const audio::device_impl_registration recording(
        []() -> audio::device_impl* { return new recording_output; }, "sdl");
    init_sound();
    output = dynamic_cast<recording_output*>(sound_device().impl.get());
    game::set_view(0, 0);
  }
  void TearDown() override {
    sound_device().close();
    testing::SettingsFolderTest::TearDown();
  }

  corvane::testing::temp_folder sounds;
  recording_output* output = nullptr;
};

TEST_F(PositionalSound, EachEarHearsTheSourceFallingWithTheSquareOfItsDistance) {
  ASSERT_NE(output, nullptr);
  const boost::shared_ptr<Sound> step = get_sound("step");
  EXPECT_EQ(get_sound("step"), step);
  struct placed {
    int x, y;
    bool heard;
    std::pair<int, int> volumes;
  };
  for (const placed& p : std::vector<placed>{
           {320, 240, true, {163, 163}},  // the view's centre: 255 * 65536 / 320^2
           {1040, 240, true, {15, 104}},  // 400 pixels right of the right edge
           {1740, 240, false, {}},        // 1100 pixels right: 5 and 13
       }) {
    output->streams.clear();
    game::play_positional_sound(step, p.x, p.y, 255);
    ASSERT_EQ(output->streams.size(), p.heard ? 1u : 0u) << p.x;
    if (p.heard) {
      EXPECT_EQ(output->streams[0]->volumes(), p.volumes) << p.x;
      EXPECT_TRUE(output->streams[0]->is_playing());
    }
  }
}

TEST_F(PositionalSound, FarSourcesDoNotOverflowTheDistance) {
  ASSERT_NE(output, nullptr);
  game::play_positional_sound(get_sound("step"), 2000000000, -2000000000, 255);
  EXPECT_TRUE(output->streams.empty());
}

}  // namespace
}  // namespace corvane::vantrel
