/*
 * Indexes the list by the first node of each distinct z, so a place is found by binary search. The
 * index is updated after a node is linked in, but before one is unlinked, since erasing reads its
 * successor. Once rebuild meets a falling z, the index stays empty and insertions walk the list
 * until clear or another rebuild.
 */
#include "game/world/z_order_places.hpp"

#include <algorithm>

#include "game/world/entity.hpp"

namespace corvane::vantrel::game {

namespace {

int z_of(const object_ptr& obj) { return static_cast<const entity&>(*obj).z_order(); }

}  // namespace

z_order_places::list_type::iterator z_order_places::insertion_point(list_type& list, int z) const {
  if (walk_) {
    // With z-values 1, 5, 2, a new 3 lands before the 5, although the 2 comes later.
    auto it = list.begin();
    while (it != list.end() && z_of(*it) <= z) ++it;
    return it;
  }
  // With groups 1, 3, 5, a new 3 goes before the first 5, and a new 5 at the end.
  const auto after = std::upper_bound(groups_.begin(), groups_.end(), z,
                                      [](int value, const group& g) { return value < g.z; });
  return after == groups_.end() ? list.end() : after->first;
}

void z_order_places::inserted(list_type::iterator node, int z) {
  if (walk_) return;
  const auto at = std::lower_bound(groups_.begin(), groups_.end(), z,
                                   [](const group& g, int value) { return g.z < value; });
  // Among equals the new node comes last, so a group's first stays.
  if (at == groups_.end() || at->z != z) groups_.insert(at, {z, node});
}

void z_order_places::erasing(const list_type& list, list_type::iterator node) {
  if (walk_) return;
  // Found by the node rather than by its z, so nothing is asked of an
  // object on its way out.
  const auto g = std::find_if(groups_.begin(), groups_.end(), [&](const group& each) { return each.first == node; });
  if (g == groups_.end()) return;
  // In 1, 3, 3, 5, erasing the first 3 hands its group to the second; erasing that one too reaches
  // the 5's first node, so the group goes.
  const auto next = std::next(node);
  const auto following = std::next(g);
  if (next == list.end() || (following != groups_.end() && following->first == next))
    groups_.erase(g);
  else
    g->first = next;
}

void z_order_places::rebuild(list_type& list) {
  clear();
  for (auto it = list.begin(); it != list.end(); ++it) {
    const int z = z_of(*it);
    if (!groups_.empty() && z <= groups_.back().z) {
      if (z == groups_.back().z) continue;
      groups_.clear();
      walk_ = true;
      return;
    }
    groups_.push_back({z, it});
  }
}

void z_order_places::clear() {
  groups_.clear();
  walk_ = false;
}

}  // namespace corvane::vantrel::game
