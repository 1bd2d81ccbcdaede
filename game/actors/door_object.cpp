/*
 * Keeps a door's picture, texts and countdown through saving and loading, and draws the door
 * according to the countdown. Update only lowers that counter; the constructor leaves it at 0, so
 * a new door shows at once.
 */
#include "game/actors/door_object.hpp"

#include <utility>

#include "game/script/class_registration.hpp"
#include "game/script/deserializer.hpp"
#include "game/script/serializer.hpp"
#include "game/world/actor_drawing.hpp"

namespace corvane::vantrel {

namespace {

const savegame_class<door> door_registration("door");

constexpr const char* door_tileset = "door";

}  // namespace

door::door(int x, int y, int flag_id, int frame, bool always_drawn, std::string text_1, int number,
           std::string text_2)
    : entity(x, y, flag_id),
      appearance(door_tileset, frame),
      always_drawn(always_drawn),
      text_1(std::move(text_1)),
      number(number),
      text_2(std::move(text_2)) {}

void door::serialize(serializer& out) const {
  entity::serialize(out);
  appearance.save(out);
  out.write_byte(always_drawn ? 1 : 0);
  out.write_string(text_1).write_int(number).write_string(text_2).write_int(countdown);
}

void door::deserialize(deserializer& in) {
  // The reads must follow the order of the writes in serialize, so a new field has to be added to
  // both at the same place.
  entity::deserialize(in);
  appearance.load(in);
  in.read_bool(always_drawn);
  in.read_string(text_1);
  in.read_int(number);
  in.read_string(text_2);
  in.read_int(countdown);
}

void door::draw_subpixel(const frame_view& view, int x, int y) {
  if (always_drawn || countdown == 0) game::draw_tile_ref_in_water(view, appearance, x, y, view.frame_counter, 0, 255);
}

void door::update() {
  // A countdown of 3 reaches 0 after three updates. A negative one is left alone, and hides the
  // door unless it is always drawn.
  if (countdown > 0) --countdown;
}

object_ptr create_door(int x, int y, int flag_id, int frame, bool always_drawn, const std::string& text_1,
                       int number, const std::string& text_2) {
  return object_ptr(new door(x, y, flag_id, frame, always_drawn, text_1, number, text_2));
}

}  // namespace corvane::vantrel
