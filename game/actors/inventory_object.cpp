#include "game/actors/inventory_object.hpp"

#include "game/actors/game_actor_services.hpp"
#include "game/actors/inventory.hpp"
#include "game/actors/item_data.hpp"
#include "game/script/class_registration.hpp"
#include "game/script/deserializer.hpp"
#include "game/script/serializer.hpp"
#include "game/script/wrapping_arithmetic.hpp"
#include "game/ui/sound_registry.hpp"
#include "game/ui/tile_set.hpp"
#include "game/world/actor_drawing.hpp"
#include "game/world/direction.hpp"
#include "game/world/game_state.hpp"
#include "game/world/overlap.hpp"

namespace corvane::vantrel {

namespace {

const savegame_class<InventoryObject> inventory_object_registration("inventory_object");

constexpr int terminal_dy = 64;
// A bounce this slow or slower ends the slide.
constexpr int slide_stop_dy = 3;

// Moves in eighth pixels of a quarter-pixel speed; wrapping, since a saved
// speed may be anything.
int quarters_to_eighths(int quarter_pixels) { return wrapping_multiply(2, quarter_pixels); }

}  // namespace

// The name is looked up before the entity part, so a bad name sets no
// level flag.
InventoryObject::InventoryObject(int x, int y, int flag_id, const std::string& item_name, int count, int dx, int dy)
    : InventoryObject(item_index(item_name), x, y, flag_id, count, dx, dy) {}

InventoryObject::InventoryObject(int x, int y, int item, int count, int dx, int dy)
    : InventoryObject(item, x, y, -1, count, dx, dy) {}

InventoryObject::InventoryObject(int item, int x, int y, int flag_id, int count, int dx, int dy)
    : entity(x, y, flag_id), dx_(dx), dy_(dy), item_(item), count_(count) {}

void InventoryObject::serialize(serializer& out) const {
  entity::serialize(out);
  out.write_string(item_at(item_).name).write_int(count_).write_int(dx_).write_int(dy_);
}

void InventoryObject::deserialize(deserializer& in) {
  entity::deserialize(in);
  std::string name;
  in.read_string(name);
  item_ = item_index(name);
  in.read_int(count_);
  in.read_int(dx_);
  in.read_int(dy_);
}

void InventoryObject::draw_subpixel(const frame_view& view, int x, int y) {
  game::draw_tile_ref_in_water(view, item_at(item_).appearance, x, y, view.frame_counter, 0, 255);
}

void InventoryObject::update() {
  move_horizontally();
  move_vertically();
  collect_on_touch();
}

void InventoryObject::move_horizontally() {
  if (move(direction::right, quarters_to_eighths(dx_)) == 0) dx_ = 0;
}

void InventoryObject::move_vertically() {
  if (dy_ < terminal_dy) {
    ++dy_;
    // The top of a throw: one tick in the air without a move.
    if (dy_ == 0) return;
  }
  if (move(direction::down, quarters_to_eighths(dy_)) != 0) return;
  if (dy_ > 0) {
    dy_ = -(dy_ / 2);
    if (dy_ >= -slide_stop_dy && dy_ <= slide_stop_dy) dx_ = 0;
  } else {
    dy_ = 0;
  }
}

void InventoryObject::collect_on_touch() {
  const entity* heroine = game::player_entity();
  if (!heroine || !overlaps(*this, *heroine)) return;
  play_sound(get_sound("chimehi"), 255);
  mark_dead();
  inventory& inv = game_inventory();
  inv.add(item_, count_);
  inv.equip_if_free(item_);
}

// The item's tile set is looked up once for the whole box.
box_geometry InventoryObject::geometry() const {
  const TileSet& set = item_at(item_).appearance.set();
  const int w = set.tile_width(), h = set.tile_height();
  return {w / 2, h / 2, w, h, corner_cut()};
}

int InventoryObject::width() const { return geometry().width; }

int InventoryObject::height() const { return geometry().height; }

object_ptr game_actor_services::create_item(int x, int y, int flag_id, const std::string& name, int count, int dx,
                                            int dy) {
  return object_ptr(new InventoryObject(x, y, flag_id, name, count, dx, dy));
}

}  // namespace corvane::vantrel
