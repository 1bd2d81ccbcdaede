// The missile types of "missiles.txt": picture, damage, collision box and
// flight flags of every projectile.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "game/ui/tile_ref.hpp"

namespace corvane::vantrel {

// Flag bits of a missile type, each set by the property of that name.
inline constexpr int missile_gravity = 0x01;
inline constexpr int missile_float = 0x02;  // rises in water; only with gravity
inline constexpr int missile_underwater = 0x04;
inline constexpr int missile_mirror_horiz = 0x08;
inline constexpr int missile_mirror_vert = 0x10;
inline constexpr int missile_rotate = 0x20;

struct missile_type {
  std::string name;
  tile_ref appearance;
  int damage = 0;
  // 0 without a "damage" line, 3 (physical) when the line names no type, -1
  // for a name the damage types lack.
  int damage_type = 0;
  int flags = 0;
  // The box in pixels; the appearance's tile size when the block gives
  // none, 1 x 1 when that tile cannot be had. The hot spot is half of it.
  int width = 0;
  int height = 0;
  int hot_spot_x = 0;
  int hot_spot_y = 0;
};

class missile_data {
 public:
  // Reads "missiles.txt" from the resource archive; a missing file throws.
  missile_data();
  // Parses the text as that file.
  explicit missile_data(const std::string& text);

  // The index of the named type; std::runtime_error "Illegal missile name:
  // '<name>'" when there is none.
  int index_of(const std::string& name) const;
  // The named type itself, with the same error.
  const missile_type& find(const std::string& name) const;

  // In the file's order; streams of old versions name them by index.
  std::vector<missile_type> types;
  std::map<std::string, int> indices;
};

// The process's one table, read on first use.
const missile_data& missile_table();

// "Illegal missile name: '<name>'".
[[noreturn]] void throw_illegal_missile_name(const std::string& name);

}  // namespace corvane::vantrel
