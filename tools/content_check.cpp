// Checks the game's data before anyone plays it: every script through the
// game's own readers, every name it uses looked up
// (tools/content/check/content_check.hpp). The first fault goes to standard
// error as "file:line: message", with status 1; file names start with
// SOURCES (where the files came from) when it is given, and a map's mistakes
// are named in its text source "NAME.map" in MAP_SOURCES when that is given.
#include <stdlib.h>

#include <filesystem>
#include <iostream>

#include "game/ui/resource_archive.hpp"
#include "game/ui/sdl_guard.hpp"
#include "tools/content/check/content_check.hpp"
#include "tools/content/tool_main.hpp"
#include "util/platform/null_console.hpp"

namespace content = corvane::content;

int main(int argc, char** argv) {
  int status = 0;
  const int usage_status = content::run_tool(
      {"content_check", "FOLDER_OR_ARCHIVE [SOURCES [MAP_SOURCES]]", 1, 3}, argc, argv,
      [&](const std::vector<std::string>& arguments) {
        if (std::filesystem::is_directory(arguments[0])) {
          corvane::vantrel::resource_archive.add_directory(arguments[0]);
        } else if (!corvane::vantrel::resource_archive.add_archive(arguments[0])) {
          throw std::runtime_error("cannot open '" + arguments[0] + "'");
        }
        std::optional<content::content_error> error;
        {
          // The readers copy every log line to the console; the check tells
          // only its first fault.
          const corvane::platform::null_console quiet;
          // The caches the readers fill release SDL's part through the guard;
          // the check opens no window and plays nothing.
          ::setenv("SDL_VIDEODRIVER", "dummy", 1);
          ::setenv("SDL_AUDIODRIVER", "dummy", 1);
          const corvane::vantrel::sdl_guard sdl;
          error = content::check_content(arguments.size() == 3 ? arguments[2] : std::string());
        }
        if (error) {
          if (arguments.size() >= 2 && !error->named_in_full) error->file = (std::filesystem::path(arguments[1]) / error->file).string();
          std::cerr << content::content_error_text(*error) << "\n";
          status = 1;
        }
      });
  return usage_status != 0 ? usage_status : status;
}
