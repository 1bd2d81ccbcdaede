/*
 * Tests what the archive interface itself provides, using a packed archive built in memory that
 * leaves those defaults in place. Calls that would change the archive log an error and do nothing,
 * while listing a directory, opening a stream buffer and reading text build on the stored entries.
 * The last test is about generic_stream, which owns the kind of buffer that open_streambuf hands
 * out.
 */
#include "util/fs/archive.hpp"

#include <gtest/gtest.h>

#include <istream>
#include <sstream>

#include "support/log_capture.hpp"
#include "tools/content/res_archive_writer.hpp"
#include "util/exception.hpp"
#include "util/fs/generic_stream.hpp"
#include "util/fs/res_archive.hpp"

namespace corvane::fs {
namespace {

// The packed archive keeps every default of the interface.
std::unique_ptr<archive> packed(const std::vector<content::packed_file>& files) {
  // The packed bytes are copied into a read-only stringbuf that the archive then owns, so the test
  // needs no file on the disk.
  return std::make_unique<res_archive>(
      std::make_unique<std::stringbuf>(content::pack_res_archive(files, {1}), std::ios::in));
}

// An istream does not own its buffer. The parameter does, and it outlives the stream declared in
// the body.
std::string contents(std::unique_ptr<std::streambuf> buffer) {
  std::istream in(buffer.get());
  return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(Archive, WritingDefaultsLogAndChangeNothing) {
  auto store = packed({{"kept", "old"}});
  testing::log_capture log;
  store->write("kept", "new");
  store->remove("kept");
  store->rename("kept", "moved");
  store->flush();
  EXPECT_TRUE(log.contains(log_error, "Cannot write file 'kept': archive not configured for writing."));
  EXPECT_TRUE(log.contains(log_error, "Cannot remove file 'kept': archive not configured for writing."));
  EXPECT_TRUE(log.contains(log_error, "Cannot rename file 'kept' to 'moved': archive not configured for writing."));
  // Four calls but three entries: flush has nothing to refuse and stays silent.
  EXPECT_EQ(log.entries().size(), 3u);
  EXPECT_EQ(store->read("kept"), "old");
  EXPECT_FALSE(store->exists("moved"));
}

TEST(Archive, ListDirectoryCutsTheDirectoryName) {
  // "ab/c" also begins with "a", so it shows that the match includes the slash. "y/z" keeps its
  // own slash, because the listing covers all levels below the directory.
  auto store = packed({{"a/x", "1"}, {"a/y/z", "2"}, {"ab/c", "3"}});
  EXPECT_EQ(store->list_directory("a"), (std::vector<std::string>{"x", "y/z"}));
  EXPECT_EQ(store->list_directory(""), (std::vector<std::string>{"a/x", "a/y/z", "ab/c"}));
  EXPECT_TRUE(store->list_directory("x").empty());
}

TEST(Archive, OpenStreambufServesTheFileFromMemory) {
  // The length is given because the text holds zero bytes, which would end it early. The literal
  // is split after \xfe, as the following A would otherwise be read as another hex digit.
  const std::string utf16_le("\xff\xfe" "A\0B\0", 6);
  auto store = packed({{"t.txt", utf16_le}, {"f", "bytes"}});
  testing::log_capture log;
  EXPECT_EQ(contents(store->open_streambuf("t.txt", open_read | open_text)), "AB");
  EXPECT_EQ(contents(store->open_streambuf("t.txt", open_read)), utf16_le);
  EXPECT_TRUE(log.entries().empty());

  // Writing is refused but the buffer still reads; what is written into it
  // never reaches the archive.
  auto buffer = store->open_streambuf("f", open_write);
  EXPECT_TRUE(log.contains(log_error, "Cannot open file 'f' for writing: archive not configured for writing."));
  // The buffer holds a copy of the entry and writing starts at its front, so "XY" replaces the
  // first two of five bytes and "tes" remains.
  std::ostream(buffer.get()) << "XY";
  EXPECT_EQ(contents(std::move(buffer)), "XYtes");
  EXPECT_EQ(store->read("f"), "bytes");

  // The refusal to write is logged first and does not hide the missing file, which still throws.
  EXPECT_THROW(store->open_streambuf("absent", open_write), file_not_found);
  EXPECT_TRUE(log.contains(log_error, "Cannot open file 'absent' for writing"));
}

TEST(Archive, ReadTextDecodesBothForms) {
  auto store = packed({{"bom.txt", "\xef\xbb\xbfline\r\nnext"}});
  EXPECT_EQ(store->read_text("bom.txt"), "line\nnext");
  // Old contents show that the second form replaces the string and does not append to it.
  std::string out = "stale";
  store->read_text("bom.txt", out);
  EXPECT_EQ(out, "line\nnext");
  EXPECT_THROW(store->read_text("absent"), file_not_found);
}

TEST(GenericStream, OwnsItsBufferUntilReplaced) {
  struct tracked_buffer : std::stringbuf {
    // The flag is held by reference, since it is read after the buffer is gone. It must therefore
    // be declared before the stream that owns the buffer.
    explicit tracked_buffer(bool& destroyed_) : std::stringbuf("data"), destroyed(destroyed_) {}
    ~tracked_buffer() override { destroyed = true; }
    bool& destroyed;
  };
  bool destroyed = false;
  generic_stream<std::istream> stream;
  EXPECT_TRUE(stream.bad());
  // Installing a buffer also clears the bad state, or the extraction below would fail at once.
  stream.install_buffer(std::make_unique<tracked_buffer>(destroyed));
  std::string word;
  stream >> word;
  EXPECT_EQ(word, "data");
  stream.install_buffer(nullptr);
  EXPECT_TRUE(destroyed);
  EXPECT_TRUE(stream.bad());
  EXPECT_FALSE(stream.has_buffer());
}

}  // namespace
}  // namespace corvane::fs
