// The objects of the current level in z-order: the object list, which the
// tick updates and the frame draws, and the query list, which the area
// queries search through an index of the objects' places. Both hold their
// own handles; an object leaves them only through erase_dead,
// clear_objects, end_session and rebuild_query_list.
#pragma once

#include <iterator>
#include <list>
#include <vector>

#include "game/script/object.hpp"
#include "game/world/object_index.hpp"
#include "game/world/object_index_query.hpp"

namespace corvane::vantrel {
class entity;
}

namespace corvane::vantrel::game {

using object_list_type = std::list<object_ptr>;

// Read-only views; the functions below keep the lists and the index in step.
const object_list_type& object_list();
const object_list_type& query_list();

// Into both lists, after every object of lower or equal z-order. The
// object must be an entity; a level holding max_live_objects already
// refuses it with too_many_objects (object_budget.hpp).
void add_object(const object_ptr& obj);
// Drops the dead objects of both lists, keeping the order of the rest;
// each then lets go of the values it holds (drop_references). Walks them
// only when an object died or came in dead since the last time.
void erase_dead();
// An entity died (entity::mark_dead says so): erase_dead has work, and the
// area queries pass it by.
void object_died(const entity& e);
// Releases every handle of both lists; the player handle stays. During a
// walk_objects the entries are parked until the outermost walk ends, so the
// walk's place stays valid. Once they are released, the script values left
// holding each other in cycles are freed (free_unreachable_holders).
void clear_objects();
// One walk of the object list running: while any runs, clear_objects parks
// the entries instead of releasing them, so the walk's place stays valid;
// the last walk to end releases them.
class object_walk {
 public:
  object_walk();
  ~object_walk();
  object_walk(const object_walk&) = delete;
  object_walk& operator=(const object_walk&) = delete;

  const object_list_type& objects() const { return objects_; }
  // The lists were cleared (or replaced) since the walk began.
  bool lists_cleared() const { return clearings_ != clearings_at_start_; }

 private:
  const object_list_type& objects_;
  const unsigned& clearings_;
  const unsigned clearings_at_start_;
};

// Brings in the object after it and the list node after that, which a
// walk of list nodes would otherwise wait for in turn: the tick's walks
// read every object.
inline void prefetch_after(object_list_type::const_iterator it, object_list_type::const_iterator end) {
  const auto next = std::next(it);
  if (next == end) return;
  __builtin_prefetch(next->get());
  if (const auto after = std::next(next); after != end) __builtin_prefetch(&*after);
}

// Visits the object list in order over the live list, holding a handle to
// the visited object: one added after it is visited in this walk, one added
// before it is not. Stops once the lists were cleared (or replaced) under it.
template <typename Visit>
void walk_objects(Visit&& visit) {
  const object_walk walk;
  const object_list_type& objects = walk.objects();
  for (auto it = objects.begin(); it != objects.end(); ++it) {
    prefetch_after(it, objects.end());
    const object_ptr held = *it;
    visit(held);
    if (walk.lists_cleared()) return;
  }
}
// The query list made anew from the object list's queryable objects, in
// its order (after a saved state replaced the object list).
void replace_object_list(object_list_type objects);

// Alive objects of the query list, in list order, whose box meets the
// rectangle: left < x1, x0 < right, top < y1 and y0 < bottom, in 1/8 pixel.
std::vector<object_ptr> objects_in_rect(int x0, int y0, int x1, int y1);
// The same into out, whose storage is reused; bounds wide enough for any
// region the probes scan.
void objects_in_rect(long long x0, long long y0, long long x1, long long y1, std::vector<object_ptr>& out);
// The same, keeping only the solid entities when solid_only and the
// entities keep accepts (called as an entity_filter), with their boxes, into
// out, whose storage is reused; no handles are made, so keep must not query
// the lists nor change them, and out is valid until the lists next change.
template <typename Keep>
void entities_in_rect(long long x0, long long y0, long long x1, long long y1, bool solid_only, Keep&& keep,
                      std::vector<met_entity>& out);
// The same with the bounds in pixels.
std::vector<object_ptr> objects_in_pixel_rect(int x0, int y0, int x1, int y1);
// Every alive object of the object list, in list order.
std::vector<object_ptr> all_objects();

// The index's answer and the plain walk of the query list (both into out);
// objects_in_rect gives the first (checked against the second in builds made with
// CORVANE_CHECK_OBJECT_INDEX, which abort on a difference).
std::vector<object_ptr> objects_in_rect_indexed(long long x0, long long y0, long long x1, long long y1);
std::vector<object_ptr> objects_in_rect_by_scan(long long x0, long long y0, long long x1, long long y1);
void objects_in_rect_indexed(long long x0, long long y0, long long x1, long long y1, std::vector<object_ptr>& out);
void objects_in_rect_by_scan(long long x0, long long y0, long long x1, long long y1, std::vector<object_ptr>& out);

// What entities_in_rect is made of: the index behind the query list, the
// walk of the list that answers when the index declines, and the check of
// the index's answer against the walk (aborts on a difference).
object_index& query_index();
void entities_in_rect_by_scan(long long x0, long long y0, long long x1, long long y1, bool solid_only,
                              entity_filter keep, std::vector<met_entity>& out);
void check_entities_in_rect(long long x0, long long y0, long long x1, long long y1, bool solid_only,
                            entity_filter keep, const std::vector<met_entity>& out);

template <typename Keep>
void entities_in_rect(long long x0, long long y0, long long x1, long long y1, bool solid_only, Keep&& keep,
                      std::vector<met_entity>& out) {
  if (!query_index().query(x0, y0, x1, y1, solid_only, keep, out))
    entities_in_rect_by_scan(x0, y0, x1, y1, solid_only, keep, out);
#ifdef CORVANE_CHECK_OBJECT_INDEX
  check_entities_in_rect(x0, y0, x1, y1, solid_only, keep, out);
#endif
}

// Keeps the index in step with the entity's new position, where its box
// is now `box`; every position write of entity ends here.
void object_moved(entity& e, const fine_box& box);

// The entity's box or solidity changed without a move (entity::
// collision_changed says so): the index reads them afresh.
void object_changed_in_place(entity& e);

// Places every indexed object anew, reading its box, life and solidity
// again.
void reindex_objects();

}  // namespace corvane::vantrel::game
