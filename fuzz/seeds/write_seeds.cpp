// Writes the seed corpus of every fuzz target: small valid inputs made by
// the project's own writers and the test fixtures' code. Run by hand when a
// target or a writer changes; its output is kept in fuzz/corpus/.
//   fuzz_seed_writer fuzz/corpus
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "util/image/png.hpp"

namespace {

using namespace corvane;

using seed_list = std::vector<std::pair<std::string, std::string>>;

pixel_array gradient(int width, int height, bool transparent) {
  pixel_array image(0, 0, width, height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      const unsigned alpha = transparent ? static_cast<unsigned>((x + y) * 255 / (width + height)) : 0u;
      image(x, y) = alpha << 24 | static_cast<unsigned>(x * 40 % 256) << 16 | static_cast<unsigned>(y * 60 % 256) << 8 | 0x33u;
    }
  return image;
}

seed_list number_text_seeds() {
  return {{"integer", "42"},   {"negative", "-1.5"},    {"exponent", "6.02214076e23"},
          {"tiny", "4.9e-324"}, {"nan", "nan"},         {"infinity", "-Infinity"},
          {"half", "2.5"},      {"large", "1.7976931348623157e308"}};
}

seed_list text_escapes_seeds() {
  // First byte: 0 percent, 1 base64, 2 hex, 3 UTF.
  return {{"percent", std::string("\0", 1) + "a%20b%2Fc%zz%4"},
          {"base64", "\x01" "SGVsbG8s\nIHdvcmxk-_==\n"},
          {"hex", "\x02" "00ff7A\xef\xbc\x91\xef\xbc\xa1"},
          {"utf", "\x03" "caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x98\x80"}};
}

seed_list png_seeds() {
  image_properties properties;
  properties.text["Title"] = "Seed";
  properties.text["Comment"] = "\xc3\xa4 umlaut";
  properties.modification_time = boost::posix_time::ptime(boost::gregorian::date(2020, 5, 17),
                                                          boost::posix_time::hours(13));
  return {{"opaque_4x3.png", encode_png(gradient(4, 3, false), image_properties())},
          {"transparent_16x9_text.png", encode_png(gradient(16, 9, true), properties)}};
}

seed_list script_lexer_seeds() {
  return {{"area.txt",
           "name \"East forest\"\n"
           "on map_code 3:\n"
           "    if flag_id != 0 and not level.flag(flag_id):\n"
           "        spawn(\"chest\", x * 32 + 16, y * 32)\n"
           "    else: $opened = $opened + 1\n"
           "room clearing:\n"
           "    layer forest_bg scroll 2 -1\n"
           "    door 3 cave/entrance 0x0f key copper_key entry left\n"
           "    on entry:\n"
           "        for m in [1, 2, 3]: spawn_monster(\"wolf\", m * 48, \\\n"
           "                                          200)\n"
           "        @seen = @seen + 1 # counted\n"},
          {"game.txt", "on new_game:\n  say(\"Line one\\nand \\\"two\\\"\")\n  x = (1 +\n     2) ? a : b\n"},
          {"crlf_tabs.txt", "a:\r\n\tb\r\n  c <== d\r\n"},
          {"bad_layout.txt", "a\n    b\n  c\n  d )\n\"open"}};
}

const std::map<std::string, std::function<seed_list()>> writers = {
    {"number_text", number_text_seeds},
    {"text_escapes", text_escapes_seeds},
    {"png", png_seeds},
    {"script_lexer", script_lexer_seeds},
};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s CORPUS_FOLDER\n", argv[0]);
    return 2;
  }
  for (const auto& [target, write] : writers) {
    const std::filesystem::path folder = std::filesystem::path(argv[1]) / target;
    std::filesystem::create_directories(folder);
    for (const auto& [name, bytes] : write()) std::ofstream(folder / name, std::ios::binary) << bytes;
  }
  return 0;
}
