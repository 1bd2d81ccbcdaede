/*
 * Builds the table of missile types from text and looks types up by name. The block reader calls
 * back once to ask whether a name is taken and once to read the block; each finished type is
 * appended to types and its position noted in indices, so the two must stay in step. Missiles keep
 * pointers into types, so the table must not grow or be reordered once it is in use.
 */
#include "game/actors/missile_data.hpp"

#include <stdexcept>

#include "game/actors/singleton_helper.hpp"
#include "game/actors/type_blocks.hpp"
#include "game/script/integer_literal.hpp"
#include "game/ui/resource_archive.hpp"
#include "game/world/creature.hpp"
#include "game/world/damage_type.hpp"
#include "util/log_format.hpp"

namespace corvane::vantrel {

namespace {

constexpr const char* missiles_file = "missiles.txt";

// Tells whether an optional word follows, without consuming it.
bool at_word(const token_cursor& line) { return !line.at_end() && line.current().type == WORD; }

// Accepts both words on one line. An unknown word is logged and skipped, and if no direction has
// been set by the end, as with a bare "mirror", horizontal mirroring is taken.
void read_mirroring(missile_type& type, token_cursor& line) {
  while (at_word(line)) {
    const std::string word = line.expect_word();
    if (word == "horiz")
      type.flags |= missile_mirror_horiz;
    else if (word == "vert")
      type.flags |= missile_mirror_vert;
    else
      error_log("Illegal type of missile mirroring: %s", word);
  }
  if (!(type.flags & (missile_mirror_horiz | missile_mirror_vert))) type.flags |= missile_mirror_horiz;
}

void read_property(missile_type& type, const std::string& property, token_cursor& line) {
  if (property == "appearance") {
    const std::string set = line.expect_word();
    type.appearance = tile_ref(set, parse_integer(line));
  } else if (property == "damage") {
    type.damage = parse_integer(line);
    // "damage 3" alone is physical; a word after the number picks another type.
    type.damage_type = at_word(line) ? damage_type_from_name(line.expect_word()) : damage_physical;
  } else if (property == "width") {
    type.width = parse_integer(line);
  } else if (property == "height") {
    type.height = parse_integer(line);
  } else if (property == "gravity") {
    type.flags |= missile_gravity;
  } else if (property == "float") {
    type.flags |= missile_float;
  } else if (property == "underwater") {
    type.flags |= missile_underwater;
  } else if (property == "mirror") {
    read_mirroring(type, line);
  } else if (property == "rotate") {
    type.flags |= missile_rotate;
  } else {
    // Unlike a bad mirroring word, an unknown property ends the parsing.
    throw_parse_error(line, "Illegal missile property: '" + property + "'");
  }
}

// A size the block left out comes from the appearance's tile set. A tile
// that cannot be had (the tile layer has logged why) leaves a 1 x 1 box, so
// one bad picture does not cost the whole table.
void fill_in_size(missile_type& type) {
  if (type.width < 1 || type.height < 1) {
    const Tile* tile = nullptr;
    try {
      tile = type.appearance.tile();
    } catch (const std::out_of_range&) {
    }
    // Each side is filled in by itself, so a block giving just a width of 10 keeps it and takes
    // the tile's height.
    if (type.width < 1) type.width = tile ? tile->set().tile_width() : 1;
    if (type.height < 1) type.height = tile ? tile->set().tile_height() : 1;
  }
  // Computed after the sizes are final; an odd size rounds down, so a width of 15 gives 7.
  type.hot_spot_x = type.width / 2;
  type.hot_spot_y = type.height / 2;
}

}  // namespace

missile_data::missile_data() : missile_data(resource_archive.read_text(missiles_file)) {}

missile_data::missile_data(const std::string& text) {
  read_type_blocks(
      text, missiles_file, {"missile", "Duplicate missile name"},
      [this](const std::string& name) { return indices.count(name) != 0; },
      [this](const std::string& name, token_cursor& block) {
        missile_type type;
        type.name = name;
        read_property_lines(block, [&type](const std::string& property, token_cursor& line) {
          read_property(type, property, line);
        });
        // Must wait until the whole block is read, since properties may come in any order and both
        // the size and the appearance are needed.
        fill_in_size(type);
        types.push_back(std::move(type));
        // The index is taken after the push, hence the minus one: the first type gets 0.
        indices[name] = static_cast<int>(types.size()) - 1;
      });
}

int missile_data::index_of(const std::string& name) const {
  const auto found = indices.find(name);
  // The throwing function never returns, so found points at a real entry below.
  if (found == indices.end()) throw_illegal_missile_name(name);
  return found->second;
}

const missile_type& missile_data::find(const std::string& name) const {
  return types[static_cast<std::size_t>(index_of(name))];
}

// A parse error or missing file therefore shows up at the first lookup, not at program start.
const missile_data& missile_table() { return *singleton_helper<missile_data>::instance(); }

void throw_illegal_missile_name(const std::string& name) {
  throw std::runtime_error("Illegal missile name: '" + name + "'");
}

}  // namespace corvane::vantrel
