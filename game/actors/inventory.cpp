/*
 * Keeps one slot per item of the table, changes counts and worn flags, and runs the item scripts
 * these changes call for. An item's worn state is changed before its own script runs, so a script
 * that asks about the item sees the new state. Saving and loading go by item name, not index. The
 * game_actor_services functions at the end forward to the single inventory that game_inventory
 * makes on demand.
 */
#include "game/actors/inventory.hpp"

#include <algorithm>
#include <climits>
#include <memory>

#include "game/actors/game_actor_services.hpp"
#include "game/actors/item_data.hpp"
#include "game/script/deserializer.hpp"
#include "game/script/serializer.hpp"
#include "game/world/generic_execution_context.hpp"

namespace corvane::vantrel {

namespace {

constexpr int max_count = 999;

// Item scripts run on nothing, with arg 0 and no arguments.
value run_item_script(const code_block& script) {
  GenericExecutionContext context(nullptr, value(0));
  return script.execute(context, {});
}

const std::string& no_item_name() {
  static const std::string empty;
  return empty;
}

// In 64 bits: a script may add anything. Below 0 the sum is kept, as far
// as an int reaches.
long long sum(int count, int delta) { return static_cast<long long>(count) + delta; }

int stored_count(long long n) { return static_cast<int>(std::clamp<long long>(n, INT_MIN, max_count)); }

}  // namespace

inventory::inventory() : slots(static_cast<std::size_t>(item_count())) {}

void inventory::add(int item, int delta) {
  long long n = sum(count(item), delta);
  if (n <= 0 && equipped(item)) {
    // The "unequip" script may change the count, so the sum is taken afresh. With 1 worn and a
    // delta of -1, n is 0; if the script adds 2, the count is 3 and 2 is stored, where the first n
    // would have lost the script's change.
    unequip(item);
    n = sum(count(item), delta);
  }
  slots.at(item).count = stored_count(n);
}

void inventory::unequip(int item) {
  // Position and flag are cleared before the script, so whatever the script puts on is not undone
  // here.
  if (second_ring_ == item) second_ring_ = -1;
  slots.at(item).equipped = false;
  if (const code_block& script = item_at(item).on_unequip; script.code) run_item_script(script);
}

int inventory::equipped_index(int position) const {
  if (position == equip_position::second_ring) return second_ring_;
  // Both rings have the position "ring" in the table, so the second is passed over by index to
  // find the first.
  for (int i = 0; i < static_cast<int>(slots.size()); ++i)
    if (slots[i].equipped && i != second_ring_ && item_at(i).equip_pos == position) return i;
  return -1;
}

const std::string& inventory::equipped_item(int position) const {
  const int item = equipped_index(position);
  return item == -1 ? no_item_name() : item_at(item).name;
}

void inventory::equip(int item) {
  const int position = item_at(item).equip_pos;
  const int worn = equipped_index(position);
  if (worn != -1) {
    // With item 4 as first ring and 7 as second, putting on 9 takes 7 off, makes 4 the second and
    // leaves 9 as the first. Item 4 stays worn, so none of its scripts run.
    if (position == equip_position::ring) {
      if (second_ring_ != -1) unequip(second_ring_);
      second_ring_ = worn;
    } else {
      unequip(worn);
    }
  }
  slots.at(item).equipped = true;
  if (const code_block& script = item_at(item).on_equip; script.code) run_item_script(script);
}

void inventory::equip_if_free(int item) {
  const int position = item_at(item).equip_pos;
  if (position == equip_position::none) return;
  if (equipped_index(position) == -1 || (position == equip_position::ring && second_ring_ == -1)) equip(item);
}

bool inventory::use(int item) {
  // A negative count is a debt, not a stock: using it would pay out for
  // ever.
  if (count(item) < 0) return false;
  const item_type& type = item_at(item);
  // A "use" script takes precedence: this method then leaves wearing alone, whatever the item's
  // position.
  if (type.on_use.code) return static_cast<bool>(run_item_script(type.on_use));
  if (type.equip_pos == equip_position::none) return false;
  if (!equipped(item))
    equip(item);
  else if (type.equip_pos != equip_position::spell)
    unequip(item);
  return false;
}

void write_inventory(serializer& out, const inventory& inv) {
  const auto carried = [](const inventory_slot& slot) { return slot.count != 0; };
  // The reader loops on this number, so it must come from the same test as the loop below.
  out.write_int(static_cast<int>(std::count_if(inv.slots.begin(), inv.slots.end(), carried)));
  for (std::size_t i = 0; i < inv.slots.size(); ++i) {
    const inventory_slot& slot = inv.slots[i];
    if (!carried(slot)) continue;
    out.write_string(item_at(static_cast<int>(i)).name).write_int(slot.count).write_byte(slot.equipped ? 1 : 0);
  }
  out.write_string(inv.second_ring_ == -1 ? std::string() : item_at(inv.second_ring_).name);
}

void read_inventory(deserializer& in, inventory& inv) {
  std::fill(inv.slots.begin(), inv.slots.end(), inventory_slot{});
  inv.second_ring_ = -1;
  for (std::size_t entries = in.read_count(); entries > 0; --entries) {
    std::string name;
    in.read_string(name);
    // Looking the slot up by name lets a save survive a change in the table's order. A name that
    // occurs twice overwrites its earlier entry.
    inventory_slot& slot = inv.slots.at(item_index(name));
    in.read_int(slot.count);
    in.read_bool(slot.equipped);
  }
  std::string second;
  in.read_string(second);
  inv.second_ring_ = second.empty() ? -1 : item_index(second);
}

namespace {

std::unique_ptr<inventory>& held_inventory() {
  static std::unique_ptr<inventory> held;
  return held;
}

}  // namespace

inventory& game_inventory() {
  std::unique_ptr<inventory>& held = held_inventory();
  if (!held) held = std::make_unique<inventory>();
  return *held;
}

// The fresh inventory is complete before the old one is destroyed, so a failed table read keeps
// the old. References taken from game_inventory earlier dangle after this.
void new_game_inventory() { held_inventory() = std::make_unique<inventory>(); }

int game_actor_services::inventory_count(int item) { return game_inventory().count(item); }

bool game_actor_services::use_item(int item) { return game_inventory().use(item); }

// The qualifier is needed: inside the member, the plain name would find the member itself.
void game_actor_services::write_inventory(serializer& out) { vantrel::write_inventory(out, game_inventory()); }

void game_actor_services::read_inventory(deserializer& in) { vantrel::read_inventory(in, game_inventory()); }

void game_actor_services::inventory_add(int item, int delta) { game_inventory().add(item, delta); }

void game_actor_services::equip_item(int item) { game_inventory().equip(item); }

void game_actor_services::equip_item_if_free(int item) { game_inventory().equip_if_free(item); }

void game_actor_services::unequip_item(int item) { game_inventory().unequip(item); }

bool game_actor_services::item_equipped(int item) { return game_inventory().equipped(item); }

const std::string& game_actor_services::equipped_item(int position) {
  return game_inventory().equipped_item(position);
}

void game_actor_services::new_inventory() { new_game_inventory(); }

}  // namespace corvane::vantrel
