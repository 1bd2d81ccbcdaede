/*
 * Plays songs through their source one read at a time and compares samples and events with exact
 * values. A sequencer holds the source and its output buffer; tests set variables between reads,
 * and since position, fades and events carry over, expected numbers depend on the reads before
 * them. Waits count stereo frames while reads count samples, so `wait 5` lasts 10 samples. A gain
 * of 65,536 is unity, and a plain fade moves by one per sample.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "isong_fixtures.hpp"
#include "support/log_capture.hpp"
#include "util/exception.hpp"

namespace corvane::audio {
namespace {

using testing::constant_clip;
using testing::function_clip;
using testing::song_of;

// A sequencer over a song, with a buffer to read into.
class sequencer {
 public:
  sequencer(const std::string& script, isong_clip_map clips) : src(song_of(script, std::move(clips))->make_source()) {}

  // Reads count samples into `out` and returns what read reported.
  std::int64_t read(std::int64_t count) {
    // The filler shows whether read writes the whole buffer, silence included, even when it
    // reports fewer samples.
    out.assign(static_cast<std::size_t>(count), 12345);
    return src->read(out.data(), count);
  }

  std::unique_ptr<source> src;
  std::vector<std::int16_t> out;
};

std::vector<std::int16_t> repeated(std::size_t n, std::int16_t value) { return std::vector<std::int16_t>(n, value); }

// Fails as soon as a source is asked for, while failing_read_clip hands out a source that fails at
// its first read.
class failing_clip : public clip {
 public:
  source* make_source() const override { BOOST_THROW_EXCEPTION(data_error("Broken clip.")); }
};

class failing_read_clip : public clip {
 public:
  source* make_source() const override {
    struct failing_source : source {
      std::int64_t read(std::int16_t*, std::int64_t) override { BOOST_THROW_EXCEPTION(data_error("Decoder broke.")); }
    };
    return new failing_source;
  }
};

TEST(IsongSource, AnEmptySongProducesNothing) {
  sequencer s("# nothing", {});
  EXPECT_EQ(s.read(8), 0);
  EXPECT_EQ(s.out, repeated(8, 0));
}

TEST(IsongSource, FadeOutFollowsTheGainAndDoublesOnEveryChange) {
  sequencer s("play 'a' if on; wait -1;", {{"a", constant_clip(200000, 16384)}});
  s.src->set_variable("on", 1);
  EXPECT_EQ(s.read(10), 10);
  EXPECT_EQ(s.out, repeated(10, 16384));

  // The gain starts at 65,536 and drops by 1 a sample, so after these 1000 samples it stands at
  // 64,536, where the doubled fade takes over.
  s.src->set_variable("on", 0);
  ASSERT_EQ(s.read(1000), 1000);
  for (std::int64_t j = 0; j < 1000; ++j) ASSERT_EQ(s.out[j], (16384 * (65536 - j)) >> 16) << j;

  // Any change while fading out doubles the speed, even of another variable.
  s.src->set_variable("other", 5);
  ASSERT_EQ(s.read(1000), 1000);
  for (std::int64_t j = 0; j < 1000; ++j) ASSERT_EQ(s.out[j], (16384 * (64536 - 2 * j)) >> 16) << j;

  // Setting `on` to the value it already has still counts as a change: the step goes from 2 to 4,
  // starting at gain 62,536.
  s.src->set_variable("on", 0);
  ASSERT_EQ(s.read(20000), 20000);
  // 62536 / 4 samples to silence; the rest of the chunk is dropped.
  for (std::int64_t j = 0; j < 15634; ++j) ASSERT_EQ(s.out[j], (16384 * (62536 - 4 * j)) >> 16) << j;
  for (std::int64_t j = 15634; j < 20000; ++j) ASSERT_EQ(s.out[j], 0) << j;
  // The wait ended the script, so with no voice left the song is over.
  EXPECT_EQ(s.read(10), 0);
}

TEST(IsongSource, VariantChangeCrossFadesAtTheSamePosition) {
  const auto forest = [](std::int64_t i) { return static_cast<std::int16_t>(i % 1000); };
  const auto desert = [](std::int64_t i) { return static_cast<std::int16_t>(3000 + i % 777); };
  sequencer s("variant forest, desert; play 'drums_%s'; wait -1;",
              {{"drums_forest", function_clip(100000, forest)}, {"drums_desert", function_clip(100000, desert)}});
  s.src->set_variable("variant", qstring("forest"));
  ASSERT_EQ(s.read(500), 500);
  EXPECT_EQ(s.out[499], forest(499));

  // Any name but "variant" is no variant change.
  s.src->set_variable("mood", qstring("desert"));
  ASSERT_EQ(s.read(100), 100);
  EXPECT_EQ(s.out[0], forest(500));

  s.src->set_variable("variant", qstring("desert"));
  ASSERT_EQ(s.read(300), 300);
  for (std::int64_t j = 0; j < 300; ++j) {
    const std::int64_t at = 600 + j;
    // Each product is shifted by itself before the sum; adding first and shifting once could
    // differ by one. At j = 0 the old clip is still heard alone.
    ASSERT_EQ(s.out[j], ((forest(at) * (65536 - j)) >> 16) + ((desert(at) * j) >> 16)) << j;
  }
}

TEST(IsongSource, PendingPlayStartsLateInStepWithTheSong) {
  const auto ramp = [](std::int64_t i) { return static_cast<std::int16_t>(1 + i % 20011); };
  const isong_clip_map clips{{"a", function_clip(960000, ramp)}};
  // The event keeps the script going through the wait.
  const std::string script = "play 'a' if go; wait 480000; event end;";  // 10 s

  sequencer late(script, clips);
  ASSERT_EQ(late.read(384000), 384000);  // 4 s of silence
  EXPECT_EQ(late.out, repeated(384000, 0));
  // A play whose condition fails stays pending during the wait. Once the condition holds, the clip
  // starts at sample 384,000, where the song is, and not at its beginning, with the gain rising
  // from 0.
  late.src->set_variable("go", 1);
  ASSERT_EQ(late.read(1000), 1000);
  for (std::int64_t j = 0; j < 1000; ++j) ASSERT_EQ(late.out[j], (ramp(384000 + j) * j) >> 16) << j;
  // The fade-in reaches unity 65,536 samples after it began, then stays there.
  ASSERT_EQ(late.read(66000), 66000);
  // 1000 samples of the fade-in are done, so 64,536 remain until the gain is 65,536 and samples
  // pass unchanged.
  for (std::int64_t j = 0; j < 66000; ++j) {
    const std::int64_t v = ramp(385000 + j);
    ASSERT_EQ(late.out[j], j < 64536 ? (v * (1000 + j)) >> 16 : v) << j;
  }

  // 960,000 samples use up the whole wait of 480,000 frames, so the script has run out within that
  // read and `go` comes too late to start anything.
  sequencer too_late(script, clips);
  ASSERT_EQ(too_late.read(960000), 960000);
  too_late.src->set_variable("go", 1);
  EXPECT_EQ(too_late.read(100), 0);
}

TEST(IsongSource, EventsComeOutInOrderThroughTheStream) {
  sequencer s("event a; event b if x; event c; wait 1; event d;", {});
  // The song's only sound is silence while it waits.
  EXPECT_EQ(s.read(2), 2);
  // release hands the source over to the stream and leaves s.src null, so s can't be read after
  // this.
  testing::bare_stream stream(s.src.release());
  EXPECT_EQ(stream.take_events(), (std::vector<qstring>{"a", "c", "d"}));
  EXPECT_TRUE(stream.take_events().empty());
}

// Even a read of zero samples runs the script to its first wait. The next read ends on that wait's
// last sample and so runs f too, but stops at the second wait, before g.
TEST(IsongSource, AReadOfNothingRunsUpToTheNextWait) {
  sequencer s("play 'a'; event e; wait 5; event f; wait 5; event g;", {{"a", constant_clip(100, 7)}});
  EXPECT_EQ(s.read(0), 0);
  EXPECT_EQ(s.src->events, std::vector<qstring>{"e"});
  // The wait runs out at the end of this read, and what follows it runs too.
  EXPECT_EQ(s.read(10), 10);
  EXPECT_EQ(s.out, repeated(10, 7));
  EXPECT_EQ(s.src->events, (std::vector<qstring>{"e", "f"}));
}

TEST(IsongSource, WaitOutlastingTheVoicesCountsSilenceThenGoesOn) {
  sequencer s("play 'a'; wait 100; event done;", {{"a", constant_clip(50, 5)}});
  ASSERT_EQ(s.read(150), 150);
  EXPECT_EQ(std::vector<std::int16_t>(s.out.begin(), s.out.begin() + 50), repeated(50, 5));
  EXPECT_EQ(std::vector<std::int16_t>(s.out.begin() + 50, s.out.end()), repeated(100, 0));
  EXPECT_TRUE(s.src->events.empty());
  // The wait of 100 frames is 200 samples; 150 of them have been read, so 50 are left before the
  // script ends, and the song with it.
  EXPECT_EQ(s.read(100), 50);
  EXPECT_EQ(s.src->events, std::vector<qstring>{"done"});
}

TEST(IsongSource, NegativeWaitNeverEnds) {
  sequencer s("play 'a'; wait -1; event never;", {{"a", constant_clip(1000, 3)}});
  EXPECT_EQ(s.read(500), 500);
  EXPECT_EQ(s.read(400), 400);
  EXPECT_TRUE(s.src->events.empty());
}

TEST(IsongSource, AConditionalWaitOnlyWaitsWhenItHolds) {
  sequencer s("wait 100 if slow; event e;", {});
  // `slow` was never set, so its condition fails and the wait is passed over at once.
  EXPECT_EQ(s.read(0), 0);
  EXPECT_EQ(s.src->events, std::vector<qstring>{"e"});
}

TEST(IsongSource, AnEndedSongStaysSilentAfterSeekingBack) {
  sequencer s("play 'a';", {{"a", constant_clip(100, 1)}});
  // The counter turns a song that never ends into a failed test instead of a hang.
  int reads = 0;
  while (s.read(60) != 0) ASSERT_LT(++reads, 5);
  s.src->seek(0);
  EXPECT_EQ(s.read(60), 0);
  EXPECT_EQ(s.out, repeated(60, 0));
}

// The sum is held between -32,767 and 32,767, so two voices at -32,768 come out as -32,767.
TEST(IsongSource, VoicesAreSummedWithSaturation) {
  const struct {
    std::int16_t value;
    std::int16_t sum;
  } cases[] = {{20000, 32767}, {-20000, -32767}, {-32768, -32767}, {100, 200}};
  for (const auto& c : cases) {
    sequencer s("play 'a'; play 'b'; wait 2;", {{"a", constant_clip(4, c.value)}, {"b", constant_clip(4, c.value)}});
    EXPECT_EQ(s.read(4), 4);
    EXPECT_EQ(s.out, repeated(4, c.sum)) << c.value;
  }
}

// A missing key and an empty handle are logged alike, and a name with two `%s` is refused as a
// format. Each failure costs one voice and one log entry, and the clip that works is heard alone.
TEST(IsongSource, FailingVoicesAreLoggedAndLeaveTheOthersPlaying) {
  corvane::testing::log_capture log;
  sequencer s("play 'missing'; play 'empty'; play 'broken'; play 'x%s%s'; play 'throws'; play 'a'; wait 5;",
              {{"empty", clip_ptr()},
               {"broken", new failing_clip},
               {"throws", new failing_read_clip},
               {"a", constant_clip(100, 9)}});
  EXPECT_EQ(s.read(10), 10);
  EXPECT_EQ(s.out, repeated(10, 9));
  EXPECT_EQ(log.count("Audio clip not found: songs/test:missing"), 1u);
  EXPECT_EQ(log.count("Audio clip not found: songs/test:empty"), 1u);
  EXPECT_EQ(log.count("Broken clip."), 1u);
  EXPECT_EQ(log.count("Invalid isong clip name format 'x%s%s'"), 1u);
  EXPECT_EQ(log.count("Decoder broke."), 1u);
  // The failed voice is gone, so its failure is not logged again.
  EXPECT_EQ(s.read(10), 10);
  EXPECT_EQ(log.count("Decoder broke."), 1u);
}

TEST(IsongSource, AFailingCrossFadeTargetFadesTheOldVoiceOnly) {
  corvane::testing::log_capture log;
  sequencer s("play 'v_%s'; wait -1;", {{"v_a", constant_clip(100000, 16384)}});
  s.src->set_variable("variant", qstring("a"));
  ASSERT_EQ(s.read(10), 10);
  s.src->set_variable("variant", qstring("b"));
  ASSERT_EQ(s.read(4), 4);
  // 16,384 times 65,535 over 65,536 is 16,383.75, cut to 16,383. The missing v_b adds nothing, and
  // the old voice fades as in any variant change.
  EXPECT_EQ(s.out, (std::vector<std::int16_t>{16384, 16383, 16383, 16383}));
  EXPECT_EQ(log.count("Audio clip not found: songs/test:v_b"), 1u);
}

// `wait 0` doesn't count as waiting. The first e and one trip round give two events, then the
// script is ended; the voice already playing carries on into the second read.
TEST(IsongSource, AJumpCycleWithoutWaitEndsTheScriptOnce) {
  corvane::testing::log_capture log;
  sequencer s("play 'a'; :top: event e; wait 0; jump top; event after;", {{"a", constant_clip(20, 4)}});
  EXPECT_EQ(s.read(10), 10);
  EXPECT_EQ(s.out, repeated(10, 4));
  EXPECT_EQ(s.read(10), 10);
  EXPECT_EQ(log.count("jumps in a circle without waiting"), 1u);
  EXPECT_EQ(s.src->events.size(), 2u);  // once round, then stopped
  for (const qstring& e : s.src->events) EXPECT_EQ(e, qstring("e"));
}

}  // namespace
}  // namespace corvane::audio
