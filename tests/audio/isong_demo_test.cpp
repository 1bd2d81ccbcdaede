// A two-variant song played through SDL's disk driver, as the game plays
// music: the variant chosen before the stream starts and changed while it
// plays.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "audio/device.hpp"
#include "isong_fixtures.hpp"
#include "sdl_audio.hpp"

namespace corvane::audio {
namespace {

using testing::constant_clip;

TEST(IsongDemo, BothVariantsReachTheOutput) {
  const qstring variant("variant");
  testing::disk_audio_file file;
  {
    testing::sdl_audio audio("disk");
    ASSERT_TRUE(audio.ok) << SDL_GetError();
    device d;
    d.open();
    ASSERT_TRUE(d.impl);
    // One second of tone per round, replayed in a loop.
    const isong_ptr song = testing::song_of("variant low, high;\n:round: play 'tone_%s'; wait 48000; jump round;\n",
                                            {{"tone_low", constant_clip(96000, 1000)},
                                             {"tone_high", constant_clip(96000, 3000)}});
    stream_ptr s = d.play(song);
    ASSERT_TRUE(s);
    s->set_variable(variant, qstring("low"));
    s->play();
    file.await_growth(3 * 96000 * 2);
    s->set_variable(variant, qstring("high"));
    // The cross-fade takes 65,536 samples; then several rounds of the new tone.
    file.await_growth(3 * 96000 * 2);
    d.close();
  }
  const std::vector<std::int16_t> samples = file.samples();
  const auto first_low = std::find(samples.begin(), samples.end(), 1000);
  const auto first_high = std::find(samples.begin(), samples.end(), 3000);
  ASSERT_NE(first_low, samples.end());
  ASSERT_NE(first_high, samples.end());
  EXPECT_LT(first_low, first_high);
  // Rounds join without a gap: runs longer than one clip.
  EXPECT_GT(testing::disk_audio_file::longest_run(samples, 1000), 96000u);
  EXPECT_GT(testing::disk_audio_file::longest_run(samples, 3000), 96000u);
}

}  // namespace
}  // namespace corvane::audio
