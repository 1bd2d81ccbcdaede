/*
 * Turns a written picture name into a tile and passes drawing on to it. A reference comes from the
 * constructor, from parse or from load. The draw forms then go through tile(), which asks the tile
 * set cache once per cache generation, and they draw nothing when it gives null. set() keeps a
 * look-up of its own under the same generation rule.
 */
#include "game/ui/tile_ref.hpp"

#include "game/script/deserializer.hpp"
#include "game/script/integer_literal.hpp"
#include "game/script/serializer.hpp"
#include "game/script/token_cursor.hpp"

namespace corvane::vantrel {

namespace {

// The flags a name or data-file marker stands for, applied to `flags`;
// false for a character that is no marker.
bool apply_marker(char marker, int& flags) {
  switch (marker) {
    case '!': flags |= tile_translucent_b; return true;
    // The mirror markers toggle, so two of a kind cancel out (0x40 ^ 0x40 is 0); the other markers
    // only set bits, and repeating them changes nothing.
    case '-': flags ^= tile_mirror_x; return true;
    case '+': flags ^= tile_mirror_y; return true;
    case '*': flags |= 5; return true;
    default: return false;
  }
}

int bracketed_word_flags(const std::string& word) {
  if (word == "additive") return tile_additive;
  if (word == "mono") return tile_mono;
  return 0;
}

}  // namespace

// With flags 0, "door-!" loses '!' first (0x400) and then '-' (0x40), leaving "door" with flags
// 0x440.
tile_ref::tile_ref(const std::string& name, int index, int flags) : tileset(name), index(index), flags(flags) {
  while (!tileset.empty() && apply_marker(tileset.back(), this->flags)) tileset.pop_back();
}

tile_ref tile_ref::parse(token_cursor& cursor) {
  tile_ref parsed;
  parsed.tileset = cursor.expect_word();
  for (;;) {
    if (cursor.at_end() || cursor.current().type != SYMBOL) break;
    const std::string& symbol = cursor.current().text;
    // A "-" symbol before the index is taken here as a mirror marker, so it never reaches
    // parse_integer as a sign.
    if (symbol.size() == 1 && apply_marker(symbol[0], parsed.flags)) {
      cursor.advance();
    } else if (symbol == "[") {
      cursor.advance();
      parsed.flags |= bracketed_word_flags(cursor.expect_word());
      cursor.expect_symbol("]");
    } else {
      break;
    }
  }
  parsed.index = parse_integer(cursor);
  return parsed;
}

const Tile* tile_ref::tile() const {
  // A missing tile also counts as resolved, so its null is kept and not looked up again within the
  // generation. If the look-up throws, the lines that mark it resolved are skipped and the next
  // call tries again.
  if (!resolved || resolved_in != tileset_cache_generation()) {
    cached = get_tileset(tileset)->tile(index);
    resolved = true;
    resolved_in = tileset_cache_generation();
  }
  return cached.get();
}

const TileSet& tile_ref::set() const {
  if (!cached_set || set_resolved_in != tileset_cache_generation()) {
    cached_set = get_tileset(tileset).get();
    set_resolved_in = tileset_cache_generation();
  }
  return *cached_set;
}

// The flags are ORed, not toggled: a mirror given by both caller and reference stays a mirror, and
// a caller cannot switch off a flag of the reference.
void tile_ref::draw(int x, int y, int frame, int flags, int alpha) const {
  if (const Tile* t = tile()) t->draw(x, y, frame, flags | this->flags, alpha);
}

void tile_ref::draw_fixed(int x, int y, int frame, int flags, int alpha) const {
  if (const Tile* t = tile()) t->draw_fixed(x, y, frame, flags | this->flags, alpha);
}

void tile_ref::draw_fixed(int x, int y, int frame, int flags, int sx, int sy, int sw, int sh, int alpha) const {
  if (const Tile* t = tile()) t->draw(x, y, frame, flags | this->flags, sx, sy, sw, sh, alpha & 0xff);
}

void tile_ref::draw_part(int x, int y, int frame, int flags, int sx, int sy, int sw, int sh, int alpha) const {
  if (const Tile* t = tile()) t->draw_part(x, y, frame, flags | this->flags, sx, sy, sw, sh, alpha);
}

void tile_ref::draw_stretched(int x, int y, int width, int height, int frame, int flags, int sx, int sy, int sw,
                              int sh, int alpha) const {
  if (const Tile* t = tile()) t->draw_stretched(x, y, width, height, frame, flags | this->flags, sx, sy, sw, sh, alpha & 0xff);
}

void tile_ref::save(serializer& out) const { out.write_string(tileset).write_int(index); }

void tile_ref::load(deserializer& in) {
  // The reading order must stay that of save: name, then index.
  in.read_string(tileset);
  in.read_int(index);
  flags = 0;
  resolved = false;
  cached.reset();
}

}  // namespace corvane::vantrel
