// The base of every object that lives in a level. Positions are in 1/8
// pixel (pixel = position >> 3), drawing positions in 1/256 pixel, tiles are
// 32 x 32 pixels. The collision box reaches hot_spot_x pixels left of the
// position and width - hot_spot_x to the right, and likewise vertically.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <boost/shared_ptr.hpp>

#include "game/script/object.hpp"
#include "game/script/value.hpp"
#include "game/script/value_holder.hpp"
#include "game/world/frame_view.hpp"
#include "game/world/object_index.hpp"
#include "game/world/object_music.hpp"
#include "game/world/scratch_list.hpp"
#include "game/world/tile_edges.hpp"

namespace corvane::vantrel {

class Sound;
class object_index;

// The collision box in pixels: what the box functions below give.
struct box_geometry {
  int hot_x, hot_y, width, height, cut;
};

// The box functions read through E: for a final class E, without dispatch.
template <typename E>
box_geometry geometry_of(const E& e) {
  return {e.hot_spot_x(), e.hot_spot_y(), e.width(), e.height(), e.corner_cut()};
}

// The same for the collision questions.
template <typename E>
collision_answers collision_answers_of(const E& e) {
  return {e.is_solid(), e.is_underwater_only(), e.is_ceiling_crawler(), e.can_leave_room(), e.ignores_walls()};
}

class entity : public value_holder {
 public:
  // The empty object the savegame factory makes before deserialize fills
  // it: alive, at 0, no flag id, the level flags untouched.
  entity() = default;
  // At pixel (x, y) (clamped_to_world), at rest; a flag id of 0 or more is
  // set in the current level's flag set.
  entity(int x, int y, int flag_id);

  // The object part, then x, y and flag_id; the previous position and the
  // alive flag are not stored. Subclasses write their own fields after it.
  void serialize(serializer& out) const override;
  // Reads what serialize wrote, the position clamped_to_world; the object
  // comes back alive and at rest, and the level flag set is left alone (the
  // game state restores it).
  void deserialize(deserializer& in) override;

  // The script face, dispatched on the name's id.
  value call_method(qstring name, const std::vector<value>& args) override;
  void set_attribute(qstring name, value v) override;

  // x, y = the sprite's top-left in 1/256 pixel, level coordinates.
  virtual void draw_subpixel(const frame_view& view, int x, int y) = 0;
  // Once per frame, after the level and the HUD bars.
  virtual void draw_hud() {}
  // One 20 ms logic tick.
  virtual void update() {}
  virtual bool can_be_damaged(int damage_type) const;
  virtual bool is_solid() const { return false; }
  virtual bool is_underwater_only() const { return false; }
  virtual bool is_ceiling_crawler() const { return false; }
  virtual void take_damage(int amount, int damage_type);
  // The heroine interacts with the object.
  virtual bool interact() { return false; }
  // A speech bubble closed: choice is the chosen line, -1 when dismissed.
  virtual void notify(int code, int choice);
  // The object lists' order: updates and drawing, lowest first.
  virtual int z_order() const { return 16; }
  // The collision box, in pixels.
  virtual int width() const { return 32; }
  virtual int height() const { return 32; }
  virtual int corner_cut() const { return 0; }
  virtual int hot_spot_x() const { return width() / 2; }
  virtual int hot_spot_y() const { return height() / 2; }
  // All of the box in one call, for the collision paths, which would make
  // five; the classes they meet most are final and override it with
  // geometry_of(*this). It must agree with the five.
  virtual box_geometry geometry() const { return geometry_of(*this); }
  // Where a speech bubble attaches, relative to the position.
  virtual int speech_offset_x() const { return 0; }
  virtual int speech_offset_y() const { return 0; }
  // The drawn sprite, for drawing and mirroring.
  virtual int sprite_width() const { return width(); }
  virtual int sprite_height() const { return height(); }
  virtual int sprite_hot_spot_x() const { return hot_spot_x(); }
  virtual int sprite_hot_spot_y() const { return hot_spot_y(); }
  virtual bool can_leave_room() const { return true; }
  virtual bool ignores_walls() const { return false; }
  // is_solid, is_underwater_only, is_ceiling_crawler, can_leave_room and
  // ignores_walls in one call, overridden as geometry is; it must agree
  // with the five.
  virtual collision_answers collision() const { return collision_answers_of(*this); }
  // Whether the object goes back into the query list when a saved state is
  // loaded.
  virtual bool is_queryable() const { return true; }
  // A song the object wants while it exists; empty for none. Held in an
  // object_music, so that the tick knows when no object has one.
  virtual const object_music& music() const;
  // Clears the object's level flag and its alive flag.
  virtual void deactivate();
  // Keeps the object updating outside the active area.
  virtual bool always_active() const { return false; }
  // The side the object fights on.
  virtual int alignment() const { return 0; }
  // True for a class whose collision box can change while the object stays
  // where it is (a crouch, a growing beam): the area queries then test it
  // every time instead of finding it by its place.
  virtual bool has_changing_box() const { return false; }

  // The position in 1/8 pixel.
  int x() const { return x_; }
  int y() const { return y_; }
  // Where the object stood when the running tick began (what a frame draws
  // it from), or at its last save_previous_position since; a dead object
  // keeps its own.
  int previous_x() const { return previous_kept() ? previous_x_ : x_; }
  int previous_y() const { return previous_kept() ? previous_y_ : y_; }
  // Every change of the position goes through here, so the area queries'
  // index follows it; the previous position stays.
  void set_position(int x, int y);
  // The same for a mover that has worked out the box at (x, y) from the
  // object's present box already.
  void set_position(int x, int y, const fine_box& box_there);
  int set_raw_x(int x);
  int set_raw_y(int y);
  // In pixels, clamped_to_world: scripts and cutscenes set them.
  void set_x(int pixels);
  void set_y(int pixels);
  void save_previous_position() {
    previous_x_ = x_;
    previous_y_ = y_;
    kept_in_tick_ = alive_ ? tick_serial_ : kept_for_good;
  }
  // A new tick: every alive object's previous position becomes its present
  // one, without a walk over the objects (see previous_kept).
  static void start_tick() { ++tick_serial_; }

  int pixel_x() const { return x_ >> 3; }
  int pixel_y() const { return y_ >> 3; }
  // Truncated toward zero: pixels -31 to 31 are all tile 0.
  int tile_x() const { return pixel_x() / 32; }
  int tile_y() const { return pixel_y() / 32; }

  // The pixel box's far edges, one past the last column and row.
  int right() const;
  int bottom() const;
  // The same in 1/8 pixel.
  int right_subpixel() const;
  int bottom_subpixel() const;

  // The drawing position between ticks, 1/256 pixel.
  int interpolated_x(const frame_view& view) const;
  int interpolated_y(const frame_view& view) const;
  // draw_subpixel at the interpolated sprite corner; a failure there is
  // logged and swallowed, so the frame goes on with the next object.
  void draw_at(const frame_view& view);
  // A debugging aid: the collision octagon as two red outlines, for the
  // sprite's top-left corner at screen pixel (x, y).
  void draw_bounds(int x, int y) const;

  // Cell flags of the current level's map: water at the position, burning
  // ground under the box's bottom pixel row.
  bool in_water() const;
  bool on_fire_tile() const;

  void play_sound(const boost::shared_ptr<Sound>& sound, int volume) const;

  int flag_id() const { return flag_id_; }
  // A new id of 0 or more is set in the level flag set.
  void set_flag_id(int id);
  // Sets or clears the level flag of the flag id; nothing without one.
  void set_flag(bool on);
  bool flag() const;

  bool alive() const { return alive_; }
  // Death by the object's own handling; the tick erases it from the lists.
  // Every death goes through here, so the lists know there is work.
  void mark_dead();
  // The box or is_solid changed without a move (a state of another size or
  // solidity): the area queries read them again.
  void collision_changed();

  // Every other object of the query list whose pixel octagon overlaps this
  // one's, in list order; missiles and clouds ask each tick, so the list
  // reuses its buffer.
  scratch_list<object_ptr> overlapping_objects() const;

  // Against the current level's map, its edges and the other objects, with
  // the fine collision octagon. Directions as in direction.hpp; one outside
  // 0 to 7 is never blocked.

  // Calls the handler for every edge of the selection in the region: the
  // level's edges (only for an object that cannot leave the room, on an
  // axis the level does not wrap), then the cells row by row, then the
  // sides of the objects met (only when one of the two is solid; never this
  // object's own).
  void scan_edges(const scan_region& region, const edge_selection& selection, edge_handler handler) const;
  // Whether an edge in the region lies exactly on the line of the side
  // facing `rule`.
  bool touch_probe(int rule, const scan_region& region) const;
  // Something lies against the side facing dir.
  bool blocked(int dir) const;
  // Something lies on the line of that side beyond one of its ends: past
  // its start (walking the outline clockwise) for a positive extent, past
  // its end for a negative one. Under the flat bottom, a positive extent
  // looks at the last |extent| units under its right end instead.
  bool blocked_beside(int dir, int extent) const;
  // Something carries the flat bottom.
  bool supported() const;

  // How far, from 0 to |dist|, the octagon can move in dir (or in the
  // opposite direction for a negative dist) before it touches something.
  int free_distance(int dir, int dist) const;
  // Moves that far and returns it.
  int move(int dir, int dist);
  // Along the ground left (6) or right (2), down and up slopes; returns the
  // horizontal distance covered, 0 for any other direction.
  int walk(int dir, int dist);
  // The same steps without looking at the ground.
  int walk_unchecked(int dir, int dist);
  // Nothing carries the object: not supported and, when check_diagonals,
  // free to move one unit down or down-sideways.
  bool can_fall(bool check_diagonals) const;

 private:
  friend class object_index;

  // The script method "speak": replaces every open bubble by this object's.
  void speak(const std::vector<value>& args);

  // The previous position is kept lazily: an object stores it at its first
  // move of a tick, so the tick start reads no object; until then it is the
  // present one. kept_in_tick_ is the tick whose start it was stored for,
  // or kept_for_good for a dead object, which keeps it until a load revives
  // the object.
  static constexpr std::uint64_t kept_for_good = UINT64_MAX;
  static inline std::uint64_t tick_serial_ = 0;
  bool previous_kept() const { return kept_in_tick_ >= tick_serial_; }
  void keep_previous_position() {
    if (!previous_kept()) save_previous_position();
  }

  int x_ = 0;
  int y_ = 0;
  int previous_x_ = 0;
  int previous_y_ = 0;
  std::uint64_t kept_in_tick_ = tick_serial_;
  // Id in the current level's flag set; -1 = none.
  int flag_id_ = -1;
  bool alive_ = true;
  // The first of the object's entries in the area queries' index, -1 when
  // it is not in the query list. Kept by object_index only.
  int index_entry_ = -1;
};

using entity_ptr = boost::intrusive_ptr<entity>;

inline fine_box fine_box_of(const entity& e) {
  const box_geometry g = e.geometry();
  const long long left = static_cast<long long>(e.x()) - 8LL * g.hot_x;
  const long long top = static_cast<long long>(e.y()) - 8LL * g.hot_y;
  return {left, top, left + 8LL * g.width, top + 8LL * g.height};
}

inline box_shape box_shape_of(const entity& e) {
  const box_geometry g = e.geometry();
  return {8LL * g.hot_x, 8LL * g.hot_y, 8LL * g.width, 8LL * g.height, 8LL * g.cut};
}

inline fine_octagon fine_octagon_of(const entity& e) { return octagon_at(box_shape_of(e), e.x(), e.y()); }

}  // namespace corvane::vantrel
