// The particle types of "particles.txt": lifetime, fade-out, picture and
// the physics of blood drops, gibs and the like.
#pragma once

#include <map>
#include <string>

#include "game/ui/tile_ref.hpp"

namespace corvane::vantrel {

struct particle_type {
  std::string name;  // written into savegames
  int frames = 0;    // lifetime in ticks
  int fade_frames = 0;
  tile_ref appearance;  // animated by the particle's age
  int gravity = 0;      // eighth pixels per tick, added every tick
  // Sixteenths taken off both speeds every fourth tick.
  int friction = 0;
  // Eighths of the speed kept, reversed, after a blocked move.
  int bounce = 0;
  int z = 20;
  // From these ages on the particle is drawn ever fainter; made from frames
  // and fade_frames once the block is read.
  int quarter_opacity_age = 0;
  int half_opacity_age = 0;
  int three_quarter_opacity_age = 0;
};

class particle_types {
 public:
  // Reads "particles.txt" from the resource archive; a missing file throws.
  particle_types();
  // Parses the text as that file.
  explicit particle_types(const std::string& text);

  // The type of that name; std::runtime_error "Illegal particle type:
  // '<name>'" when there is none. The record's address never changes.
  const particle_type& find(const std::string& name) const;

  std::map<std::string, particle_type> types;
};

// The process's one table, read on first use.
const particle_types& particle_table();

}  // namespace corvane::vantrel
