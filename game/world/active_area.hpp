// The active-area test for a run of objects: the area's bounds in 1/8 pixel
// are worked out once and again only after the area itself changed, which
// an object's update may do (a view move, a loaded state).
#pragma once

#include "game/world/entity.hpp"
#include "game/world/object_lists.hpp"
#include "game/world/tile_rect.hpp"

namespace corvane::vantrel::game {

class active_area_test {
 public:
  // Follows `area` (the game state's) for as long as the test lives.
  explicit active_area_test(const tile_rect& area) : area_(area) { take(area); }

  // Whether the entity's box overlaps the area; touching its edge is not
  // enough.
  bool operator()(const entity& e) {
    if (area_ != seen_) take(area_);
    return box_meets(index_.present_box(e), x0_, y0_, x1_, y1_);
  }

 private:
  // One tile is 32 pixels, 256 in 1/8 pixel.
  void take(const tile_rect& a) {
    seen_ = a;
    x0_ = 256LL * a.x0;
    y0_ = 256LL * a.y0;
    x1_ = 256LL * a.x1;
    y1_ = 256LL * a.y1;
  }

  const tile_rect& area_;
  // Knows the boxes of the objects in the query list, most of them.
  const object_index& index_ = query_index();
  tile_rect seen_;
  long long x0_ = 0, y0_ = 0, x1_ = 0, y1_ = 0;
};

}  // namespace corvane::vantrel::game
