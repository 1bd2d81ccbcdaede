#include "game/world/object_index.hpp"

#include <algorithm>
#include <iterator>

#include "game/world/entity.hpp"
#include "game/world/object_index_query.hpp"

namespace corvane::vantrel {

namespace {

// Keys leave this much room between neighbours when numbered afresh, and the
// first key sits in the middle of the range, so appends at either end go on
// for a long time before the list is numbered again.
constexpr std::uint64_t order_gap = std::uint64_t{1} << 32;
constexpr std::uint64_t first_order = std::uint64_t{1} << 62;
// How far past its predecessor a node put in between two others is keyed.
// An object goes in last among its equals in z, so the next one of that z
// comes between it and the same successor: halving the room each time would
// use it up after 32 inserts and spread the keys of the whole list again
// (a stream of missiles does that every few ticks), where steps this short
// leave room for thousands.
constexpr std::uint64_t insert_step = order_gap >> 12;

// The cells an object must be filed under on one axis: a rectangle the test
// accepts holds some position p with lo <= p <= hi. For an ordinary box that
// is its own span [low, high - 1]; for an inverted or empty one (high <=
// low) the test only accepts rectangles that enclose [high, low].
std::pair<long long, long long> axis_span(long long low, long long high) {
  return high > low ? std::pair{low, high - 1} : std::pair{high, low};
}

}  // namespace

object_index::object_index() : buckets_(std::size_t{1} << (2 * grid_bits)) {}

int object_index::entry_of(list_type::iterator node) const {
  const auto* e = static_cast<const entity*>(node->get());
  for (int id = e->index_entry_; id >= 0; id = entries_[id].next_of_object)
    if (entries_[id].node == node) return id;
  return -1;
}

void object_index::number_entries(list_type& list) {
  std::uint64_t key = first_order - order_gap * (list.size() / 2);
  for (auto it = list.begin(); it != list.end(); ++it) {
    const int id = entry_of(it);
    if (id < 0) continue;  // the node being inserted
    candidates_[id].order = key;
    key += order_gap;
  }
}

std::uint64_t object_index::order_between(list_type& list, list_type::iterator node) {
  const bool has_previous = node != list.begin();
  const bool has_next = std::next(node) != list.end();
  if (!has_previous && !has_next) return first_order;
  for (int attempt = 0; attempt < 2; ++attempt) {
    const std::uint64_t before = has_previous ? candidates_[entry_of(std::prev(node))].order : 0;
    const std::uint64_t after = has_next ? candidates_[entry_of(std::next(node))].order : ~std::uint64_t{0};
    if (!has_next && after - before > order_gap) return before + order_gap;
    if (!has_previous && after > order_gap) return after - order_gap;
    if (has_previous && has_next && after - before >= 2) return before + std::min((after - before) / 2, insert_step);
    // No room left: spread the keys out again and retry, which then finds a
    // gap of order_gap.
    number_entries(list);
  }
  return candidates_[entry_of(std::prev(node))].order + order_gap / 2;
}

void object_index::insert(list_type& list, list_type::iterator node, list_type::iterator twin) {
  auto* e = static_cast<entity*>(node->get());
  const std::uint64_t order = order_between(list, node);
  int id = free_entries_;
  if (id >= 0) {
    free_entries_ = entries_[id].next_of_object;
  } else {
    id = static_cast<int>(entries_.size());
    entries_.emplace_back();
    candidates_.emplace_back();
  }
  entry& n = entries_[id];
  n = entry{};
  n.node = node;
  n.twin = twin;
  n.changing_box = e->has_changing_box();
  candidate& c = candidates_[id];
  c = candidate{};
  c.object = e;
  c.order = order;
  read_traits(c);
  if (!c.alive) dead_.push_back(id);
  n.next_of_object = e->index_entry_;
  e->index_entry_ = id;
  ++entry_count_;
  file(id);
}

void object_index::remove(list_type::iterator node) {
  const int id = entry_of(node);
  if (id < 0) return;
  unfile(id);
  entity* e = candidates_[id].object;
  int* link = &e->index_entry_;
  while (*link != id) link = &entries_[*link].next_of_object;
  *link = entries_[id].next_of_object;
  candidates_[id].object = nullptr;
  entries_[id].next_of_object = free_entries_;
  free_entries_ = id;
  --entry_count_;
}

void object_index::clear() {
  for (const candidate& c : candidates_)
    if (c.object) c.object->index_entry_ = -1;
  entries_.clear();
  candidates_.clear();
  for (bucket_lists& b : buckets_) {
    b.solid.clear();
    b.other.clear();
  }
  aside_.clear();
  dead_.clear();
  free_entries_ = -1;
  entry_count_ = 0;
}

std::optional<object_index::cell_range> object_index::cells_of(const entry& e, const fine_box& b) const {
  if (e.changing_box) return std::nullopt;
  const auto [x_low, x_high] = axis_span(b.left, b.right);
  const auto [y_low, y_high] = axis_span(b.top, b.bottom);
  const cell_range r{cell_of(x_low), cell_of(y_low), cell_of(x_high), cell_of(y_high)};
  if ((r.x1 - r.x0 + 1) * (r.y1 - r.y0 + 1) > max_cells_per_entry) return std::nullopt;
  return r;
}

void object_index::file(int id) {
  entry& e = entries_[id];
  const fine_box b = fine_box_of(*candidates_[id].object);
  const std::optional<cell_range> r = cells_of(e, b);
  candidates_[id].box = b;
  candidates_[id].aside = !r;
  // Filed at most once per bucket (see grid_bits), so that a query of one
  // cell meets each entry at most once.
  if (!r) {
    e.aside_position = static_cast<int>(aside_.size());
    aside_.push_back(id);
    return;
  }
  e.range = *r;
  const std::uint64_t order = candidates_[id].order;
  const bool solid = candidates_[id].solid;
  for (long long cy = r->y0; cy <= r->y1; ++cy)
    for (long long cx = r->x0; cx <= r->x1; ++cx) {
      std::vector<int>& b = bucket(cx, cy).of(solid);
      b.insert(std::upper_bound(b.begin(), b.end(), order,
                                [&](std::uint64_t o, int other) { return o < candidates_[other].order; }),
               id);
    }
}

void object_index::unfile(int id) {
  entry& e = entries_[id];
  if (e.aside_position >= 0) {
    const int last = aside_.back();
    aside_[e.aside_position] = last;
    entries_[last].aside_position = e.aside_position;
    aside_.pop_back();
    e.aside_position = -1;
    return;
  }
  const bool solid = candidates_[id].solid;
  for (long long cy = e.range.y0; cy <= e.range.y1; ++cy)
    for (long long cx = e.range.x0; cx <= e.range.x1; ++cx) {
      std::vector<int>& b = bucket(cx, cy).of(solid);
      b.erase(std::find(b.begin(), b.end(), id));
    }
}

void object_index::moved(entity& e, const fine_box& b) {
  for (int id = e.index_entry_; id >= 0; id = entries_[id].next_of_object) {
    // Most moves of a resting object leave the box as it was filed (an
    // aside entry stays aside, which is always right).
    if (candidates_[id].box == b) continue;
    entry& n = entries_[id];
    const std::optional<cell_range> r = cells_of(n, b);
    const bool aside = n.aside_position >= 0;
    if (aside ? !r : (r && *r == n.range)) {
      candidates_[id].box = b;
      continue;
    }
    unfile(id);
    file(id);
  }
}

void object_index::died(const entity& e) {
  for (int id = e.index_entry_; id >= 0; id = entries_[id].next_of_object) {
    candidates_[id].alive = false;
    dead_.push_back(id);
  }
}

void object_index::take_dead_nodes(std::vector<dead_node>& out) {
  out.clear();
  // Order keys grow along the list; the same entry twice sorts together.
  std::sort(dead_.begin(), dead_.end(), [&](int a, int b) { return candidates_[a].order < candidates_[b].order; });
  dead_.erase(std::unique(dead_.begin(), dead_.end()), dead_.end());
  for (const int id : dead_) {
    const entity* e = candidates_[id].object;
    if (e && !e->alive()) out.push_back({entries_[id].node, entries_[id].twin});
  }
  dead_.clear();
}

void object_index::changed_in_place(entity& e) {
  for (int id = e.index_entry_; id >= 0; id = entries_[id].next_of_object) {
    unfile(id);
    read_traits(candidates_[id]);
    file(id);
  }
}

void object_index::reindex_all() {
  for (int id = 0; id < static_cast<int>(entries_.size()); ++id)
    if (candidates_[id].object) {
      unfile(id);
      read_traits(candidates_[id]);
      file(id);
    }
}

void object_index::read_traits(candidate& c) {
  c.alive = c.object->alive();
  c.solid = c.object->is_solid();
}

bool object_index::query(long long x0, long long y0, long long x1, long long y1, std::vector<object_ptr>& out) {
  out.clear();
  auto all = [](const entity&, const fine_box&) { return true; };
  return gather(x0, y0, x1, y1, false, all, [&](const candidate& c) { out.emplace_back(c.object); });
}

}  // namespace corvane::vantrel
