#include "game/actors/overland_player.hpp"

#include "game/actors/heroine_vitals.hpp"
#include "game/actors/overland_exit.hpp"
#include "game/actors/overland_mounts.hpp"
#include "game/script/class_registration.hpp"
#include "game/script/deserializer.hpp"
#include "game/script/serializer.hpp"
#include "game/script/wrapping_arithmetic.hpp"
#include "game/ui/input.hpp"
#include "game/ui/tile_map.hpp"
#include "game/world/actor_drawing.hpp"
#include "game/world/direction.hpp"
#include "game/world/game_state.hpp"
#include "game/world/object_lists.hpp"
#include "game/world/tile_edges.hpp"

namespace corvane::vantrel {

namespace {

const savegame_class<overland_player> overland_player_registration("overland_player");

// The stream versions that added fields.
constexpr std::uint32_t first_version_with_mode = 9;
constexpr std::uint32_t first_version_with_counter = 15;

constexpr int boat_and_dragon_speed = 64;
constexpr int walking_speed = 32;

bool valid_dir(int dir) { return dir == 0 || dir == 2 || dir == 4 || dir == 6; }

// The picture per direction: the base tile and the mirror flag.
struct direction_picture {
  int base;
  int flags;
};

direction_picture picture_for(int dir) {
  static constexpr direction_picture table[] = {{4, 0}, {2, 0}, {0, 0}, {2, 0}, {2, 0}, {2, 0}, {0, 0x40}};
  return dir >= 0 && dir <= 6 ? table[dir] : direction_picture{2, 0};
}

void refill_life_and_mana() {
  game::state& s = game::current();
  s.life = s.max_life;
  s.mana = s.max_mana;
}

// The overlapping objects of class T leave the world; whether there was one.
template <typename T>
bool take_overlapping(const entity& e) {
  bool taken = false;
  for (const object_ptr& obj : e.overlapping_objects())
    if (auto* t = dynamic_cast<T*>(obj.get())) {
      t->mark_dead();
      taken = true;
    }
  return taken;
}

// Records where the mount was left ("<prefix>_x", "<prefix>_y"), puts it
// there and asks for a snapshot.
template <typename T>
void leave_behind(const entity& e, const std::string& prefix) {
  game::game_variable(prefix + "_x") = e.pixel_x();
  game::game_variable(prefix + "_y") = e.pixel_y();
  game::add_object(object_ptr(new T(e.pixel_x(), e.pixel_y())));
  game::request_snapshot();
}

}  // namespace

overland_player::overland_player(int x, int y, int dir, bool flying)
    : entity(x, y, -1), dir(dir), mode(flying ? overland_mode::on_dragon : overland_mode::on_foot) {
  for (const char* power : {"player_radiance", "player_resistance", "player_morph", "player_stealth", "player_power",
                            "player_shadow"})
    game::game_variable(power) = 0;
}

int overland_player::speed() const {
  return mode == overland_mode::in_boat || mode == overland_mode::on_dragon ? boat_and_dragon_speed : walking_speed;
}

void overland_player::serialize(serializer& out) const {
  entity::serialize(out);
  out.write_int(dir).write_int(mode).write_int(counter);
}

void overland_player::deserialize(deserializer& in) {
  entity::deserialize(in);
  mode = counter = 0;
  in.read_int(dir);
  // A dir beyond these would index the picture table and the exit sides.
  if (!valid_dir(dir)) in.fail(deserializer::value_out_of_range);
  if (in.version() >= first_version_with_mode) in.read_int_in(mode, 0, overland_mode::count - 1);
  if (in.version() >= first_version_with_counter) in.read_int_in(counter, 0, mount_ticks - 1);
}

value overland_player::call_method(qstring name, const std::vector<value>& args) {
  if (const int* vital = heroine_vital(name)) return *vital;
  return entity::call_method(name, args);
}

void overland_player::set_attribute(qstring name, value v) {
  if (int* vital = heroine_vital(name)) {
    *vital = v.to_int();
    return;
  }
  entity::set_attribute(name, v);
}

void overland_player::draw_subpixel(const frame_view& view, int x, int y) {
  const direction_picture p = picture_for(dir);
  const tile_ref picture = mode == overland_mode::in_boat     ? tile_ref("overland_boat", p.base + 1)
                           : mode == overland_mode::on_dragon ? tile_ref("overland_dragon", 0)
                                                              : tile_ref("overland_ilvar", centred() ? p.base : p.base + 1);
  game::draw_tile_ref_in_water(view, picture, x, y, view.frame_counter, p.flags, 255);
}

void overland_player::update() {
  if (mode == overland_mode::mounting || mode == overland_mode::dismounting) {
    count_mount_ticks();
    return;
  }
  if (!centred()) {
    travel(speed());
    if (centred()) arrive();
    return;
  }
  const int xa = Input::x_axis();
  const int ya = Input::y_axis();
  if (xa > 0) dir = direction::right;
  if (xa < 0) dir = direction::left;
  if (ya > 0) dir = direction::down;
  if (ya < 0) dir = direction::up;
  if (xa != 0 || ya != 0) try_step();
  if (centred() && Input::held(action_fire)) use_action();
}

void overland_player::count_mount_ticks() {
  counter = wrapping_add(counter, 1);
  if (counter < mount_ticks) return;
  if (mode == overland_mode::dismounting) {
    mode = overland_mode::on_foot;
    leave_behind<dragon>(*this, "dragon");
  } else {
    mode = overland_mode::on_dragon;
  }
  counter = 0;
}

void overland_player::travel(int step) {
  // Wrapping: a saved position off the cell grid travels for ever.
  set_position(wrapping_add(x(), step * direction::dx[dir]), wrapping_add(y(), step * direction::dy[dir]));
}

void overland_player::arrive() {
  if (take_overlapping<boat>(*this)) {
    mode = overland_mode::in_boat;
    refill_life_and_mana();
  }
  game::game_variable("overland_player_x") = tile_x();
  game::game_variable("overland_player_y") = tile_y();
  game::game_variable("overland_player_dir") = dir;
  if (mode == overland_mode::on_dragon) return;
  if (const boost::shared_ptr<Level> level = game::current_level()) level->on_step(tile_x(), tile_y());
}

void overland_player::try_step() {
  const TileMap* map = game::level_map();
  const int tx = tile_x() + direction::dx[dir];
  const int ty = tile_y() + direction::dy[dir];
  // Never around the map, also where the level wraps.
  if (!map || tx < 0 || ty < 0 || tx >= map->width() || ty >= map->height()) return;

  const bool flying = mode == overland_mode::on_dragon;
  bool boat_here = mode != overland_mode::on_foot;
  for (const object_ptr& obj :
       game::objects_in_rect(tx * cell_units, ty * cell_units, (tx + 1) * cell_units, (ty + 1) * cell_units)) {
    if (const auto* exit = dynamic_cast<const overland_exit*>(obj.get()); exit && exit->flying_exit() == flying) {
      if (mode == overland_mode::in_boat) return;
      const Level::level_exit& target = exit->exit_for_side(entry_side(dir));
      game::set_pending_level(target.level, target.entry);
    }
    if (dynamic_cast<const boat*>(obj.get())) boat_here = true;
  }

  const int code = map->code_at(tx, ty);
  if (code == overland_cell::impassable) return;
  if (code == overland_cell::mountains && !flying) return;
  if (code == overland_cell::water && !boat_here) return;
  if (flying && ty == 0) return;  // the dragon keeps off the top row

  const int step_speed = speed();
  if (mode == overland_mode::in_boat && code != overland_cell::water) {
    mode = overland_mode::on_foot;
    leave_behind<boat>(*this, "boat");
  }
  travel(step_speed);
}

void overland_player::use_action() {
  if (mode == overland_mode::on_foot) {
    if (take_overlapping<dragon>(*this)) {
      mode = overland_mode::mounting;
      refill_life_and_mana();
    }
    return;
  }
  const TileMap* map = game::level_map();
  if (mode == overland_mode::on_dragon && map && map->code_at(tile_x(), tile_y()) <= overland_cell::highest_land)
    mode = overland_mode::dismounting;
}

}  // namespace corvane::vantrel
