/*
 * Writes song folders into a temporary folder and loads them from disk, directly through
 * make_isong and by name through isong_cache. put_song lays down a small loadable folder; the
 * tests leave out its script or delete it after loading to see what a load depends on.
 */
#include "audio/isong_folder.hpp"

#include <gtest/gtest.h>

#include <boost/filesystem.hpp>

#include "support/temp_folder.hpp"
#include "util/exception.hpp"

namespace corvane::audio {
namespace {

using corvane::testing::temp_folder;

// Opus clips are not decoded until a source is made, so any bytes will do
// for a song that is only loaded.
void put_song(const temp_folder& dir, const std::string& song) {
  dir.put(song + "/a.opus", "clip a");
  dir.put(song + "/notes.txt", "not a clip");
  dir.put(song + "/isong.txt", "play 'a'; # a comment\nwait 10;\n");
}

TEST(IsongLoader, LoadsClipsByStemAndTheScript) {
  temp_folder dir;
  put_song(dir, "song");
  const fs::path folder(dir.root_name() + "/song");
  const isong_ptr song = make_isong(folder);
  EXPECT_EQ(song->name, folder.to_string());
  // Only a.opus becomes a clip, under its stem; notes.txt and the script are passed over.
  ASSERT_EQ(song->clips.size(), 1u);
  EXPECT_TRUE(song->clips.at(qstring("a")));
  ASSERT_EQ(song->instructions.size(), 2u);
  EXPECT_EQ(song->instructions[0].kind, isong_instruction_kind::play);
  EXPECT_EQ(song->instructions[1].param, 10);
}

TEST(IsongLoader, AFolderWithoutScriptFails) {
  temp_folder dir;
  dir.put("song/a.opus", "clip a");
  EXPECT_THROW(make_isong(fs::path(dir.root_name() + "/song")), file_not_found);
}

TEST(IsongCache, LoadsOnceAndRetriesAFailedSong) {
  temp_folder dir;
  isong_cache cache(fs::path(dir.root_name()));
  // The failed lookup must leave nothing behind in the cache, or the get after put_song would fail
  // too.
  EXPECT_THROW(cache.get(qstring("late")), file_not_found);
  put_song(dir, "late");
  const isong_ptr song = cache.get(qstring("late"));
  ASSERT_TRUE(song);
  // With the folder gone, the last get can only succeed from memory.
  boost::filesystem::remove_all(dir / "late");
  EXPECT_EQ(cache.get(qstring("late")), song);
}

}  // namespace
}  // namespace corvane::audio
