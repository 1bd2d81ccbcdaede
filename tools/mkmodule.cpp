// An Impulse Tracker module from a tune written as text
// (tools/content/sound_writers.hpp).
#include "tools/content/output_file.hpp"
#include "tools/content/sound_writers.hpp"
#include "tools/content/tool_main.hpp"

namespace content = corvane::content;

int main(int argc, char** argv) {
  return content::run_tool({"mkmodule", "TUNE.txt OUTPUT.it", 2, 2}, argc, argv,
                           [](const std::vector<std::string>& arguments) {
                             // A tune the module cannot hold is the tune's mistake.
                             const std::string module =
                                 content::parse_input_file(arguments[0], [](const std::string& text) {
                                   return content::impulse_tracker_module(content::parse_tracker_tune(text));
                                 });
                             content::write_output_file(arguments[1], module);
                           });
}
