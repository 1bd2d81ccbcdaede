/*
 * Splits a type file into named blocks and blocks into properties, leaving their meaning to the
 * callbacks. Both loops note where a statement starts, parse it, and on a parse error go back to
 * that start to skip it, so the cursor moves on to the next one.
 */
#include "game/actors/type_blocks.hpp"

#include <optional>
#include <vector>

#include "game/script/lexer.hpp"
#include "game/script/parse_error.hpp"
#include "game/world/area.hpp"

namespace corvane::vantrel {

void skip_failed_statement(const parse_error& e, token_cursor& c, const token* start) {
  c.position = start;
  log_and_skip(e, c);
}

void read_type_blocks(const std::string& text, const std::string& file_name, const type_file_format& format,
                      const std::function<bool(const std::string& name)>& is_defined,
                      const std::function<void(const std::string& name, token_cursor& block)>& read_block) {
  std::vector<token> tokens;
  tokenize(text, tokens, file_name);
  token_cursor c(tokens);
  while (!c.at_end()) {
    const token* const start = c.position;
    std::string name;
    std::optional<token_cursor> block;
    try {
      c.expect_keyword(format.keyword);
      name = c.expect_word();
      // Asked anew for each statement, so a name repeated within one file is caught only if
      // read_block has made is_defined answer true for it by then.
      if (is_defined(name)) throw_parse_error(c, format.duplicate_text);
      c.expect_symbol(":");
      block = c.take_block();
    } catch (const parse_error& e) {
      skip_failed_statement(e, c, start);
      continue;
    }
    // Past the block already: an error inside it must not skip the next
    // statement.
    read_block(name, *block);
  }
}

void read_property_statements(
    token_cursor& block, const std::function<void(const std::string& property, token_cursor& line)>& read_property) {
  while (!block.at_end()) {
    const token* const start = block.position;
    try {
      const std::string property = block.expect_word();
      read_property(property, block);
    } catch (const parse_error& e) {
      skip_failed_statement(e, block, start);
    }
  }
}

void read_property_lines(token_cursor& block,
                         const std::function<void(const std::string& property, token_cursor& line)>& read_property) {
  // The line end is checked inside the callback, so extra tokens raise their error within the
  // loop's try and cost only this line. By then read_property has already run, and whatever it
  // stored stays.
  read_property_statements(block, [&read_property](const std::string& property, token_cursor& line) {
    read_property(property, line);
    line.expect_newline();
  });
}

}  // namespace corvane::vantrel
