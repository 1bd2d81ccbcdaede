// The data files of types ("items.txt", "missiles.txt", "particles.txt"): statements
// "<keyword> <name>:" followed by a block of property lines. Every parse
// error is logged at level 4 and skips only its own statement or line, so
// one bad entry never costs the rest of the file.
#pragma once

#include <functional>
#include <string>

#include "game/script/token_cursor.hpp"

namespace corvane::vantrel {

class parse_error;

// Logs the error and skips the statement that began at `start`, from its
// start: a failed take_block has already moved past the line end, and
// skipping from there would lose the next statement.
void skip_failed_statement(const parse_error& e, token_cursor& c, const token* start);

struct type_file_format {
  const char* keyword;         // "missile"
  const char* duplicate_text;  // the parse error for a name met twice
};

// Tokenizes the text under file_name and hands each block to read_block
// with its type's name. A name for which is_defined answers true is the
// duplicate error at the token after it, and the statement is skipped
// whole.
void read_type_blocks(const std::string& text, const std::string& file_name, const type_file_format& format,
                      const std::function<bool(const std::string& name)>& is_defined,
                      const std::function<void(const std::string& name, token_cursor& block)>& read_block);

// Each statement of the block: a word, then read_property with the cursor
// after it, which reads the rest of the statement, its line end included.
void read_property_statements(
    token_cursor& block, const std::function<void(const std::string& property, token_cursor& line)>& read_property);

// Each line of the block: a word, then read_property with the cursor after
// it, then the end of the line.
void read_property_lines(token_cursor& block,
                         const std::function<void(const std::string& property, token_cursor& line)>& read_property);

}  // namespace corvane::vantrel
