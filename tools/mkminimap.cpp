// A minimap picture and room list from room rectangles
// (tools/content/minimap_writer.hpp).
#include "tools/content/minimap_writer.hpp"
#include "tools/content/output_file.hpp"
#include "tools/content/tool_main.hpp"

namespace content = corvane::content;

// One parse yields both outputs, so the picture and the room list describe the same rooms, and a
// mistake in ROOMS.txt is reported before either is written.
int main(int argc, char** argv) {
  return content::run_tool({"mkminimap", "ROOMS.txt OUTPUT.bmp OUTPUT.txt", 3, 3}, argc, argv,
                           [](const std::vector<std::string>& arguments) {
                             const content::minimap_files files =
                                 content::parse_input_file(arguments[0], content::minimap_from_text);
                             content::write_output_file(arguments[1], files.bmp);
                             // Written second: if this fails, the new picture is already in place.
                             content::write_output_file(arguments[2], files.room_list);
                           });
}
