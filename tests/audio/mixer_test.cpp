/*
 * Drives the mixer and the stream states directly, without an audio device. start wraps a source
 * in a playing stream and adds it to the mixer's list, and run mixes one buffer, after which the
 * tests look at the samples and at the streams left in the list. The list order is the mixing
 * order, and it matters because the sum is clipped after each stream.
 */
#include "audio/mixer.hpp"

#include <gtest/gtest.h>

#include <vector>

#include "test_sources.hpp"

namespace corvane::audio {
namespace {

using testing::bare_stream;
using testing::constant_source;
using testing::function_source;

stream_ptr start(mixer& m, source* src, int left = 256, int right = 256, bool loop = false) {
  stream_ptr s(new bare_stream(src));
  s->set_volume(left, right);
  s->set_loop(loop);
  s->play();
  m.streams.push_back(s);
  return s;
}

std::vector<std::int16_t> run(mixer& m, std::int64_t count) {
  // Filled with a value that no test expects, so silence in the result has to be written by mix.
  std::vector<std::int16_t> out(static_cast<std::size_t>(count), 1234);
  m.mix(out.data(), count);
  return out;
}

TEST(Mixer, SumsSaturateToTheSymmetricRange) {
  struct Case {
    std::int16_t a, b;
    std::int16_t expected;
  };
  // Sums are clipped to 32,767 on both sides; even a lone -32,768 next to silence comes out as
  // -32,767.
  const Case cases[] = {{20000, 20000, 32767}, {-20000, -20000, -32767}, {100, -300, -200}, {-32768, 0, -32767}};
  for (const Case& c : cases) {
    mixer m;
    start(m, constant_source(-1, c.a));
    start(m, constant_source(-1, c.b));
    EXPECT_EQ(run(m, 4)[0], c.expected) << c.a << " + " << c.b;
  }
}

TEST(Mixer, VolumeScalesEachChannelWithAnArithmeticShift) {
  mixer m;
  start(m, new function_source(-1, [](std::int64_t i) { return std::int16_t(i % 2 == 0 ? 1000 : -1001); }), 256, 128);
  start(m, constant_source(-1, 0), 0, 0);
  auto out = run(m, 4);
  EXPECT_EQ(out[0], 1000);
  // -1001 at volume 128 is -128,128; shifted right by 8 it rounds down to -501, where a division
  // would give -500.
  EXPECT_EQ(out[1], -501);
  mixer half;
  start(half, constant_source(-1, -1001), 128, 128);
  EXPECT_EQ(run(half, 2)[0], -501);
}

TEST(Mixer, SaturatesAfterEachStreamInPlayOrder) {
  // 30000 + 30000 clips to 32767, then -30000 brings it to 2767; in the other
  // order nothing clips and the result is 30000.
  mixer m;
  start(m, constant_source(-1, 30000));
  start(m, constant_source(-1, 30000));
  start(m, constant_source(-1, -30000));
  EXPECT_EQ(run(m, 2)[0], 2767);
}

// The 6-sample source is started over twice within one mix call, and its stream stays in the list.
TEST(Mixer, LoopingSourceContinuesWithoutAGap) {
  mixer m;
  start(m, new function_source(6, [](std::int64_t i) { return std::int16_t(i + 1); }), 256, 256, true);
  auto out = run(m, 14);
  const std::vector<std::int16_t> expected = {1, 2, 3, 4, 5, 6, 1, 2, 3, 4, 5, 6, 1, 2};
  EXPECT_EQ(out, expected);
  EXPECT_EQ(m.streams.size(), 1u);
}

TEST(Mixer, ShortSourceLeavesSilenceAndIsDroppedInTheSameCallback) {
  mixer m;
  stream_ptr s = start(m, constant_source(3, 7));
  auto out = run(m, 6);
  const std::vector<std::int16_t> expected = {7, 7, 7, 0, 0, 0};
  EXPECT_EQ(out, expected);
  EXPECT_TRUE(m.streams.empty());
  EXPECT_TRUE(s->is_finished());
}

TEST(Mixer, PausedAndFinishedStreamsAreNotRead) {
  mixer m;
  auto* paused_src = constant_source(-1, 5);
  auto* finished_src = constant_source(-1, 5);
  stream_ptr paused = start(m, paused_src);
  paused->pause();
  stream_ptr finished = start(m, finished_src);
  finished->finish();
  auto out = run(m, 4);
  EXPECT_EQ(out, std::vector<std::int16_t>(4, 0));
  // The read counters prove that neither source was touched; the paused stream stays in the list,
  // the finished one goes.
  EXPECT_EQ(paused_src->reads, 0);
  EXPECT_EQ(finished_src->reads, 0);
  ASSERT_EQ(m.streams.size(), 1u);
  EXPECT_EQ(m.streams[0], paused);
}

// A source that yields no samples can't fill the buffer however often it loops, so the mixer has
// to end the stream.
TEST(Mixer, EmptyLoopingSourceFinishesInsteadOfSpinning) {
  mixer m;
  stream_ptr s = start(m, constant_source(0, 1), 256, 256, true);
  run(m, 8);
  EXPECT_TRUE(s->is_finished());
  EXPECT_TRUE(m.streams.empty());
}

TEST(Mixer, ZeroLengthBufferStillDropsFinishedStreams) {
  mixer m;
  auto* src = constant_source(-1, 5);
  stream_ptr finished = start(m, src);
  finished->finish();
  start(m, constant_source(-1, 5));
  // With a count of 0 the buffer may be null; the call still clears out finished streams.
  m.mix(nullptr, 0);
  EXPECT_EQ(src->reads, 0);
  EXPECT_EQ(m.streams.size(), 1u);
}

class throwing_source : public source {
 public:
  std::int64_t read(std::int16_t*, std::int64_t) override { throw std::runtime_error("decoder broke"); }
};

// The exception stays inside mix: the stream behind the bad one is still heard in the same call.
TEST(Mixer, ThrowingSourceFinishesOnlyItsStream) {
  mixer m;
  stream_ptr bad = start(m, new throwing_source);
  start(m, constant_source(-1, 9));
  auto out = run(m, 2);
  EXPECT_EQ(out[0], 9);
  EXPECT_TRUE(bad->is_finished());
  EXPECT_EQ(m.streams.size(), 1u);
}

// A new stream begins paused. After finish, play clears the paused state only: is_playing stays
// false, so a finished stream can't be started again.
TEST(Stream, StateTable) {
  stream_ptr s(new bare_stream(constant_source(10, 1)));
  EXPECT_FALSE(s->is_playing());
  EXPECT_TRUE(s->is_paused());
  s->play();
  EXPECT_TRUE(s->is_playing());
  s->finish();
  EXPECT_TRUE(s->is_paused());
  EXPECT_TRUE(s->is_finished());
  s->play();
  EXPECT_FALSE(s->is_paused());
  EXPECT_FALSE(s->is_playing());
  EXPECT_TRUE(s->is_finished());
}

TEST(Stream, TakeEventsEmptiesTheList) {
  auto* src = constant_source(10, 1);
  src->events = {qstring("a"), qstring("b")};
  stream_ptr s(new bare_stream(src));
  EXPECT_EQ(s->take_events().size(), 2u);
  EXPECT_TRUE(s->take_events().empty());
}

}  // namespace
}  // namespace corvane::audio
