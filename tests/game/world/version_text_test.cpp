// The version text from "version.txt" and the window title built on it.
#include "game/world/version_text.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>

#include "core/product.hpp"
#include "game/ui/resource_archive.hpp"
#include "support/fresh_process.hpp"
#include "support/memory_bound.hpp"
#include "support/temp_folder.hpp"
#include "util/exception.hpp"
#include "tools/content/res_archive_writer.hpp"
#include "util/fs/dir_archive.hpp"
#include "util/fs/res_archive.hpp"
#include "util/lzma.hpp"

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

// A file longer than the bound gives its first line, or as much of it as
// fits, cut where a character starts; one within it keeps the usual rule.
TEST_F(VersionText, ALongFileGivesItsFirstLineWithinTheBound) {
  const std::string filler(max_version_text_bytes, 'x');
  const std::string exactly(max_version_text_bytes - 1, 'v');
  const std::string umlauts = [] {
    std::string text;
    while (text.size() + 2 <= max_version_text_bytes + 1) text += "\xc3\xa4";
    return text;
  }();
  const struct {
    std::string file, text;
  } rows[] = {
      {"1.2.3\n" + filler, "1.2.3"},
      {"1.2.3\r\n" + filler, "1.2.3"},
      {filler + "tail\n", filler},
      {umlauts + "\n", umlauts.substr(0, max_version_text_bytes)},
      {"\xc3" + umlauts, "\xc3" + umlauts.substr(0, max_version_text_bytes - 2)},
      {exactly + "\n", exactly},
      {"1.0\n3\n" + std::string(max_version_text_bytes - 5, '\n'), "1.0"},
  };
  for (const auto& row : rows) EXPECT_EQ(loaded_from(row.file), row.text) << row.file.substr(0, 16);
}

// 256 MiB of xz streams one after the other, the most an entry may decode
// to, in some 40 KB of a packed archive: the first line is read without
// decoding the rest.
TEST(VersionTextOfAPackedArchive, AFileOfTheLargestEntryGivesItsFirstLineWithinTheBound) {
  const std::string block(std::size_t{16} << 20, 'x');
  std::string xz = lzma_compress("1.2.3\n" + block.substr(6));
  const std::string next = lzma_compress(block);
  for (int i = 1; i < 16; ++i) xz += next;
  content::packed_file version("version.txt", "", true);
  version.stored_bytes = xz;
  version.size_field = std::uint32_t{256} << 20;
  const std::string packed = content::pack_res_archive({version}, {1});
  ASSERT_LT(packed.size(), std::size_t{64} << 10);
  CORVANE_EXPECT_WITHIN_MEMORY(64, {
    fs::res_archive archive(std::make_unique<std::stringbuf>(packed, std::ios::in));
    std::string text;
    load_version_text(archive, text);
    EXPECT_EQ(text, "1.2.3");
  });
}

}  // namespace
}  // namespace corvane::vantrel
