#include "game/actors/particle_types.hpp"

#include <stdexcept>

#include "game/actors/singleton_helper.hpp"
#include "game/actors/type_blocks.hpp"
#include "game/script/integer_literal.hpp"
#include "game/ui/resource_archive.hpp"

namespace corvane::vantrel {

namespace {

constexpr const char* particles_file = "particles.txt";

void read_property(particle_type& type, const std::string& property, token_cursor& line) {
  if (property == "appearance")
    type.appearance = tile_ref::parse(line);
  else if (property == "frames")
    type.frames = parse_integer(line);
  else if (property == "fade_frames")
    type.fade_frames = parse_integer(line);
  else if (property == "gravity")
    type.gravity = parse_integer(line);
  else if (property == "friction")
    type.friction = parse_integer(line);
  else if (property == "z")
    type.z = parse_integer(line);
  else if (property == "bounce")
    type.bounce = parse_integer(line);
  else
    throw_parse_error(line, "Illegal particle_property: '" + property + "'");
}

}  // namespace

particle_types::particle_types() : particle_types(resource_archive.read_text(particles_file)) {}

particle_types::particle_types(const std::string& text) {
  read_type_blocks(
      text, particles_file, {"particle", "Duplicate particle name"},
      [this](const std::string& name) { return types.count(name) != 0; },
      [this](const std::string& name, token_cursor& block) {
        particle_type type;
        type.name = name;
        read_property_lines(block, [&type](const std::string& property, token_cursor& line) {
          read_property(type, property, line);
        });
        // In 64 bits: the file's numbers may be anything.
        const long long frames = type.frames, fade = type.fade_frames;
        type.quarter_opacity_age = static_cast<int>(frames - fade / 3);
        type.half_opacity_age = static_cast<int>(frames - 2 * fade / 3);
        type.three_quarter_opacity_age = static_cast<int>(frames - fade);
        types[name] = std::move(type);
      });
}

const particle_type& particle_types::find(const std::string& name) const {
  const auto found = types.find(name);
  if (found == types.end()) throw std::runtime_error("Illegal particle type: '" + name + "'");
  return found->second;
}

const particle_types& particle_table() { return *singleton_helper<particle_types>::instance(); }

}  // namespace corvane::vantrel
