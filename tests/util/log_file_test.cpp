#include "util/log_file.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "support/log_capture.hpp"
#include "support/stderr_capture.hpp"
#include "support/temp_folder.hpp"
#include "util/regular_file.hpp"

namespace corvane {
namespace {

using testing::temp_folder;

// The line texts of a log file, without time stamps.
std::vector<std::string> texts_in(const std::string& content) {
  std::vector<std::string> texts;
  std::size_t begin = 0;
  while (begin < content.size()) {
    const std::size_t end = content.find('\n', begin);
    const std::string line = content.substr(begin, end - begin);
    const std::size_t text = line.find("] ");
    texts.push_back(text == std::string::npos ? line : line.substr(text + 2));
    begin = end + 1;
  }
  return texts;
}

TEST(LogFile, KeepsTheLinesOfItsMinimumLevelAndAbove) {
  temp_folder folder;
  {
    log_file all((folder / "log.txt").string(), log_info);
    log_file errors((folder / "error_log.txt").string(), log_error);
    log(log_debug, "debug");
    log(log_warning, "warning");
    log(log_error, "error");
    log(log_raw, "raw");
    // Flushed per line: complete while the sinks still live.
    EXPECT_EQ(texts_in(folder.on_disk("log.txt")), (std::vector<std::string>{"warning", "error", "raw"}));
    EXPECT_EQ(texts_in(folder.on_disk("error_log.txt")), (std::vector<std::string>{"error", "raw"}));
  }
  // Unregistered before closing: later lines reach neither file.
  log(log_error, "after");
  EXPECT_EQ(texts_in(folder.on_disk("error_log.txt")), (std::vector<std::string>{"error", "raw"}));
}

TEST(LogFile, EveryFormOfTheNameOpensTheSameFileAndEmptiesIt) {
  temp_folder folder;
  const std::string name = (folder / "sub/log.txt").string();
  const std::vector<std::function<std::unique_ptr<log_file>()>> forms = {
      [&] { return std::make_unique<log_file>(path_t(name), log_info); },
      [&] { return std::make_unique<log_file>(name, log_info); },
      [&] { return std::make_unique<log_file>(name.c_str(), log_info); },
      [&] { return std::make_unique<log_file>(fs::path(folder.root_name() + "/sub/log.txt"), log_info); },
  };
  for (std::size_t i = 0; i < forms.size(); ++i) {
    folder.put("sub/log.txt", "old content\n");
    {
      const std::unique_ptr<log_file> file = forms[i]();
      EXPECT_EQ(folder.on_disk("sub/log.txt"), "") << i;
      log(log_info, "form " + std::to_string(i));
    }
    EXPECT_EQ(texts_in(folder.on_disk("sub/log.txt")), std::vector<std::string>{"form " + std::to_string(i)}) << i;
  }
}

// A flood of lines stops at the bound with the one last line; every line
// before it is whole, and the console still gets what the file no longer does.
TEST(LogFile, StopsGrowingAtItsBoundWithALastLine) {
  temp_folder folder;
  const std::string text(std::size_t{1} << 20, 'x');
  log_file file((folder / "log.txt").string(), log_info);
  {
    const testing::stderr_capture nobody_reads("/dev/null");
    for (std::uint64_t i = 0; i <= max_log_file_size >> 20; ++i) log(log_info, text);
  }
  const testing::stderr_capture console;
  log(log_info, "after the bound");
  EXPECT_NE(console.text().find("after the bound"), std::string::npos);
  std::string content;
  ASSERT_EQ(read_regular_file(folder / "log.txt", content), regular_read::done);
  EXPECT_LE(content.size(), max_log_file_size);
  EXPECT_GT(content.size(), max_log_file_size - 2 * text.size());
  const std::vector<std::string> texts = texts_in(content);
  ASSERT_GE(texts.size(), 2u);
  EXPECT_EQ(texts.back() + "\n", log_file_full_line);
  for (std::size_t i = 0; i + 1 < texts.size(); ++i) ASSERT_EQ(texts[i], text) << i;
}

TEST(LogFile, AFileThatCannotBeMadeLosesItsLinesOnly) {
  temp_folder folder;
  folder.put("folder/x", "");
  folder.put("file", "");
  testing::log_capture capture;
  // A folder where the file must go, and a file where its folder must go.
  log_file in_the_way((folder / "folder").string(), log_trace);
  log_file no_folder((folder / "file/log.txt").string(), log_trace);
  log(log_error, "still logged");
  EXPECT_TRUE(capture.contains(log_error, "still logged"));
  EXPECT_EQ(folder.on_disk("file"), "");
}

}  // namespace
}  // namespace corvane
