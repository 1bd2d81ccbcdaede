// Packs files into a resource archive: every file below ROOT, or the files
// named (relative to ROOT), under their names relative to ROOT.
#include <algorithm>
#include <filesystem>

#include "tools/content/output_file.hpp"
#include "tools/content/res_archive_writer.hpp"
#include "tools/content/tool_main.hpp"

namespace content = corvane::content;
namespace fs = std::filesystem;

int main(int argc, char** argv) {
  // The largest size_t as upper limit leaves the number of FILE arguments open. The work takes its
  // arguments by value because it may erase the option from them.
  return content::run_tool(
      {"pack", "[--legacy] OUTPUT ROOT [FILE...]", 2, static_cast<std::size_t>(-1)}, argc, argv,
      [](std::vector<std::string> arguments) {
        content::archive_form form = content::archive_form::current;
        if (arguments.front() == "--legacy") {
          form = content::archive_form::legacy;
          arguments.erase(arguments.begin());
        }
        // run_tool counts "--legacy" as an argument, so "--legacy OUTPUT" meets its minimum of 2
        // and has to be caught here, before arguments[1] is read.
        if (arguments.size() < 2) throw std::invalid_argument("an OUTPUT and a ROOT are needed");
        const fs::path output = arguments[0], root = arguments[1];
        std::vector<std::string> names(arguments.begin() + 2, arguments.end());
        if (names.empty()) {
          for (const fs::directory_entry& e : fs::recursive_directory_iterator(root))
            if (e.is_regular_file()) names.push_back(e.path().lexically_relative(root).generic_string());
        }
        std::vector<content::archive_entry> entries;
        for (const std::string& name : names) entries.push_back({name, content::read_input_file(root / name)});
        // The files have all been read by now, so one that cannot be read stops the run before the
        // output is written.
        content::write_output_file(output, content::write_res_archive(std::move(entries), form));
      });
}
