// An item lying in the world (a pickup): shows the item's icon, falls and
// bounces on the map, and is collected when the heroine touches it, adding
// its count of the item to the inventory. Speeds are in 1/4 pixel per tick.
#pragma once

#include <string>

#include "game/world/entity.hpp"

namespace corvane::vantrel {

class InventoryObject final : public entity {
 public:
  // The empty object the savegame factory fills.
  InventoryObject() = default;
  // At pixel (x, y) with the flag id. std::runtime_error "Illegal item name:
  // '<name>'" for a name the item table lacks, before anything is set.
  InventoryObject(int x, int y, int flag_id, const std::string& item_name, int count, int dx, int dy);
  // The item by index, without a flag id.
  InventoryObject(int x, int y, int item, int count, int dx, int dy);

  // The entity part, then the item's name, count, dx, dy.
  void serialize(serializer& out) const override;
  // The name must be in the item table, as in the constructor.
  void deserialize(deserializer& in) override;

  // The icon, animated by the game's frame counter, water-aware.
  void draw_subpixel(const frame_view& view, int x, int y) override;
  // Slides, falls (gravity 1 up to a speed of 64), bounces, and is
  // collected when its box overlaps the player's.
  void update() override;
  // Under the other objects (16).
  int z_order() const override { return 8; }
  // The tile size of the icon's set; the box is centred on the position.
  int width() const override;
  int height() const override;
  int hot_spot_x() const override { return geometry().hot_x; }
  int hot_spot_y() const override { return geometry().hot_y; }
  box_geometry geometry() const override;
  collision_answers collision() const override { return collision_answers_of(*this); }

  int item() const { return item_; }
  int count() const { return count_; }
  int dx() const { return dx_; }
  int dy() const { return dy_; }

 private:
  InventoryObject(int item, int x, int y, int flag_id, int count, int dx, int dy);

  void move_horizontally();
  void move_vertically();
  void collect_on_touch();

  int dx_ = 0;
  int dy_ = 0;
  // An index of the item table once made or read.
  int item_ = 0;
  int count_ = 0;
};

}  // namespace corvane::vantrel
