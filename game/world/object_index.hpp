// The index behind the area queries: every node of the query list has an
// entry that files it under the grid cells its collision box covers, and an
// order key that grows along the list, so a query finds its candidates in a
// few cells and still answers in list order. The answer is exactly that of
// walking the list: each candidate gets the same test as in the walk, on the
// box it was filed with, and an object is filed so that every rectangle the
// test accepts covers one of its cells. Objects whose box can change in
// place, degenerate boxes and boxes over many cells are kept aside and tested
// on every query.
#pragma once

#include <cstddef>
#include <cstdint>
#include <list>
#include <optional>
#include <vector>

#include "game/script/object.hpp"
#include "util/function_ref.hpp"

namespace corvane::vantrel {

class entity;

// An entity's collision box in 1/8 pixel, wide enough that no bound
// overflows (fine_box_of in entity.hpp gives it).
struct fine_box {
  long long left, top, right, bottom;
  bool operator==(const fine_box&) const = default;
};

// The area queries' test: left < x1, x0 < right, top < y1, y0 < bottom.
inline bool box_meets(const fine_box& b, long long x0, long long y0, long long x1, long long y1) {
  return b.left < x1 && x0 < b.right && b.top < y1 && y0 < b.bottom;
}

// An entity an area query met, with the box it met it by.
struct met_entity {
  entity* object;
  fine_box box;
};

// Asked of each entity a query meets, once per query, with its box; must
// not query the index.
using entity_filter = function_ref<bool(const entity&, const fine_box&)>;

class object_index {
 public:
  using list_type = std::list<object_ptr>;

  object_index();
  object_index(const object_index&) = delete;
  object_index& operator=(const object_index&) = delete;

  // node must be in list, whose other nodes are all indexed; its object is
  // an entity. twin is the node the same object got in the object list at
  // the same time, which leaves that list with node.
  void insert(list_type& list, list_type::iterator node, list_type::iterator twin);
  void remove(list_type::iterator node);
  // Forgets every entry; the list is emptied by the caller.
  void clear();
  // Files the entity's entries under the cells of its present box, b.
  void moved(entity& e, const fine_box& b);
  // The entity died: queries pass it by without reading it, and
  // take_dead_nodes gives its nodes.
  void died(const entity& e);
  // A node whose object is dead, and its twin.
  struct dead_node {
    list_type::iterator node, twin;
  };
  // Replaces out with the nodes whose object is dead, in list order, and
  // forgets the deaths: every such node, since each death goes through died
  // and a dead object put in goes through insert.
  void take_dead_nodes(std::vector<dead_node>& out);
  // Reads the entity's box, life and solidity afresh, which changed without
  // a move.
  void changed_in_place(entity& e);
  void reindex_all();

  // The entity's present box: the one it is filed with, read without asking
  // the entity, or fine_box_of(e) for one not filed. Defined in
  // object_index_query.hpp.
  fine_box present_box(const entity& e) const;

  // Replaces out with the alive objects whose box meets the rectangle, in
  // list order; false (out emptied) when the rectangle covers so many
  // cells that walking the list is cheaper (the caller walks it then).
  bool query(long long x0, long long y0, long long x1, long long y1, std::vector<object_ptr>& out);
  // The same, keeping only the entities keep accepts (asked as an
  // entity_filter is), and only solid ones when solid_only, with no handles
  // made: for callers that look at a few of many candidates. Defined in
  // object_index_query.hpp, so that keep is called in the query's own loop.
  template <typename Keep>
  bool query(long long x0, long long y0, long long x1, long long y1, bool solid_only, Keep& keep,
             std::vector<met_entity>& out);

 private:
  // Cells of 64 x 64 pixels (512 units of 1/8 pixel): most boxes cover one
  // to four of them.
  static constexpr int cell_shift = 9;
  // Buckets lie as the cells do, in a grid of 256 x 256 that repeats across
  // the world: neighbouring cells have neighbouring buckets, so a room's
  // buckets share cache lines, and cells closer than 256 on both axes never
  // share a bucket.
  static constexpr int grid_bits = 8;
  static constexpr long long grid_mask = (1LL << grid_bits) - 1;
  // A box over more cells is kept aside; fewer than one grid row, so the
  // cells of one entry have buckets of their own.
  static constexpr long long max_cells_per_entry = 16;
  static_assert(max_cells_per_entry <= grid_mask + 1);

  struct cell_range {
    long long x0, y0, x1, y1;  // inclusive
    bool operator==(const cell_range&) const = default;
  };

  // Bookkeeping of one node: where it is filed and how to find it again.
  struct entry {
    list_type::iterator node, twin;
    int next_of_object = -1;  // the entity's next entry, or the next free one
    // Filed under the cells of range, or kept aside (aside_position >= 0).
    cell_range range{};
    int aside_position = -1;
    bool changing_box = false;
  };

  // All that a query reads of a candidate, in one cache line apart from the
  // entries, so that turning one down touches nothing else, not even the
  // object. The box is the one the entry was last filed or moved with, and
  // alive and solid are the object's when it was last read; that is the
  // object's present state, as the filing already assumes: a box changes
  // only through a move, at a reindex, through changed_in_place, or in an
  // aside entry, which each query reads afresh; a death goes through died,
  // a change of solidity through changed_in_place.
  struct alignas(64) candidate {
    fine_box box{};
    entity* object = nullptr;  // null while the entry is free
    std::uint64_t order = 0;
    std::uint32_t stamp = 0;  // the last query of several cells that met it
    bool alive = false;
    bool solid = false;
    bool aside = false;  // as the entry's aside_position says
  };

  int entry_of(list_type::iterator node) const;
  void number_entries(list_type& list);
  std::uint64_t order_between(list_type& list, list_type::iterator node);
  std::optional<cell_range> cells_of(const entry& e, const fine_box& b) const;
  void file(int id);
  void unfile(int id);
  static long long cell_of(long long v) { return v >> cell_shift; }
  static std::size_t bucket_of(long long cx, long long cy) {
    return static_cast<std::size_t>(((cy & grid_mask) << grid_bits) | (cx & grid_mask));
  }
  // One bucket's entry ids, the solid apart from the others: a query for a
  // mover that is not solid meets only solid objects, and most movers are
  // not, so most queries read only the short list. Each list is in
  // order-key order; a filed entry is in the list its candidate's solid
  // says, so solid is read afresh only while the entry is not filed.
  struct bucket_lists {
    std::vector<int> solid, other;
    std::vector<int>& of(bool is_solid) { return is_solid ? solid : other; }
  };
  bucket_lists& bucket(long long cx, long long cy) { return buckets_[bucket_of(cx, cy)]; }
  // Emits each met candidate keep accepts in order-key order; false as
  // query, with nothing emitted.
  template <typename Keep, typename Emit>
  bool gather(long long x0, long long y0, long long x1, long long y1, bool solid_only, Keep& keep, Emit emit);
  // Reads alive and solid off the candidate's object; only for an entry
  // that is not filed in a bucket (see bucket_lists).
  static void read_traits(candidate& c);

  std::vector<entry> entries_;
  std::vector<candidate> candidates_;  // one per entry
  int free_entries_ = -1;
  int entry_count_ = 0;
  // Entry ids by the cell's place in a repeating grid (bucket_of), in
  // order-key order (renumbering keeps it); a bucket can hold several cells
  // far apart, and an entry once per cell it covers.
  std::vector<bucket_lists> buckets_;
  std::vector<int> aside_;
  // Entries whose object died since the last take_dead_nodes, in no order;
  // one may be listed twice, or hold an object alive again (a load revives
  // objects).
  std::vector<int> dead_;
  std::uint32_t query_stamp_ = 0;
  // Scratch of gather: the order keys and ids of the entries met, when they
  // must be sorted.
  std::vector<std::pair<std::uint64_t, int>> found_;
  // Scratch of gather: the ids of one bucket whose box meets the rectangle,
  // the solid first.
  std::vector<int> met_;
};

}  // namespace corvane::vantrel
