// Writes the seed corpus of every fuzz target: small valid inputs made by
// the project's own writers and the test fixtures' code. Run by hand when a
// target or a writer changes; its output is kept in fuzz/corpus/.
//   fuzz_seed_writer fuzz/corpus
#include <array>
#include <climits>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include <SDL2/SDL_keycode.h>

#include "audio/clip.hpp"
#include "core/binding_names.hpp"
#include "core/garbage_collector.hpp"
#include "core/input_binding.hpp"
#include "core/serialization/open_stream.hpp"
#include "fuzz/support/graph_classes.hpp"
#include "game/actors/frost_particle.hpp"
#include "game/actors/lightning.hpp"
#include "game/actors/overland_mounts.hpp"
#include "game/actors/overland_player.hpp"
#include "game/actors/player.hpp"
#include "game/actors/transfer_point.hpp"
#include "game/script/list_object.hpp"
#include "game/script/serializer.hpp"
#include "game/world/minimap_state.hpp"
#include "game/world/object_budget.hpp"
#include "game/script/string_object.hpp"
#include "game/script/value.hpp"
#include "support/mo_catalogue.hpp"
#include "tools/content/res_archive_writer.hpp"
#include "tools/content/sound_writers.hpp"
#include "tools/content/tile_map_writer.hpp"
#include "tools/content/tile_set_writer.hpp"
#include "util/binary_io.hpp"
#include "util/fs/path.hpp"
#include "util/image/bitmap_codec.hpp"
#include "util/image/bmp.hpp"
#include "util/image/legacy_formats.hpp"
#include "util/image/png.hpp"
#include "util/lzma.hpp"

namespace {

using namespace corvane;

using seed_list = std::vector<std::pair<std::string, std::string>>;

// The top byte holds transparency, so the opaque form stores 0 there. The transparent form grows
// from 0 at the top left but stays below 255: at 16 x 9 the last pixel gets (15 + 8) * 255 / 25 =
// 234.
pixel_array gradient(int width, int height, bool transparent) {
  pixel_array image(0, 0, width, height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      const unsigned alpha = transparent ? static_cast<unsigned>((x + y) * 255 / (width + height)) : 0u;
      // The two upper colour bytes wrap within a byte instead of spilling into their neighbour: x
      // = 7 gives 280 % 256 = 24, and y = 5 gives 300 % 256 = 44.
      image(x, y) = alpha << 24 | static_cast<unsigned>(x * 40 % 256) << 16 | static_cast<unsigned>(y * 60 % 256) << 8 | 0x33u;
    }
  return image;
}

seed_list number_text_seeds() {
  // The tiny and large texts sit at the ends of the double range: the smallest subnormal value and
  // the largest finite one.
  return {{"integer", "42"},   {"negative", "-1.5"},    {"exponent", "6.02214076e23"},
          {"tiny", "4.9e-324"}, {"nan", "nan"},         {"infinity", "-Infinity"},
          {"half", "2.5"},      {"large", "1.7976931348623157e308"}};
}

// The percent seed gives its first byte an explicit length, since a literal that starts with NUL
// would otherwise make an empty string. The others split the literal after the first byte: in the
// hex and UTF seeds the next characters are hex digits and would be taken into the escape. The
// percent text also holds a malformed escape, %zz, and one cut short, %4.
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
  // A fixed time instead of the clock, so that running the program again does not change the seed.
  properties.modification_time = boost::posix_time::ptime(boost::gregorian::date(2020, 5, 17),
                                                          boost::posix_time::hours(13));
  // The first picture carries neither texts nor a time and the second carries both, so the two
  // cover a file with and without the optional parts.
  return {{"opaque_4x3.png", encode_png(gradient(4, 3, false), image_properties())},
          {"transparent_16x9_text.png", encode_png(gradient(16, 9, true), properties)}};
}

// Four values and a string, as the target reads them.
std::string game_state_stream(const std::vector<vantrel::value>& values) {
  std::string out;
  // The writer fills `out` by reference. One writer takes all the values of a stream, so a list
  // passed twice reaches the same writer twice.
  vantrel::serializer writer(out, "savegame");
  for (const vantrel::value& v : values) writer.write_value(v);
  writer.write_string("end");
  return out;
}

seed_list game_state_stream_seeds() {
  using namespace corvane::vantrel;
  const value text = make_string("shared text");
  // Wraps a new list object in a counted pointer and that in a value. Copies of the value share
  // the list, which the seeds below depend on for repeated and cyclic objects.
  const auto list = [](std::vector<value> elements) { return value(object_ptr(new list_object(elements))); };
  // `text` is one object placed at both depths of the list, and the nested_shared seed passes it
  // once more between two uses of the whole list. The innermost list is empty.
  const value nested = list({text, list({text, make_string(std::string(70, 'l')), -65}), list({})});
  const value self = list({1});
  // Puts the list into its own elements, which makes a reference cycle. It has to be done after
  // construction, because the list must exist before it can be named as an element.
  dynamic_cast<list_object&>(*self.object_ref()).elements.push_back(self);
  // The lowest int is written as a subtraction because 2147483648 does not fit an int, so the
  // plain negated literal would have a wider type.
  seed_list seeds = {
      {"integers", game_state_stream({0, 64, -2147483647 - 1, 2147483647})},
      {"list_and_string", game_state_stream({list({1, make_string("ab")}), text, 0, -1})},
      {"nested_shared", game_state_stream({nested, text, nested, 5})},
      {"self_containing", game_state_stream({self, self, 0, 0})},
  };
  // Breaks the cycle, since reference counts alone would not free a list that holds itself. This
  // must follow the building of `seeds`: cleared earlier, the list would be written empty.
  dynamic_cast<list_object&>(*self.object_ref()).elements.clear();
  return seeds;
}

seed_list script_lexer_seeds() {
  // area.txt continues a line with a backslash inside brackets, game.txt with the bracket alone.
  // bad_layout.txt drops from column 4 to column 2, which matches no line above it, then closes a
  // bracket that was not opened and ends inside a string.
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
          {"bad_layout.txt", "a\n    b\n  c\n  d )\n\"open"},
          // One run of unrecognised bytes: one message, not one per byte.
          {"tabs.txt", std::string(8192, '\t')}};
}

seed_list packed_archive_seeds() {
  using content::pack_layout;
  using content::packed_file;
  // The three entries cover a short plain file, a longer one with the xz flag set and one with no
  // content. The archives below pick from them by index, so a change of order changes those seeds.
  const std::vector<packed_file> files = {{"readme.txt", "plain text\n"},
                                          {"data/level.dat", std::string(200, 'x') + "end", true},
                                          {"data/empty", ""}};
  // 64 MiB of newlines in a few KB of xz streams, recorded as 4 GiB.
  packed_file bomb("bomb.txt", "", true);
  // Compresses 16 MiB once; the stream is then repeated four times, which xz allows, as streams
  // may follow each other in one file. This reaches 64 MiB without building that much text.
  const std::string newlines = lzma_compress(std::string(std::size_t{16} << 20, '\n'));
  bomb.stored_bytes = newlines + newlines + newlines + newlines;
  // The recorded size is 4294967295 bytes while the streams unpack to 67108864, so the field and
  // the content disagree on purpose.
  bomb.size_field = 0xffffffffu;
  // A version text of one short line and 64 KiB more, read only in part.
  const packed_file long_version("version.txt", "1.2.3\n" + std::string(std::size_t{64} << 10, 'v'), true);
  const std::string whole = content::pack_res_archive(files, pack_layout{1, 0});
  // The bomb is followed by an ordinary file, so the archive has an entry behind the oversized
  // one. The legacy call passes no layout and leaves out files[1], the entry with the xz flag.
  return {{"xz_bomb", content::pack_res_archive({bomb, files[0]}, pack_layout{1, 0})},
          {"long_version", content::pack_res_archive({long_version}, pack_layout{1, 0})},
          // Cut short, as a download that stopped: the trailer is gone.
          {"cut_short", whole.substr(0, whole.size() / 2)},
          {"legacy", content::pack_res_archive({files[0], files[2]})},
          {"version0_xz", content::pack_res_archive(files, pack_layout{0, 0})},
          {"version1_checksums", content::pack_res_archive(files, pack_layout{1, 0})},
          {"version1_based", content::pack_res_archive(files, pack_layout{1, 7})}};
}

seed_list virtual_path_seeds() {
  // The escaped path spells |, & and % as %7C, %26 and %25. The first two stand unescaped between
  // the paths of the alternatives seed, so here they must be read as part of a file name.
  return {{"single", "ROOT/tmp/a.txt"},
          {"alternatives", "BASE/data/x.png|ROOT/usr/share/y.png&ROOT/tmp/z.png"},
          {"escaped", "ROOT/tmp/with%7Cbar%26and%25.txt"},
          {"relative", "data/../maps/./room.map"}};
}

// A bottom-up file with the 40-byte header at `bits` per pixel: 8 with a
// four-colour palette, 16 with 5-6-5 bit fields, 24 with padded rows.
std::string bmp_file(int bits, int width, int height) {
  // Rounds the row up to a multiple of four bytes, as the format requires: three pixels at 24 bits
  // take 9 bytes and are stored in 12.
  const int row = (width * bits / 8 + 3) / 4 * 4;
  // Bytes between the header and the pixels: four palette entries or three masks of four bytes.
  // This has to agree with what the two loops further down write, or `offset` points to the wrong
  // place.
  const int extra = bits == 8 ? 4 * 4 : bits == 16 ? 3 * 4 : 0;
  const int offset = 14 + 40 + extra;
  std::ostringstream out;
  out.write("BM", 2);
  // The file size covers headers, table and padded rows. For 3 x 2 at 24 bits that is 54 + 12 * 2
  // = 78.
  write_binary(out, static_cast<std::uint32_t>(offset + row * height));
  write_binary(out, std::uint32_t{0});
  write_binary(out, static_cast<std::uint32_t>(offset));
  // The height is written as a positive number, which in this format means that the bottom row is
  // stored first.
  for (const std::uint32_t field : {40u, static_cast<std::uint32_t>(width), static_cast<std::uint32_t>(height)})
    write_binary(out, field);
  write_binary(out, std::uint16_t{1});
  write_binary(out, static_cast<std::uint16_t>(bits));
  // These fields announce the table that follows: the compression value is 3 just when the masks
  // are written, and the colour count is 4 just when the palette is.
  for (const std::uint32_t field : {bits == 16 ? 3u : 0u, static_cast<std::uint32_t>(row * height), 2835u, 2835u,
                                    bits == 8 ? 4u : 0u, 0u})
    write_binary(out, field);
  if (bits == 8)
    for (const std::uint32_t colour : {0x000000u, 0xff0000u, 0x00ff00u, 0x0000ffu}) write_binary(out, colour);
  if (bits == 16)
    for (const std::uint32_t mask : {0xf800u, 0x07e0u, 0x001fu}) write_binary(out, mask);
  // The remainder by 4 keeps each 8-bit pixel inside the four-colour palette; for y = 1, i = 2 it
  // is 45 % 4 = 1. Bytes past the pixel data of a row are padding and stay 0.
  for (int y = 0; y < height; ++y)
    for (int i = 0; i < row; ++i) out.put(static_cast<char>(i < width * bits / 8 ? (y * 31 + i * 7) % 4 : 0));
  return out.str();
}

seed_list bmp_seeds() {
  // The first file comes from the project's encoder. The other three are put together by hand, to
  // reach palettes, bit fields and row padding.
  return {{"opaque_5x4_32.bmp", encode_bmp(gradient(5, 4, false))},
          {"palette_3x2_8.bmp", bmp_file(8, 3, 2)},
          {"fields_3x2_16.bmp", bmp_file(16, 3, 2)},
          {"padded_3x2_24.bmp", bmp_file(24, 3, 2)}};
}

// A vsp file: magic, little-endian width and height, 5-6-5 pixels.
std::string vsp_file(int width, int height) {
  std::ostringstream out;
  // The explicit length writes the four magic bytes without the literal's closing NUL.
  out.write("VSP\x10", 4);
  write_binary(out, static_cast<std::uint32_t>(width));
  write_binary(out, static_cast<std::uint32_t>(height));
  // The cast keeps the low 16 bits, so larger pictures wrap: pixel 33 would be 66957 and is stored
  // as 1421. The 3 x 2 seed stays below that, with 10145 as its highest value.
  for (int i = 0; i < width * height; ++i) write_binary(out, static_cast<std::uint16_t>(i * 2029));
  return out.str();
}

seed_list legacy_images_seeds() {
  pixel_array holes = gradient(3, 3, false);
  // The middle pixel gets a full top byte while the other eight keep 0, so the picture has a
  // single hole surrounded by opaque pixels.
  holes(1, 1) = 0xff000000u;
  return {{"image.r3w", encode_r3w(holes)},
          {"image.bitmap", encode_bitmap(gradient(4, 2, true))},
          {"image.vsp", vsp_file(3, 2)}};
}

seed_list mo_catalogue_seeds() {
  // The entry with the empty key is the catalogue's header, from which gettext readers take the
  // character set. The literal of the first translation is split because the f after the escape is
  // a hex digit.
  const testing::mo_entries entries = {{"", "Content-Type: text/plain; charset=UTF-8\n"},
                                       {"Open", "\xc3\x96" "ffnen"},
                                       {"Quit", "Beenden"}};
  return {{"little_endian.mo", testing::make_mo_catalogue(entries)},
          {"big_endian.mo", testing::make_mo_catalogue(entries, true)}};
}

const char* const data_file_text =
    "# a data file\n"
    "room \"Hall\" width=12 height=-3.5e2\n"
    "  exit north: 'door' $(gfx/door.png)\n"
    "  items [1, 2, 0x1f] <= >= != ...\n"
    "  text \"tab\\t quote\\\" \\u00e9\"\n";

seed_list lexer_seeds() {
  std::string utf16 = "\xff\xfe";
  // The braces make a two-character string, a low byte and a zero high byte, so w becomes 77 00
  // after the little-endian byte-order mark. This widening is right for ASCII text but not for
  // anything beyond it.
  for (char c : std::string("word 12 \"s\"\r\n")) utf16 += std::string{c, '\0'};
  return {{"data_file.txt", data_file_text}, {"utf16.txt", utf16}, {"bom.txt", "\xef\xbb\xbfname = 'x'\r\n"}};
}

seed_list token_scanner_seeds() {
  // numbers.txt holds the highest unsigned and the lowest signed 64-bit value, the limits of the
  // scanner's read_unsigned and read_integer, and a negative zero. lines.txt has an indented block
  // for the reads that go by column.
  return {{"lines.txt", "name \"value\"\nsize 12 -7 3.25\nblock:\n  inner 'x' $(res)\n  more 1\n"},
          {"numbers.txt", "a 18446744073709551615\nb -9223372036854775808\nc 1e308 -0.0\n"}};
}

seed_list input_binding_text_seeds() {
  using kind = input_binding_kind;
  // One binding for each listed kind, with differing device, code and direction values so that a
  // mix-up of two fields would show in the text.
  const std::vector<input_binding> bindings = {
      {kind::key, 0, SDLK_LEFT, 0},          {kind::raw_key, 0, SDL_SCANCODE_LALT, 0},
      {kind::mouse_button, 0, 3, 0},         {kind::joystick_button, 1, 4, 0},
      {kind::joystick_hat, 0, 0, 9},         {kind::joystick_axis, 0, 1, 1},
      {kind::controller_button, 0, 2, 0},    {kind::joystick_axis_stepped, 2, 3, -1},
      {kind::joystick_axis_analog, 0, 5, 0}};
  seed_list seeds;
  // The kind's number makes the file name, so a second binding of the same kind would overwrite
  // the first one's seed.
  for (const input_binding& binding : bindings)
    seeds.emplace_back("kind" + std::to_string(static_cast<int>(binding.kind)), binding_to_string(binding));
  return seeds;
}

seed_list xz_seeds() {
  // An xz file may hold several streams in a row, which the second seed does with two of different
  // lengths. The last is a complete stream that unpacks to nothing.
  return {{"text.xz", lzma_compress("hello, hello, hello\n")},
          {"two_streams.xz", lzma_compress("one") + lzma_compress(std::string(300, 'z'))},
          {"empty.xz", lzma_compress("")}};
}

// Every kind of element the encoders write, nested.
std::string every_element_stream(int format) {
  using namespace serialization_detail;
  const encoder_ptr out = make_encoder(format, qstring("seed"));
  out->write_name(qstring("a_name"));
  out->write_string(qstring("a string with \"quotes\" and \xc3\xa9"));
  out->write_bool(true);
  // This integer does not fit 32 bits and the next is the highest unsigned 64-bit value, so a
  // narrower path through an encoder would lose digits.
  out->write_int(-1234567890123);
  out->write_uint(18446744073709551615ull);
  // 0.1 has no exact binary form, which makes it a good test of how the text format writes and
  // reads back a float.
  out->write_float(0.1);
  out->write_null();
  out->begin_array();
  // The array holds a single byte and then a run of three, so both ways of writing bytes occur
  // inside one container.
  out->write_byte(7);
  const std::uint8_t bytes[] = {1, 2, 250};
  out->write_bytes(bytes, 3);
  out->end_array();
  out->begin_object(0, qstring("thing"));
  out->write_field_name(qstring("x"));
  out->write_int(3);
  out->write_field_name(qstring("self"));
  // Refers to id 0, the object begun above, while that object is still open: the reference points
  // to its own container.
  out->write_reference(0);
  out->end_object();
  // The stream is ended before its text is taken, so the result includes whatever the encoder adds
  // at the end.
  out->end();
  return out->str();
}

seed_list tvrs_stream_seeds() {
  // Uses the same sequence of elements as the text seed below, so an element added to
  // every_element_stream reaches both formats.
  return {{"every_element.tvrs", every_element_stream(serialization_detail::binary_format)}};
}

seed_list text_stream_seeds() {
  return {{"every_element.txt", every_element_stream(serialization_detail::text_format)}};
}

// A graph with a cycle, a shared object, a translatable text and an
// embedded object, in both forms.
seed_list object_graph_seeds() {
  using fuzzing::graph_node;
  // The collector starts before the serializer service and is shut down after it, because the
  // managed objects made in between belong to the collector.
  garbage_collector_service::initialize();
  serializer_service::initialize();
  seed_list seeds;
  {
    // The handles live in an inner scope, so they are gone before the services shut down. A handle
    // that outlived the collector would refer to an object no longer managed.
    gc_handle a = make_managed<graph_node>("a");
    gc_handle b = make_managed<graph_node>("b");
    a.get_as<graph_node>()->first = b;
    // Both fields of `a` lead to `b`, which makes it shared, and the next line leads from `b` back
    // to `a`, which closes the cycle.
    a.get_as<graph_node>()->second = b;
    b.get_as<graph_node>()->first = a;
    gc_handle text = make_managed<fuzzing::text_node>();
    auto& t = *text.get_as<fuzzing::text_node>();
    t.text.key = qstring("Hello %s");
    istring world("world");
    // The argument is itself a translatable string with translation switched off and a number set,
    // so these settings take values other than plain text alone would give.
    world.translate = false;
    world.number = 2;
    t.text.add_argument(world);
    t.grid[1][2] = 9;
    gc_handle holder = make_managed<fuzzing::holder_node>();
    holder.get_as<fuzzing::holder_node>()->embedded = make_managed<graph_node>("inner");
    // Each pass makes a new writer over the same graph, so the binary and the text file describe
    // the same objects.
    for (const bool binary : {true, false}) {
      std::string out;
      object_writer writer(&out, "graph", binary);
      writer.write(a);
      writer.write(text);
      writer.write(holder);
      // `b` was already reached through `a`, so this root repeats a known object; the next one is
      // an empty handle.
      writer.write(b);
      writer.write(gc_handle());
      // Must come before `out` is copied into the seeds, so that the finished stream is stored.
      writer.finish();
      seeds.emplace_back(binary ? "graph.tvrs" : "graph.txt", out);
    }
  }
  serializer_service::shutdown();
  garbage_collector_service::shutdown();
  return seeds;
}

seed_list config_file_seeds() {
  // The lines mix LF and CRLF endings and include an unknown key, a blank line, a line without an
  // equals sign, and a second volume whose value has an equals sign of its own.
  return {{"config", "volume=80\nname=Ilvar\r\nunknown=1\n\nno equals sign\nvolume=a=b\n"}};
}

seed_list opus_clip_seeds() {
  const std::string mono = content::encode_opus(content::wav_tone(0.05, 440, 1));
  const std::string stereo = content::encode_opus(content::wav_tone(0.05, 660, 2));
  // An empty result stands for a failed encoding. Nothing in main catches the exception, so the
  // program ends here: targets sorted before opus_clip are already written, those after it are
  // not.
  if (mono.empty() || stereo.empty()) throw std::runtime_error("opusenc is needed for the opus seeds");
  return {{"mono.opus", mono}, {"stereo.opus", stereo}};
}

seed_list module_clip_seeds() {
  return {{"square.mod", content::square_wave_module()},
          {"square.it", content::impulse_tracker_module()}};
}

seed_list isong_seeds() {
  // loop.txt jumps back to a label already seen, sections.txt forward to one that comes later. The
  // label if_label begins with the letters of a keyword and must still be read as one name.
  return {{"loop.txt",
           "# intro once, then the loop for ever\n"
           "alias theme = loop;\nvariant forest, cave;\n"
           "play 'intro'; wait 4800;\n:top: play 'theme' if variant : forest; wait 9600;\n"
           "event bar if level; jump top;\n"},
          {"sections.txt",
           "section beat { play 'loop'; wait 100; }\n"
           "repeat 3 { section beat; }\nif_label: wait 1 if 1; jump end if x;\n:end:\n"}};
}

// Both layouts: pictures with opaque, half and fully transparent pixels,
// animated tiles with turned and blank frames, numbers out of order and a
// repeated one, and a frame naming a picture the set lacks.
seed_list tile_set_seeds() {
  const auto pictures = [](content::tile_set_file& set) {
    std::vector<std::uint32_t> pixels;
    // The top byte cycles through 0, 0x7f and 0xfe. The colour part does not reach it in the sets
    // used here: the largest is 4 x 3, and 11 * 0x102030 is 0xb16210.
    for (int i = 0; i < set.tile_width() * set.tile_height(); ++i)
      pixels.push_back(static_cast<std::uint32_t>(i % 3) * 0x7f000000u | static_cast<std::uint32_t>(i * 0x102030));
    set.add_picture(pixels);
    set.add_filled_picture(0x00ff0000);
  };
  content::tile_set_file current(4, 3);
  pictures(current);
  // The high bits of a frame are flags on top of a picture number: 0x2002 is picture 2 with one
  // flag, and 0xe000 | 2 is the same picture with three. A frame of 0 is the blank one.
  current.add_tile(5, {1, 0x2002, 0x8001, 0xe000 | 2}, 0x80);
  current.add_tile(2, {2}, 1);
  current.add_tile(2, {0, 1});
  // `pictures` added two pictures, so 9 is the frame that names a missing one. Tile 0 comes last,
  // after 5 and a repeated 2.
  current.add_tile(0, {9});
  // The third argument picks the older layout. The tiles of this set all pass 0 as their number,
  // and the last of them has no frames.
  content::tile_set_file old(3, 2, 0);
  pictures(old);
  old.add_tile(0, {1, 2});
  old.add_tile(0, {0x4001});
  old.add_tile(0, {});
  content::tile_set_file empty(16, 16);
  return {{"current.vantrel_tileset", current.bytes()},
          {"old.vantrel_tileset", old.bytes()},
          {"empty.vantrel_tileset", empty.bytes()}};
}

// Maps over the set the target mounts ("fuzz_tiles", tiles 0..3), one with
// blank cells to merge and one naming a set that is not there.
seed_list tile_map_seeds() {
  using content::map_cell_legend;
  // Shape and flags are derived from the code so that the bytes of a cell differ: code 7 gives
  // shape 21 and flags 0x47. Fields swapped by a reader would then show.
  const auto cell = [](std::array<int, 4> tiles, int code, int upper_start) {
    map_cell_legend c;
    c.tiles = tiles;
    c.code = static_cast<std::uint8_t>(code);
    c.shape = static_cast<std::uint8_t>(code * 3);
    c.flags = static_cast<std::uint8_t>(code + 0x40);
    c.upper_start = static_cast<std::uint8_t>(upper_start);
    return c;
  };
  // A tile of -1 leaves its place empty, so the dot is a wholly blank cell. The others fill one,
  // four and two places, with gaps in the last, and start their upper tiles at different
  // positions.
  const std::map<char, map_cell_legend> legend = {{'.', cell({-1, -1, -1, -1}, 0, 4)},
                                                  {'g', cell({0, -1, -1, -1}, 1, 4)},
                                                  {'t', cell({0, 1, 2, 3}, 2, 2)},
                                                  {'w', cell({2, -1, 1, -1}, 7, 0)}};
  return {{"grid.vantrel_map", content::tile_map_file("fuzz_tiles", {"gtw.", "tt.g", "w..g"}, legend).bytes()},
          {"blank_cells.vantrel_map", content::tile_map_file("fuzz_tiles", {"..", "g."}, legend).bytes()},
          {"one_cell.vantrel_map", content::tile_map_file("fuzz_tiles", {"t"}, legend).bytes()},
          {"other_set.vantrel_map", content::tile_map_file("forest", {"gt", "wg"}, legend).bytes()}};
}

// The map's length in two bytes (low first), the map, then the area: a
// room with a door, map-code handlers around the view and an exit, two
// rooms over one map with scrolling and storm layers, and a room whose
// entry leaves lists holding themselves.
seed_list level_run_seeds() {
  using content::map_cell_legend;
  // Sets the code and the first tile; the other fields keep the defaults of the cell type.
  const auto code = [](int c, int tile) {
    map_cell_legend cell;
    cell.code = static_cast<std::uint8_t>(c);
    cell.tiles[0] = tile;
    return cell;
  };
  // The m cells carry 40, the code named by the `on map_code 40` handlers in the area texts below.
  // Changing one without the other would leave those handlers unused.
  const std::map<char, map_cell_legend> legend = {
      {'.', code(0, -1)}, {'#', code(0, 1)}, {'d', code(0x13, -1)}, {'m', code(40, 2)}, {'a', code(0x10, 3)}};
  const auto level = [](const content::tile_map_file& map, const std::string& area) {
    const std::string bytes = map.bytes();
    std::string out;
    // Two bytes limit the map to 65535 bytes. A map of 300 bytes gives 0x2c and then 0x01; in the
    // next line the shift is done before the mask.
    out += static_cast<char>(bytes.size() & 0xff);
    out += static_cast<char>(bytes.size() >> 8 & 0xff);
    return out + bytes + area;
  };
  const content::tile_map_file room("fuzz_level_tiles", {"#########", "#..d..m.#", "#a.....m#", "#########"}, legend);
  const auto repeated = [](const std::string& line, int times) {
    std::string text;
    for (int i = 0; i < times; ++i) text += line;
    return text;
  };
  // A room whose entry script makes k, 2^20 zeros, then runs the lines of
  // `work`.
  const auto hostile_entry = [&](const std::string& work) {
    // Each append passes the whole list as arguments and so doubles it: 1, 2, 4 and so on up to
    // 1048576 after twenty lines. The text stays short while the work is large. Lines in `work`
    // need the same eight spaces to stay inside the entry block.
    return level(room, std::string("room r:\n    layer fuzz_level_map primary\n    entry 0 right\n    on entry:\n") +
                           "        k = [0]\n" + repeated("        k.append(*k)\n", 20) + work);
  };
  // `name` = `seed` doubled so many times, as entry script lines.
  const auto doubled_text = [&](const std::string& name, const std::string& seed, int doublings) {
    // `seed` is script source, so a string brings its own quotes. The log seed shows the growth:
    // three characters doubled 12 times hold 4096 placeholders, and two doubled 19 times make
    // 1048576 characters. Filling them all in would take 4 GiB.
    return "        " + name + " = " + seed + "\n" +
           repeated("        " + name + " = " + name + " + " + name + "\n", doublings);
  };
  const content::tile_map_file field("fuzz_level_tiles", {"m.m.m.m", ".a....d", "#######"}, legend);
  // spread_in_a_loop would pass a million arguments a million times. In append_past_the_doubling,
  // k grows to 2097153 elements, m to 2048, and the loop would add 2048 * 2048 = 4194304 more.
  // These sizes hold only if no limit stops the script first.
  return {{"door_and_codes",
           level(room, "name \"Fuzz\"\non map_code 40:\n    $seen = $seen + x + y\nroom r:\n"
                       "    layer fuzz_level_map primary\n    door 3 r 0 pic 1\n    entry 0 right\n"
                       "    exit right r 0\n    on entry:\n        $e = arg\n")},
          {"two_rooms",
           level(field, "on map_code 40:\n    $v = $v + 1\nroom a:\n    layer fuzz_level_map normal\n"
                        "    layer fuzz_level_map primary\n    layer fuzz_level_map storm 1 -1\n    wrap_h\n"
                        "room b:\n    layer fuzz_level_map scroll 2 0\n    layer fuzz_level_map primary\n"
                        "    door 3 a 0 pic 2\n    overland\n")},
          {"spread_in_a_loop", hostile_entry("        for i in k:\n            x = min(*k)\n")},
          {"menu_of_a_million", hostile_entry("        story_box_menu(0, \"Pick\", *k)\n")},
          {"shop_of_a_million", hostile_entry("        buy_menu(*k)\n")},
          {"answers_of_a_million", hostile_entry("        player().speak(\"Hi\", 0, player(), 1, *k)\n")},
          {"append_past_the_doubling",
           hostile_entry("        k.append(*k)\n        k.append(0)\n        m = [0]\n" + repeated("        m.append(*m)\n", 11) +
                         "        for i in m:\n            k.append(*m)\n")},
          {"log_repeating_its_argument", hostile_entry(doubled_text("f", "\"%1%\"", 12) +
                                                       doubled_text("s", "\"ab\"", 19) + "        log(f, s)\n")},
          // Lists left holding themselves, which the end of the game frees.
          {"self_holding_lists",
           level(room, "room r:\n    layer fuzz_level_map primary\n    entry 0 right\n    on entry:\n"
                       "        l = [arg]\n        l.append(l)\n        m = [l, \"text\"]\n        l.append(m)\n")}};
}

// Room list, NUL, picture: two rooms of a 12 x 6 keep, one past its edge.
seed_list minimap_seeds() {
  pixel_array keep(0, 0, 12, 6);
  for (int y = 0; y < 6; ++y)
    for (int x = 0; x < 12; ++x) {
      const bool wall = x == 0 || y == 0 || x == 11 || y == 5;
      // The colour inside the walls changes at x = 6, where the second room of the list begins, so
      // each room shows a colour of its own.
      keep(x, y) = wall ? 0xa0a0a0u : x < 6 ? 0xff00ffu : 0x000080u;
    }
  const std::string picture = encode_bmp(keep);
  // The NUL is added as a character because a string built from a literal would stop at it. In the
  // clipped list one room runs past both sides of the picture, one lies wholly outside and the
  // last has three numbers instead of four.
  return {{"two_rooms", std::string("0 0 5 5\n6 0 11 5\n") + '\0' + picture},
          {"clipped", std::string("-3 2 40 3  20 20 30 30  1 1 2") + '\0' + picture},
          {"no_picture", std::string("0 0 1 1") + '\0'}};
}

// Life, its maximum, mana and its maximum.
using vitals = std::array<int, 4>;
// Both current values lie below their maximum, which makes this the ordinary case beside the huge
// one.
constexpr vitals small_vitals{5, 10, 2, 8};

// A savegame file around a state without objects: the blob's length, then
// the stream with every item of the newest version (`bubbles` speech
// bubbles, centred and silent) and an empty snapshot.
struct state_fields {
  // The defaults describe an ordinary state, so a seed can override a single field by name and
  // leave the rest valid.
  vitals life_and_mana = small_vitals;
  int bubbles = 0;
  std::pair<int, int> view = {32, 0};
  std::string minimap_name = "north";
};
std::string savegame_file(const std::string& level_name, int flag_id, const std::string& inventory_item,
                          const state_fields& fields = {}) {
  // The names are bound by position, so they must follow the order in which state_fields declares
  // its members.
  const auto& [life_and_mana, bubbles, view, minimap_name] = fields;
  std::string stream;
  {
    vantrel::serializer out(stream, "savegame");
    // The stream holds values without names, so the order of all the writes in this block is the
    // format itself. Moving, adding or dropping one shifts everything a reader takes after it.
    out.write_uint(0).write_int(5).write_int(view.first).write_int(view.second);
    // The count comes first and must match what follows: an empty item name means a count of 0 and
    // no string at all.
    out.write_uint(inventory_item.empty() ? 0 : 1);
    if (!inventory_item.empty()) out.write_string(inventory_item);
    out.write_string(level_name);
    out.write_uint(1).write_string(level_name).write_uint(1).write_int(flag_id);
    out.write_uint(1).write_string("gold").write_int(12);
    // These sixteen numbers have no count before them, so the reader has to expect exactly that
    // many. Only index 3 is not zero.
    for (int door = 0; door < 16; ++door) out.write_int(door == 3 ? 20 : 0);
    for (int v : life_and_mana) out.write_int(v);
    out.write_object(nullptr);
    out.write_uint(1).write_int(2).write_int(3);
    out.write_string("").write_int(0).write_string("land");
    vantrel::minimap_state minimap;
    minimap.set_room(minimap_name, 3);
    // The map state goes through the game's own function and not through single writes, so this
    // part follows the game when its layout changes.
    vantrel::write_minimap_state(out, minimap);
    // The loop writes as many full records as this count says, so even the seed with too many
    // bubbles is a consistent stream and fails on the limit, not on missing data.
    out.write_uint(static_cast<unsigned>(bubbles));
    for (int i = 0; i < bubbles; ++i) {
      out.write_string("Hush.");
      out.write_object(nullptr);
      out.write_object(nullptr);
      out.write_int(0).write_int(0).write_int(0).write_int(0).write_int(0).write_int(0xffffff);
      out.write_byte(0).write_byte(0).write_uint(0).write_int(0);
    }
    out.write_string("");
  }
  std::ostringstream file;
  // Writes the length and then the bytes, which wraps the finished stream as the blob that a
  // savegame file holds.
  write_binary(file, stream);
  return file.str();
}

seed_list savegame_file_seeds() {
  // The later seeds each change one field and keep the other defaults, so a failure points to that
  // field. The extreme views make sums and differences with the position overflow unless they are
  // guarded. The cast is there because braces do not accept a narrowing conversion.
  return {{"empty_state", savegame_file("a/r", 4, "")},
          {"with_item", savegame_file("", 0, "POTION")},
          {"unknown_item", savegame_file("x/y", 1, "SWORD")},
          // Bars as long as an int reaches, and more bubbles than a level may hold.
          {"huge_vitals", savegame_file("a/r", 4, "", {.life_and_mana = {INT_MAX, INT_MAX, INT_MAX, INT_MAX}})},
          {"too_many_bubbles",
           savegame_file("a/r", 4, "", {.bubbles = static_cast<int>(vantrel::game::max_live_objects) + 1})},
          {"view_int_min", savegame_file("a/r", 4, "", {.view = {INT_MIN, INT_MIN}})},
          {"view_int_max", savegame_file("a/r", 4, "", {.view = {INT_MAX, INT_MAX}})},
          {"minimap_outside", savegame_file("a/r", 4, "", {.minimap_name = "../maps/x"})}};
}

// One object in a stream marked as written by that version (an old one
// makes the reader want fewer fields than follow).
std::string versioned_record(const vantrel::object_ptr& obj, std::uint8_t version) {
  std::string out;
  vantrel::serializer writer(out, "savegame");
  writer.write_object(obj);
  // Overwrites one byte of the version number behind the magic and leaves the fields as the
  // current writer made them. The serializer must therefore have written its header by now, and a
  // change to the header's layout has to be followed here.
  out[vantrel::stream_magic_size + 3] = static_cast<char>(version);
  return out;
}

// Heroine records: one at rest, one casting in the middle of a fall, and
// the second as an old version wrote it.
seed_list player_record_seeds() {
  using namespace corvane::vantrel;
  const object_ptr resting(new Player(100, 200, 2));
  // Kept as a Player pointer so that its fields can be set; it converts to an object_ptr when
  // passed to versioned_record.
  const boost::intrusive_ptr<Player> casting(new Player(40, 80, 6));
  casting->pose = player_pose::falling;
  casting->vy = 96;
  casting->spell = spell_kind::fire_beam;
  casting->cast_mode = cast_mode::casting;
  casting->cast_timer = 12;
  casting->beam_length = 200;
  casting->aim = player_aim::up;
  // casting and casting_v3 come from the same object and are marked with different versions, so a
  // reader has to handle one set of fields in two ways.
  return {{"resting", versioned_record(resting, 20)},
          {"casting", versioned_record(casting, 20)},
          {"casting_v3", versioned_record(casting, 3)}};
}

// The overland player walking and mounting the dragon (also as versions 8
// and 14 wrote it), a boat and a dragon.
seed_list overland_record_seeds() {
  using namespace corvane::vantrel;
  const object_ptr walking(new overland_player(112, 80, 6, false));
  // The mode and counter are set by hand to catch the player part of the way through mounting, a
  // state the constructor arguments do not express.
  const boost::intrusive_ptr<overland_player> mounting(new overland_player(48, 208, 0, false));
  mounting->mode = overland_mode::mounting;
  mounting->counter = 12;
  // One mounting player is marked with three versions, which exercises the reader's branches for
  // older streams with the same fields.
  return {{"walking", versioned_record(walking, 20)},
          {"mounting", versioned_record(mounting, 20)},
          {"mounting_v8", versioned_record(mounting, 8)},
          {"mounting_v14", versioned_record(mounting, 14)},
          {"boat", versioned_record(object_ptr(new boat(80, 48)), 20)},
          {"dragon", versioned_record(object_ptr(new dragon(16, 16)), 20)}};
}

// A bolt that has hit two shards and a transfer point, and itself (which
// no game does, but a stream can say); shards as versions 20 and 10 wrote
// them; transfer points as versions 20 and 15 wrote them.
seed_list small_actor_record_seeds() {
  using namespace corvane::vantrel;
  const boost::intrusive_ptr<lightning> bolt(new lightning(40, 100, 2, 5, 1));
  bolt->origin = 12;
  bolt->age = 7;
  bolt->stopped = true;
  const entity_ptr shard(new frost_particle(50, 60, -700, 350, 17, true, 2));
  const boost::intrusive_ptr<transfer_point> exit(
      new transfer_point(80, 48, 3, {{"north/gate", 7}, {"south/road", 2}}, true));
  // The list mixes two kinds of object, both held as entities. The first shard and the exit also
  // get records of their own below, so each is written alone as well as inside the bolt.
  bolt->hit = {shard, entity_ptr(new frost_particle(1, 2, 3, 4, 5, false, 0)), exit};
  const boost::intrusive_ptr<lightning> self_hit(new lightning(10, 10, 4, 2, 0));
  self_hit->hit = {self_hit};
  seed_list seeds = {{"lightning", versioned_record(bolt, 20)},
                     {"lightning_self", versioned_record(self_hit, 20)},
                     {"frost", versioned_record(shard, 20)},
                     {"frost_v10", versioned_record(shard, 10)},
                     {"transfer_point", versioned_record(exit, 20)},
                     {"transfer_point_v15", versioned_record(exit, 15)}};
  // Frees the bolt that holds itself, which its reference count would otherwise keep alive. It has
  // to wait until the records are written, or lightning_self would have an empty hit list.
  self_hit->hit.clear();
  return seeds;
}

// Each key is both the target's name and the name of its corpus folder. A new target needs an
// entry here to get seeds. The map holds functions, so nothing is built before main calls them.
const std::map<std::string, std::function<seed_list()>> writers = {
    {"savegame_file", savegame_file_seeds},
    {"game_state_stream", game_state_stream_seeds},
    {"number_text", number_text_seeds},
    {"text_escapes", text_escapes_seeds},
    {"png", png_seeds},
    {"script_lexer", script_lexer_seeds},
    {"packed_archive", packed_archive_seeds},
    {"virtual_path", virtual_path_seeds},
    {"bmp", bmp_seeds},
    {"legacy_images", legacy_images_seeds},
    {"mo_catalogue", mo_catalogue_seeds},
    {"lexer", lexer_seeds},
    {"token_scanner", token_scanner_seeds},
    {"input_binding_text", input_binding_text_seeds},
    {"xz", xz_seeds},
    {"tvrs_stream", tvrs_stream_seeds},
    {"text_stream", text_stream_seeds},
    {"object_graph", object_graph_seeds},
    {"config_file", config_file_seeds},
    {"opus_clip", opus_clip_seeds},
    {"module_clip", module_clip_seeds},
    {"isong", isong_seeds},
    {"tile_set", tile_set_seeds},
    {"tile_map", tile_map_seeds},
    {"level_run", level_run_seeds},
    {"minimap", minimap_seeds},
    {"player_record", player_record_seeds},
    {"overland_record", overland_record_seeds},
    {"small_actor_record", small_actor_record_seeds},
};

}  // namespace

int main(int argc, char** argv) {
  // Exactly one argument is accepted; anything else prints the usage and returns 2 without
  // touching the disk.
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s CORPUS_FOLDER\n", argv[0]);
    return 2;
  }
  // Targets run in alphabetical order of their names, as the map sorts them, and not in the order
  // of the table above.
  for (const auto& [target, write] : writers) {
    const std::filesystem::path folder = std::filesystem::path(argv[1]) / target;
    // Makes missing parent folders too and accepts ones that exist. Nothing is removed, so the
    // file of a seed that was renamed or dropped stays until it is deleted by hand.
    std::filesystem::create_directories(folder);
    // `write` is called once, and its list lives until the loop ends. A file of the same name is
    // replaced, and binary mode keeps line ends and other bytes as they were made on every
    // platform.
    for (const auto& [name, bytes] : write()) std::ofstream(folder / name, std::ios::binary) << bytes;
  }
  return 0;
}
