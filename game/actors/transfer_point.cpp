/*
 * Fills a map exit's four side slots from a short target list and carries them through saved
 * games. Reading must mirror writing field by field, since the stream is consumed in order.
 */
#include "game/actors/transfer_point.hpp"

#include "game/script/class_registration.hpp"
#include "game/script/deserializer.hpp"
#include "game/script/serializer.hpp"

namespace corvane::vantrel {

namespace {

const savegame_class<transfer_point> transfer_point_registration("transfer_point");

// The version whose streams first hold the flying byte.
constexpr unsigned flying_version = 16;

}  // namespace

transfer_point::transfer_point(int x, int y, int flag_id, const std::vector<Level::level_exit>& given, bool flying)
    : entity(x, y, flag_id), flying(flying) {
  switch (given.size()) {
    case 0:
      break;
    case 1:
      targets.fill(given[0]);
      break;
    case 2:
    case 3:
      // With targets A and B, entering from above or the left leads to A, from the right or below
      // to B.
      targets = {given[0], given[1], given[1], given[0]};
      break;
    default:
      targets = {given[0], given[1], given[2], given[3]};
  }
}

void transfer_point::serialize(serializer& out) const {
  entity::serialize(out);
  for (const Level::level_exit& t : targets) out.write_string(t.level).write_int(t.entry);
  out.write_byte(flying ? 1 : 0);
}

void transfer_point::deserialize(deserializer& in) {
  entity::deserialize(in);
  for (Level::level_exit& t : targets) {
    in.read_string(t.level);
    in.read_int(t.entry);
  }
  flying = false;
  // A version 15 stream has no such byte; reading one would consume data that follows.
  if (in.version() >= flying_version) in.read_bool(flying);
}

}  // namespace corvane::vantrel
