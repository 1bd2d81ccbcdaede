/*
 * Each update ages a beam, ends it at its kind's lifetime, stretches it into the free space ahead
 * and, on some ticks, damages what it overlaps. The length reached drives the rest: the hot spot
 * places the box from it and drawing cuts it into tiles. The create functions hand new beams to
 * the world, which holds them from then on.
 */
#include "game/actors/beam.hpp"

#include <algorithm>

#include "game/actors/missile.hpp"
#include "game/script/class_registration.hpp"
#include "game/script/deserializer.hpp"
#include "game/script/serializer.hpp"
#include "game/script/wrapping_arithmetic.hpp"
#include "game/world/actor_drawing.hpp"
#include "game/world/creature.hpp"
#include "game/world/direction.hpp"
#include "game/world/game_state.hpp"
#include "game/world/object_lists.hpp"

namespace corvane::vantrel {

namespace {

const savegame_class<Beam> beam_registration("beam");

constexpr int segment = 16;      // pixels per drawn piece
constexpr int growth_probe = 256;  // 1/8 pixel: at most 32 pixels a tick

// Per kind: lifetime, the age after which it hurts, the damage it deals.
struct beam_kind {
  int lifetime;
  int harmless_ticks;
  int damage;
  int damage_type;
  const char* tileset;  // frame 0 horizontal, frame 1 vertical
};

constexpr beam_kind kinds[] = {
    {64, 16, 10, damage_light, "light_beam"},
    {32, 8, 8, damage_fire, "fire_beam"},
};

// A kind other than light counts as fire, so a saved kind of 7 still picks a valid row.
const beam_kind& kind_of(int kind) { return kinds[kind == Beam::light ? 0 : 1]; }

}  // namespace

Beam::Beam(int x, int y, int kind, int direction) : entity(x, y, -1), kind(kind), direction(direction) {}

void Beam::serialize(serializer& out) const {
  entity::serialize(out);
  out.write_int(kind).write_int(direction).write_int(age).write_int(length);
}

void Beam::deserialize(deserializer& in) {
  entity::deserialize(in);
  in.read_int(kind);
  in.read_int(direction);
  in.read_int(age);
  in.read_int(length);
  length = std::clamp(length, 0, max_length);
}

// The box starts at the position minus the hot spot. A beam pointing left with length 48 therefore
// has its hot spot at 48 and reaches back from the origin.
int Beam::hot_spot_x() const {
  if (vertical()) return segment / 2;
  return direction == direction::right ? 0 : length;
}

int Beam::hot_spot_y() const {
  if (!vertical()) return segment / 2;
  return direction == direction::down ? 0 : length;
}

void Beam::update() {
  const beam_kind& k = kind_of(kind);
  age = wrapping_add(age, 1);
  if (age >= k.lifetime) {
    mark_dead();
    return;
  }
  // The probe measures eighth pixels; the length is in pixels.
  const int grown = free_distance(direction, growth_probe) / 8;
  // Growth comes before the damage, so a hit covers the new length. With 20 eighths free, the
  // division gives 2 pixels and drops the rest.
  length += grown;
  if (game::frame_counter() % 8 != 0 || age <= k.harmless_ticks) return;
  if (kind == light && direction == direction::down && grown == 0) {
    const int spread = static_cast<int>(game::random(13)) - 6;
    game::add_object(object_ptr(new Missile("LIGHT_SPARK", pixel_x(), pixel_y() + length, spread, -6, 0)));
  }
  for (const object_ptr& obj : overlapping_objects()) static_cast<entity&>(*obj).take_damage(k.damage, k.damage_type);
}

void Beam::draw_subpixel(const frame_view& view, int x, int y) {
  // Looked up at each draw, like the bubble's picture.
  const tile_ref picture(kind_of(kind).tileset, vertical() ? 1 : 0);
  auto draw_at = [&](int offset) {
    // Drawing coordinates are 1/256 pixel. The clamp on loaded lengths also keeps this product
    // well within an int.
    const int along = offset * 256;
    game::draw_tile_ref_in_water(view, picture, vertical() ? x : x + along, vertical() ? y + along : y, age, 0, 255);
  };
  for (const int offset : beam_piece_offsets(length)) draw_at(offset);
}

std::vector<int> beam_piece_offsets(int length) {
  std::vector<int> offsets;
  if (length <= 0) return offsets;
  for (int offset = 0; offset < length - (segment - 1); offset += segment) offsets.push_back(offset);
  // Length 40 gives 0 and 16 from the loop, then 24 here, overlapping the piece before. Length 48
  // gives 0, 16 and 32 and needs no extra. Length 10 gives only -6, a piece that starts before the
  // near end.
  if (offsets.empty() || offsets.back() != length - segment) offsets.push_back(length - segment);
  return offsets;
}

void create_beam(int x, int y, int kind, int direction) {
  game::add_object(object_ptr(new Beam(x, y, kind, direction)));
}

void create_light_beam(int x, int y, int direction) { create_beam(x, y, Beam::light, direction); }

void create_fire_beam(int x, int y, int direction) { create_beam(x, y, Beam::fire, direction); }

}  // namespace corvane::vantrel
