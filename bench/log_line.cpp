// Logging one error line, as a hostile script makes the lexer do for every
// byte it does not know, against plain stdio doing the same work: stamp the
// line with the local time and write it to the console (stderr, unbuffered)
// and to the game's two log files, each flushed per line.
//
// The console goes to /dev/null or to a real file (console:0 and console:1);
// a terminal is not measured. Before timing, both sides must write the same
// bytes to the console and to both files, time stamps aside.
#include <cstdio>
#include <ctime>
#include <optional>
#include <string>

#include <benchmark/benchmark.h>

#include "support/compare_main.hpp"
#include "support/stderr_capture.hpp"
#include "support/temp_folder.hpp"
#include "util/log_file.hpp"
#include "util/platform/null_console.hpp"

namespace {

using corvane::testing::temp_folder;

const std::string line_text =
    "Lexer error in file \"areas/hostile.txt\" at line 1, column 1048576: "
    "Unrecognized character: \t (0x09)";

// Where the console copy goes while alive: /dev/null, or a file.
class console_target {
 public:
  explicit console_target(bool to_file) {
    if (to_file)
      file.emplace();
    else
      null.emplace();
  }
  std::string text() const { return file ? file->text() : std::string(); }

 private:
  std::optional<corvane::platform::null_console> null;
  std::optional<corvane::testing::stderr_capture> file;
};

// The game's two files: every line from info up, and the errors alone.
struct our_files {
  explicit our_files(const temp_folder& folder)
      : general((folder / "log.txt").string(), corvane::log_info),
        errors((folder / "error_log.txt").string(), corvane::log_error) {}
  corvane::log_file general;
  corvane::log_file errors;
};

class stdio_files {
 public:
  explicit stdio_files(const temp_folder& folder)
      : general(std::fopen((folder / "log.txt").c_str(), "wb")),
        errors(std::fopen((folder / "error_log.txt").c_str(), "wb")) {}
  stdio_files(const stdio_files&) = delete;
  stdio_files& operator=(const stdio_files&) = delete;
  ~stdio_files() {
    if (general) std::fclose(general);
    if (errors) std::fclose(errors);
  }
  bool good() const { return general && errors; }

  void log_error(const std::string& text) {
    char stamp[32];
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    std::strftime(stamp, sizeof stamp, "%Y-%b-%d %H:%M:%S", &local);
    std::fprintf(stderr, "[%s err] %s\n", stamp, text.c_str());
    for (std::FILE* file : {general, errors}) {
      std::fprintf(file, "[%s err] %s\n", stamp, text.c_str());
      std::fflush(file);
    }
  }

 private:
  std::FILE* general;
  std::FILE* errors;
};

void BM_ours_error_line(benchmark::State& state) {
  const temp_folder folder;
  const console_target console(state.range(0) != 0);
  const our_files files(folder);
  for (auto _ : state) corvane::log(corvane::log_error, line_text);
  state.SetItemsProcessed(state.iterations());
}

void BM_peer_error_line__stdio(benchmark::State& state) {
  const temp_folder folder;
  const console_target console(state.range(0) != 0);
  stdio_files files(folder);
  if (!files.good()) return state.SkipWithError("cannot open the log files");
  for (auto _ : state) files.log_error(line_text);
  state.SetItemsProcessed(state.iterations());
}

BENCHMARK(BM_ours_error_line)->ArgName("console")->Arg(0)->Arg(1)->MinTime(0.5);
BENCHMARK(BM_peer_error_line__stdio)->ArgName("console")->Arg(0)->Arg(1)->MinTime(0.5);

// The bytes each side wrote for a few lines, every time stamp blanked.
struct written {
  std::string console, general, errors;
  bool operator==(const written&) const = default;
};

std::string without_stamps(std::string text) {
  // "[YYYY-Mon-DD HH:MM:SS err] ": the stamp is the 20 bytes after '['.
  for (std::size_t at = 0; at + 21 < text.size();) {
    if (text[at] == '[') text.replace(at + 1, 20, 20, '#');
    const std::size_t end = text.find('\n', at);
    if (end == std::string::npos) break;
    at = end + 1;
  }
  return text;
}

template <typename Write>
written write_a_few(Write write_lines) {
  const temp_folder folder;
  std::string console;
  {
    const console_target target(true);
    write_lines(folder);
    console = target.text();
  }
  return {without_stamps(console), without_stamps(folder.on_disk("log.txt")),
          without_stamps(folder.on_disk("error_log.txt"))};
}

}  // namespace

int main(int argc, char** argv) {
  constexpr int lines = 3;
  const written ours = write_a_few([](const temp_folder& folder) {
    const our_files files(folder);
    for (int i = 0; i < lines; ++i) corvane::log(corvane::log_error, line_text);
  });
  const written stdio = write_a_few([](const temp_folder& folder) {
    stdio_files files(folder);
    for (int i = 0; i < lines; ++i) files.log_error(line_text);
  });
  if (ours.console.empty() || !(ours == stdio)) {
    std::fprintf(stderr, "the two sides wrote different bytes:\nours:\n%s%s%s\nstdio:\n%s%s%s\n", ours.console.c_str(),
                 ours.general.c_str(), ours.errors.c_str(), stdio.console.c_str(), stdio.general.c_str(),
                 stdio.errors.c_str());
    return 1;
  }
  std::printf("both sides wrote the same %zu console bytes and the same two files\n", ours.console.size());
  corvane::bench::compare_options options;
  options.cpu_time = true;
  return corvane::bench::compare_main(argc, argv, options);
}
