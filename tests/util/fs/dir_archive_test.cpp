/*
 * Runs dir_archive on real temporary folders and compares its answers with the bytes found on
 * disk. Writes are queued and carried out by another thread, so a test holds that thread with
 * writer_gate, calls flush(), or lets the archive go out of scope before it looks at the folder.
 * Reads, sizes and listings must take queued content into account, while opening for writing,
 * renaming and removing must wait for it. Failures inside the writer surface as log lines. The
 * last test drives sdl_rw_device with a hand-built SDL stream that breaks part way.
 */
#include "util/fs/dir_archive.hpp"

#include <SDL_rwops.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <boost/filesystem.hpp>
#include <boost/iostreams/stream_buffer.hpp>
#include <cstring>
#include <optional>
#include <thread>

#include "support/log_capture.hpp"
#include "support/temp_folder.hpp"
#include "util/exception.hpp"
#include "util/fs/sdl_rw_device.hpp"
#include "util/fs/writer_gate.hpp"

namespace corvane::fs {
namespace {

namespace bfs = boost::filesystem;
using testing::log_capture;
using testing::temp_folder;
using testing::writer_gate;

std::string file_name_of(const file_not_found& e) {
  const std::string* name = boost::get_error_info<file_name_info_tag>(e);
  return name ? *name : "<none>";
}

// The file name a file_not_found carries, or "<no throw>".
template <typename Action>
std::string not_found_name(Action action) {
  try {
    action();
  } catch (const file_not_found& e) {
    return file_name_of(e);
  }
  return "<no throw>";
}

TEST(DirArchive, QueuedWriteIsServedBeforeItReachesTheDisk) {
  temp_folder folder;
  dir_archive archive(folder.path().string());
  // The gate has to exist before the first write is queued; otherwise the writer could finish
  // before anything holds it.
  writer_gate gate;
  archive.write("save/slot.txt", "older");
  archive.write("save/slot.txt", "newest");
  gate.wait_until_held();

  // The writer is held before its first write: nothing is on disk yet.
  EXPECT_EQ(folder.on_disk("save/slot.txt"), "<missing>");
  // Both writes are still waiting, so the answer must come from the queue, and from its latest
  // entry for the name. The sizes below are the 6 bytes of "newest"; "older" would give 5.
  EXPECT_EQ(archive.read("save/slot.txt"), "newest");
  EXPECT_TRUE(archive.exists("save/slot.txt"));
  EXPECT_EQ(archive.file_size("save/slot.txt"), file_sizes(6, 6));

  // flush() waits for the writer, so calling it with the gate still closed would hang the test.
  gate.open();
  archive.flush();
  EXPECT_EQ(folder.on_disk("save/slot.txt"), "newest");
  EXPECT_EQ(folder.on_disk("save/slot.txt.bak"), "older");
}

TEST(DirArchive, FirstWriteMakesTheFoldersAndNoBackup) {
  temp_folder folder;
  log_capture log;
  {
    dir_archive archive(folder.path().string());
    archive.write("a/b/c.txt", "first");
  }  // destruction waits for the queue
  EXPECT_EQ(folder.on_disk("a/b/c.txt"), "first");
  // A backup is the earlier file under a new name, and here there was none. Content goes to the
  // ".new" name first and is then renamed into place, so a leftover would mean an unfinished
  // write.
  EXPECT_FALSE(bfs::exists(folder / "a/b/c.txt.bak"));
  EXPECT_FALSE(bfs::exists(folder / "a/b/c.txt.new"));
  EXPECT_TRUE(log.contains(log_info, "Writing file (asynchronously): 'a/b/c.txt'"));
  EXPECT_EQ(log.lines_from(log_warning), std::vector<std::string>{});
}

TEST(DirArchive, DestructionWaitsForEveryQueuedWrite) {
  temp_folder folder;
  const std::string content(64 * 1024, 'q');
  {
    dir_archive archive(folder.path().string());
    for (int i = 0; i < 40; ++i) archive.write("f" + std::to_string(i), content);
  }
  for (int i = 0; i < 40; ++i) EXPECT_EQ(folder.on_disk("f" + std::to_string(i)), content) << i;
}

TEST(DirArchive, FoldersAreNotFiles) {
  temp_folder folder;
  folder.put("maps/one.map", "m");
  dir_archive archive(folder.path().string());
  EXPECT_FALSE(archive.exists("maps"));
  EXPECT_EQ(archive.file_size("maps"), std::nullopt);
  EXPECT_EQ(not_found_name([&] { archive.read("maps"); }), "maps");
  EXPECT_EQ(not_found_name([&] { archive.open_streambuf("maps", open_write); }), "maps");
  EXPECT_EQ(not_found_name([&] { archive.read("missing"); }), "missing");
  EXPECT_FALSE(archive.exists("missing"));
  EXPECT_EQ(archive.file_size("maps/one.map"), file_sizes(1, 1));
}

TEST(DirArchive, ListingsAreSortedRecursiveAndSkipHiddenEntries) {
  temp_folder folder;
  for (const char* name : {"maps/level2.map", "maps/level1.map", "maps/lemon/x", "maps/other.map", "maps/.hidden",
                           "maps/.git/config", "maps/deep/.secret/y", "maps/deep/z", "leaf.txt", "top.txt"})
    folder.put(name, "x");
  dir_archive archive(folder.path().string());

  struct Case {
    const char* prefix;
    std::vector<std::string> expected;
  };
  // The prefix is split at its last "/": "maps/le" looks in "maps" for entries starting with "le",
  // which takes in the folder "lemon" and the file below it. A missing folder, or a file named as
  // if it were one, gives an empty list instead of an error. Hidden names are left out in
  // subfolders too, so "maps/deep/.secret/y" is absent.
  const Case cases[] = {
      {"maps/le", {"maps/lemon/x", "maps/level1.map", "maps/level2.map"}},
      {"maps/", {"maps/deep/z", "maps/lemon/x", "maps/level1.map", "maps/level2.map", "maps/other.map"}},
      // Without a "/" the prefix filters the root folder.
      {"le", {"leaf.txt"}},
      {"nowhere/", {}},
      {"top.txt/", {}},
  };
  for (const Case& c : cases) EXPECT_EQ(archive.list(c.prefix), c.expected) << c.prefix;

  EXPECT_EQ(archive.list_directory("maps/deep"), std::vector<std::string>{"z"});
  EXPECT_EQ(archive.list_directory("maps"),
            (std::vector<std::string>{"deep/z", "lemon/x", "level1.map", "level2.map", "other.map"}));
  EXPECT_EQ(archive.list_directory("top.txt"), std::vector<std::string>{});
}

TEST(DirArchive, ListingWaitsForQueuedWritesAndSurvivesLinkLoops) {
  temp_folder folder;
  folder.put("a/file", "x");
  // Following this link would find "a/loop/file", "a/loop/loop/file" and so on; the expected list
  // has none of them.
  bfs::create_directory_symlink(folder / "a", folder / "a/loop");
  dir_archive archive(folder.path().string());
  archive.write("a/queued", "q");
  EXPECT_EQ(archive.list("a/"), (std::vector<std::string>{"a/file", "a/queued"}));
}

TEST(DirArchive, OpenModesNeedExactlyOneOfReadAndWrite) {
  temp_folder folder;
  folder.put("data.bin", "bytes");
  dir_archive archive(folder.path().string());
  for (std::uint8_t mode : {std::uint8_t{0}, std::uint8_t{open_read | open_write}, std::uint8_t{open_text}})
    EXPECT_EQ(not_found_name([&] { archive.open_streambuf("data.bin", mode); }), "data.bin") << int(mode);

  // The text bit is ignored: the raw bytes come back.
  auto in = archive.open_streambuf("data.bin", open_read | open_text);
  std::string got(5, '\0');
  EXPECT_EQ(in->sgetn(got.data(), 5), 5);
  EXPECT_EQ(got, "bytes");

  {
    auto out = archive.open_streambuf("new/dir/out.bin", open_write);
    EXPECT_EQ(out->sputn("written", 7), 7);
  }
  EXPECT_EQ(folder.on_disk("new/dir/out.bin"), "written");
}

TEST(DirArchive, OpeningAQueuedNameForWritingWaitsAndKeepsTheCallersBytes) {
  temp_folder folder;
  dir_archive archive(folder.path().string());
  writer_gate gate;
  archive.write("log.txt", "queued");
  gate.wait_until_held();
  // The open waits for the held writer; the gate opens from another thread.
  std::thread opener([&gate] { gate.open(); });
  {
    // Were the file opened while "queued" is still pending, the later disk write would replace
    // "mine".
    auto out = archive.open_streambuf("log.txt", open_write);
    EXPECT_NE(dynamic_cast<boost::iostreams::stream_buffer<sdl_rw_device>*>(out.get()), nullptr);
    out->sputn("mine", 4);
  }
  opener.join();
  archive.flush();
  EXPECT_EQ(folder.on_disk("log.txt"), "mine");
}

TEST(DirArchive, RenameAndRemoveWaitForTheQueue) {
  temp_folder folder;
  dir_archive archive(folder.path().string());
  archive.write("old.txt", "content");
  archive.rename("old.txt", "new.txt");
  archive.flush();
  EXPECT_EQ(folder.on_disk("new.txt"), "content");
  EXPECT_FALSE(bfs::exists(folder / "old.txt"));

  archive.write("gone.txt", "content");
  // Removing ahead of the queue would find nothing, and the pending write would then create the
  // file after all.
  archive.remove("gone.txt");
  archive.flush();
  EXPECT_FALSE(bfs::exists(folder / "gone.txt"));
  archive.remove("never-there.txt");

  EXPECT_THROW(archive.rename("never-there.txt", "x"), bfs::filesystem_error);
}

TEST(DirArchive, FailedWritesAreLoggedAndTheQueueGoesOn) {
  temp_folder folder;
  folder.put("blocker", "a file where a folder must go");
  folder.put("busy/keep", "x");        // the target is a non-empty folder
  folder.put("busy.bak/keep", "x");    // and so is its backup
  bfs::create_directories(folder / "locked.new");
  // /dev/full opens normally and then refuses the bytes with a no-space error, so "full" fails at
  // the writing step.
  bfs::create_symlink("/dev/full", folder / "full.new");
  log_capture log;
  {
    dir_archive archive(folder.path().string());
    // "busy" gets furthest: its content is written, but the backup fails because "busy.bak" is a
    // non-empty folder, and the rename because "busy" still is one. "fine" comes last to show that
    // the four failures did not stop the writer.
    for (const char* name : {"blocker/x", "locked", "full", "busy", "fine"}) archive.write(name, "data");
  }
  const std::string base = folder.path().string() + "/";
  EXPECT_TRUE(log.contains(log_error, "Exception occurred while writing to file 'blocker/x'"));
  EXPECT_TRUE(log.contains(log_error, "Failed to open file '" + base + "locked.new' for writing."));
  EXPECT_TRUE(log.contains(log_error, "Failed to write 4 bytes to '" + base + "full.new'."));
  EXPECT_TRUE(log.contains(log_error, "Error backing up '" + base + "busy': "));
  EXPECT_TRUE(log.contains(log_error, "Error renaming '" + base + "busy.new': "));
  EXPECT_EQ(folder.on_disk("fine"), "data");
  // The failed write removed its ".new" file (here the link to /dev/full).
  EXPECT_FALSE(bfs::exists(bfs::symlink_status(folder / "full.new")));
  EXPECT_FALSE(bfs::exists(folder / "full"));
}

TEST(DirArchive, TheWholeHostFileSystemTakesPathsWithoutTheirLeadingSlash) {
  const dir_archive host("/");
  EXPECT_EQ(host.resolve("home/u/a.txt").native(), "/home/u/a.txt");
  EXPECT_EQ(host.resolve("dir\\name").native(), "/dir\\name");
  for (const char* bad : {"", "/home/u/a.txt"})
    EXPECT_EQ(not_found_name([&] { host.resolve(bad); }), bad);

  temp_folder folder;
  folder.put("a.txt", "host bytes");
  dir_archive root("/");
  const std::string name = (folder / "a.txt").string().substr(1);
  EXPECT_EQ(root.read(name), "host bytes");
  EXPECT_FALSE(root.exists(""));
  EXPECT_EQ(root.list(""), std::vector<std::string>{});

  const dir_archive relative("");
  EXPECT_EQ(relative.resolve("x/y").native(), "x/y");
  EXPECT_EQ(dir_archive("/base").resolve("x/y").native(), "/base/x/y");
}

// An SDL stream that delivers `good` bytes and then fails.
SDL_RWops* failing_stream(std::size_t* good) {
  SDL_RWops* rw = SDL_AllocRW();
  rw->hidden.unknown.data1 = good;
  rw->read = [](SDL_RWops* self, void* buffer, std::size_t size, std::size_t count) -> std::size_t {
    auto* left = static_cast<std::size_t*>(self->hidden.unknown.data1);
    // An SDL read returns 0 both at the end of the data and on a failure; the error text is what
    // tells them apart.
    if (*left == 0) {
      SDL_SetError("device gone");
      return 0;
    }
    const std::size_t n = std::min(*left, size * count);
    std::memset(buffer, 'r', n);
    *left -= n;
    return n;
  };
  rw->close = [](SDL_RWops* self) {
    SDL_FreeRW(self);
    return 0;
  };
  return rw;
}

TEST(SdlRwDevice, AFailureInTheMiddleThrowsInsteadOfEndingTheData) {
  std::size_t good = 10000;
  boost::iostreams::stream_buffer<sdl_rw_device> buffer{sdl_rw_device(failing_stream(&good))};
  char chunk[4096];
  std::size_t total = 0;
  try {
    // The 10000 bytes fill two chunks of 4096 and leave 1808 for a third, so the failure comes
    // after data has been delivered. A result of 0 would end the loop and reach ADD_FAILURE.
    for (std::streamsize n; (n = buffer.sgetn(chunk, sizeof chunk)) > 0;) total += static_cast<std::size_t>(n);
    ADD_FAILURE() << "the failure passed for the end after " << total << " bytes";
  } catch (const error& e) {
    EXPECT_EQ(error_description(e), "Error reading file: device gone");
  }
}

}  // namespace
}  // namespace corvane::fs
