/*
 * Drives replace_file_durably through its steps with the global seam seams::replace_step_fails,
 * which is asked about each step by name and can answer that it fails. The fixture turns a run
 * into one list of step names, the backup hook's turn and a final error, so a test compares a
 * whole run at once. Other tests skip the seam and use real obstacles in the file system or a hook
 * that throws. The work happens in the fixture's temp_folder, where the new bytes wait in a file
 * named like the target plus ".new" until the rename.
 */
#include "util/durable_file.hpp"

#include <gtest/gtest.h>

#include <boost/filesystem.hpp>
#include <string>
#include <vector>

#include "support/log_capture.hpp"
#include "support/temp_folder.hpp"

namespace corvane {
namespace {

using strings = std::vector<std::string>;

class DurableFile : public ::testing::Test {
 protected:
  // The seam outlives the test object. If something other than a replace_error leaves
  // replace_recording, its own reset is skipped and the seam would keep a lambda with references
  // to dead locals.
  void TearDown() override { seams::replace_step_fails = nullptr; }

  // Every step asked of the seam, the backup hook's turn as "before rename".
  strings replace_recording(const std::string& bytes, const std::string& failing = "") {
    strings steps;
    seams::replace_step_fails = [&](const char* step) {
      // Recorded before the answer is given, so a step that is told to fail still appears in the
      // list.
      steps.push_back(step);
      return failing == step;
    };
    try {
      replace_file_durably(folder / "file", bytes, [&] { steps.push_back("before rename"); });
    } catch (const replace_error& e) {
      steps.push_back(std::string("failed ") + e.step + ": " + e.what());
    }
    seams::replace_step_fails = nullptr;
    return steps;
  }

  testing::temp_folder folder;
};

TEST_F(DurableFile, TheNewFileIsOnTheDiskBeforeTheRenameAndTheFolderAfter) {
  folder.put("file", "old");
  // The sync comes before the rename so that the name never points to contents that a crash could
  // still lose. The folder is synced last because the rename is itself a change to the folder.
  EXPECT_EQ(replace_recording("new"),
            (strings{"open", "write", "sync", "close", "before rename", "rename", "sync folder"}));
  EXPECT_EQ(folder.on_disk("file"), "new");
  EXPECT_FALSE(boost::filesystem::exists(folder / "file.new"));
}

TEST_F(DurableFile, EachFailingStepKeepsTheOldFileAndLeavesNoNewOne) {
  struct row {
    std::string step;
    strings steps;
  };
  // The seam answers only yes or no, so an injected failure carries one fixed reason, the system's
  // text for EIO.
  const std::string failed = ": Input/output error";
  // Each list stops at the failing step. The backup hook appears in the rename row alone, as it
  // gets its turn after the close has succeeded.
  for (const row& r : std::vector<row>{
           {"open", {"open", "failed open" + failed}},
           {"write", {"open", "write", "failed write" + failed}},
           {"sync", {"open", "write", "sync", "failed sync" + failed}},
           {"close", {"open", "write", "sync", "close", "failed close" + failed}},
           {"rename", {"open", "write", "sync", "close", "before rename", "rename", "failed rename" + failed}}}) {
    SCOPED_TRACE(r.step);
    folder.put("file", "old");
    EXPECT_EQ(replace_recording("new", r.step), r.steps);
    EXPECT_EQ(folder.on_disk("file"), "old");
    EXPECT_FALSE(boost::filesystem::exists(folder / "file.new"));
  }
}

TEST_F(DurableFile, AFailingFolderSyncOnlyLogs) {
  testing::log_capture logged;
  // With "sync folder" as the last entry, no "failed ..." followed it, so nothing was thrown: the
  // rename has already put the new file in place.
  EXPECT_EQ(replace_recording("new", "sync folder").back(), "sync folder");
  EXPECT_EQ(folder.on_disk("file"), "new");
  EXPECT_EQ(logged.texts(log_error).size(), 1u);
}

TEST_F(DurableFile, RealFailuresGiveTheSystemsReason) {
  // Names that cannot be made, as root too: a folder in the way of the new
  // file (not ours, so it stays), a missing folder, a folder where the file
  // is.
  boost::filesystem::create_directories(folder / "taken.new/inside");
  boost::filesystem::create_directories(folder / "folder/inside");
  struct row {
    std::string name, step, reason;
  };
  // For "folder" the new file folder.new is opened and closed without trouble and only the rename
  // meets the directory, so this row also has a new file to clean up.
  for (const row& r : std::vector<row>{{"taken", "open", "Is a directory"},
                                       {"missing/file", "open", "No such file or directory"},
                                       {"folder", "rename", "Is a directory"}}) {
    SCOPED_TRACE(r.name);
    try {
      replace_file_durably(folder / r.name, "bytes");
      ADD_FAILURE();
    } catch (const replace_error& e) {
      EXPECT_EQ(e.step, r.step);
      EXPECT_EQ(std::string(e.what()), r.reason);
    }
  }
  EXPECT_TRUE(boost::filesystem::is_directory(folder / "taken.new/inside"));
  EXPECT_FALSE(boost::filesystem::exists(folder / "folder.new"));
}

TEST_F(DurableFile, AFailingBackupHookLeavesNoNewFile) {
  folder.put("file", "old");
  // The hook runs once file.new is written and closed, so a throw from it must still remove that
  // file, and it reaches the caller as the hook's own exception.
  EXPECT_THROW(replace_file_durably(folder / "file", "new", [] { throw std::runtime_error("hook"); }),
               std::runtime_error);
  EXPECT_EQ(folder.on_disk("file"), "old");
  EXPECT_FALSE(boost::filesystem::exists(folder / "file.new"));
}

}  // namespace
}  // namespace corvane
