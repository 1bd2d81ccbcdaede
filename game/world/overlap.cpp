#include "game/world/overlap.hpp"

#include "game/world/entity.hpp"
#include "game/world/object_index_query.hpp"
#include "game/world/object_lists.hpp"
#include "game/world/scratch_list.hpp"

namespace corvane::vantrel {

namespace {

// 64-bit, so no size a class reports can overflow the sums.
struct pixel_rect {
  long long left, top, right, bottom;
};

// The pixel box of a fine box: floor(x / 8) - hot spot is floor((x - 8 *
// hot spot) / 8), and the fine sides lie 8 * width and 8 * height apart.
pixel_rect pixel_rect_of(const fine_box& b) {
  const long long left = b.left >> 3, top = b.top >> 3;
  return {left, top, left + (b.right - b.left) / 8, top + (b.bottom - b.top) / 8};
}

// The diagonal tests, for boxes whose sides overlap: u = x + y bounds the
// top-left and bottom-right cuts, v = x - y the bottom-left and top-right
// ones.
bool cuts_overlap(const pixel_rect& a, long long a_cut, const pixel_rect& b, long long b_cut) {
  // Uncut rectangles whose sides overlap share area.
  if (a_cut == 0 && b_cut == 0) return true;
  if (b.left + b.top + b_cut >= a.right + a.bottom - a_cut) return false;
  if (a.left + a.top + a_cut >= b.right + b.bottom - b_cut) return false;
  if (b.left - b.bottom + b_cut >= a.right - a.top - a_cut) return false;
  if (a.left - a.bottom + a_cut >= b.right - b.top - b_cut) return false;
  return true;
}

}  // namespace

bool overlaps(const entity& a, const entity& b) {
  // The boxes the index has filed, as the area queries test them, read
  // without asking the objects: the heroine's box asks for the chapter.
  const object_index& index = game::query_index();
  const pixel_rect ra = pixel_rect_of(index.present_box(a)), rb = pixel_rect_of(index.present_box(b));
  if (rb.left >= ra.right || ra.left >= rb.right || rb.top >= ra.bottom || ra.top >= rb.bottom) return false;
  return cuts_overlap(ra, a.corner_cut(), rb, b.corner_cut());
}

scratch_list<object_ptr> entity::overlapping_objects() const {
  // The same tests as overlaps (candidate, this), on the boxes the area
  // query met the candidates by.
  const pixel_rect self = pixel_rect_of(game::query_index().present_box(*this));
  const long long self_cut = corner_cut();
  auto touching = [&](const entity& other, const fine_box& box) {
    if (&other == this) return false;
    const pixel_rect o = pixel_rect_of(box);
    if (self.left >= o.right || o.left >= self.right || self.top >= o.bottom || o.top >= self.bottom) return false;
    return cuts_overlap(o, other.corner_cut(), self, self_cut);
  };
  scratch_list<met_entity> met;
  game::entities_in_rect(8 * self.left, 8 * self.top, 8 * self.right, 8 * self.bottom, false, touching, met.list);
  scratch_list<object_ptr> taken;
  for (const met_entity& m : met.list) taken.list.emplace_back(m.object);
  return taken;
}

}  // namespace corvane::vantrel
