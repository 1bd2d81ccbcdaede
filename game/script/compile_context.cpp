/*
 * Hands out local slots through a hashed index of names, and bounds nesting both while the parser
 * recurses and while nodes are built. Each lookup makes room in the index, then probes it for the
 * name's first slot or for the empty entry where a new slot number is recorded.
 */
#include "game/script/compile_context.hpp"

#include <algorithm>
#include <functional>
#include <string_view>

namespace corvane::vantrel {

compile_context::compile_context(const symbol_table& symbols, token_cursor cursor)
    : cursor(cursor), symbols(&symbols), object_context(symbols.object_context()) {}

namespace {

std::size_t name_hash(const std::string& name) { return std::hash<std::string_view>{}(name); }

}  // namespace

int compile_context::find_or_add_local(const std::string& name, bool assigned) {
  // Must precede index_entry: growing replaces the index's storage, which would leave the entry
  // reference dangling, and an empty index cannot be probed.
  reserve_slot();
  const std::size_t hash = name_hash(name);
  int& entry = index_entry(name, hash);
  if (entry >= 0) {
    if (assigned) locals[static_cast<std::size_t>(entry)].assigned = true;
    return entry;
  }
  entry = static_cast<int>(locals.size());
  locals.push_back({name, assigned, hash});
  return entry;
}

void compile_context::add_parameter(const std::string& name) {
  reserve_slot();
  const std::size_t hash = name_hash(name);
  int& entry = index_entry(name, hash);
  // For parameters a, a the index keeps slot 0 while locals still gains slot 1, so arguments stay
  // aligned with their positions.
  if (entry < 0) entry = static_cast<int>(locals.size());
  locals.push_back({name, true, hash});
}

void compile_context::reserve_slot() {
  // With 8 locals and 16 entries, 2 * 9 exceeds 16, so the index doubles to 32 and is refilled.
  if (2 * (locals.size() + 1) <= slot_index.size()) return;
  slot_index.assign(std::max<std::size_t>(16, 2 * slot_index.size()), -1);
  // In slot order, so that each name keeps its first slot.
  for (std::size_t slot = 0; slot < locals.size(); ++slot) {
    int& entry = index_entry(locals[slot].name, locals[slot].hash);
    if (entry < 0) entry = static_cast<int>(slot);
  }
}

int& compile_context::index_entry(const std::string& name, std::size_t hash) {
  // The size is 16 or a doubling of it, so the mask acts as a modulus.
  const std::size_t mask = slot_index.size() - 1;
  for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
    int& entry = slot_index[i];
    if (entry < 0) return entry;
    const local_slot& slot = locals[static_cast<std::size_t>(entry)];
    if (slot.hash == hash && slot.name == name) return entry;
  }
}

bool compile_context::is_self_member(const std::string& name) const {
  // Asked only where there are self members, so that other tables' names
  // are not interned.
  return !symbols->self_members().empty() && symbols->is_self_member(name);
}

int compile_context::height(const code_ptr& node) const { return node ? node->height : 0; }

code_ptr compile_context::grown(code_ptr node, int child_height) {
  const int node_height = child_height + 1;
  // A child of height 255 gives a node of 256, which passes; a child of 256 throws.
  if (node_height > max_nesting) throw_parse_error(cursor, "Nesting too deep");
  // A leaf keeps its 1, also one grown over no children.
  if (node_height > 1) node->height = node_height;
  return node;
}

nesting_level::nesting_level(compile_context& context) : context(context) {
  // Throws before counting the level, since the destructor does not run for a constructor that
  // failed.
  if (context.depth == max_nesting) throw_parse_error(context.cursor, "Nesting too deep");
  ++context.depth;
}

}  // namespace corvane::vantrel
