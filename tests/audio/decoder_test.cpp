/*
 * Tests decoding through load and load_clip, from encoded bytes to interleaved 16-bit stereo
 * samples. Opus sources are finite: their length, seeking, end and pitch are checked against a
 * generated tone. Module sources repeat without end, so they are checked for whole-frame reads and
 * continued sound instead. The remaining tests cover refused data, the logged Opus error texts and
 * the exact type words.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <libopenmpt/libopenmpt.hpp>
#include <limits>
#include <memory>
#include <numbers>
#include <random>
#include <vector>

#include "audio/loader.hpp"
#include "audio/opus.hpp"
#include "tools/content/sound_writers.hpp"
#include "support/log_capture.hpp"
#include "util/exception.hpp"

namespace corvane::audio {
namespace {

using corvane::testing::log_capture;

// Encoded on first use and shared by the Opus tests. The result is empty when the encoder fails,
// so each test asserts on it before loading.
const std::string& one_second_tone() {
  static const std::string opus = content::encode_opus(content::wav_tone(1.0, 440.0, 2));
  return opus;
}

// Takes ownership of the raw pointer from load; what load throws passes through to the test.
std::unique_ptr<source> load_or_skip(const std::string& data, const std::string& type) {
  return std::unique_ptr<source>(load(data, type));
}

TEST(OpusSource, ReadsTheWholeFileAndStopsAtItsEnd) {
  ASSERT_FALSE(one_second_tone().empty()) << "opusenc did not run";
  auto src = load_or_skip(one_second_tone(), "opus");
  // Lengths count samples, not frames: 1 s x 48000 frames x 2 channels = 96000.
  EXPECT_EQ(src->length(), 96000);
  std::vector<std::int16_t> buffer(200000);
  EXPECT_EQ(src->read(buffer.data(), 200000), 96000);
  EXPECT_TRUE(src->at_end());
  EXPECT_EQ(src->read(buffer.data(), 100), 0);
}

TEST(OpusSource, SeekTable) {
  ASSERT_FALSE(one_second_tone().empty());
  auto src = load_or_skip(one_second_tone(), "opus");
  // An odd position falls inside a stereo frame (the second sample of frame 500), and tell must
  // still report it unrounded.
  src->seek(1001);
  EXPECT_EQ(src->tell(), 1001);
  EXPECT_FALSE(src->at_end());
  std::vector<std::int16_t> buffer(96000);
  EXPECT_GT(src->read(buffer.data(), 1000), 0);
  // A seek to the end or past it stops at 96000 and sets at_end without any read.
  for (std::int64_t beyond : {std::int64_t{96000}, std::int64_t{500000}}) {
    src->seek(beyond);
    EXPECT_EQ(src->tell(), 96000);
    EXPECT_TRUE(src->at_end());
    EXPECT_EQ(src->read(buffer.data(), 10), 0);
  }
  src->seek(0);  // back below the end: reads deliver again, at_end stays set
  EXPECT_EQ(src->read(buffer.data(), 96000), 96000);
  EXPECT_TRUE(src->at_end());
}

TEST(OpusSource, ToneKeepsItsPitch) {
  ASSERT_FALSE(one_second_tone().empty());
  auto src = load_or_skip(one_second_tone(), "opus");
  std::vector<std::int16_t> buffer(96000);
  ASSERT_EQ(src->read(buffer.data(), 96000), 96000);
  // Lossy data: compare the energy at 440 Hz against neighbouring pitches.
  const auto power_at = [&](double hz) {
    std::complex<double> sum = 0;
    // The middle 0.8 s, left channel only. It holds whole numbers of periods at all three pitches
    // (352 at 440 Hz, 264 at 330, 440 at 550), so a pure 440 Hz tone cancels out at the
    // neighbours.
    for (int f = 4800; f < 43200; ++f)
      sum += double(buffer[2 * f]) * std::polar(1.0, -2.0 * std::numbers::pi * hz * f / 48000.0);
    return std::abs(sum);
  };
  const double at_tone = power_at(440.0);
  EXPECT_GT(at_tone, 20 * power_at(330.0));
  EXPECT_GT(at_tone, 20 * power_at(550.0));
}

TEST(OpusSource, MonoFilesComeOutAsStereo) {
  const std::string mono = content::encode_opus(content::wav_tone(0.5, 440.0, 1));
  ASSERT_FALSE(mono.empty());
  auto src = load_or_skip(mono, "opus");
  // Half a second is 24000 frames; the mono channel is doubled, which gives 48000 samples.
  EXPECT_EQ(src->length(), 48000);
}

TEST(OpusSource, GarbageIsNotAnOpusFile) {
  // The fixed seed gives the same junk on every run.
  std::mt19937 rng(7);
  std::string junk(4096, '\0');
  for (char& c : junk) c = static_cast<char>(rng());
  log_capture captured;
  clip_ptr clip = load_clip(junk, "opus");  // bytes are not examined yet
  try {
    std::unique_ptr<source>(clip->make_source());
    FAIL() << "expected data_error";
  } catch (const data_error& e) {
    EXPECT_EQ(error_description(e), "Not an opus file.");
  }
  // The exception carries only a general message; the specific reason goes to the log at level 4.
  EXPECT_TRUE(captured.contains(4, "OP_ENOTFORMAT: A purported Ogg Opus stream"));
}

TEST(OpusErrors, EveryCodeHasItsText) {
  struct Case {
    int code;
    const char* text;
  };
  const Case cases[] = {{-1, "OP_FALSE: A request did not succeed."},
                        {-2, "OP_EOF: End of file."},
                        {-3, "OP_HOLE: There was a hole"},
                        {-128, "OP_EREAD: "},
                        {-129, "OP_EFAULT: "},
                        {-130, "OP_EIMPL: "},
                        {-131, "OP_EINVAL: "},
                        {-132, "\"OpusHead\" or \"OpusTags\""},
                        {-133, "OP_EBADHEADER: "},
                        {-134, "OP_EVERSION: "},
                        {-135, "OP_ENOTAUDIO."},
                        {-136, "OP_EBADPACKET: "},
                        {-137, "OP_EBADLINK: "},
                        {-138, "OP_ENOSEEK: "},
                        {-139, "OP_EBADTIMESTAMP: "},
                        {-5, "Unrecognized Opus error code: -5."},
                        {7, "Unrecognized Opus error code: 7."}};
  for (const Case& c : cases) {
    // A fresh capture for each code, so the count below shows that one call logs exactly one
    // entry.
    log_capture captured;
    log_opus_error(c.code);
    EXPECT_TRUE(captured.contains(4, c.text)) << c.code;
    EXPECT_EQ(captured.entries().size(), 1u);
  }
  // Zero means success and must log nothing.
  log_capture silent;
  log_opus_error(0);
  EXPECT_TRUE(silent.entries().empty());
}

struct module_fixture {
  const char* type;  // libopenmpt's name for the format
  std::string (*make)();
};

class ModuleSource : public ::testing::TestWithParam<module_fixture> {};

TEST_P(ModuleSource, RepeatsForEverInWholeFrames) {
  const std::string data = GetParam().make();
  // Checks the fixture itself first: libopenmpt must recognize the generated bytes as the intended
  // format.
  EXPECT_EQ(openmpt::module(data.data(), data.size()).get_metadata("type"), GetParam().type);
  auto src = load_or_skip(data, "module");
  // An endless source has no length to give and reports -1.
  EXPECT_EQ(src->length(), -1);
  std::vector<std::int16_t> buffer(8194);
  // A negative count asks for nothing; the buffer stays as it was.
  for (const std::int64_t count : {std::int64_t{-1}, std::int64_t{-2}, std::int64_t{-8192}, std::numeric_limits<std::int64_t>::min()}) {
    EXPECT_EQ(src->read(buffer.data(), count), 0) << count;
  }
  EXPECT_FALSE(src->at_end());
  EXPECT_TRUE(std::all_of(buffer.begin(), buffer.end(), [](std::int16_t s) { return s == 0; }));
  // An odd count is cut to whole stereo frames: 8193 gives 8192.
  EXPECT_EQ(src->read(buffer.data(), 8193), 8192);
  EXPECT_TRUE(src->at_end());  // a short read marks the end, the module plays on
  // Both songs last under 1.3 s; read well past three times that.
  for (int i = 0; i < 3 * 48000 * 2 * 2 / 8192; ++i) {
    ASSERT_EQ(src->read(buffer.data(), 8192), 8192);
  }
  // Looks at the last buffer alone, so sound here means that the song was still repeating.
  bool sound = false;
  for (int i = 0; i < 8192; ++i) sound = sound || buffer[static_cast<std::size_t>(i)] != 0;
  EXPECT_TRUE(sound);
  // Reading does not move a module's position: tell is still 0 after all those reads, and then
  // returns what seek was given.
  EXPECT_EQ(src->tell(), 0);
  src->seek(123);
  EXPECT_EQ(src->tell(), 123);
}

INSTANTIATE_TEST_SUITE_P(Formats, ModuleSource,
                         ::testing::Values(module_fixture{"mod", content::square_wave_module},
                                           module_fixture{"it", content::impulse_tracker_module}),
                         [](const auto& info) { return std::string(info.param.type); });

TEST(ModuleLoader, GarbageLetsLibopenmptsErrorThrough) {
  // The library's own exception type must arrive, not a data_error wrapped around it.
  EXPECT_THROW(load(std::string(64, 'x'), "module"), openmpt::exception);
}

TEST(Loader, TypeWordsAreExact) {
  struct Case {
    const char* type;
    bool clip_too;
  };
  // Case matters, and a format name such as "it" is no type word. "module" is tried with load_clip
  // only, since load accepts it.
  for (const Case& c : {Case{"OPUS", true}, Case{"", true}, Case{"module", false}, Case{"it", true}}) {
    const std::string expected = std::string("Unrecognized audio type: '") + c.type + "'";
    if (std::string(c.type) != "module") {
      try {
        load("data", c.type);
        ADD_FAILURE() << c.type;
      } catch (const data_error& e) {
        EXPECT_EQ(error_description(e), expected);
      }
    }
    try {
      load_clip("data", c.type);
      ADD_FAILURE() << c.type;
    } catch (const data_error& e) {
      EXPECT_EQ(error_description(e), expected);
    }
  }
}

}  // namespace
}  // namespace corvane::audio
