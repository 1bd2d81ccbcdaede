// The heroine's possessions: how many of each item kind she carries and
// which she wears, with the rules of wearing (one item per position, the
// items without a position counting as one position, two rings) and the
// items' "use", "equip" and "unequip" scripts. Every operation takes item
// indices of the item table; an index outside it throws std::out_of_range.
// Script errors pass out of the operation that ran the script.
#pragma once

#include <string>
#include <vector>

namespace corvane::vantrel {

class serializer;
class deserializer;

struct inventory_slot {
  // 0 = none carried; at most 999, and may lie below 0 (add).
  int count = 0;
  bool equipped = false;
};

class inventory {
 public:
  // One empty slot per item of the table (read on first use), no second
  // ring.
  inventory();

  int count(int item) const { return slots.at(item).count; }
  bool equipped(int item) const { return slots.at(item).equipped; }
  int second_ring() const { return second_ring_; }

  // count + delta, at most 999. A result of 0 or below on an item not worn
  // is stored as it is; on a worn one the item is taken off first and the
  // sum taken again with the count its "unequip" script left.
  void add(int item, int delta);
  // Puts the item on, taking off what it replaces; a ring already worn
  // becomes the second ring and the second ring comes off. Runs "equip".
  void equip(int item);
  // Takes the item off and runs "unequip".
  void unequip(int item);
  // equip, only when the item has a position and it is free; a ring also
  // while no second ring is worn (the new ring becomes the first).
  void equip_if_free(int item);
  // Runs the item's "use" script and gives its truth; without one, puts a
  // wearable item on or takes it off (a spell stays on) and gives false.
  // A count below 0 is nothing to use: false, and nothing runs.
  bool use(int item);
  // The item worn at the position (0 spell, 1 medallion, 2 the first ring,
  // 3 the second ring, 4 neck; -1 the items without a position), or -1.
  int equipped_index(int position) const;
  // That item's name, or a static empty string.
  const std::string& equipped_item(int position) const;

  // In the game-state stream: the slots whose count is not 0, in index
  // order, each as name, count and worn byte, after their number; then the
  // second ring's name or "".
  friend void write_inventory(serializer& out, const inventory& inv);
  // Clears every slot first and runs no script. std::runtime_error "Illegal
  // item name: '<name>'" for a name the table lacks; the slots read before
  // it stay filled.
  friend void read_inventory(deserializer& in, inventory& inv);

 private:
  // Indexed by item; sized once from the table.
  std::vector<inventory_slot> slots;
  // The ring worn in the second ring position (worn, and a RING item), -1
  // when none.
  int second_ring_ = -1;
};

// The game's one inventory, made on first use.
inventory& game_inventory();
// Replaces it by a fresh one, as a new game does.
void new_game_inventory();

}  // namespace corvane::vantrel
