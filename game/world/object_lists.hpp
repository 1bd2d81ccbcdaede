// The objects of the current level in z-order: the object list, which the
// tick updates and the frame draws, and the query list, which the area
// queries search through an index of the objects' places. Both hold their
// own handles; an object leaves them only through erase_dead,
// clear_objects, end_session and rebuild_query_list.
#pragma once

#include <functional>
#include <list>
#include <vector>

#include "game/script/object.hpp"
#include "game/world/object_index.hpp"

namespace corvane::vantrel {
class entity;
}

namespace corvane::vantrel::game {

using object_list_type = std::list<object_ptr>;

// Read-only views; the functions below keep the lists and the index in step.
const object_list_type& object_list();
const object_list_type& query_list();

// Into both lists, after every object of lower or equal z-order. The
// object must be an entity.
void add_object(const object_ptr& obj);
// Drops the dead objects of both lists, keeping the order of the rest.
void erase_dead();
// Releases every handle of both lists; the player handle stays. During a
// walk_objects the entries are parked until the outermost walk ends, so the
// walk's place stays valid.
void clear_objects();
// Visits the object list in order over the live list, holding a handle to
// the visited object: one added after it is visited in this walk, one added
// before it is not. Stops once the lists were cleared (or replaced) under it.
void walk_objects(const std::function<void(const object_ptr&)>& visit);
// The query list made anew from the object list's queryable objects, in
// its order (after a saved state replaced the object list).
void replace_object_list(object_list_type objects);

// Alive objects of the query list, in list order, whose box meets the
// rectangle: left < x1, x0 < right, top < y1 and y0 < bottom, in 1/8 pixel.
std::vector<object_ptr> objects_in_rect(int x0, int y0, int x1, int y1);
// The same into out, whose storage is reused; bounds wide enough for any
// region the probes scan.
void objects_in_rect(long long x0, long long y0, long long x1, long long y1, std::vector<object_ptr>& out);
// The same, keeping only the entities keep accepts, with their boxes, into
// out, whose storage is reused; no handles are made, so keep must not query
// the lists nor change them, and out is valid until the lists next change.
void entities_in_rect(long long x0, long long y0, long long x1, long long y1, entity_filter keep,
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

// Keeps the index in step with the entity's new position; every position
// write of entity ends here.
void object_moved(entity& e);

// Places every indexed object anew: run at each tick's start, for boxes
// that changed without a move and without has_changing_box saying so.
void reindex_objects();

}  // namespace corvane::vantrel::game
