// The configuration-variable file, read by load_config from a configuration
// folder of the target's own, with two variables registered.
// fuzz-options: -max_len=4096
#include <string>
#include <vector>

#include "core/config_dir.hpp"
#include "core/config_file.hpp"
#include "core/config_var.hpp"
#include "fuzz/support/fuzz_support.hpp"
#include "support/temp_folder.hpp"
#include "util/command_line.hpp"
#include "util/fs/cache.hpp"

namespace {

using namespace corvane;

// Keeps the last value it was given, from the file or from an argument.
class text_var : public config_var_base {
 public:
  explicit text_var(const char* name) : config_var_base(name) {}
  std::string value_text() const override { return value; }
  void parse_value(const std::string& text) override { value = text; }
  void parse_override(const std::string& text) override { value = text; }
  std::string value;
};

// The folder is decided once per process, from the "--config-dir" option.
void use_own_config_folder() {
  static const testing::temp_folder folder;
  static const bool chosen = [] {
    std::string program = "fuzz";
    std::string option = "--config-dir=" + folder.path().string();
    char* argv[] = {program.data(), option.data(), nullptr};
    init_command_line(2, argv);
    get_config_dir();
    return true;
  }();
  (void)chosen;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  use_own_config_folder();
  static text_var volume("volume");
  static text_var name("name");
  config_file_path().write(fuzzing::input_bytes(data, size));
  fs::flush_all();
  fuzzing::expect_refusal_or_success([] { load_config(std::vector<std::string>{"fuzz", "name=override"}); });
  fuzzing::check(name.value == "override", "the argument wins over the file");
  return 0;
}
