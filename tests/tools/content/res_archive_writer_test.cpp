// Archives from the tools' writer, read back through the game's reader.
#include "tools/content/res_archive_writer.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <stdexcept>

#include "util/exception.hpp"
#include "util/fs/res_archive.hpp"

namespace corvane::content {
namespace {

// The string buffer copies the bytes and the archive owns the buffer, so the result stays usable
// after the caller's string is gone.
std::unique_ptr<fs::res_archive> open(const std::string& bytes) {
  return std::make_unique<fs::res_archive>(std::make_unique<std::stringbuf>(bytes, std::ios::in));
}

// Long and uniform, so that compressing it is sure to save space.
const std::string repetitive(5000, 'z');

// The names are not in sorted order, so list() returning them sorted shows that the order given
// here does not matter. The empty content covers an entry with no bytes at all.
std::vector<archive_entry> sample_entries() {
  return {{"sounds/plain", "\x01\x02 no pattern"}, {"maps/squeezed", repetitive}, {"empty", ""}};
}

TEST(ResArchiveWriter, EveryEntryReadsBackByteForByteInEitherForm) {
  for (const archive_form form : {archive_form::current, archive_form::legacy}) {
    const auto archive = open(write_res_archive(sample_entries(), form));
    ASSERT_TRUE(archive->is_open());
    EXPECT_EQ(archive->list(""), (std::vector<std::string>{"empty", "maps/squeezed", "sounds/plain"}));
    for (const archive_entry& e : sample_entries()) {
      std::string read;
      archive->read(e.name, read);
      EXPECT_EQ(read, e.content) << e.name;
    }
    // xz only where it is smaller, and only in the current form.
    const bool current = form == archive_form::current;
    // The second value is the stored size. In the current form it must be below 5000, in the
    // legacy form it must not be, so the comparison has to equal `current`.
    EXPECT_EQ(archive->file_size("maps/squeezed")->second < repetitive.size(), current);
    // Two control bytes and the 11 characters after them, stored as they are in both forms.
    EXPECT_EQ(archive->file_size("sounds/plain")->second, 13u);
  }
}

TEST(ResArchiveWriter, SameEntriesInAnyOrderGiveTheSameBytes) {
  std::vector<archive_entry> reversed = sample_entries();
  std::reverse(reversed.begin(), reversed.end());
  EXPECT_EQ(write_res_archive(reversed), write_res_archive(sample_entries()));
}

TEST(ResArchiveWriter, AFlippedStoredByteFailsItsChecksumOnly) {
  std::string bytes = write_res_archive(sample_entries());
  // The text can be found in the archive because this short entry is stored uncompressed.
  const std::size_t at = bytes.find("no pattern");
  ASSERT_NE(at, std::string::npos);
  // Turns "n" into "o". The length stays the same, so the archive still opens and the other
  // entries keep their places.
  bytes[at] ^= 1;
  const auto archive = open(bytes);
  std::string read;
  try {
    archive->read("sounds/plain", read);
    ADD_FAILURE() << "no checksum error";
  } catch (const data_error& e) {
    EXPECT_EQ(error_description(e), "Invalid sha512 checksum on file sounds/plain");
  }
  // The same archive object must go on serving intact entries after a failed read.
  archive->read("maps/squeezed", read);
  EXPECT_EQ(read, repetitive);
}

TEST(ResArchiveWriter, RefusesNamesTheReaderWouldMisread) {
  for (const char* name : {"", "/abs", "a/../b", "..", "a//b", "trailing/"}) {
    EXPECT_THROW(write_res_archive({{name, "x"}}), std::invalid_argument) << name;
  }
  // The repeated names are not neighbours, so comparing each entry with the one before it in the
  // given order would miss them.
  EXPECT_THROW(write_res_archive({{"twice", "a"}, {"other", "b"}, {"twice", "c"}}), std::invalid_argument);
  // Two dots are refused only as a whole path component; inside a longer name they are ordinary
  // characters.
  EXPECT_NO_THROW(write_res_archive({{"a..b/c.d", "x"}}));
}

}  // namespace
}  // namespace corvane::content
