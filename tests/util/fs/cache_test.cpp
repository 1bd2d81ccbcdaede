/*
 * Tests the tree of file nodes that get_node finds by name. The first component picks a mount, and
 * reads, writes and listings go to the archive that holds the rest of the name, which may be a
 * packed file serving as a folder. A node is shared for as long as someone holds it, and what it
 * learned by probing its file lasts just as long, so several tests depend on which pointers are
 * alive. Written data may wait in a queue until flush_all or the end of the program.
 */
#include "util/fs/cache.hpp"

#include <gtest/gtest.h>

#include <boost/weak_ptr.hpp>

#include "support/log_capture.hpp"
#include "tools/content/res_archive_writer.hpp"
#include "support/run_program.hpp"
#include "support/temp_folder.hpp"
#include "util/exception.hpp"

namespace corvane::fs {
namespace {

using testing::log_capture;
using content::pack_res_archive;
using testing::temp_folder;

// Gives the name carried by the exception, so a test can check which node was blamed. The two
// texts in angle brackets keep an error without a name apart from no error at all.
std::string not_found_name(const std::string& node_name) {
  try {
    get_node(node_name)->read();
  } catch (const file_not_found& e) {
    const std::string* name = boost::get_error_info<file_name_info_tag>(e);
    return name ? *name : "<none>";
  }
  return "<no throw>";
}

TEST(MountTable, HoldsTheThreeMountsAsLastingRootNodes) {
  for (const char* mount_name : {"ROOT", "PWD", "BASE"}) {
    const boost::shared_ptr<node> root = get_node(mount_name);
    ASSERT_TRUE(root) << mount_name;
    EXPECT_EQ(root, mount_table().find(mount_name));
    EXPECT_EQ(root->full_path(), mount_name);
    EXPECT_FALSE(root->parent());
    EXPECT_TRUE(root->attached_archive());
    EXPECT_EQ(get_node(mount_name), root);
  }
  EXPECT_FALSE(get_node(""));
  // An unknown name standing alone gives a null pointer, while "NOPE/x" in the next test gives a
  // node that has no parent, so only the first needs a null check.
  EXPECT_FALSE(get_node("NOPE"));
  EXPECT_EQ(not_found_name("BASE"), "BASE");
}

TEST(FileNodes, AnUnmountedFirstComponentHoldsNothing) {
  const boost::shared_ptr<node> stray = get_node("NOPE/x");
  ASSERT_TRUE(stray);
  EXPECT_FALSE(stray->parent());
  EXPECT_FALSE(stray->exists());
  EXPECT_EQ(stray->file_size(), std::nullopt);
  EXPECT_EQ(stray->list(), std::vector<std::string>{});
  // Removing what does not exist is no error, unlike writing or opening, which throw.
  stray->remove();
  EXPECT_EQ(not_found_name("NOPE/x"), "NOPE/x");
  EXPECT_THROW(stray->write("data"), file_not_found);
  EXPECT_THROW(stray->open_streambuf(open_read), file_not_found);
  EXPECT_EQ(not_found_name("NOPE/x/y"), "NOPE/x/y");
}

TEST(FileNodes, ANodeLivesWhileHeldAndIsMadeAnewAfterwards) {
  temp_folder folder;
  folder.put("a.pack", "plain text first");
  const std::string name = folder.root_name() + "/a.pack";
  // Watches the node without keeping it alive.
  boost::weak_ptr<node> first;
  {
    const boost::shared_ptr<node> held = get_node(name);
    first = held;
    EXPECT_EQ(held->read(), "plain text first");
    EXPECT_EQ(get_node(name), held);
    EXPECT_EQ(held->parent(), get_node(folder.root_name()));
    // Probed while held: no packed archive, so nothing is found below it.
    EXPECT_FALSE(get_node(name + "/entry")->exists());
    // The file turns into a real packed archive while the node is held. The entry is still not
    // found, because the node keeps the result of its first probe.
    folder.put("a.pack", pack_res_archive({{"entry", "packed"}}, {1}));
    EXPECT_FALSE(get_node(name + "/entry")->exists());
  }
  // Proves that the lookup table holds no owning pointer. Otherwise the old probe result would
  // last and the next read would not find the entry.
  EXPECT_TRUE(first.expired());
  // The new node probes again and finds the packed archive.
  EXPECT_EQ(get_node(name + "/entry")->read(), "packed");
}

TEST(FileNodes, PackedArchivesBecomeFoldersAndNest) {
  temp_folder folder;
  // This archive becomes an entry of the outer one, so its own entry is reached through two packed
  // layers.
  const std::string inner = pack_res_archive({{"deep/y", "inner entry"}}, {1});
  folder.put("res/pack.brindlow",
             pack_res_archive({{"maps/x", "outer entry", true}, {"maps/w", "w"}, {"inner.brindlow", inner}}, {1}));
  folder.put("plain.txt", "not a packed archive at all");
  const std::string pack = folder.root_name() + "/res/pack.brindlow";

  EXPECT_EQ(get_node(pack + "/maps/x")->read(), "outer entry");
  EXPECT_EQ(get_node(pack + "/inner.brindlow/deep/y")->read(), "inner entry");
  // "outer entry" has 11 characters. The second number is taken from the node's own answer, so
  // only the first is checked.
  EXPECT_EQ(get_node(pack + "/maps/x")->file_size(), file_sizes(11, get_node(pack + "/maps/x")->file_size()->second));
  // Entries are listed at every depth, but the nested archive appears as one name and its contents
  // are left out.
  EXPECT_EQ(get_node(pack)->list(), (std::vector<std::string>{"inner.brindlow", "maps/w", "maps/x"}));
  EXPECT_EQ(get_node(pack + "/maps")->list(), (std::vector<std::string>{"w", "x"}));
  EXPECT_EQ(get_node(folder.root_name() + "/res")->list(), std::vector<std::string>{"pack.brindlow"});

  // A plain file is probed once; the names below it are not found.
  log_capture log;
  // Holding the node is what makes the count below 1. Without it the node could die between the
  // two lookups, and the second would probe the file and log again.
  const boost::shared_ptr<node> plain = get_node(folder.root_name() + "/plain.txt");
  EXPECT_FALSE(get_node(folder.root_name() + "/plain.txt/a")->exists());
  EXPECT_FALSE(get_node(folder.root_name() + "/plain.txt/b")->exists());
  EXPECT_EQ(log.count("Not a valid achive."), 1u);
  EXPECT_EQ(plain->read(), "not a packed archive at all");
}

TEST(FileNodes, WritesGoThroughTheHoldingArchiveAndFlushAllDrainsThem) {
  temp_folder folder;
  const std::string content(64 * 1024, 'n');
  // Each node is gone right after its write, so the queued data must belong to the archive and not
  // to the node.
  for (int i = 0; i < 30; ++i) get_node(folder.root_name() + "/out/f" + std::to_string(i))->write(content);
  const boost::shared_ptr<node> last = get_node(folder.root_name() + "/out/f29");
  EXPECT_TRUE(last->exists());
  // on_disk reads the files themselves and knows nothing of queued writes, so the queue has to be
  // empty first.
  flush_all();
  for (int i = 0; i < 30; ++i) EXPECT_EQ(folder.on_disk("out/f" + std::to_string(i)), content) << i;
  last->remove();
  EXPECT_FALSE(boost::filesystem::exists(folder / "out/f29"));
}

TEST(FileNodes, QueuedWritesReachTheDiskWhenTheProgramEndsWithoutFlushing) {
  temp_folder folder;
  const std::string out = (folder / "stdout.txt").string();
  // Needs a process of its own, since the point is what happens while a program ends. The macro
  // holds the path of a helper program, and the folder is its argument.
  ASSERT_EQ(testing::run_program({WRITE_AT_EXIT_PROGRAM, folder.path().string()}, "/dev/null", out), 0);
  // Size, letter and the number of files have to agree with what the helper program writes.
  const std::string content(64 * 1024, 'e');
  for (int i = 0; i < 20; ++i) EXPECT_EQ(folder.on_disk("late/f" + std::to_string(i)), content) << i;
}

}  // namespace
}  // namespace corvane::fs
