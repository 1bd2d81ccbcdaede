/*
 * Builds small archives in memory with pack_res_archive, opens them through res_archive and checks
 * reading, listing, limits, damage and shared use. An archive starts with a magic text and a
 * version, and ends with an 8-byte trailer that leads to the index of records. Damage is forged by
 * overriding packed_file fields or by patching the finished bytes. How far it reaches depends on
 * the place: a bad header leaves the archive closed, a bad index keeps the records before the
 * fault, and a bad entry throws data_error when that entry is read.
 */
#include "util/fs/res_archive.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <boost/filesystem.hpp>
#include <fstream>
#include <sstream>
#include <thread>

#include "support/log_capture.hpp"
#include "support/memory_bound.hpp"
#include "tools/content/res_archive_writer.hpp"
#include "util/binary_io.hpp"
#include "util/exception.hpp"
#include "util/lzma.hpp"

namespace corvane::fs {
namespace {

using content::pack_layout;
using content::pack_res_archive;
using content::packed_file;

std::unique_ptr<std::streambuf> buffer_of(const std::string& bytes) {
  return std::make_unique<std::stringbuf>(bytes, std::ios::in);
}

// The content is discarded; the result tells just whether data_error was thrown. Other types, such
// as file_not_found, pass through and fail the test.
std::string description_of_read(res_archive& archive, const std::string& path) {
  try {
    archive.read(path);
  } catch (const data_error& e) {
    return error_description(e);
  }
  return "no data_error";
}

TEST(ResArchive, ReadsEveryVersion) {
  const std::string text = "moss and lantern light";
  struct Case {
    const char* what;
    std::optional<std::int32_t> version;
    bool decompresses;
  };
  // The version is optional because the legacy magic carries none. Legacy and negative versions
  // have no compressed field in their records, while 0 and above do.
  const Case cases[] = {
      {"legacy magic", std::nullopt, false}, {"negative version", -3, false},
      {"version 0", 0, true},               {"version 1", 1, true},
      {"version 7", 7, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    res_archive archive(buffer_of(pack_res_archive(
        {{"plain.txt", text}, {"dir/packed.txt", text, true}, {"empty", ""}}, pack_layout{c.version})));
    ASSERT_TRUE(archive.is_open());
    EXPECT_EQ(archive.read("plain.txt"), text);
    // Without a compressed field the stored xz bytes come back as they are.
    EXPECT_EQ(archive.read("dir/packed.txt"), c.decompresses ? text : lzma_compress(text));
    EXPECT_EQ(archive.read("empty"), "");
    EXPECT_EQ(archive.list(""), (std::vector<std::string>{"dir/packed.txt", "empty", "plain.txt"}));
    const auto sizes = archive.file_size("dir/packed.txt");
    ASSERT_TRUE(sizes);
    EXPECT_EQ(sizes->first, text.size());
    EXPECT_EQ(sizes->second, lzma_compress(text).size());
  }
}

// Written out byte by byte, so a packer that shares a reader's mistake still
// fails here: version 1, base 100, index offset 40 (index at 140), and an
// entry offset that wraps below the base.
TEST(ResArchive, ReadsAHandWrittenArchive) {
  // The magic takes 16 bytes with its closing zero and the version 4, so "hi" starts at 20 and the
  // total is 22. The explicit length is needed because the literal holds zero bytes, which would
  // otherwise end the string early.
  std::string file("corvane archive\0" "\x01\x00\x00\x00" "hi", 22);
  file.resize(140, '\x7f');
  // The index sits at 140, which is base 100 plus offset 40. The entry's offset 0xffffffb0 is 2^32
  // - 80, and adding the base 100 wraps round to 20, where "hi" lies. A reader that adds in 64
  // bits without cutting back to 32 would look far past the end.
  file += std::string("\x01\x00\x00\x00"            // count
                      "\x01\x00\x00\x00" "a"        // name
                      "\xb0\xff\xff\xff"            // offset: 20 - 100 modulo 2^32
                      "\x02\x00\x00\x00"            // stored size
                      "\x02\x00\x00\x00"            // size
                      "\x00\x00\x00\x00",           // not compressed
                      25);
  const char digest_of_hi[] =
      "\x15\x0a\x14\xed\x5b\xea\x6c\xc7\x31\xcf\x86\xc4\x15\x66\xac\x42\x7a\x8d\xb4\x8e\xf1\xb9\xfd\x62\x66\x64"
      "\xb3\xbf\xbb\x99\x07\x1f\xa4\xc9\x22\xf3\x3d\xde\x38\x71\x9b\x8c\x83\x54\xe2\xb7\xab\x9d\x77\xe0\xe6\x7f"
      "\xc1\x28\x43\x92\x0a\x71\x2e\x73\xd5\x58\xe1\x97";
  file.append(digest_of_hi, 64);
  file += std::string("\x28\x00\x00\x00" "\x64\x00\x00\x00", 8);  // index offset 40, base 100

  res_archive archive(buffer_of(file));
  ASSERT_TRUE(archive.is_open());
  EXPECT_FALSE(archive.damaged());
  EXPECT_EQ(archive.list(""), std::vector<std::string>{"a"});
  EXPECT_EQ(archive.read("a"), "hi");

  // Byte 20 is the "h" of the content. Index and trailer are unchanged, so the archive still opens
  // and the digest check fails at the read.
  file[20] = 'H';
  res_archive tampered(buffer_of(file));
  EXPECT_EQ(description_of_read(tampered, "a"), "Invalid sha512 checksum on file a");
}

TEST(ResArchive, LastRecordOfANameWins) {
  res_archive archive(buffer_of(pack_res_archive({{"b", "first b"}, {"a", "a"}, {"b", "second b"}}, {0})));
  EXPECT_EQ(archive.list(""), (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(archive.read("b"), "second b");
}

// Written in reverse order with every name twice: one sort gives the same
// index as records inserted one by one, the later record of a name winning.
TEST(ResArchive, UnsortedIndexWithRepeatsKeepsTheLastRecordOfEachName) {
  std::vector<packed_file> files;
  std::vector<std::string> names;
  // Adding 1000 keeps the numbers at four digits, so byte order equals numeric order. Names are
  // made from "entry1999" down to "entry1000", and inserting at the front leaves the expected list
  // ascending.
  for (int i = 999; i >= 0; --i) {
    const std::string name = "entry" + std::to_string(1000 + i);
    files.emplace_back(name, "old " + name);
    files.emplace_back(name, "new " + name);
    names.insert(names.begin(), name);
  }
  res_archive archive(buffer_of(pack_res_archive(files, {1})));
  EXPECT_EQ(archive.list(""), names);
  for (const std::string& name : {names.front(), names[500], names.back()})
    EXPECT_EQ(archive.read(name), "new " + name);
}

// A compressed entry is decoded no further than its recorded size: an entry
// that expands past it is refused, one that ends exactly there, or short of
// it, reads as before.
TEST(ResArchive, DecodingStopsAtTheRecordedSize) {
  std::string content;
  for (int i = 0; content.size() < 4096; ++i) content += std::to_string(i * 7919 % 1000) + ' ';
  content.resize(4096);  // four whole buffers of the decoder's output
  // 4095 is one byte short of the real size and 1 is far below it; both must be refused. 4096 ends
  // exactly with the data, and 100000 is never reached, so the read returns the 4096 bytes there
  // are. After a refusal the entry behind it must still read.
  const struct {
    std::uint32_t recorded;
    const char* result;
  } cases[] = {
      {4095, "Entry big decodes past its recorded size"},
      {1, "Entry big decodes past its recorded size"},
      {4096, "no data_error"},
      {100000, "no data_error"},
  };
  for (const auto& c : cases) {
    packed_file big("big", content, true);
    big.size_field = c.recorded;
    res_archive archive(buffer_of(pack_res_archive({big, {"next", "next"}}, {1})));
    EXPECT_EQ(description_of_read(archive, "big"), c.result) << c.recorded;
    if (std::string(c.result) == "no data_error") {
      EXPECT_EQ(archive.read("big"), content) << c.recorded;
    }
    EXPECT_EQ(archive.read("next"), "next") << c.recorded;
  }
}

// 1 GiB of newlines packs into some 156 KB of xz streams, one after the
// other: an entry recorded that large is refused before anything is
// decoded, and so is every entry past the cap.
TEST(ResArchive, AnEntryPastTheCapIsRefused) {
  const std::string block = lzma_compress(std::string(std::size_t{16} << 20, '\n'));
  std::string bomb;
  for (int i = 0; i < 64; ++i) bomb += block;
  // The stored bytes stay below 1 MiB, so their own size cannot be the ground for refusal.
  ASSERT_LT(bomb.size(), std::size_t{1} << 20);
  const std::string refused = "Entry big is larger than 256 MiB";
  // The first value is the true decoded size, 64 blocks of 16 MiB. The second is one byte past 256
  // MiB and checks the exact edge of the cap.
  for (const std::uint32_t recorded : {std::uint32_t{1} << 30, (std::uint32_t{256} << 20) + 1}) {
    packed_file big("big", "", true);
    big.stored_bytes = bomb;
    big.size_field = recorded;
    const std::string packed = pack_res_archive({big, {"next", "next"}}, {1});
    CORVANE_EXPECT_WITHIN_MEMORY(256, {
      res_archive archive(buffer_of(packed));
      EXPECT_EQ(description_of_read(archive, "big"), refused);
      EXPECT_EQ(archive.read("next"), "next");
    });
  }
}

TEST(ResArchive, ListsByBytePrefix) {
  res_archive archive(
      buffer_of(pack_res_archive({{"mapsx", "x"}, {"maps/sub/b", "b"}, {"maps/a", "a"}, {"Maps/c", "c"}}, {1})));
  // The prefix is compared byte by byte, so "maps/" leaves out both "mapsx" and "Maps/c".
  // Unfiltered, "Maps/c" sorts first because upper-case letters have lower byte values.
  EXPECT_EQ(archive.list("maps/"), (std::vector<std::string>{"maps/a", "maps/sub/b"}));
  EXPECT_EQ(archive.list(""), (std::vector<std::string>{"Maps/c", "maps/a", "maps/sub/b", "mapsx"}));
  EXPECT_TRUE(archive.list("zzz").empty());
  EXPECT_TRUE(archive.exists("Maps/c"));
  EXPECT_FALSE(archive.exists("maps/c"));
  EXPECT_FALSE(archive.exists("maps"));
}

TEST(ResArchive, EmptyEntryNeverTouchesTheStream) {
  // Its stored range lies far outside the file: any read of it would fail.
  packed_file empty("empty", "");
  // The recorded size stays 0, and that alone must decide that nothing is read. The output string
  // still has to be cleared, which is why it starts as "stale".
  empty.offset_field = 0x7fff0000u;
  empty.stored_size_field = 10u;
  res_archive archive(buffer_of(pack_res_archive({empty, {"next", "still here"}}, {1})));
  std::string out = "stale";
  archive.read("empty", out);
  EXPECT_EQ(out, "");
  EXPECT_EQ(archive.read("next"), "still here");
}

TEST(ResArchive, DamagedEntriesFailAloneAndTheRestStillRead) {
  const std::string good = "good content";
  packed_file cut("cut", "abc");
  // A stored size this close to 2^32 makes a 32-bit end calculation wrap: an offset of 100 would
  // give an end of 84, which looks as if it were inside the file. The end check must not be fooled
  // by that.
  cut.stored_size_field = 0xfffffff0u;
  std::string file = pack_res_archive({{"tampered", "original text"}, {"good", good}, cut}, {1});
  file[file.find("original")] = 'O';
  res_archive archive(buffer_of(file));
  EXPECT_EQ(description_of_read(archive, "tampered"), "Invalid sha512 checksum on file tampered");
  // A stored range past the end is an error naming the entry, not zeros.
  EXPECT_EQ(description_of_read(archive, "cut"), "Entry cut runs past the end of the archive");
  EXPECT_EQ(archive.read("good"), good);
  EXPECT_THROW(archive.read("missing"), file_not_found);
  EXPECT_EQ(archive.read("good"), good);
}

TEST(ResArchive, ShortReadLeavesTheStreamUsable) {
  // The claimed size fits the end check of a seekable buffer that then
  // delivers fewer bytes: it must still be reported, and later reads work.
  class short_buffer : public std::stringbuf {
   public:
    using std::stringbuf::stringbuf;
    // -1 switches the limit off; any other value caps the bytes handed out by one xsgetn() call.
    std::streamsize limit = -1;

   protected:
    std::streamsize xsgetn(char* s, std::streamsize n) override {
      if (limit >= 0 && n > limit) n = limit;
      return std::stringbuf::xsgetn(s, n);
    }
    int_type underflow() override { return limit == 0 ? traits_type::eof() : std::stringbuf::underflow(); }
  };
  const std::string content(300, 'z');
  auto buffer = std::make_unique<short_buffer>(pack_res_archive({{"big", content}, {"small", "s"}}, {0}),
                                               std::ios::in);
  short_buffer* raw = buffer.get();
  res_archive archive(std::move(buffer));
  // Set after the archive has opened, so the index was loaded normally. The pointer stays valid
  // because the archive now owns the buffer. The entry asks for 300 bytes and gets 100.
  raw->limit = 100;
  EXPECT_EQ(description_of_read(archive, "big"), "Entry big runs past the end of the archive");
  raw->limit = -1;
  EXPECT_EQ(archive.read("small"), "s");
  EXPECT_EQ(archive.read("big"), content);
}

TEST(ResArchive, DamagedIndexKeepsTheRecordsBeforeTheDamage) {
  struct Case {
    const char* what;
    std::uint32_t patch_offset_from_index;
    std::uint32_t value;
  };
  // Records: count at +0, first name length at +4, second at +4+4+1+16.
  const Case cases[] = {
      {"huge count", 0, 0x7fffffffu},
      {"huge second name length", 25, 0xfffffff0u},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string file = pack_res_archive({{"a", "alpha"}, {"b", "bravo"}}, {0});
    std::istringstream trailer(file.substr(file.size() - 8));
    std::int32_t index_offset = 0;
    read_binary(trailer, index_offset);
    std::ostringstream patch;
    write_binary(patch, c.value);
    // The index offset is used directly as a file position, which relies on the packer writing a
    // base of 0.
    file.replace(static_cast<std::size_t>(index_offset) + c.patch_offset_from_index, 4, patch.str());

    testing::log_capture log;
    res_archive archive(buffer_of(file));
    ASSERT_TRUE(archive.is_open());
    EXPECT_EQ(log.entries().size(), 1u);
    EXPECT_TRUE(log.contains(log_error, "res_archive: Damaged index"));
    EXPECT_TRUE(archive.damaged());
    EXPECT_EQ(archive.read("a"), "alpha");
    if (c.patch_offset_from_index == 0) {
      EXPECT_EQ(archive.list(""), (std::vector<std::string>{"a", "b"}));
    } else {
      EXPECT_EQ(archive.list(""), std::vector<std::string>{"a"});
    }
  }
}

TEST(ResArchive, EmptyOrNegativeCountOpensWithNoEntries) {
  for (std::int32_t count : {0, -5}) {
    std::string file = pack_res_archive({}, {1});
    std::ostringstream patch;
    write_binary(patch, count);
    // With no files the index follows the header at once, so the count lies at 16 + 4 = 20. Zero
    // is a valid empty index, but a negative count marks the archive as damaged.
    file.replace(20, 4, patch.str());
    res_archive archive(buffer_of(file));
    EXPECT_TRUE(archive.is_open());
    EXPECT_EQ(archive.damaged(), count < 0) << count;
    EXPECT_TRUE(archive.list("").empty());
  }
}

TEST(ResArchive, UnrecognisedHeadersLeaveItClosed) {
  {
    testing::log_capture log;
    // The "X" stands where the magic has its closing zero, so 15 of 16 bytes match. The 12 zero
    // bytes after it leave room for a version and a trailer.
    res_archive archive(buffer_of(std::string("corvane archiveX") + std::string(12, '\0')));
    EXPECT_FALSE(archive.is_open());
    EXPECT_EQ(log.entries().size(), 2u);
    EXPECT_TRUE(log.contains(log_error, "Not a valid achive."));
    EXPECT_TRUE(log.contains(log_error, "First 16 bytes: 636f7276616e652061726368697665" "58"));
  }
  {
    testing::log_capture log;
    res_archive short_file(buffer_of("corvane"));
    // Both stay closed without a log line, but a stream too short for a header counts as damaged,
    // while having no stream at all does not.
    res_archive null_buffer{std::unique_ptr<std::streambuf>()};
    EXPECT_FALSE(short_file.is_open());
    EXPECT_FALSE(null_buffer.is_open());
    EXPECT_TRUE(short_file.damaged());
    EXPECT_FALSE(null_buffer.damaged());
    EXPECT_TRUE(log.entries().empty());
    EXPECT_FALSE(short_file.exists("a"));
    EXPECT_FALSE(short_file.file_size("a"));
    EXPECT_THROW(short_file.read("a"), file_not_found);
  }
}

TEST(ResArchive, ConcurrentReadersEachGetTheirOwnEntry) {
  // The shared stream position is the hazard: unguarded, interleaved seeks
  // tend to hand one thread another's bytes, which fails its checksum.
  std::vector<packed_file> files;
  for (int i = 0; i < 8; ++i) files.emplace_back("f" + std::to_string(i), std::string(64 * 1024, char('a' + i)), i % 2);
  res_archive archive(buffer_of(pack_res_archive(files, {1})));
  std::vector<std::thread> threads;
  std::atomic<int> wrong{0};
  for (int t = 0; t < 4; ++t)
    threads.emplace_back([&, t] {
      for (int round = 0; round < 50; ++round) {
        // The threads run through the files one step apart: in round 6 they take 6, 7, 0 and 1.
        // Threads at about the same round therefore want different parts of the stream.
        const int i = (t + round) % 8;
        try {
          if (archive.read(files[i].name) != files[i].content) ++wrong;
        } catch (...) {
          // An exception that left the thread function would end the whole program, so a failed
          // read is counted instead.
          ++wrong;
        }
      }
    });
  for (std::thread& thread : threads) thread.join();
  EXPECT_EQ(wrong, 0);
}

class ResArchiveFile : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = boost::filesystem::temp_directory_path() / boost::filesystem::unique_path("res-archive-%%%%-%%%%");
    boost::filesystem::create_directories(dir);
  }
  void TearDown() override { boost::filesystem::remove_all(dir); }
  boost::filesystem::path dir;
};

TEST_F(ResArchiveFile, OpensHostFilesAndClosesOnAFailedReopen) {
  const std::string name = (dir / "pack.brindlow").string();
  std::ofstream(name, std::ios::binary) << pack_res_archive({{"x", "y"}}, {1});
  res_archive archive(name);
  ASSERT_TRUE(archive.is_open());
  EXPECT_EQ(archive.read("x"), "y");

  testing::log_capture log;
  const std::string missing = (dir / "missing").string();
  // A failed open() must also drop the entries of the archive that was open before, or list()
  // would still show "x".
  archive.open(missing);
  EXPECT_TRUE(log.contains(log_error, "res_archive: Unable to open file '" + missing + "'"));
  EXPECT_FALSE(archive.is_open());
  EXPECT_TRUE(archive.list("").empty());
}

}  // namespace
}  // namespace corvane::fs
