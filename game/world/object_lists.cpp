#include "game/world/object_lists.hpp"

#include <algorithm>
#include <cstdlib>
#include <stdexcept>
#include <utility>

#include "game/script/value_holder.hpp"
#include "game/world/entity.hpp"
#include "game/world/object_budget.hpp"
#include "game/world/object_index.hpp"
#include "game/world/z_order_places.hpp"
#include "util/log.hpp"

namespace corvane::vantrel::game {

namespace {

struct lists {
  // Both in z-order; each node holds its own handle.
  object_list_type objects;
  object_list_type queried;
  // Where the next object of each z goes in either list.
  z_order_places object_places;
  z_order_places query_places;
  // One entry per node of queried, which knows the node its add made in
  // objects.
  object_index index;
  // Some node of objects has no node in queried (a loaded list's object
  // that is not queryable), so its dead are found by a walk.
  bool objects_unindexed = false;
  // Walks running now; while there are any, cleared entries wait in parked.
  int walks = 0;
  // Set by every death and every dead object added, cleared as erase_dead
  // starts: without it neither list holds a dead object.
  bool may_hold_dead = false;
  // Counts every clearing, so a walk sees the lists go from under it.
  unsigned clearings = 0;
  object_list_type parked;
};

lists& storage() {
  static lists l;
  return l;
}

std::vector<object_ptr> alive_objects(const object_list_type& list) {
  std::vector<object_ptr> alive;
  for (const object_ptr& p : list)
    if (static_cast<const entity&>(*p).alive()) alive.push_back(p);
  return alive;
}

[[noreturn]] void index_disagrees() {
  log(log_critical, "The object index and the query list disagree; a box or solidity changed without the index being told.");
  std::abort();
}

template <typename OnErase>
void erase_dead_from(object_list_type& list, OnErase on_erase) {
  for (auto it = list.begin(); it != list.end();) {
    prefetch_after(it, list.end());
    if (static_cast<const entity&>(**it).alive()) {
      ++it;
      continue;
    }
    on_erase(it);
    it = list.erase(it);
  }
}

}  // namespace

const object_list_type& object_list() { return storage().objects; }

const object_list_type& query_list() { return storage().queried; }

void add_object(const object_ptr& obj) {
  const auto* e = dynamic_cast<const entity*>(obj.get());
  if (e == nullptr) throw std::invalid_argument("add_object: not an entity");
  lists& l = storage();
  check_object_budget(l.objects.size());
  if (!e->alive()) l.may_hold_dead = true;
  const int z = e->z_order();
  const auto listed = l.objects.insert(l.object_places.insertion_point(l.objects, z), obj);
  l.object_places.inserted(listed, z);
  const auto node = l.queried.insert(l.query_places.insertion_point(l.queried, z), obj);
  l.query_places.inserted(node, z);
  l.index.insert(l.queried, node, listed);
}

void erase_dead() {
  lists& l = storage();
  if (!l.may_hold_dead) return;
  // Cleared first: a death during the erasing (a destructor's) is seen by
  // the next call.
  l.may_hold_dead = false;
  // The index knows the dead and their nodes in both lists, so neither
  // list is walked; the object list first, as a walk of each would.
  std::vector<object_index::dead_node> dead;
  l.index.take_dead_nodes(dead);
  // What leaves the world lets go of the values it holds once the lists are
  // done with it: a monster whose aux0 holds a list holding the monster is
  // freed then, not never.
  std::vector<object_ptr> leaving;
  if (l.objects_unindexed) {
    erase_dead_from(l.objects, [&](object_list_type::iterator it) {
      l.object_places.erasing(l.objects, it);
      leaving.push_back(*it);
    });
  } else {
    leaving.reserve(dead.size());
    for (const object_index::dead_node& d : dead) {
      l.object_places.erasing(l.objects, d.twin);
      leaving.push_back(*d.twin);
      l.objects.erase(d.twin);
    }
  }
  for (const object_index::dead_node& d : dead) {
    l.query_places.erasing(l.queried, d.node);
    l.index.remove(d.node);
    l.queried.erase(d.node);
  }
#ifdef CORVANE_CHECK_OBJECT_INDEX
  for (const object_list_type* list : {&l.objects, &l.queried})
    for (const object_ptr& p : *list)
      if (!static_cast<const entity&>(*p).alive()) {
        log(log_critical, "A dead object stayed in the object lists: its death did not reach the object index.");
        std::abort();
      }
#endif
  for (const object_ptr& gone : leaving) static_cast<entity&>(*gone).drop_references();
}

void clear_objects() {
  lists& l = storage();
  l.index.clear();
  l.objects_unindexed = false;
  l.object_places.clear();
  l.query_places.clear();
  ++l.clearings;
  // Released after the lists are empty, so a destructor that looks at the
  // lists finds them consistent.
  object_list_type objects = std::move(l.objects), queried = std::move(l.queried);
  l.objects.clear();
  l.queried.clear();
  if (l.walks > 0) {
    // The nodes move whole, so a walk's iterator stays on its node.
    l.parked.splice(l.parked.end(), objects);
    l.parked.splice(l.parked.end(), queried);
    return;
  }
  objects.clear();
  queried.clear();
  // The game's objects are gone (a game ended, a save or a snapshot is
  // read, a cutscene begins or ends): what they left holding each other in
  // cycles goes too, and its bytes return to the values' budget.
  free_unreachable_holders();
}

object_walk::object_walk()
    : objects_(storage().objects), clearings_(storage().clearings), clearings_at_start_(clearings_) {
  ++storage().walks;
}

object_walk::~object_walk() {
  lists& l = storage();
  if (--l.walks > 0 || l.parked.empty()) return;
  {
    object_list_type released = std::move(l.parked);
    l.parked.clear();
  }
  free_unreachable_holders();
}

void replace_object_list(object_list_type replacement) {
  clear_objects();
  lists& l = storage();
  l.objects = std::move(replacement);
  l.may_hold_dead = true;
  for (auto it = l.objects.begin(); it != l.objects.end(); ++it)
    if (static_cast<const entity&>(**it).is_queryable()) {
      l.queried.push_back(*it);
      l.index.insert(l.queried, std::prev(l.queried.end()), it);
    } else {
      l.objects_unindexed = true;
    }
  l.object_places.rebuild(l.objects);
  l.query_places.rebuild(l.queried);
}

void objects_in_rect_by_scan(long long x0, long long y0, long long x1, long long y1, std::vector<object_ptr>& out) {
  out.clear();
  for (const object_ptr& p : storage().queried) {
    const auto& e = static_cast<const entity&>(*p);
    if (e.alive() && box_meets(fine_box_of(e), x0, y0, x1, y1)) out.push_back(p);
  }
}

void objects_in_rect_indexed(long long x0, long long y0, long long x1, long long y1, std::vector<object_ptr>& out) {
  if (!storage().index.query(x0, y0, x1, y1, out)) objects_in_rect_by_scan(x0, y0, x1, y1, out);
}

std::vector<object_ptr> objects_in_rect_by_scan(long long x0, long long y0, long long x1, long long y1) {
  std::vector<object_ptr> met;
  objects_in_rect_by_scan(x0, y0, x1, y1, met);
  return met;
}

std::vector<object_ptr> objects_in_rect_indexed(long long x0, long long y0, long long x1, long long y1) {
  std::vector<object_ptr> met;
  objects_in_rect_indexed(x0, y0, x1, y1, met);
  return met;
}

void objects_in_rect(long long x0, long long y0, long long x1, long long y1, std::vector<object_ptr>& out) {
  objects_in_rect_indexed(x0, y0, x1, y1, out);
#ifdef CORVANE_CHECK_OBJECT_INDEX
  if (out != objects_in_rect_by_scan(x0, y0, x1, y1)) index_disagrees();
#endif
}

object_index& query_index() { return storage().index; }

void entities_in_rect_by_scan(long long x0, long long y0, long long x1, long long y1, bool solid_only,
                              entity_filter keep, std::vector<met_entity>& out) {
  out.clear();
  for (const object_ptr& p : storage().queried) {
    auto& e = static_cast<entity&>(*p);
    const fine_box box = fine_box_of(e);
    if (e.alive() && (e.is_solid() || !solid_only) && box_meets(box, x0, y0, x1, y1) && keep(e, box))
      out.push_back({&e, box});
  }
}

void check_entities_in_rect(long long x0, long long y0, long long x1, long long y1, bool solid_only,
                            entity_filter keep, const std::vector<met_entity>& out) {
  std::vector<met_entity> walked;
  entities_in_rect_by_scan(x0, y0, x1, y1, solid_only, keep, walked);
  auto same = [](const met_entity& a, const met_entity& b) { return a.object == b.object; };
  if (!std::equal(out.begin(), out.end(), walked.begin(), walked.end(), same)) index_disagrees();
}

std::vector<object_ptr> objects_in_rect(int x0, int y0, int x1, int y1) {
  std::vector<object_ptr> met;
  objects_in_rect(x0, y0, x1, y1, met);
  return met;
}

std::vector<object_ptr> objects_in_pixel_rect(int x0, int y0, int x1, int y1) {
  std::vector<object_ptr> met;
  objects_in_rect(8LL * x0, 8LL * y0, 8LL * x1, 8LL * y1, met);
  return met;
}

std::vector<object_ptr> all_objects() { return alive_objects(storage().objects); }

void object_died(const entity& e) {
  lists& l = storage();
  l.may_hold_dead = true;
  l.index.died(e);
}

void object_moved(entity& e, const fine_box& box) { storage().index.moved(e, box); }

void object_changed_in_place(entity& e) { storage().index.changed_in_place(e); }

void reindex_objects() { storage().index.reindex_all(); }

}  // namespace corvane::vantrel::game
