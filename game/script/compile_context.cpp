#include "game/script/compile_context.hpp"

#include <utility>

namespace corvane::vantrel {

compile_context::compile_context(const symbol_table& symbols, token_cursor cursor)
    : cursor(cursor), symbols(&symbols), object_context(symbols.object_context()) {}

int compile_context::find_or_add_local(const std::string& name, bool assigned) {
  const auto [found, added] = slots.emplace(name, static_cast<int>(locals.size()));
  if (added)
    locals.push_back({name, assigned});
  else if (assigned)
    locals[static_cast<std::size_t>(found->second)].assigned = true;
  return found->second;
}

void compile_context::add_parameter(const std::string& name) {
  slots.emplace(name, static_cast<int>(locals.size()));
  locals.push_back({name, true});
}

bool compile_context::is_self_member(const std::string& name) const {
  // Asked only where there are self members, so that other tables' names
  // are not interned.
  return !symbols->self_members().empty() && symbols->is_self_member(name);
}

int compile_context::height(const code_ptr& node) const {
  if (!node) return 0;
  const auto found = heights.find(node.get());
  return found == heights.end() ? 1 : found->second;
}

code_ptr compile_context::grown(code_ptr node, int child_height) {
  const int node_height = child_height + 1;
  if (node_height > max_nesting) throw_parse_error(cursor, "Nesting too deep");
  if (node_height > 1) heights.emplace(node.get(), node_height);
  return node;
}

nesting_level::nesting_level(compile_context& context) : context(context) {
  if (context.depth == max_nesting) throw_parse_error(context.cursor, "Nesting too deep");
  ++context.depth;
}

}  // namespace corvane::vantrel
