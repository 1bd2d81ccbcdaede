#include <gtest/gtest.h>

#include <string>

#include <boost/filesystem/fstream.hpp>
#include <boost/filesystem/operations.hpp>

#include "util/native_path.hpp"

namespace corvane {
namespace {

TEST(NativePath, Utf8BytesPassThroughBothWays) {
  const std::string name = "save/\xC3\xA9t\xC3\xA9.txt";
  EXPECT_EQ(to_path(name).native(), name);
  EXPECT_EQ(to_utf8(to_path(name)), name);
  EXPECT_EQ(to_utf8(path_t()), "");
  // The way back is text decoding: a CR in a host name comes back as LF.
  EXPECT_EQ(to_utf8(path_t("a\rb")), "a\nb");
}

TEST(NativePath, CreatingParentMakesTheFolderChainOnly) {
  const path_t root = boost::filesystem::temp_directory_path() / boost::filesystem::unique_path("corvane-%%%%-%%%%");

  const std::string name = (root / "a" / "b" / "file.txt").string();
  const path_t path = to_path_creating_parent(name);
  EXPECT_EQ(path.native(), name);
  EXPECT_TRUE(boost::filesystem::is_directory(root / "a" / "b"));
  EXPECT_FALSE(boost::filesystem::exists(path));
  EXPECT_EQ(to_path_creating_parent("bare_name").native(), "bare_name");

  // A plain file where a folder of the chain must go.
  boost::filesystem::ofstream(path) << "x";
  EXPECT_THROW(to_path_creating_parent((path / "inner" / "x").string()), boost::filesystem::filesystem_error);
  boost::filesystem::remove_all(root);
}

}  // namespace
}  // namespace corvane
