#include "audio/clip_cache.hpp"

#include <gtest/gtest.h>

#include <boost/filesystem.hpp>

#include "audio/sample_clip.hpp"
#include "tools/content/sound_writers.hpp"
#include "support/temp_folder.hpp"
#include "util/exception.hpp"

namespace corvane::audio {
namespace {

using corvane::testing::temp_folder;

// load_clip keeps Opus bytes unexamined until a source is made, so any bytes
// stand in for a clip that is only looked up.
TEST(ClipCache, ReadsEachFileOnceAndKeepsTheClip) {
  temp_folder dir;
  dir.put("a.opus", "not decoded yet");
  clip_cache cache(fs::path(dir.root_name()), qstring("opus"), false);
  const clip_ptr first = cache.get(qstring("a"));
  ASSERT_TRUE(first);
  boost::filesystem::remove(dir / "a.opus");
  EXPECT_EQ(cache.get(qstring("a")), first);
}

TEST(ClipCache, RetriesANameWhoseLoadFailed) {
  temp_folder dir;
  clip_cache cache(fs::path(dir.root_name()), qstring("opus"), false);
  EXPECT_THROW(cache.get(qstring("late")), file_not_found);
  dir.put("late.opus", "bytes");
  EXPECT_TRUE(cache.get(qstring("late")));
}

TEST(ClipCache, ExtensionGivesSuffixAndLoadType) {
  temp_folder dir;
  dir.put("song.it", "module bytes");
  clip_cache cache(fs::path(dir.root_name()), qstring("it"), false);
  // The file is found as "song.it" and handed to load_clip as a "module",
  // which clips refuse; the entry stays empty, so the next get fails again.
  for (int attempt = 0; attempt < 2; ++attempt) {
    try {
      cache.get(qstring("song"));
      ADD_FAILURE();
    } catch (const data_error& e) {
      EXPECT_EQ(error_description(e), "Unrecognized audio type: 'module'");
    }
  }
}

TEST(ClipCache, DecodeMakesSampleClips) {
  const std::string opus = content::encode_opus(content::wav_tone(0.1, 440, 2));
  ASSERT_FALSE(opus.empty()) << "opusenc did not run";
  temp_folder dir;
  dir.put("tone.opus", opus);
  clip_cache cache(fs::path(dir.root_name()), qstring("opus"), true);
  const clip_ptr tone = cache.get(qstring("tone"));
  const auto* decoded = dynamic_cast<const sample_clip*>(tone.get());
  ASSERT_NE(decoded, nullptr);
  EXPECT_EQ(decoded->samples.size(), 9600u);
  EXPECT_EQ(cache.get(qstring("tone")), tone);
}

}  // namespace
}  // namespace corvane::audio
