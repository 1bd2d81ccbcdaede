// An Impulse Tracker module from a tune written as text
// (tools/content/sound_writers.hpp).
#include "tools/content/output_file.hpp"
#include "tools/content/sound_writers.hpp"
#include "tools/content/tool_main.hpp"

namespace content = corvane::content;

int main(int argc, char** argv) {
  return content::run_tool({"mkmodule", "TUNE.txt OUTPUT.it", 2, 2}, argc, argv,
                           [](const std::vector<std::string>& arguments) {
                             const content::tracker_tune tune =
                                 content::parse_tracker_tune(content::read_input_file(arguments[0]));
                             content::write_output_file(arguments[1], content::impulse_tracker_module(tune));
                           });
}
