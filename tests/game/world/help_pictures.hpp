// The help pages' pictures as plain colours, one per tile set, with every
// tile the pages use.
#pragma once

#include <cstdint>
#include <initializer_list>

#include "support/tile_content.hpp"

namespace corvane::vantrel::testing {

// One picture fills each tile of the set, so tiles sharing a set, such as 1 and 4 of the heroine's
// standing set, cannot be told apart by colour.
struct help_picture_set {
  const char* name;
  int width, height;
  std::initializer_list<int> tiles;
  quorvellis::color colour;
};

// The screen tests pick sets by position, so keep the order and append new ones. Colours leave the
// top byte zero, because pixels are masked to 0x00ffffff before comparing.
inline constexpr help_picture_set help_picture_sets[] = {
    {"doziz_ilvar_walk", 48, 64, {0}, 0x00c02020},  {"doziz_ilvar_crouch", 48, 64, {0}, 0x0020c020},
    {"doziz_ilvar_stand", 48, 64, {1, 4}, 0x002020c0}, {"doziz_ilvar_jump", 48, 64, {0}, 0x00c0c020},
    {"inventory_sample", 512, 80, {0}, 0x00602060},  {"items", 24, 24, {0, 1}, 0x00206060},
    {"healingglobe", 24, 24, {0}, 0x00606020},
};

inline void put_help_pictures(const tile_content& content) {
  for (const help_picture_set& p : help_picture_sets) {
    content::tile_set_file set(p.width, p.height);
    const int picture = set.add_filled_picture(p.colour);
    for (const int tile : p.tiles) set.add_tile(tile, {static_cast<std::uint16_t>(picture)});
    content.put_tileset(p.name, set);
  }
}

}  // namespace corvane::vantrel::testing
