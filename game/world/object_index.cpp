#include "game/world/object_index.hpp"

#include <algorithm>
#include <iterator>

#include "game/world/entity.hpp"

namespace corvane::vantrel {

namespace {

// Cells of 64 x 64 pixels (512 units of 1/8 pixel): most boxes cover one to
// four of them.
constexpr int cell_shift = 9;
// Buckets lie as the cells do, in a grid of 256 x 256 that repeats across
// the world: neighbouring cells have neighbouring buckets, so a room's
// buckets share cache lines, and cells closer than 256 on both axes never
// share a bucket.
constexpr int grid_bits = 8;
constexpr long long grid_mask = (1LL << grid_bits) - 1;
// A box over more cells is kept aside; fewer than 256 on either axis, so
// the cells of one entry have buckets of their own.
constexpr long long max_cells_per_entry = 16;
static_assert(max_cells_per_entry <= grid_mask + 1);
// Keys leave this much room between neighbours when numbered afresh, and the
// first key sits in the middle of the range, so appends at either end go on
// for a long time before the list is numbered again.
constexpr std::uint64_t order_gap = std::uint64_t{1} << 32;
constexpr std::uint64_t first_order = std::uint64_t{1} << 62;

long long cell_of(long long v) { return v >> cell_shift; }

// The cells an object must be filed under on one axis: a rectangle the test
// accepts holds some position p with lo <= p <= hi. For an ordinary box that
// is its own span [low, high - 1]; for an inverted or empty one (high <=
// low) the test only accepts rectangles that enclose [high, low].
std::pair<long long, long long> axis_span(long long low, long long high) {
  return high > low ? std::pair{low, high - 1} : std::pair{high, low};
}

}  // namespace

object_index::object_index() : buckets_(std::size_t{1} << (2 * grid_bits)) {}

std::size_t object_index::bucket_of(long long cx, long long cy) {
  return static_cast<std::size_t>(((cy & grid_mask) << grid_bits) | (cx & grid_mask));
}

std::vector<int>& object_index::bucket(long long cx, long long cy) { return buckets_[bucket_of(cx, cy)]; }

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
    if (has_previous && has_next && after - before >= 2) return before + (after - before) / 2;
    // No room left: spread the keys out again and retry, which then finds a
    // gap of order_gap.
    number_entries(list);
  }
  return candidates_[entry_of(std::prev(node))].order + order_gap / 2;
}

void object_index::insert(list_type& list, list_type::iterator node) {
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
  n.changing_box = e->has_changing_box();
  candidate& c = candidates_[id];
  c = candidate{};
  c.object = e;
  c.order = order;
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
  for (auto& b : buckets_) b.clear();
  aside_.clear();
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
  // Filed at most once per bucket (see grid_bits), so that a query of one
  // cell meets each entry at most once.
  if (!r) {
    e.aside_position = static_cast<int>(aside_.size());
    aside_.push_back(id);
    return;
  }
  e.range = *r;
  const std::uint64_t order = candidates_[id].order;
  for (long long cy = r->y0; cy <= r->y1; ++cy)
    for (long long cx = r->x0; cx <= r->x1; ++cx) {
      std::vector<int>& b = bucket(cx, cy);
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
  for (long long cy = e.range.y0; cy <= e.range.y1; ++cy)
    for (long long cx = e.range.x0; cx <= e.range.x1; ++cx) {
      std::vector<int>& b = bucket(cx, cy);
      b.erase(std::find(b.begin(), b.end(), id));
    }
}

void object_index::moved(entity& e, const fine_box& b) {
  for (int id = e.index_entry_; id >= 0; id = entries_[id].next_of_object) {
    // Most moves of a resting object leave the box as it was filed (an
    // aside entry stays aside, which is always right).
    const fine_box& had = candidates_[id].box;
    if (had.left == b.left && had.top == b.top && had.right == b.right && had.bottom == b.bottom) continue;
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

void object_index::reindex_all() {
  for (int id = 0; id < static_cast<int>(entries_.size()); ++id)
    if (candidates_[id].object) {
      unfile(id);
      file(id);
    }
}

template <typename Emit>
bool object_index::gather(long long x0, long long y0, long long x1, long long y1, const entity_filter* keep,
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
  // that meets aside entries or several cells needs its answer sorted: a
  // bucket holds its entries in order. The others emit as they go.
  const bool stamped = cells > 1;
  const bool direct = !stamped && aside_.empty();
  if (stamped && ++query_stamp_ == 0) {
    for (candidate& c : candidates_) c.stamp = 0;
    query_stamp_ = 1;
  }
  const std::uint32_t stamp = query_stamp_;
  found_.clear();
  auto take = [&](int id) {
    const candidate& c = all[id];
    if (!c.object->alive() || (keep && !(*keep)(*c.object, c.box))) return;
    if (direct)
      emit(c);
    else
      found_.emplace_back(c.order, id);
  };
  for (long long cy = cy0; cy <= cy1; ++cy)
    for (long long cx = cx0; cx <= cx1; ++cx) {
      const std::vector<int>& ids = bucket(cx, cy);
      if (met_.size() < ids.size()) met_.resize(ids.size());
      // First the box test over the whole bucket, without branches: the
      // candidates it turns down come in no pattern a branch predictor could
      // learn, and the candidates' loads overlap. The closer look reads the
      // entity of each one met, which in a crowd is most of them: ask for
      // every entity while the boxes are tested.
      int* const met = met_.data();
      std::size_t n = 0;
      for (const int id : ids) {
        const candidate& c = all[id];
        __builtin_prefetch(c.object);
        met[n] = id;
        n += (c.box.left < x1) & (x0 < c.box.right) & (c.box.top < y1) & (y0 < c.box.bottom);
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
    all[id].box = fine_box_of(*all[id].object);
    if (box_meets(all[id].box, x0, y0, x1, y1)) take(id);
  }

  auto by_order = [](const auto& a, const auto& b) { return a.first < b.first; };
  if (!std::is_sorted(found_.begin(), found_.end(), by_order)) std::sort(found_.begin(), found_.end(), by_order);
  for (const auto& f : found_) emit(all[f.second]);
  return true;
}

bool object_index::query(long long x0, long long y0, long long x1, long long y1, std::vector<object_ptr>& out) {
  out.clear();
  return gather(x0, y0, x1, y1, nullptr, [&](const candidate& c) { out.emplace_back(c.object); });
}

bool object_index::query(long long x0, long long y0, long long x1, long long y1, entity_filter keep,
                         std::vector<met_entity>& out) {
  out.clear();
  return gather(x0, y0, x1, y1, &keep, [&](const candidate& c) { out.push_back({c.object, c.box}); });
}

}  // namespace corvane::vantrel
