// A tile map from its text grid and legend (tools/content/map_text.hpp).
#include "tools/content/map_text.hpp"
#include "tools/content/output_file.hpp"
#include "tools/content/tool_main.hpp"

namespace content = corvane::content;

// The map is parsed completely before the output is touched, so a mistake in MAP.txt ends the run
// with status 1 before write_output_file is called.
int main(int argc, char** argv) {
  return content::run_tool({"mkmap", "MAP.txt OUTPUT.vantrel_map", 2, 2}, argc, argv,
                           [](const std::vector<std::string>& arguments) {
                             const content::tile_map_file map =
                                 content::parse_input_file(arguments[0], content::parse_map_text);
                             // A failure here is reported under the tool's name, since no input is
                             // to blame.
                             content::write_output_file(arguments[1], map.bytes());
                           });
}
