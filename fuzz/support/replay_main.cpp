// Replays saved inputs through a fuzz target without libFuzzer: every file
// named on the command line, or found below a named folder, in sorted order.
// A missing folder counts as empty, so a target may have no regressions yet.
// Exits 1 when the target lets an exception out; a sanitizer report ends the
// run on its own.
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <fcntl.h>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

// Present only in sanitizer builds: lets the reports go to the saved stderr
// while the parsers' console log goes to /dev/null.
extern "C" __attribute__((weak)) void __sanitizer_set_report_fd(void* fd);

namespace {

std::vector<std::filesystem::path> inputs_of(const std::filesystem::path& argument) {
  std::vector<std::filesystem::path> found;
  if (std::filesystem::is_regular_file(argument)) {
    found.push_back(argument);
  } else if (std::filesystem::is_directory(argument)) {
    for (const auto& entry : std::filesystem::recursive_directory_iterator(argument))
      if (entry.is_regular_file()) found.push_back(entry.path());
    std::sort(found.begin(), found.end());
  }
  return found;
}

std::string read_file(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The console copy of the log would bury the one line that matters; with a
// sanitizer to report elsewhere, stderr goes to /dev/null. Returns where
// this program's own messages go.
std::FILE* quiet_console() {
  if (!__sanitizer_set_report_fd) return stderr;
  const int saved = ::dup(STDERR_FILENO);
  const int null = ::open("/dev/null", O_WRONLY);
  if (saved < 0 || null < 0) return stderr;
  __sanitizer_set_report_fd(reinterpret_cast<void*>(static_cast<std::intptr_t>(saved)));
  ::dup2(null, STDERR_FILENO);
  ::close(null);
  return ::fdopen(saved, "w");
}

}  // namespace

int main(int argc, char** argv) {
  std::FILE* out = quiet_console();
  std::size_t count = 0;
  for (int i = 1; i < argc; ++i) {
    for (const std::filesystem::path& path : inputs_of(argv[i])) {
      // Named before the run, so a sanitizer report follows its file.
      std::fprintf(out, "replay %s\n", path.c_str());
      std::fflush(out);
      const std::string bytes = read_file(path);
      try {
        LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
      } catch (const std::exception& e) {
        std::fprintf(out, "%s: exception escaped the target: %s\n", path.c_str(), e.what());
        return 1;
      } catch (...) {
        std::fprintf(out, "%s: exception escaped the target\n", path.c_str());
        return 1;
      }
      ++count;
    }
  }
  std::fprintf(out, "%zu inputs replayed\n", count);
  return 0;
}
