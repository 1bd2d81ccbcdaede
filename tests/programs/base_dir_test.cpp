// Runs beside a "base_dir.txt" that names BASE_DIR_TARGET, so "BASE" is that
// folder rather than the executable's own.
#include <gtest/gtest.h>

#include <boost/filesystem.hpp>
#include <fstream>

#include "tools/content/res_archive_writer.hpp"
#include "util/exception.hpp"
#include "util/fs/cache.hpp"

namespace corvane::fs {
namespace {

namespace bfs = boost::filesystem;
const bfs::path target = BASE_DIR_TARGET;

// Each test owns its own names below the shared target folder.
void put(const std::string& name, const std::string& content) {
  bfs::create_directories((target / name).parent_path());
  std::ofstream((target / name).c_str(), std::ios::binary) << content;
}

TEST(BaseDir, RedirectsTheBaseMount) {
  put("redirect/probe.txt", "found in the redirected folder");
  EXPECT_EQ(get_node("BASE/redirect/probe.txt")->read(), "found in the redirected folder");
  EXPECT_EQ(get_node("BASE/redirect")->list(), std::vector<std::string>{"probe.txt"});
  EXPECT_FALSE(get_node("BASE/base_dir.txt")->exists());
  try {
    get_node("BASE")->read();
    ADD_FAILURE() << "BASE itself read as a file";
  } catch (const file_not_found& e) {
    EXPECT_EQ(*boost::get_error_info<file_name_info_tag>(e), "BASE");
  }
}

TEST(BaseDir, FindsEntriesInsidePackedArchivesBelowTheBase) {
  put("res/pack.brindlow", content::pack_res_archive({{"maps/x", "map bytes", true}}, {1}));
  EXPECT_EQ(get_node("BASE/res/pack.brindlow/maps/x")->read(), "map bytes");
  EXPECT_TRUE(get_node("BASE/res/pack.brindlow/maps/x")->exists());
  EXPECT_FALSE(get_node("BASE/res/pack.brindlow/maps/y")->exists());
}

}  // namespace
}  // namespace corvane::fs
