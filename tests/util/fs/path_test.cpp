/*
 * Checks how path text becomes two ordered lists of nodes, main and secondary, how operators
 * change them, and which nodes a file operation then uses. The text tests work on names that need
 * not exist on disk, while the PathFiles tests put real files in a temporary folder and address
 * them through its mount name. Reading, resolving and opening go through the main list in order,
 * whereas removing covers both lists. Writes are queued, so flush_all() has to run before the disk
 * is compared.
 */
#include "util/fs/path.hpp"

#include <gtest/gtest.h>

#include <boost/filesystem/operations.hpp>

#include "support/log_capture.hpp"
#include "tools/content/res_archive_writer.hpp"
#include "support/temp_folder.hpp"
#include "util/exception.hpp"
#include "util/fs/file_stream.hpp"

namespace corvane::fs {
namespace {

using testing::log_capture;
using content::pack_res_archive;
using testing::temp_folder;

// full_path() gives names undecorated, so a "|" or "&" inside a name shows up raw here, while
// to_string() would print it escaped.
std::vector<std::string> texts_of(const path::node_list& nodes) {
  std::vector<std::string> texts;
  for (const auto& n : nodes) texts.push_back(n->full_path());
  return texts;
}

// The file name a file_not_found carries, or a marker when none is thrown.
template <typename Operation>
std::string missing_name(Operation operation) {
  try {
    operation();
  } catch (const file_not_found& e) {
    const std::string* name = boost::get_error_info<file_name_info_tag>(e);
    return name ? *name : "<none>";
  }
  return "<no throw>";
}

TEST(PathText, ParsesAndPrints) {
  struct case_t {
    std::string text;
    std::vector<std::string> main;
    std::vector<std::string> secondary;
    std::string printed;
  };
  // Printing puts the main list first whatever the order in the text, and escapes with lower-case
  // hex, so "%7C" comes back as "%7c". A "%" without two hex digits after it stands for itself:
  // "50%" is kept and then printed as "50%25". The lone "%" is such a name too, but it names no
  // mount and leaves the path empty.
  const std::vector<case_t> cases = {
      {"BASE/a|BASE/b&ROOT/c", {"BASE/a", "BASE/b"}, {"ROOT/c"}, "BASE/a|BASE/b&ROOT/c"},
      // The separator before a part decides its list.
      {"BASE/a&ROOT/c|BASE/b", {"BASE/a", "BASE/b"}, {"ROOT/c"}, "BASE/a|BASE/b&ROOT/c"},
      {"&ROOT/c", {}, {"ROOT/c"}, "&ROOT/c"},
      {"|BASE/a", {"BASE/a"}, {}, "BASE/a"},
      {"BASE/a||", {"BASE/a"}, {}, "BASE/a"},
      {"", {}, {}, ""},
      {"BASE/x%26y", {"BASE/x&y"}, {}, "BASE/x%26y"},
      {"BASE/x%7Cy", {"BASE/x|y"}, {}, "BASE/x%7cy"},
      {"BASE/%C3%A9%25", {"BASE/\xc3\xa9%"}, {}, "BASE/%c3%a9%25"},
      {"BASE/50%", {"BASE/50%"}, {}, "BASE/50%25"},
      // Only adjacent repeats collapse, and never across the two lists.
      {"BASE/a|BASE/a|BASE/b", {"BASE/a", "BASE/b"}, {}, "BASE/a|BASE/b"},
      {"BASE/a|BASE/b|BASE/a", {"BASE/a", "BASE/b", "BASE/a"}, {}, "BASE/a|BASE/b|BASE/a"},
      {"BASE/a&BASE/a&BASE/a", {"BASE/a"}, {"BASE/a"}, "BASE/a&BASE/a"},
      // A lone component naming no mount has no node and is dropped.
      {"data|BASE/a&other", {"BASE/a"}, {}, "BASE/a"},
      {"%", {}, {}, ""},
  };
  for (const case_t& c : cases) {
    const path p(c.text);
    EXPECT_EQ(texts_of(p.main_alternatives()), c.main) << c.text;
    EXPECT_EQ(texts_of(p.secondary_alternatives()), c.secondary) << c.text;
    EXPECT_EQ(p.to_string(), c.printed) << c.text;
    EXPECT_EQ(p.empty(), c.main.empty() && c.secondary.empty()) << c.text;
    // The printed form reads back as the same nodes.
    EXPECT_EQ(path(p.to_string()).to_string(), c.printed) << c.text;
  }
}

TEST(PathText, ASingleNodeIsNeitherSplitNorDecoded) {
  EXPECT_EQ(texts_of(path::path_of_single_node("BASE/a|b%26").main_alternatives()),
            std::vector<std::string>{"BASE/a|b%26"});
  // Printing escapes the "%" that belongs to the name, so "%26" becomes "%2526". Parsing that text
  // decodes it once, back to "%26", and not to "&".
  EXPECT_EQ(path::path_of_single_node("BASE/a|b%26").to_string(), "BASE/a%7cb%2526");
  EXPECT_TRUE(path::path_of_single_node("").empty());
  EXPECT_TRUE(path::path_of_single_node("data").empty());
}

TEST(PathText, NativeNamesGoBelowRoot) {
  // Relative native names are placed below this folder. It starts with "/" itself, which is why
  // the expected texts join it to "ROOT" without a separator.
  const std::string initial = boost::filesystem::initial_path().string();
  struct case_t {
    std::string native;
    std::string node_text;
  };
  const std::vector<case_t> cases = {
      {"/home/u/log.txt", "ROOT/home/u/log.txt"},
      {"/", "ROOT"},
      // A trailing or doubled separator makes no empty component.
      {"/home//u/", "ROOT/home/u"},
      // No backslash swap: it is an ordinary file-name byte here.
      {"/a\\b", "ROOT/a\\b"},
      {"/tmp/a|b&c", "ROOT/tmp/a|b&c"},
      {"rel/x", "ROOT" + initial + "/rel/x"},
      {"", "ROOT" + initial},
  };
  for (const case_t& c : cases) {
    for (const path& p : {path(path_t(c.native)), path::from_native(c.native)}) {
      EXPECT_EQ(texts_of(p.main_alternatives()), std::vector<std::string>{c.node_text}) << c.native;
      EXPECT_TRUE(p.secondary_alternatives().empty()) << c.native;
    }
  }
  EXPECT_EQ(path(path_t("/tmp/a|b&c")).to_string(), "ROOT/tmp/a%7cb%26c");
}

TEST(PathOperators, ApplyToBothListsAndCollapseRepeats) {
  const path original("BASE/a|BASE/b&ROOT/c");
  const path child = original / "x.txt";
  EXPECT_EQ(child.to_string(), "BASE/a/x.txt|BASE/b/x.txt&ROOT/c/x.txt");
  EXPECT_EQ(original.to_string(), "BASE/a|BASE/b&ROOT/c");
  EXPECT_EQ((path("BASE/a") / "d/e").to_string(), "BASE/a/d/e");

  path suffixed("BASE/a&ROOT/c");
  suffixed += ".txt";
  EXPECT_EQ(suffixed.to_string(), "BASE/a.txt&ROOT/c.txt");
  // A mount name with a suffix names no mount any more.
  path root("BASE|BASE/a");
  root += "x";
  EXPECT_EQ(root.to_string(), "BASE/ax");

  path joined("BASE/a&ROOT/c");
  // Main joins main and secondary joins secondary. The incoming "BASE/a" and "ROOT/c" each land
  // next to an equal node at the seam and collapse into it.
  joined |= path("BASE/a|BASE/b&ROOT/c&ROOT/d");
  EXPECT_EQ(joined.to_string(), "BASE/a|BASE/b&ROOT/c&ROOT/d");

  path secondary("BASE/a&ROOT/c");
  // Here both incoming lists go to the secondary side, main part first: "ROOT/c" collapses at the
  // seam, then "BASE/b" and "ROOT/d" follow. The main list stays "BASE/a".
  secondary &= path("ROOT/c|BASE/b&ROOT/d");
  EXPECT_EQ(secondary.to_string(), "BASE/a&ROOT/c&BASE/b&ROOT/d");

  // "BASE/a/b" and "BASE/a/c" have the same parent and become one node. "BASE" is a mount with
  // nothing above it, so it drops out.
  EXPECT_EQ(path("BASE/a/b|BASE/a/c|BASE&ROOT/x").parent().to_string(), "BASE/a&ROOT");
}

TEST(PathOperators, JoiningAPathToItselfRepeatsItsLists) {
  path twice("BASE/a|BASE/b&ROOT/c");
  // Source and target are the same object, so the lists being read are also the ones that grow.
  // Each main node must be added exactly once more, giving four from two, without reading nodes
  // that were just appended.
  twice |= twice;
  EXPECT_EQ(twice.to_string(), "BASE/a|BASE/b|BASE/a|BASE/b&ROOT/c");  // "c" twice in a row collapses
  path secondary("BASE/a&ROOT/c");
  secondary &= secondary;
  EXPECT_EQ(secondary.to_string(), "BASE/a&ROOT/c&BASE/a&ROOT/c");
}

TEST(PathOperators, ExtensionComesFromTheFirstAlternativesLastComponent) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"BASE/a.tar.gz", "gz"}, {"BASE/.hidden", ""},   {"BASE/a", ""},           {"BASE/x.d/readme", ""},
      {"BASE/a.", ""},         {"BASE/a.txt|BASE/b.png", "txt"}, {"&BASE/a.txt", ""}, {"", ""},
  };
  for (const auto& [text, extension] : cases) EXPECT_EQ(path(text).extension(), extension) << text;
}

// GoogleTest builds a new fixture object for each test, so each one starts with a temporary folder
// of its own.
class PathFiles : public ::testing::Test {
 protected:
  // The text form of names in the folder, "|"-joined.
  std::string names(const std::vector<std::string>& files) const {
    std::string text;
    for (const std::string& f : files) text += (text.empty() ? "" : "|") + folder.root_name() + "/" + f;
    return text;
  }
  path at(const std::vector<std::string>& files) const { return path(names(files)); }

  temp_folder folder;
};

TEST_F(PathFiles, ReadsTheFirstAlternativeThatHasTheFile) {
  folder.put("b", "from b");
  folder.put("c", "from c");
  EXPECT_EQ(at({"a", "b", "c"}).read(), "from b");
  EXPECT_TRUE(at({"a", "b"}).exists());
  EXPECT_FALSE(at({"a", "z"}).exists());
  EXPECT_EQ(at({"a", "b"}).file_size(), file_sizes(6, 6));
  EXPECT_EQ(at({"a"}).file_size(), std::nullopt);
  // The error names the whole path as text, not just the last alternative tried; for an empty path
  // that is the empty string.
  EXPECT_EQ(missing_name([&] { at({"a", "z"}).read(); }), names({"a", "z"}));
  EXPECT_EQ(missing_name([] { path().read(); }), "");
  EXPECT_FALSE(path().exists());

  folder.put("t", "\xef\xbb\xbfone\r\ntwo");
  EXPECT_EQ(at({"t"}).read_text(), "one\ntwo");
}

TEST_F(PathFiles, ADamagedEntryEndsTheRead) {
  std::string packed = pack_res_archive({{"f", "original"}}, {1});
  // One changed byte of the stored content no longer matches the entry's checksum. The entry
  // exists, so the read must report the damage and not move on to the intact "b/f".
  packed[packed.find("original")] = 'O';
  folder.put("p.brindlow", packed);
  folder.put("b/f", "fallback");
  EXPECT_THROW(at({"p.brindlow/f", "b/f"}).read(), data_error);
}

TEST_F(PathFiles, ResolveKeepsOnlyTheFirstExistingAlternative) {
  folder.put("b", "");
  folder.put("c", "");
  path p(names({"a", "c", "b"}) + "&ROOT/s");
  p.resolve();
  EXPECT_EQ(p.to_string(), names({"c"}) + "&ROOT/s");

  path none(names({"x", "y"}) + "&ROOT/s");
  EXPECT_FALSE(none.try_resolve());
  EXPECT_EQ(none.to_string(), names({"x", "y"}) + "&ROOT/s");
  EXPECT_EQ(missing_name([&] { none.resolve(); }), names({"x", "y"}) + "&ROOT/s");
  // On failure this one empties the main list, while try_resolve() above left it alone; neither
  // touches the secondary list.
  EXPECT_FALSE(none.resolve_or_clear());
  EXPECT_EQ(none.to_string(), "&ROOT/s");
}

TEST_F(PathFiles, ListsOneFolderAsItIsAndSeveralMerged) {
  folder.put("one/b", "");
  folder.put("one/a", "");
  folder.put("two/a", "");
  folder.put("two/b", "");
  folder.put("two/c", "");
  log_capture capture;
  EXPECT_EQ(at({"one"}).list(), (std::vector<std::string>{"a", "b"}));
  EXPECT_TRUE(capture.texts(log_debug).empty());
  EXPECT_EQ(at({"two", "one", "none"}).list(), (std::vector<std::string>{"a", "b", "c"}));
  // A merged listing logs one line for each entry it meets, repeats included: three from "two" and
  // two from "one" make five lines for three names. "none" does not exist and adds nothing. A
  // single folder takes a path that logs none.
  EXPECT_EQ(capture.texts(log_debug), (std::vector<std::string>{"...a...", "...b...", "...c...", "...a...", "...b..."}));
  EXPECT_TRUE(path().list().empty());
}

TEST_F(PathFiles, OpensForWritingOnlyTheFirstAlternative) {
  folder.put("b", "kept");
  {
    file_ostream out(at({"a", "b"}));
    ASSERT_TRUE(out.has_buffer());
    out << "written";
  }
  EXPECT_EQ(folder.on_disk("a"), "written");
  EXPECT_EQ(folder.on_disk("b"), "kept");

  // A folder where the first alternative's file must go: no buffer, and the
  // second alternative stays untouched.
  folder.put("dir/x", "");
  EXPECT_EQ(at({"dir", "b"}).open_streambuf(open_write), nullptr);
  EXPECT_EQ(path().open_streambuf(open_write), nullptr);
}

TEST_F(PathFiles, OpensForReadingTheFirstAlternativeThatOpens) {
  folder.put("b", "from b");
  file_istream in(at({"a", "b"}));
  std::string word;
  in >> word;
  EXPECT_EQ(word, "from");
  EXPECT_EQ(at({"a", "z"}).open_streambuf(open_read), nullptr);

  file_istream missing(at({"a"}));
  EXPECT_FALSE(missing.has_buffer());
  EXPECT_TRUE(missing.bad());
  EXPECT_FALSE(static_cast<bool>(missing >> word));
}

TEST_F(PathFiles, WritesTheFirstMainAlternativeOnly) {
  at({"a", "b"}).write("data");
  path only_secondary("&" + names({"s1"}) + "&" + names({"s2"}));
  // With no main alternative the call throws, yet the checks below find "second" in both secondary
  // files. The exception therefore does not mean that nothing was written.
  EXPECT_EQ(missing_name([&] { only_secondary.write("second"); }), only_secondary.to_string());
  EXPECT_THROW(path().write("x"), file_not_found);
  // The writes above may still be queued, and on_disk() looks at the folder alone.
  flush_all();
  EXPECT_EQ(folder.on_disk("a"), "data");
  EXPECT_EQ(folder.on_disk("b"), "<missing>");
  EXPECT_EQ(folder.on_disk("s1"), "second");
  EXPECT_EQ(folder.on_disk("s2"), "second");
}

TEST_F(PathFiles, RemovesEveryAlternative) {
  for (const char* name : {"a", "b", "s"}) folder.put(name, "x");
  folder.put("keep", "x");
  path(names({"a", "b", "missing"}) + "&" + names({"s"})).remove();
  for (const char* name : {"a", "b", "s"}) EXPECT_EQ(folder.on_disk(name), "<missing>") << name;
  EXPECT_EQ(folder.on_disk("keep"), "x");
  path().remove();
}

}  // namespace
}  // namespace corvane::fs
