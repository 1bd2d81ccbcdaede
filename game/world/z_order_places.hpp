// Where add_object puts an object in a list kept in z-order: before the
// first object of greater z, so after every object of lower or equal z and
// last among its equals. The first node of each z in the list is kept, so
// the place is found without walking the list. A list that came in out of
// z-order (a saved state's, say) is walked instead, as long as it lasts.
#pragma once

#include <list>
#include <vector>

#include "game/script/object.hpp"

namespace corvane::vantrel::game {

class z_order_places {
 public:
  using list_type = std::list<object_ptr>;

  // The node to insert before; list is the one the other calls were about.
  list_type::iterator insertion_point(list_type& list, int z) const;
  // node, of z, went in at insertion_point's answer.
  void inserted(list_type::iterator node, int z);
  // node is about to leave list.
  void erasing(const list_type& list, list_type::iterator node);
  // list was filled anew, in any order.
  void rebuild(list_type& list);
  // list was emptied.
  void clear();

 private:
  struct group {
    int z;
    list_type::iterator first;
  };
  // One per z in the list, in list order, which is increasing z.
  std::vector<group> groups_;
  // The list is out of z-order: insertion_point walks it.
  bool walk_ = false;
};

}  // namespace corvane::vantrel::game
