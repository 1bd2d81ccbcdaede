/*
 * Gives the parameters the first local slots, then lets the parser consume the tokens and append
 * further locals to the same context. The block's slot count is therefore taken only after
 * parsing, when no more slots can appear.
 */
#include "game/script/compile.hpp"

#include "game/script/compile_context.hpp"
#include "game/script/statement_parser.hpp"
#include "util/log_format.hpp"

namespace corvane::vantrel {

code_block compile(const symbol_table& symbols, token_cursor range, const std::vector<qstring>& parameters) {
  compile_context context(symbols, range);
  // Appended without a search: two equal names give two slots.
  for (const qstring& parameter : parameters) context.add_parameter(parameter.str());
  code_ptr code = parse_statements(context);
  for (const local_slot& slot : context.locals)
    if (!slot.assigned) error_log("Unassigned local var: '%s'", slot.name);
  return {std::move(code), static_cast<int>(parameters.size()), static_cast<int>(context.locals.size())};
}

}  // namespace corvane::vantrel
