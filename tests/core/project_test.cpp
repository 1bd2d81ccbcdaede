/*
 * Checks the search path on which project files are looked up, and how start-up and registrations
 * change it. Registrations append alternatives, and a read takes the first one that has the file.
 * `init_project` replaces whatever was registered before it; after a call with a non-empty program
 * path, further calls change nothing.
 */
#include "core/project.hpp"

#include <gtest/gtest.h>

#include "support/fresh_process.hpp"
#include "support/log_capture.hpp"
#include "support/temp_folder.hpp"
#include "util/exception.hpp"

namespace corvane {
namespace {

using testing::log_capture;
using testing::temp_folder;

// The alternatives in search order, separated by "|". Tests compare the whole string, so order
// matters as much as content.
const std::string product_search_path =
    "BASE/data/ilvars_doziz|BASE/intermediate/data/ilvars_doziz|BASE/res/ilvars_doziz.brindlow";

// The project path is process-wide: each case runs in a fresh process.

TEST(Project, BeforeStartUpNothingIsFoundAndRegistrationsAddAlternatives) {
  // A missing directory is still added as an alternative, while a resource file that cannot be
  // opened is logged but left out. "both" comes from the first directory because it was registered
  // earlier, and "only" falls through to the second. Reading as text drops the byte order mark and
  // turns "\r\n" into "\n"; the plain read keeps both. A write goes to the first alternative
  // alone, which is checked on disk after the flush.
  CORVANE_EXPECT_IN_FRESH_PROCESS({
    EXPECT_TRUE(current_project_path().empty());
    EXPECT_FALSE(project_file_exists("x"));
    EXPECT_THROW(read_project_file("x"), file_not_found);

    temp_folder first;
    temp_folder second;
    first.put("both", "\xef\xbb\xbf" "first\r\n");
    second.put("both", "second");
    second.put("only", "only second");
    log_capture capture;
    register_directory(first.path().string());
    register_directory((first / "missing").string());
    EXPECT_FALSE(register_resource_file((second / "absent.brindlow").string()));
    register_directory(second.path().string());
    EXPECT_EQ(capture.texts(log_info), (std::vector<std::string>{
                                           "Registering directory: " + first.path().string(),
                                           "Registering directory: " + (first / "missing").string(),
                                           "Registering resource file: " + (second / "absent.brindlow").string(),
                                           "Registering directory: " + second.path().string(),
                                       }));
    EXPECT_EQ(current_project_path().to_string(),
              first.root_name() + "|" + first.root_name() + "/missing|" + second.root_name());
    EXPECT_EQ(get_project_path().to_string(), current_project_path().to_string());

    EXPECT_EQ(read_project_file("both"), "\xef\xbb\xbf" "first\r\n");
    EXPECT_EQ(read_project_text("both"), "first\n");
    std::string out;
    read_project_file("only", out);
    EXPECT_EQ(out, "only second");
    read_project_text("both", out);
    EXPECT_EQ(out, "first\n");
    EXPECT_TRUE(project_file_exists("only"));
    try {
      read_project_file("none");
      // Reached only if the read returns; without it a missing exception would pass unnoticed.
      ADD_FAILURE() << "no throw";
    } catch (const file_not_found& e) {
      // The error carries every path that was tried, in search order, including the one under the
      // missing directory.
      EXPECT_EQ(*boost::get_error_info<file_name_info_tag>(e),
                first.root_name() + "/none|" + first.root_name() + "/missing/none|" + second.root_name() + "/none");
    }

    write_project_file("new", "written");
    EXPECT_EQ(read_project_file("new"), "written");
    fs::flush_all();
    EXPECT_EQ(first.on_disk("new"), "written");
    EXPECT_EQ(second.on_disk("new"), "<missing>");

    EXPECT_TRUE(register_resource_file((second / "only").string()));
    EXPECT_EQ(current_project_path().main_alternatives().back()->full_path(), second.root_name() + "/only");
  });
}

TEST(Project, StartUpSetsTheProductsSearchPathOnce) {
  // "/lost" is registered before start-up and vanishes when the path is set. "/kept" comes
  // afterwards and survives the second call, which logs nothing, hence the count of 1.
  CORVANE_EXPECT_IN_FRESH_PROCESS({
    register_directory("/lost");
    log_capture capture;
    init_project("program");
    EXPECT_EQ(current_project_path().to_string(), product_search_path);
    EXPECT_TRUE(capture.contains(log_info, "Initializing project path: ilvars_doziz"));
    register_directory("/kept");
    init_project("another program");
    EXPECT_EQ(current_project_path().to_string(), product_search_path + "|ROOT/kept");
    EXPECT_EQ(capture.count("Initializing project path:"), 1u);
  });
}

TEST(Project, AnEmptyProgramPathDoesNotCountAsStarted) {
  // The empty call sets the path as usual, but the next call sets it again, which is why "/lost",
  // registered between the two, is gone at the end.
  CORVANE_EXPECT_IN_FRESH_PROCESS({
    init_project("");
    EXPECT_EQ(current_project_path().to_string(), product_search_path);
    register_directory("/lost");
    init_project("program");
    EXPECT_EQ(current_project_path().to_string(), product_search_path);
  });
}

}  // namespace
}  // namespace corvane
