// The area query's loop, a template over the filter so that each
// candidate's test is made in the loop itself: the probes and contact tests
// make many queries a tick, and most of their time goes into it.
#pragma once

#include <algorithm>
#include <vector>

#include "game/world/entity.hpp"
#include "game/world/object_index.hpp"

namespace corvane::vantrel {

template <typename Keep, typename Emit>
bool object_index::gather(long long x0, long long y0, long long x1, long long y1, bool solid_only, Keep& keep,
                          Emit emit) {
  // The cells of every position p a met box must hold (see axis_span); an
  // inverted rectangle is met only by boxes that hold x0 and y0.
  const long long cx0 = cell_of(std::min(x0, x1 - 1)), cx1 = cell_of(std::max(x0, x1 - 1));
  const long long cy0 = cell_of(std::min(y0, y1 - 1)), cy1 = cell_of(std::max(y0, y1 - 1));
  const long long cells = (cx1 - cx0 + 1) * (cy1 - cy0 + 1);
  if (cx1 - cx0 > 4096 || cy1 - cy0 > 4096 || cells > std::max<long long>(64, entry_count_)) return false;

  // Locals, so that the calls to keep do not make the loop reload them.
  candidate* const all = candidates_.data();
  // Only a query of several cells can meet an entry twice, and only one
  // that meets aside entries or several cells needs its answer sorted: each
  // of a bucket's lists holds its entries in order. The others emit as they
  // go.
  const bool stamped = cells > 1;
  const bool direct = !stamped && aside_.empty();
  if (stamped && ++query_stamp_ == 0) {
    for (candidate& c : candidates_) c.stamp = 0;
    query_stamp_ = 1;
  }
  const std::uint32_t stamp = query_stamp_;
  found_.clear();
  // Reads the object only when keep does.
  auto take = [&](int id) {
    const candidate& c = all[id];
    if (!keep(static_cast<const entity&>(*c.object), c.box)) return;
    if (direct)
      emit(c);
    else
      found_.emplace_back(c.order, id);
  };
  // First the box test over a whole list, without branches: the
  // candidates it turns down come in no pattern a branch predictor could
  // learn, and the candidates' loads overlap. Appends the met to met_ from
  // n on and returns the new count.
  auto meet = [&](const std::vector<int>& ids, std::size_t n) {
    int* const met = met_.data();
    for (const int id : ids) {
      const candidate& c = all[id];
      met[n] = id;
      n += (c.box.left < x1) & (x0 < c.box.right) & (c.box.top < y1) & (y0 < c.box.bottom) & c.alive;
    }
    return n;
  };
  for (long long cy = cy0; cy <= cy1; ++cy)
    for (long long cx = cx0; cx <= cx1; ++cx) {
      const bucket_lists& b = bucket(cx, cy);
      if (met_.size() < b.solid.size() + b.other.size()) met_.resize(b.solid.size() + b.other.size());
      const std::size_t solid_met = meet(b.solid, 0);
      const std::size_t n = solid_only ? solid_met : meet(b.other, solid_met);
      int* const met = met_.data();
      if (direct && solid_met > 0 && n > solid_met) {
        // Emitted as they go: the two lists' met, merged by order key.
        std::size_t i = 0, j = solid_met;
        while (i < solid_met || j < n) {
          const bool from_solid = j == n || (i < solid_met && all[met[i]].order < all[met[j]].order);
          take(met[from_solid ? i++ : j++]);
        }
        continue;
      }
      for (std::size_t i = 0; i < n; ++i) {
        if (stamped) {
          candidate& c = all[met[i]];
          if (c.stamp == stamp) continue;  // met through another cell already
          c.stamp = stamp;
        }
        take(met[i]);
      }
    }
  if (direct) return true;
  // Never filed in a bucket, so met here only.
  for (const int id : aside_) {
    candidate& c = all[id];
    c.box = fine_box_of(*c.object);
    read_traits(c);
    if (c.alive && (c.solid || !solid_only) && box_meets(c.box, x0, y0, x1, y1)) take(id);
  }

  auto by_order = [](const auto& a, const auto& b) { return a.first < b.first; };
  if (!std::is_sorted(found_.begin(), found_.end(), by_order)) std::sort(found_.begin(), found_.end(), by_order);
  for (const auto& f : found_) emit(all[f.second]);
  return true;
}

inline fine_box object_index::present_box(const entity& e) const {
  const int id = e.index_entry_;
  return id >= 0 && !candidates_[id].aside ? candidates_[id].box : fine_box_of(e);
}

template <typename Keep>
bool object_index::query(long long x0, long long y0, long long x1, long long y1, bool solid_only, Keep& keep,
                         std::vector<met_entity>& out) {
  out.clear();
  return gather(x0, y0, x1, y1, solid_only, keep, [&](const candidate& c) { out.push_back({c.object, c.box}); });
}

}  // namespace corvane::vantrel
