/*
 * Tests compound_archive, which puts packed archives and directories behind one archive interface.
 * Reads ask the members in order and the first that holds the name answers, listings are merged,
 * and writes go to the first directory member. Files found damaged while being added are logged
 * and remembered, so that a later miss can name them. The temp_folder is declared before the
 * compound in each test, so the files outlive the members, which may still write when destroyed.
 */
#include "util/fs/compound_archive.hpp"

#include <gtest/gtest.h>

#include "support/log_capture.hpp"
#include "tools/content/res_archive_writer.hpp"
#include "support/temp_folder.hpp"
#include "util/exception.hpp"
#include "util/lzma.hpp"

namespace corvane::fs {
namespace {

using testing::log_capture;
using content::pack_res_archive;
using content::packed_file;
using testing::temp_folder;

// Adds packed archives written into `folder` as m0, m1, ...
void add_packed(compound_archive& compound, const temp_folder& folder,
                const std::vector<std::vector<packed_file>>& members) {
  for (std::size_t i = 0; i < members.size(); ++i) {
    // Numbering starts at m0 on each call, so a second call with the same folder would overwrite
    // the first call's files. The order of the list is the order in which the members are asked.
    const std::string name = "m" + std::to_string(i);
    folder.put(name, pack_res_archive(members[i], {1}));
    EXPECT_TRUE(compound.add_archive((folder / name).string()));
  }
}

// What the file_not_found of a name no member holds says of damaged files.
std::string damage_named_by_a_miss(compound_archive& compound) {
  try {
    compound.read("no such file");
  } catch (const file_not_found& e) {
    const std::string* damage = boost::get_error_info<damaged_archives_info_tag>(e);
    return damage ? *damage : "<none>";
  }
  return "<no throw>";
}

TEST(CompoundArchive, TheFirstMemberHoldingANameAnswers) {
  temp_folder folder;
  compound_archive compound;
  add_packed(compound, folder, {{{"x", "from A"}}, {{"x", "from B"}, {"y", "only B"}}});
  EXPECT_EQ(compound.read("x"), "from A");
  EXPECT_EQ(compound.read("y"), "only B");
  EXPECT_TRUE(compound.exists("y"));
  EXPECT_EQ(compound.file_size("y"), file_sizes(6, 6));
  EXPECT_FALSE(compound.exists("z"));
  EXPECT_EQ(compound.file_size("z"), std::nullopt);
  EXPECT_THROW(compound.read("z"), file_not_found);
  // Served from memory after a read through the members.
  auto buffer = compound.open_streambuf("y", open_read);
  std::string got(6, '\0');
  EXPECT_EQ(buffer->sgetn(got.data(), 6), 6);
  EXPECT_EQ(got, "only B");
}

TEST(CompoundArchive, ADamagedEntryInTheFirstHolderFailsTheRead) {
  temp_folder folder;
  packed_file damaged("x", "short");
  // The entry claims 2^30 stored bytes, far more than the small file has.
  damaged.stored_size_field = 1u << 30;
  compound_archive compound;
  add_packed(compound, folder, {{damaged}, {{"x", "good copy"}}});
  // An entry that is present but unreadable counts as found. The search ends there with an error
  // and does not fall back to the good copy in the second member.
  EXPECT_THROW(compound.read("x"), data_error);
}

// The start of a file from whichever member holds it: packed plain, packed
// as xz (decoded only that far, so damage past it is never met), or in a
// folder; shorter files whole, and the read's errors as they are.
TEST(CompoundArchive, APrefixReadStopsAtItsBoundInEveryKindOfMember) {
  temp_folder folder;
  std::string xz = lzma_compress(std::string(5000, 'z'));
  // Decoding the whole entry runs into these extra bytes and fails, while a decoder that stops
  // after 3000 of the 5000 bytes does not reach them.
  xz += "damage past the first bytes";
  packed_file packed_xz("xz", "", true);
  // The stored bytes and the size are set by hand, so the index describes an entry of 5000 bytes
  // whose stored form has the damage at its end.
  packed_xz.stored_bytes = xz;
  packed_xz.size_field = 5000u;
  packed_file tampered("tampered", "0123456789");
  std::string archive = pack_res_archive({{"plain", "0123456789"}, packed_xz, tampered}, {1});
  // The inner find gives the first copy of the digits, which belongs to "plain", and the outer one
  // starts a byte later and so finds the copy in "tampered". Changing it after packing makes the
  // contents differ from what the archive recorded.
  archive[archive.find("0123456789", archive.find("0123456789") + 1)] = 'X';
  folder.put("m0", archive);
  folder.put("dir/on_disk", "0123456789");
  compound_archive compound;
  ASSERT_TRUE(compound.add_archive((folder / "m0").string()));
  compound.add_directory((folder / "dir").string());
  std::string out = "stale";
  for (const char* name : {"plain", "on_disk"}) {
    compound.read_prefix(name, 4, out);
    EXPECT_EQ(out, "0123") << name;
    // The bound of 40 is beyond the 10 bytes of the file, which is no error and gives the whole
    // file.
    compound.read_prefix(name, 40, out);
    EXPECT_EQ(out, "0123456789") << name;
  }
  compound.read_prefix("xz", 3000, out);
  EXPECT_EQ(out, std::string(3000, 'z'));
  EXPECT_THROW(compound.read("xz"), data_error);
  // The bound does not excuse the entry from being checked: even a request for four bytes reports
  // the change.
  EXPECT_THROW(compound.read_prefix("tampered", 4, out), data_error);
  EXPECT_THROW(compound.read_prefix("missing", 4, out), file_not_found);
}

TEST(CompoundArchive, ListingsMergeSortedAndOnce) {
  temp_folder folder;
  compound_archive compound;
  add_packed(compound, folder, {{{"maps/c", "1"}, {"maps/a", "1"}, {"other", "1"}}, {{"maps/b", "2"}, {"maps/c", "2"}}});
  // list takes a plain prefix and returns full names, while list_directory takes a directory
  // without its slash and cuts it off. "maps/c" is in both members but appears once.
  EXPECT_EQ(compound.list("maps/"), (std::vector<std::string>{"maps/a", "maps/b", "maps/c"}));
  EXPECT_EQ(compound.list_directory("maps"), (std::vector<std::string>{"a", "b", "c"}));
  EXPECT_EQ(compound.list(""), (std::vector<std::string>{"maps/a", "maps/b", "maps/c", "other"}));
}

TEST(CompoundArchive, WritesNeedADirectoryMember) {
  temp_folder folder;
  // Held by pointer so that the test can destroy the compound while the folder still exists, and
  // then look at the disk.
  auto owned = std::make_unique<compound_archive>();
  compound_archive& compound = *owned;
  add_packed(compound, folder, {{{"x", "packed"}}});
  {
    log_capture log;
    compound.write("saved.txt", "data");
    EXPECT_TRUE(log.contains(log_error, "Cannot write file 'saved.txt': archive not configured for writing."));
  }
  // Of two directories the one added first takes the writes, and the second stays untouched.
  compound.add_directory((folder / "first").string());
  compound.add_directory((folder / "second").string());
  compound.write("saved.txt", "data");
  // The new file can be read back at once, although its write may not have reached the disk yet.
  EXPECT_EQ(compound.read("saved.txt"), "data");
  {
    log_capture log;
    // A directory member makes writing possible but not removing, which is refused as before.
    compound.remove("saved.txt");
    EXPECT_TRUE(log.contains(log_error, "Cannot remove file 'saved.txt'"));
  }
  compound.flush();  // reaches no member
  owned.reset();  // the directory member's destruction finishes the write
  EXPECT_EQ(folder.on_disk("first/saved.txt"), "data");
  EXPECT_EQ(folder.on_disk("second/saved.txt"), "<missing>");
}

TEST(CompoundArchive, EmptyAndMissingMembers) {
  temp_folder folder;
  compound_archive compound;
  EXPECT_FALSE(compound.add_archive((folder / "absent").string()));
  folder.put("junk", "this is not a packed archive");
  EXPECT_FALSE(compound.add_archive((folder / "junk").string()));
  // Neither failed add leaves a member behind, so the compound is still empty and answers like any
  // archive without the name.
  EXPECT_THROW(compound.read("x"), file_not_found);
  EXPECT_FALSE(compound.exists("x"));
  EXPECT_EQ(compound.list(""), std::vector<std::string>{});
}

// A mod archive that is empty, cut short or not an archive at all is named
// in the log with why it is left out or read only in part.
TEST(CompoundArchive, ADamagedMemberIsNamedWithWhy) {
  // Without its last 20 bytes the file still has a whole header, but the index it points to is out
  // of reach. Ten bytes are too few even for the header.
  const std::string whole = pack_res_archive({{"x", "some content of the entry"}, {"y", "more"}}, {1});
  const struct {
    const char* name;
    std::string bytes;
    bool mounted;
    const char* why;
  } rows[] = {
      {"empty", "", false, "': it is shorter than an archive's header"},
      {"header_only", whole.substr(0, 10), false, "': it is shorter than an archive's header"},
      {"junk", "this is not a packed archive", false, "': it is not an archive"},
      {"cut", whole.substr(0, whole.size() - 20), true, "': it lies past the end of the file; no entries are read"},
  };
  for (const auto& row : rows) {
    temp_folder folder;
    folder.put(row.name, row.bytes);
    const std::string file = (folder / row.name).string();
    log_capture log;
    compound_archive compound;
    // The cut archive is accepted although none of its entries can be read, so a result of true
    // does not mean that the file was whole.
    EXPECT_EQ(compound.add_archive(file), row.mounted) << row.name;
    EXPECT_TRUE(log.contains(log_error, "res_archive: " + std::string(row.mounted ? "Damaged index in '" : "Skipping '") +
                                            file + row.why))
        << row.name;
    EXPECT_THROW(compound.read("x"), file_not_found) << row.name;
    // The damaged file is named in either case, also when it was refused and is not a member, so
    // the compound must remember it apart from its members.
    EXPECT_EQ(damage_named_by_a_miss(compound), "the archive '" + file + "' is damaged") << row.name;
  }
}

TEST(CompoundArchive, AMissNamesNoDamageWhenEveryFileWasWholeOrMissing) {
  temp_folder folder;
  compound_archive compound;
  // A file that does not exist is not damaged, so it fails to mount without being named later.
  compound.add_archive((folder / "absent").string());
  add_packed(compound, folder, {{{"x", "whole"}}});
  EXPECT_EQ(damage_named_by_a_miss(compound), "<none>");
}

TEST(CompoundArchive, ResourceArchivesMountInTheGamesOrder) {
  temp_folder folder;
  // The files share names so that each read reveals one step of the order: "x" puts res01p before
  // res00p, "y" puts res00p before res00, and "z" shows that res00 is mounted at all.
  folder.put("res/res01p", pack_res_archive({{"x", "res01p"}}, {1}));
  folder.put("res/res00p", pack_res_archive({{"x", "res00p"}, {"y", "res00p"}}, {1}));
  folder.put("res/res00", pack_res_archive({{"y", "res00"}, {"z", "res00"}}, {1}));
  compound_archive resources;
  add_resource_archives(resources, folder.path().string());  // no final "/"
  EXPECT_EQ(resources.read("x"), "res01p");
  EXPECT_EQ(resources.read("y"), "res00p");
  EXPECT_EQ(resources.read("z"), "res00");
}

}  // namespace
}  // namespace corvane::fs
