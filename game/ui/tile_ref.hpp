// A named reference to one tile of a tile set, as actors and data files
// name their pictures; the tile is looked up on first use and kept.
#pragma once

#include <string>

#include <boost/shared_ptr.hpp>

#include "game/ui/tile_set.hpp"

namespace corvane::vantrel {

class token_cursor;
class serializer;
class deserializer;

class tile_ref {
 public:
  tile_ref() = default;
  // Marker characters at the end of the name are stripped, last first, and
  // become flags: '!' |= 0x400, '-' ^= 0x40, '+' ^= 0x80, '*' |= 5.
  tile_ref(const std::string& name, int index, int flags = 0);

  // A set name, then any of the symbols "!", "-", "+", "*" (as the name
  // markers) and "[" word "]" ("additive" 0x800, "mono" 0x10, any other
  // word nothing), then the index (parse_integer). parse_error on anything
  // else.
  static tile_ref parse(token_cursor& cursor);

  // The tile, looked up through get_tileset on the first call, and again
  // after the tile set cache was cleared (a tile does not keep its set
  // alive); null for a missing tile. TileSet::tile's std::out_of_range
  // passes out and nothing is kept.
  const Tile* tile() const;
  // The tile set, looked up the same way, for its tile size: a box made
  // from a picture asks for it every tick. get_tileset's failures pass out.
  const TileSet& set() const;

  // The whole tile at pixel (x, y), the reference's flags ORed into `flags`.
  void draw(int x, int y, int frame, int flags = 0, int alpha = 255) const;
  // The whole tile at (x, y) in 24.8.
  void draw_fixed(int x, int y, int frame, int flags = 0, int alpha = 255) const;
  // A part, everything in 24.8 (Tile::draw) or in pixels (Tile::draw_part).
  void draw_fixed(int x, int y, int frame, int flags, int sx, int sy, int sw, int sh, int alpha = 255) const;
  void draw_part(int x, int y, int frame, int flags, int sx, int sy, int sw, int sh, int alpha = 255) const;
  // The part stretched onto (x, y, width, height), all in 24.8 (Tile::draw_stretched).
  void draw_stretched(int x, int y, int width, int height, int frame, int flags, int sx, int sy, int sw, int sh,
                      int alpha = 255) const;

  // The set name and the index; the flags are not stored.
  void save(serializer& out) const;
  // Reads what save wrote; the flags become 0 and the tile is looked up
  // again on next use.
  void load(deserializer& in);

  std::string tileset;
  int index = 0;
  int flags = 0;

 private:
  mutable bool resolved = false;
  // The tileset_cache_generation of the look-up; meaningful once resolved.
  mutable unsigned resolved_in = 0;
  // Meaningful once resolved.
  mutable boost::shared_ptr<Tile> cached;
  // The set while the cache holds it: valid only in the generation
  // set_resolved_in names (the cache drops sets only by a clearing, which
  // starts a new generation).
  mutable const TileSet* cached_set = nullptr;
  mutable unsigned set_resolved_in = 0;
};

}  // namespace corvane::vantrel
