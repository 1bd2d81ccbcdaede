// The version text from "version.txt" and the window title built on it.
#include "game/world/version_text.hpp"

#include <gtest/gtest.h>

#include <string>

#include "core/product.hpp"
#include "game/ui/resource_archive.hpp"
#include "support/fresh_process.hpp"
#include "support/temp_folder.hpp"
#include "util/exception.hpp"
#include "util/fs/dir_archive.hpp"

namespace corvane::vantrel {
namespace {

class VersionText : public ::testing::Test {
 protected:
  std::string loaded_from(const std::string& file) {
    folder.put("version.txt", file);
    std::string text;
    load_version_text(archive, text);
    return text;
  }

  corvane::testing::temp_folder folder;
  fs::dir_archive archive{folder.path().string()};
};

TEST_F(VersionText, LosesOneFinalLineFeed) {
  EXPECT_EQ(loaded_from("1.0.3\n"), "1.0.3");
  EXPECT_EQ(loaded_from("1.0.3\n\n"), "1.0.3\n");
  EXPECT_EQ(loaded_from("1.0.3"), "1.0.3");
  EXPECT_EQ(loaded_from("1.0\n3\n"), "1.0\n3");
}

TEST_F(VersionText, IsReadOnceFoundAndAgainWhileEmpty) {
  std::string text;
  for (const char* empty : {"", "\n"}) {
    folder.put("version.txt", empty);
    load_version_text(archive, text);
    EXPECT_EQ(text, "");
  }
  folder.put("version.txt", "2\n");
  load_version_text(archive, text);
  EXPECT_EQ(text, "2");
  folder.put("version.txt", "3\n");
  load_version_text(archive, text);
  EXPECT_EQ(text, "2");
}

TEST_F(VersionText, AMissingFileIsNotFound) {
  std::string text;
  EXPECT_THROW(load_version_text(archive, text), file_not_found);
  EXPECT_EQ(text, "");
}

TEST_F(VersionText, TheGamesTextComesFromTheResourcesAndNamesTheWindow) {
  // The text and the title are kept for the run, and the folder stays
  // mounted: a process of their own.
  folder.put("version.txt", "1.4.2\r\n");
  CORVANE_EXPECT_IN_FRESH_PROCESS({
    resource_archive.add_directory(folder.path().string());
    EXPECT_EQ(version_text(), "1.4.2");
    EXPECT_EQ(window_title(), std::string(product_title) + " v1.4.2");
    EXPECT_EQ(window_title(), "Ilvar's Doziz v1.4.2");
  });
}

}  // namespace
}  // namespace corvane::vantrel
