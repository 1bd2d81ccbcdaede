/*
 * Builds clips from generated sources and checks that a clip keeps the samples its source
 * delivered and that they can be read in pieces, sought and read to the end.
 */
#include "audio/sample_clip.hpp"

#include <gtest/gtest.h>

#include <memory>

#include "test_sources.hpp"
#include "util/exception.hpp"

namespace corvane::audio {
namespace {

using testing::function_source;

clip_ptr ramp_clip(std::int64_t n) {
  return make_sample_clip(new function_source(n, [](std::int64_t i) { return std::int16_t(i); }));
}

TEST(SampleClip, ReadsInPiecesAndStopsAtTheEnd) {
  std::unique_ptr<source> src(make_source(ramp_clip(10)));
  std::int16_t buffer[16];
  EXPECT_EQ(src->read(buffer, 4), 4);
  EXPECT_EQ(src->read(buffer, 4), 4);
  EXPECT_FALSE(src->at_end());
  EXPECT_EQ(src->read(buffer, 4), 2);
  // The third read starts at sample 8, so 9 is its second and last sample.
  EXPECT_EQ(buffer[1], 9);
  EXPECT_TRUE(src->at_end());
  EXPECT_EQ(src->read(buffer, 4), 0);
  src->seek(6);
  EXPECT_EQ(src->read(buffer, 10), 4);
  EXPECT_EQ(buffer[0], 6);
  src->seek(0);
  // A count of -1 reads all that is left, so the buffer must have room for it.
  EXPECT_EQ(src->read(buffer, -1), 10);
  EXPECT_TRUE(src->at_end());
}

TEST(SampleClip, HoldsWhatOneReadDelivered) {
  // Announces 2,000 samples, delivers 1,000.
  class short_source : public function_source {
   public:
    short_source() : function_source(2000, [](std::int64_t) { return std::int16_t(3); }) {}
    std::int64_t read(std::int16_t* b, std::int64_t n) override { return function_source::read(b, std::min<std::int64_t>(n, 1000)); }
  };
  auto clip = boost::static_pointer_cast<sample_clip>(make_sample_clip(new short_source));
  // Only one read is made: a second would have added another 1000 samples.
  EXPECT_EQ(clip->samples.size(), 1000u);
  EXPECT_TRUE(boost::static_pointer_cast<sample_clip>(make_sample_clip(nullptr))->samples.empty());
  // With a length of 0 the null function is never called.
  std::unique_ptr<source> empty(make_source(make_sample_clip(new function_source(0, nullptr))));
  std::int16_t b[2];
  EXPECT_EQ(empty->read(b, 2), 0);
}

// A length of -1 stands for a source without an end, which can't be held in memory.
TEST(SampleClip, RefusesEndlessSources) {
  EXPECT_THROW(make_sample_clip(new function_source(-1, [](std::int64_t) { return std::int16_t(0); })), data_error);
}

}  // namespace
}  // namespace corvane::audio
