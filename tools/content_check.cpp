// Checks the game's data before anyone plays it: every script through the
// game's own readers, every name it uses looked up
// (tools/content/check/content_check.hpp). The first fault goes to standard
// error as "file:line: message", with status 1; file names start with
// SOURCES (where the files came from) when it is given.
#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <iostream>

#include "game/ui/resource_archive.hpp"
#include "game/ui/sdl_guard.hpp"
#include "tools/content/check/content_check.hpp"
#include "tools/content/tool_main.hpp"

namespace content = corvane::content;

namespace {

// The game's readers copy every log line to standard error; the check tells
// only its first fault, so their lines go nowhere while it runs.
class quiet_standard_error {
 public:
  quiet_standard_error() : saved(::dup(STDERR_FILENO)) {
    const int null = ::open("/dev/null", O_WRONLY);
    if (null >= 0) {
      ::dup2(null, STDERR_FILENO);
      ::close(null);
    }
  }
  ~quiet_standard_error() {
    if (saved < 0) return;
    ::dup2(saved, STDERR_FILENO);
    ::close(saved);
  }
  quiet_standard_error(const quiet_standard_error&) = delete;
  quiet_standard_error& operator=(const quiet_standard_error&) = delete;

 private:
  int saved;
};

}  // namespace

int main(int argc, char** argv) {
  int status = 0;
  const int usage_status = content::run_tool(
      {"content_check", "FOLDER_OR_ARCHIVE [SOURCES]", 1, 2}, argc, argv,
      [&](const std::vector<std::string>& arguments) {
        if (std::filesystem::is_directory(arguments[0])) {
          corvane::vantrel::resource_archive.add_directory(arguments[0]);
        } else if (!corvane::vantrel::resource_archive.add_archive(arguments[0])) {
          throw std::runtime_error("cannot open '" + arguments[0] + "'");
        }
        std::optional<content::content_error> error;
        {
          const quiet_standard_error quiet;
          // The caches the readers fill release SDL's part through the guard;
          // the check opens no window and plays nothing.
          ::setenv("SDL_VIDEODRIVER", "dummy", 1);
          ::setenv("SDL_AUDIODRIVER", "dummy", 1);
          const corvane::vantrel::sdl_guard sdl;
          error = content::check_content();
        }
        if (error) {
          if (arguments.size() == 2) error->file = (std::filesystem::path(arguments[1]) / error->file).string();
          std::cerr << content::content_error_text(*error) << "\n";
          status = 1;
        }
      });
  return usage_status != 0 ? usage_status : status;
}
