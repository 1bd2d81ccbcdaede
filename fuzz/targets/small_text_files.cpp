// The game's small text files, the input's first byte picking which and
// the rest its text: "dependencies.txt" of a project below "BASE/data"
// (read into the search path), "version.txt" (the title's version) and
// "completed.txt" (copied to the player's folder when the game is won).
// fuzz-options: -max_len=4096
#include <fstream>

#include <boost/filesystem.hpp>

#include "fuzz/support/fuzz_support.hpp"
#include "game/ui/resource_archive.hpp"
#include "game/ui/user_data_directory.hpp"
#include "game/world/game_state.hpp"
#include "game/world/screen_builtins.hpp"
#include "game/world/version_text.hpp"
#include "support/tile_content.hpp"
#include "util/decode_text.hpp"
#include "util/fs/cache.hpp"
#include "util/fs/dir_archive.hpp"
#include "util/fs/project_path.hpp"

namespace {

using namespace corvane;
using namespace corvane::vantrel;
namespace bfs = boost::filesystem;

// A project of its own below the real "BASE" folder (the program's),
// removed again at exit.
class base_project {
 public:
  base_project()
      : name("fuzz-" + bfs::unique_path("%%%%%%%%").string()),
        // Found now: the mount table may be gone at exit.
        folder(dynamic_cast<fs::dir_archive&>(*fs::get_node("BASE")->attached_archive()).resolve("data/" + name)) {}
  base_project(const base_project&) = delete;
  base_project& operator=(const base_project&) = delete;
  ~base_project() {
    boost::system::error_code ignored;
    bfs::remove_all(folder, ignored);
  }

  const std::string name;
  const bfs::path folder;
};

bool starts_with(const std::string& text, const char* start) { return text.rfind(start, 0) == 0; }

void read_dependencies(const std::string& text) {
  static const base_project project;
  bfs::create_directories(project.folder);
  std::ofstream((project.folder / "dependencies.txt").c_str(), std::ios::binary) << text;
  fs::flush_all();
  const fs::path search = fs::project_path(project.name);
  // A line names one project; it never adds alternatives of its own.
  fuzzing::check(search.secondary_alternatives().empty(), "a dependency added a secondary alternative");
  for (const auto& alternative : search.main_alternatives()) {
    const std::string& name = alternative->full_path();
    fuzzing::check(starts_with(name, "BASE/data/") || starts_with(name, "BASE/intermediate/data/") ||
                       starts_with(name, "BASE/res/"),
                   "a dependency reached outside the data folders");
  }
}

void read_version(const vantrel::testing::tile_content& files, const std::string& text) {
  files.folder.put("version.txt", text);
  fs::dir_archive archive(files.folder.path().string());
  std::string version;
  load_version_text(archive, version);
  // Read as text: line ends and encoding as every text file's.
  std::string expected = decode_text(text);
  if (!expected.empty() && expected.back() == '\n') expected.pop_back();
  fuzzing::check(version == expected, "the version is the text less one final line feed");
}

void copy_completed(const vantrel::testing::tile_content& files, const std::string& text) {
  static const corvane::testing::temp_folder user_folder;
  user_data_directory() = user_folder.path();
  files.folder.put("completed.txt", text);
  fs::flush_all();
  builtins::end_game();
  fs::flush_all();
  fuzzing::check(user_folder.on_disk("completed.txt") == text, "the completed file is copied as it is");
  user_data_directory().clear();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const vantrel::testing::tile_content files;
  if (size == 0) return 0;
  const std::string text = fuzzing::input_bytes(data + 1, size - 1);
  fuzzing::expect_refusal_or_success([&] {
    switch (data[0] % 3) {
      case 0: read_dependencies(text); break;
      case 1: read_version(files, text); break;
      default: copy_completed(files, text); break;
    }
  });
  return 0;
}
