/*
 * Checks how named configuration variables register themselves, how "name=value" lines reach them,
 * and how the configuration file is saved and loaded. The variable type defined here logs each
 * call it receives, so a test can tell a value from the file from one given as an argument, and
 * can check their order. Registration lasts as long as the object, so variables are locals or
 * owned pointers and the shared map is empty again after each test. Tests that touch the file go
 * through a fixture that settles the folder before anything is saved or loaded.
 */
#include "core/config_var.hpp"

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/config_dir.hpp"
#include "core/config_file.hpp"
#include "support/log_capture.hpp"
#include "support/temp_folder.hpp"
#include "util/command_line.hpp"

namespace corvane {
namespace {

using testing::log_capture;

// Keeps its value as text and records how each value arrived.
class text_var : public config_var_base {
 public:
  text_var(const char* name, std::string initial) : config_var_base(name), value(std::move(initial)) {}

  std::string value_text() const override { return value; }
  void parse_value(const std::string& text) override {
    value = text;
    calls.push_back("file:" + text);
  }
  void parse_override(const std::string& text) override {
    value = text;
    calls.push_back("arg:" + text);
  }

  std::string value;
  // Oldest call first. The prefix "file:" or "arg:" names the entry point used, which the value
  // alone could not show.
  std::vector<std::string> calls;
};

// The configuration folder is decided once per process: every case of a
// process shares one folder of its own, given by "--config-dir=", and starts
// without a "config" file.
class ConfigVar : public ::testing::Test {
 protected:
  void SetUp() override {
    // Static, so the first case creates the folder and later cases reuse it; a folder per case
    // would not match the one already decided for the process.
    static const testing::temp_folder folder;
    std::string program = "program";
    std::string option = "--config-dir=" + folder.path().string();
    char* argv[] = {program.data(), option.data(), nullptr};
    init_command_line(2, argv);
    // Called for its side effect: it settles the folder while the option above is in force.
    get_config_dir();
    config_file_path().remove();
  }
  // Queued writes reach the disk before the folder goes at exit.
  void TearDown() override { fs::flush_all(); }

  static void write_file(const std::string& text) { config_file_path().write(text); }
  static std::string file_text() { return config_file_path().read(); }
};

// A std::map iterates in key order, so expected lists must be alphabetical, whatever the order of
// creation.
std::vector<std::string> names_in(const std::map<std::string, config_var_base*>& vars) {
  std::vector<std::string> names;
  for (const auto& [name, var] : vars) names.push_back(name);
  return names;
}

TEST(ConfigVarRegistry, VariablesRegisterUntilDestroyed) {
  EXPECT_TRUE(config_var_map().empty());
  auto oldest = std::make_unique<text_var>("dup", "1");
  auto middle = std::make_unique<text_var>("dup", "2");
  auto newest = std::make_unique<text_var>("dup", "3");
  text_var other("other", "");
  // Of equal names the oldest stays in the map.
  EXPECT_EQ(config_var_map().at("dup"), oldest.get());
  oldest.reset();
  EXPECT_EQ(config_var_map().at("dup"), middle.get());
  // The newest is not the one in the map, so destroying it must leave the entry for the name
  // alone.
  newest.reset();
  EXPECT_EQ(config_var_map().at("dup"), middle.get());
  // With the last "dup" gone the name itself must disappear, leaving just "other".
  middle.reset();
  EXPECT_EQ(names_in(config_var_map()), std::vector<std::string>{"other"});
}

TEST(ConfigVarRegistry, DestroyingAMiddleVariableKeepsTheOthers) {
  text_var a("a", "");
  auto b = std::make_unique<text_var>("b", "");
  text_var c("c", "");
  b.reset();
  EXPECT_EQ(names_in(config_var_map()), (std::vector<std::string>{"a", "c"}));
}

TEST(ParseConfigLine, SplitsAtTheFirstEqualsSign) {
  struct case_t {
    const char* line;
    bool is_override;
    bool result;
    std::vector<std::string> calls;
    const char* warning;
  };
  // The result tells whether the line had an equals sign, not whether a variable took the value:
  // "=5" returns true with a warning, while "alpha" returns false in silence. Names are compared
  // as written, so blanks or leading dashes make them unknown. Splitting "alpha=a=b" at the first
  // sign leaves "a=b" as the value.
  const std::vector<case_t> cases = {
      {"alpha=1", false, true, {"file:1"}, nullptr},
      {"alpha=1", true, true, {"arg:1"}, nullptr},
      {"alpha=a=b", false, true, {"file:a=b"}, nullptr},
      {"alpha=", false, true, {"file:"}, nullptr},
      {"alpha", false, false, {}, nullptr},
      {"=5", false, true, {}, "Unrecognized config variable: ''"},
      {" alpha = 1", false, true, {}, "Unrecognized config variable: ' alpha '"},
      {"--alpha=1", true, true, {}, "Unrecognized config variable: '--alpha'"},
  };
  for (const case_t& c : cases) {
    // A new variable per case starts with no calls, and it leaves the map before the next one of
    // the same name registers.
    text_var alpha("alpha", "0");
    log_capture capture;
    EXPECT_EQ(parse_config_line(config_var_map(), c.line, c.is_override), c.result) << c.line;
    EXPECT_EQ(alpha.calls, c.calls) << c.line;
    if (c.warning)
      EXPECT_TRUE(capture.contains(log_warning, c.warning)) << c.line;
    else
      EXPECT_TRUE(capture.lines_from(log_warning).empty()) << c.line;
  }
}

TEST_F(ConfigVar, SaveWritesSortedLines) {
  // Created in reverse order, so the expected text shows sorting by name. The value "x=y" needs no
  // escaping, because loading splits at the first equals sign.
  text_var beta("beta", "two words");
  text_var alpha("alpha", "x=y");
  log_capture capture;
  save_config();
  EXPECT_EQ(file_text(), "alpha=x=y\nbeta=two words\n");
  const std::string file = config_file_path().to_string();
  EXPECT_EQ(file, (fs::path(get_config_dir()) / "config").to_string());
  EXPECT_EQ(file.find("//"), std::string::npos);
  EXPECT_TRUE(capture.contains(log_info, "Saving configuration to " + file + "..."));
  EXPECT_TRUE(capture.contains(log_debug, "Really saving configuration..."));
}

TEST_F(ConfigVar, SaveWithoutVariablesEmptiesTheFile) {
  write_file("old=1\n");
  save_config();
  EXPECT_EQ(file_text(), "");
}

TEST_F(ConfigVar, LoadReadsLinesWhateverTheirEnds) {
  text_var alpha("alpha", "0");
  text_var beta("beta", "0");
  // Mixes CR LF, bare LF and a final CR without LF. Blank lines are skipped silently, so just
  // "[section]" and "unknown" account for the two warnings, and the last value must come out as
  // "2=3" without its CR.
  write_file("alpha=1\r\n\r\n\n[section]\r\nunknown=3\nbeta=2=3\r");
  log_capture capture;
  load_config({"program"});
  EXPECT_EQ(alpha.calls, std::vector<std::string>{"file:1"});
  EXPECT_EQ(beta.calls, std::vector<std::string>{"file:2=3"});
  EXPECT_EQ(capture.lines_from(log_warning).size(), 2u);
  EXPECT_TRUE(capture.contains(log_warning, "Illegal line in config file: '[section]'"));
  EXPECT_TRUE(capture.contains(log_warning, "Unrecognized config variable: 'unknown'"));
  EXPECT_TRUE(capture.contains(log_info, "Parsing config file..."));
  // An existing file is not rewritten.
  EXPECT_EQ(file_text(), "alpha=1\r\n\r\n\n[section]\r\nunknown=3\nbeta=2=3\r");
}

TEST_F(ConfigVar, OverridesComeAfterTheFile) {
  text_var alpha("alpha", "0");
  write_file("alpha=1\n");
  load_config({"program", "alpha=2"});
  // Both calls are made, the argument's last, so alpha ends as "2".
  EXPECT_EQ(alpha.calls, (std::vector<std::string>{"file:1", "arg:2"}));
}

TEST_F(ConfigVar, MissingFileIsCreatedBeforeTheOverrides) {
  text_var alpha("alpha", "0");
  text_var beta("beta", "b");
  log_capture capture;
  // The first element stands for the program name and is skipped, even though it looks like an
  // assignment. "noequals" and "-" have no equals sign and are passed over without a warning.
  load_config({"alpha=program-path", "--alpha=1", "noequals", "alpha=5", "-", "beta=x"});
  // The file holds the values from before the arguments: alpha is saved as 0 although it ends as
  // 5. The call lists below have no "file:" entry, so the new file is not read back.
  EXPECT_EQ(file_text(), "alpha=0\nbeta=b\n");
  EXPECT_EQ(alpha.calls, std::vector<std::string>{"arg:5"});
  EXPECT_EQ(beta.calls, std::vector<std::string>{"arg:x"});
  // Raw arguments: the dashes belong to the name.
  EXPECT_EQ(capture.lines_from(log_warning).size(), 1u);
  EXPECT_TRUE(capture.contains(log_warning, "Unrecognized config variable: '--alpha'"));
}

}  // namespace
}  // namespace corvane
