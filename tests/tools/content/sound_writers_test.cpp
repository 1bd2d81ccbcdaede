// Synthesised sounds and tracker tunes, played through the game's decoders.
#include "tools/content/sound_writers.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <stdexcept>

#include "audio/loader.hpp"

namespace corvane::content {
namespace {

// A segment's duration is in seconds and follows its frequency or frequencies; volumes come after
// it and may be left out.
const char* const chime = "# a rising chime\ntone 880 0.05 0.8 0.2\nsweep 400 1200 0.05\nnoise 0.02 0.3 0\nsilence 0.01\n";

TEST(SoundDescription, SegmentsSynthesizeToTheirLengthTheSameEachTime) {
  const std::vector<sound_segment> segments = parse_sound_description(chime);
  ASSERT_EQ(segments.size(), 4u);
  EXPECT_EQ(segments[1].end_frequency, 1200);
  EXPECT_EQ(segments[0].end_volume, 0.2);
  const std::vector<std::int16_t> samples = synthesize(segments);
  // The durations add up to 0.05 + 0.05 + 0.02 + 0.01 = 0.13 seconds, which is 6240 samples at
  // 48000 a second.
  EXPECT_EQ(samples.size(), 48000u * 13 / 100);
  // This covers the noise segment too: its samples must repeat from call to call, or built sounds
  // would differ each time.
  EXPECT_EQ(samples, synthesize(segments));
  // The closing silence of 0.01 seconds is 480 samples.
  EXPECT_TRUE(std::all_of(samples.end() - 480, samples.end(), [](std::int16_t s) { return s == 0; }));
  EXPECT_GT(*std::max_element(samples.begin(), samples.end()), 16000);
}

// Among these are a missing duration, a negative one, one of 61 seconds, a volume above 1, a tone
// above 24000 Hz (half the sample rate) and a field too many.
TEST(SoundDescription, RefusesBadLines) {
  for (const char* text : {"tone 440\n", "hum 440 1\n", "tone 440 -1\n", "tone 440 1 1.5\n", "noise 61\n",
                           "tone 30000 1\n", "tone x 1\n", "silence 1 2\n"}) {
    EXPECT_THROW(parse_sound_description(text), std::invalid_argument) << text;
  }
}

TEST(SoundDescription, OpusIsReproducibleAndDecodesToANonEmptyClip) {
  const std::string wav = wav_file(synthesize(parse_sound_description(chime)), 1);
  const std::string opus = encode_opus(wav);
  ASSERT_FALSE(opus.empty()) << "opusenc did not run";
  EXPECT_EQ(encode_opus(wav), opus);
  const std::unique_ptr<audio::source> source(audio::load(opus, "opus"));
  // Room for one second of two-channel frames. read() counts frames, not single samples, so the
  // buffer needs twice the number asked for.
  std::vector<std::int16_t> frames(2 * 48000);
  const auto read = source->read(frames.data(), 48000);
  // The clip went in with 6240 samples; the lower bound leaves some slack for what the codec does
  // to the length.
  EXPECT_GT(read, 6000);
  EXPECT_TRUE(std::any_of(frames.begin(), frames.end(), [](std::int16_t s) { return s != 0; }));
}

const char* const tune_text =
    "title little_tune\nspeed 3\ntempo 140\nsamples square triangle\nrows\n"
    "C-5 E-4\n... ...\nG#5 ===\n";

TEST(TrackerTune, ParsesNotesAndRendersNonSilentFrames) {
  tracker_tune tune = parse_tracker_tune(tune_text);
  EXPECT_EQ(tune.title, "little_tune");
  EXPECT_EQ(tune.speed, 3);
  EXPECT_EQ(tune.tempo, 140);
  ASSERT_EQ(tune.rows.size(), 3u);
  // A note is twelve times its octave plus its semitone: C-5 is 60, E-4 is 4 * 12 + 4 = 52, and
  // G#5 below is 5 * 12 + 8 = 68.
  EXPECT_EQ(tune.rows[0], (std::vector<int>{60, 52}));
  EXPECT_EQ(tune.rows[2], (std::vector<int>{68, tracker_tune::note_off}));
  // Long enough for a second pattern.
  for (int i = 0; i < 70; ++i) tune.rows.push_back({i % 2 ? tracker_tune::no_note : 48 + i % 24});
  // The tune now has 73 rows. The 70 added ones hold one cell where the parsed ones hold two, so
  // the writer also has to cope with rows of unequal width.
  const std::unique_ptr<audio::source> source(audio::load(impulse_tracker_module(tune), "module"));
  std::vector<std::int16_t> frames(2 * 4096);
  bool sound = false;
  // Playing stops at the first block with a non-zero sample; each block read until then must be
  // full.
  for (int block = 0; block < 20 && !sound; ++block) {
    ASSERT_EQ(source->read(frames.data(), 4096), 4096);
    sound = std::any_of(frames.begin(), frames.end(), [](std::int16_t s) { return s != 0; });
  }
  EXPECT_TRUE(sound);
}

TEST(TrackerTune, RefusesWhatAModuleCannotHold) {
  for (const char* text : {"rows\nC-5 H-5\n", "speed 0\nrows\nC-5\n", "tempo 20\nrows\nC-5\n", "samples organ\n",
                           "loudness 3\n", "title a b\n", "rows\n"}) {
    // Parsing and writing share one expectation, so either step may be the one that refuses.
    EXPECT_THROW(impulse_tracker_module(parse_tracker_tune(text)), std::invalid_argument) << text;
  }
  tracker_tune wide;
  // Built by hand to test the writer's own limit: 65 channels, each with a valid note.
  wide.rows = {std::vector<int>(65, 60)};
  EXPECT_THROW(impulse_tracker_module(wide), std::invalid_argument);
}

}  // namespace
}  // namespace corvane::content
