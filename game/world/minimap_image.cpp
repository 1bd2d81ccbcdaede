#include "game/world/minimap_image.hpp"

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <cstdint>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>

#include "game/ui/resource_archive.hpp"
#include "util/image/decoded_image_limit.hpp"
#include "util/log_format.hpp"
#include "util/plain_name.hpp"

namespace corvane::vantrel {

namespace {

using surface_ptr = std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)>;

[[noreturn]] void raise_sdl_text() { throw std::runtime_error(SDL_GetError()); }

std::uint32_t little_endian(const std::string& bytes, std::size_t at, int size) {
  std::uint32_t v = 0;
  for (int i = size - 1; i >= 0; --i) v = v << 8 | static_cast<unsigned char>(bytes[at + static_cast<std::size_t>(i)]);
  return v;
}

// Decoding holds the picture as 32-bit pixels and its two colourings, 12
// bytes a pixel; the file's own surface, of at most 4, is freed before the
// colourings are made. So a picture of the largest side stays within the
// decoded-image limit, whatever its file packs.
constexpr std::uint64_t decoded_bytes_per_pixel = 12;
static_assert(decoded_image_fits(max_minimap_side, max_minimap_side, decoded_bytes_per_pixel));

[[noreturn]] void throw_picture_too_large() {
  throw std::runtime_error("Minimap picture is larger than " + std::to_string(max_minimap_side) + " x " +
                           std::to_string(max_minimap_side) + " pixels");
}

// SDL sizes the surface from the header before it reads a pixel, so a
// header claiming a billion rows would cost gigabytes. Uncompressed rows
// must all be in the file; run-length data packs at most 255 pixels into
// two bytes. SDL does not notice a header cut short, so that is refused too.
void check_picture_fits_file(const std::string& bytes) {
  const bool core_header = bytes.size() >= 18 && little_endian(bytes, 14, 4) == 12;
  if (bytes.size() < (core_header ? 26u : 34u)) throw std::runtime_error("Minimap picture is truncated");
  std::int64_t width, height;
  std::uint32_t bits, compression = 0;
  if (core_header) {
    width = little_endian(bytes, 18, 2);
    height = little_endian(bytes, 20, 2);
    bits = little_endian(bytes, 24, 2);
  } else {
    width = static_cast<std::int32_t>(little_endian(bytes, 18, 4));
    height = static_cast<std::int32_t>(little_endian(bytes, 22, 4));
    bits = little_endian(bytes, 28, 2);
    compression = little_endian(bytes, 30, 4);
  }
  const std::uint64_t columns = static_cast<std::uint64_t>(std::abs(width));
  const std::uint64_t rows = static_cast<std::uint64_t>(std::abs(height));
  const bool run_length = compression == 1 || compression == 2;
  const bool fits = run_length ? columns * rows <= 128 * static_cast<std::uint64_t>(bytes.size())
                               : (columns * std::max(bits, 1u) + 31) / 32 * 4 * rows <= bytes.size();
  if (!fits) throw std::runtime_error("Minimap picture is larger than its file");
  if (std::max(columns, rows) > static_cast<std::uint64_t>(max_minimap_side)) throw_picture_too_large();
}

// The picture as 0x00RRGGBB pixels, whatever its file's format.
surface_ptr decode_picture(const std::string& bytes) {
  check_picture_fits_file(bytes);
  SDL_RWops* stream = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
  if (!stream) raise_sdl_text();
  const surface_ptr decoded(SDL_LoadBMP_RW(stream, 1), SDL_FreeSurface);
  if (!decoded) raise_sdl_text();
  if (decoded->w > max_minimap_side || decoded->h > max_minimap_side) throw_picture_too_large();
  surface_ptr converted(SDL_CreateRGBSurface(0, decoded->w, decoded->h, 32, 0x00ff0000, 0x0000ff00, 0x000000ff, 0),
                        SDL_FreeSurface);
  if (!converted) raise_sdl_text();
  if (SDL_BlitSurface(decoded.get(), nullptr, converted.get(), nullptr) != 0) raise_sdl_text();
  return converted;
}

struct rectangle {
  int x0, y0, x1, y1;  // inclusive
};

std::vector<rectangle> read_room_list(const std::string& text) {
  std::vector<rectangle> rectangles;
  std::istringstream in(text);
  rectangle r{};
  while (in >> r.x0 >> r.y0 >> r.x1 >> r.y1) {
    if (rectangles.size() == static_cast<std::size_t>(max_minimap_rooms))
      throw std::runtime_error("Minimap room list has more than " + std::to_string(max_minimap_rooms) + " rooms");
    rectangles.push_back(r);
  }
  return rectangles;
}

constexpr std::uint32_t see_through = 0xff000000;
constexpr std::uint32_t black = 0x00000000;
constexpr std::uint32_t dark_blue = 0x00000080;

// The picture's colours that mark a room's floor.
bool is_floor(std::uint32_t rgb) { return rgb == 0xff00ff || rgb == 0x000080; }

std::uint32_t normal_colour(std::uint32_t rgb) { return rgb == 0 ? see_through : is_floor(rgb) ? black : rgb; }
std::uint32_t highlighted_colour(std::uint32_t rgb) { return rgb == 0 ? see_through : is_floor(rgb) ? dark_blue : rgb; }

// The picture's pixels coloured one way, as a bitmap of the picture's size,
// written in place: a copy on the way would cost another picture.
quorvellis::bitmap coloured(const SDL_Surface& picture, std::uint32_t (*colour)(std::uint32_t)) {
  quorvellis::bitmap image(picture.w, picture.h);
  const auto* rows = static_cast<const std::uint32_t*>(picture.pixels);
  const int per_row = picture.pitch / 4;
  for (int y = 0; y < picture.h; ++y) {
    quorvellis::color* out = image.row(y);
    for (int x = 0; x < picture.w; ++x) out[x] = colour(rows[y * per_row + x] & 0x00ffffff);
  }
  return image;
}

}  // namespace

minimap_image decode_minimap_image(const std::string& name, const std::string& picture_bytes,
                                   const std::string& room_list) {
  // The list first: a refused one costs no picture.
  const std::vector<rectangle> listed_rooms = read_room_list(room_list);
  const surface_ptr picture = decode_picture(picture_bytes);
  minimap_image image;
  image.width = picture->w;
  image.height = picture->h;
  image.normal = coloured(*picture, normal_colour);
  image.highlighted = coloured(*picture, highlighted_colour);
  for (const rectangle& listed : listed_rooms) {
    const rectangle r{std::max(listed.x0, 0), std::max(listed.y0, 0), std::min(listed.x1, picture->w - 1),
                      std::min(listed.y1, picture->h - 1)};
    if (r.x1 < r.x0 || r.y1 < r.y0) {
      log_format(log_warning, "Minimap room %s of '%s' lies outside its picture", image.rooms.size(), name);
      image.rooms.emplace_back();
      continue;
    }
    image.rooms.push_back({r.x0, r.y0, r.x1 - r.x0 + 1, r.y1 - r.y0 + 1});
  }
  return image;
}

minimap_image load_minimap_image(const std::string& name) {
  const std::string path = "minimaps/" + name;
  const std::string picture = resource_archive.read(path + ".bmp");
  return decode_minimap_image(name, picture, resource_archive.read_text(path + ".txt"));
}

bool minimap_exists(const std::string& name) {
  const std::string path = "minimaps/" + name;
  return is_plain_name(name) && resource_archive.exists(path + ".bmp") && resource_archive.exists(path + ".txt");
}

}  // namespace corvane::vantrel
