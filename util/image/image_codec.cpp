/*
 * Picks the encoder or decoder for a file extension from a fixed table of function pointers and
 * passes the image or bytes through it. Both directions share one lookup, and both turn to the
 * library's own bitmap format after a warning when it yields no usable function.
 */
#include "util/image/image_codec.hpp"

#include <unordered_map>

#include "util/image/bitmap_codec.hpp"
#include "util/image/bmp.hpp"
#include "util/image/legacy_formats.hpp"
#include "util/image/png.hpp"
#include "util/log_format.hpp"

namespace corvane {

namespace {

struct image_codec {
  // Null when the format cannot be written.
  std::string (*encode)(const pixel_array&);
  // Null when the format cannot be read.
  pixel_array (*decode)(const std::string&);
};

// Gives encode_png, which takes a second argument, the signature the table needs; that argument is
// passed empty.
std::string encode_png_without_properties(const pixel_array& image) { return encode_png(image, {}); }

// Filled once, under the guard of the static's initialisation; only read
// afterwards, so any thread may look up.
const std::unordered_map<std::string, image_codec>& image_codec_registry() {
  static const std::unordered_map<std::string, image_codec> registry{
      {"png", {encode_png_without_properties, decode_png}},
      {"bmp", {encode_bmp, decode_bmp}},
      {"bitmap", {encode_bitmap, decode_bitmap}},
      {"vsp", {nullptr, decode_vsp}},
      {"r3w", {encode_r3w, decode_r3w}},
  };
  return registry;
}

const image_codec* find_codec(const std::string& extension) {
  const auto& registry = image_codec_registry();
  const auto it = registry.find(extension);
  // The pointer stays valid after the call, since the table is static and its entries are not
  // changed.
  return it == registry.end() ? nullptr : &it->second;
}

void warn_unrecognized(const std::string& extension) {
  log_format(log_warning, "Unrecognized image file extension: '%s'.", extension);
}

}  // namespace

bool has_image_codec(const std::string& extension) { return find_codec(extension) != nullptr; }

std::string encode_image(const pixel_array& image, const std::string& extension) {
  const image_codec* codec = find_codec(extension);
  // A known extension can still lack this direction: "vsp" is found but has no encoder, so it gets
  // the warning and the bytes of the own format.
  if (codec && codec->encode) return codec->encode(image);
  warn_unrecognized(extension);
  return encode_bitmap(image);
}

pixel_array decode_image(const std::string& bytes, const std::string& extension) {
  const image_codec* codec = find_codec(extension);
  if (codec && codec->decode) return codec->decode(bytes);
  warn_unrecognized(extension);
  // The bytes must then really be in the own format; others make decode_bitmap throw parse_error.
  return decode_bitmap(bytes);
}

}  // namespace corvane
