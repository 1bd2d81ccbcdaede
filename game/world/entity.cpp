/*
 * Keeps an entity's position, life and level flag in step with the game state and the object
 * lists. A position change first secures the previous position, then stores the new one, then
 * reports it if the object is in the query list; the pixel setters and the raw setters all end in
 * set_position for that reason. Drawing reads the two positions and interpolates between them.
 */
#include "game/world/entity.hpp"

#include <typeinfo>

#include "core/type_name.hpp"
#include "game/script/deserializer.hpp"
#include "game/script/serializer.hpp"
#include "game/script/wrapping_arithmetic.hpp"
#include "game/ui/rect_drawing.hpp"
#include "game/ui/sound_registry.hpp"
#include "game/world/game_state.hpp"
#include "game/world/object_lists.hpp"
#include "game/world/world_range.hpp"
#include "util/log_format.hpp"

namespace corvane::vantrel {

namespace {

// Between ticks: a resting object at its nearest whole pixel, a moving one
// on the line from its previous position, in 32-bit arithmetic as the
// drawing has always done it.
int interpolate(int previous, int now, int fraction) {
  // At rest, 13 rounds to pixel 2 and gives 512. Moving from 8 to 24 at fraction 128, the step is
  // 16 * 32 * 128 = 65536, which adds 256 to 8 * 32 and also gives 512.
  if (previous == now) return wrapping_multiply(wrapping_add(now, 4) >> 3, 256);
  const int step = wrapping_multiply(wrapping_multiply(wrapping_subtract(now, previous), 32), fraction);
  return wrapping_add(wrapping_multiply(previous, 32), wrapping_add(step, 128) >> 8);
}

}  // namespace

// The previous position is copied from x_ and y_, so those must stay declared before it.
entity::entity(int x, int y, int flag_id)
    : x_(clamped_to_world(x) * 8), y_(clamped_to_world(y) * 8), previous_x_(x_), previous_y_(y_), flag_id_(flag_id) {
  if (flag_id >= 0) game::set_level_flag(flag_id, true);
}

void entity::serialize(serializer& out) const {
  object::serialize(out);
  out.write_int(x_).write_int(y_).write_int(flag_id_);
}

void entity::deserialize(deserializer& in) {
  object::deserialize(in);
  int x = 0, y = 0;
  // The order must match the writes in serialize.
  in.read_int(x);
  in.read_int(y);
  in.read_int(flag_id_);
  // Must come before save_previous_position, which marks the stored position of a dead object as
  // kept for good.
  alive_ = true;
  set_position(clamped_to_world(x, 8), clamped_to_world(y, 8));
  save_previous_position();
  collision_changed();
}

bool entity::can_be_damaged(int) const { return false; }

void entity::take_damage(int, int) {}

void entity::notify(int, int) {}

const object_music& entity::music() const {
  // Static because a reference is returned; an override must likewise return something that
  // outlives the call.
  static const object_music none;
  return none;
}

void entity::deactivate() {
  set_flag(false);
  mark_dead();
}

void entity::mark_dead() {
  // Stored while the object still counts as alive; the mark below then stops later ticks from
  // replacing it.
  keep_previous_position();
  alive_ = false;
  kept_in_tick_ = kept_for_good;
  game::object_died(*this);
}

void entity::collision_changed() {
  if (index_entry_ >= 0) game::object_changed_in_place(*this);
}

void entity::set_position(int x, int y) {
  keep_previous_position();
  x_ = x;
  y_ = y;
  // fine_box_of reads x_ and y_, so the new position has to be in place first.
  if (index_entry_ >= 0) game::object_moved(*this, fine_box_of(*this));
}

void entity::set_position(int x, int y, const fine_box& box_there) {
  keep_previous_position();
  x_ = x;
  y_ = y;
  // The index is given box_there as it is, so it must equal fine_box_of at the new position.
  if (index_entry_ >= 0) game::object_moved(*this, box_there);
}

int entity::set_raw_x(int x) {
  // Takes 1/8 pixels and does not clamp, unlike set_x.
  set_position(x, y_);
  return x;
}

int entity::set_raw_y(int y) {
  set_position(x_, y);
  return y;
}

void entity::set_x(int pixels) { set_position(clamped_to_world(pixels) * 8, y_); }

void entity::set_y(int pixels) { set_position(x_, clamped_to_world(pixels) * 8); }

int entity::right() const { return pixel_x() - hot_spot_x() + width(); }

int entity::bottom() const { return pixel_y() - hot_spot_y() + height(); }

// Keeps the fraction that right drops: at x_ 803 with width 32 and hot spot 16, right gives 116
// and this gives 931, which is 116.375 pixels.
int entity::right_subpixel() const { return x_ - 8 * hot_spot_x() + 8 * width(); }

int entity::bottom_subpixel() const { return y_ - 8 * hot_spot_y() + 8 * height(); }

int entity::interpolated_x(const frame_view& view) const { return interpolate(previous_x(), x_, view.fraction); }

int entity::interpolated_y(const frame_view& view) const { return interpolate(previous_y(), y_, view.fraction); }

void entity::draw_at(const frame_view& view) {
  try {
    // Computed in 64 bits and then clamped, so extreme positions or hot spots cannot overflow.
    const int sx = clamped_to_int(std::int64_t{interpolated_x(view)} - std::int64_t{sprite_hot_spot_x()} * 256);
    const int sy = clamped_to_int(std::int64_t{interpolated_y(view)} - std::int64_t{sprite_hot_spot_y()} * 256);
    draw_subpixel(view, sx, sy);
  } catch (...) {
    error_log("Exception in %s::draw_subpixel...", raw_type_name(typeid(*this)));
  }
}

void entity::draw_bounds(int x, int y) const {
  constexpr quorvellis::color red = 0x00ff0000;
  // Adding the sprite's hot spot leads from its corner to the position, and subtracting the
  // collision hot spot leads to the box corner. For a 32 x 32 box with a cut of 8, the outlines
  // measure 32 x 16 and 16 x 32.
  const int left = x + sprite_hot_spot_x() - hot_spot_x();
  const int top = y + sprite_hot_spot_y() - hot_spot_y();
  const int c = corner_cut();
  draw_rect(left, top + c, width(), height() - 2 * c, red);
  draw_rect(left + c, top, width() - 2 * c, height(), red);
}

void entity::play_sound(const boost::shared_ptr<Sound>& sound, int volume) const {
  game::play_positional_sound(sound, pixel_x(), pixel_y(), volume);
}

void entity::set_flag_id(int id) {
  // The flag of the old id stays as it was.
  flag_id_ = id;
  if (id >= 0) game::set_level_flag(id, true);
}

void entity::set_flag(bool on) {
  if (flag_id_ >= 0) game::set_level_flag(flag_id_, on);
}

bool entity::flag() const { return flag_id_ >= 0 && game::level_flag(flag_id_); }

}  // namespace corvane::vantrel
