/*
 * Loads area files on demand and caches them by name. get_area marks the name as being parsed and
 * constructs the game_area, which tokenizes the file and takes its statements one by one; an
 * import statement calls get_area again for the other area. A parse error costs only the statement
 * it occurs in, while other exceptions, such as a missing file, abandon the whole area.
 */
#include "game/world/area.hpp"

#include <set>
#include <stdexcept>

#include "game/script/compile.hpp"
#include "game/script/integer_literal.hpp"
#include "game/script/lexer.hpp"
#include "game/script/parse_error.hpp"
#include "game/script/symbol_table.hpp"
#include "game/ui/resource_archive.hpp"
#include "util/log_format.hpp"
#include "util/plain_name.hpp"

namespace corvane::vantrel {

namespace {

std::map<std::string, boost::shared_ptr<game_area>>& area_cache() {
  static std::map<std::string, boost::shared_ptr<game_area>> cache;
  return cache;
}

}  // namespace

std::map<std::string, boost::shared_ptr<Level>>& level_cache() {
  static std::map<std::string, boost::shared_ptr<Level>> cache;
  return cache;
}

// Must not run while get_area is parsing, which holds a reference into the area cache.
void clear_area_caches() {
  area_cache().clear();
  level_cache().clear();
}

namespace {

// Areas whose files are being parsed, so that an import cycle is caught at
// the import instead of recursing without end.
std::set<std::string>& areas_in_parse() {
  static std::set<std::string> names;
  return names;
}

// Keeps a name in the set for the length of its parse and removes it on an exception too;
// otherwise a failed area would later be reported as a recursive import. It cannot be copied, as a
// copy's destructor would remove the name early.
class parse_scope {
 public:
  explicit parse_scope(const std::string& name) : name(name) { areas_in_parse().insert(name); }
  parse_scope(const parse_scope&) = delete;
  parse_scope& operator=(const parse_scope&) = delete;
  ~parse_scope() { areas_in_parse().erase(name); }

 private:
  std::string name;
};

}  // namespace

const symbol_table& area_symbols() {
  static const symbol_table table(false);
  return table;
}

void log_and_skip(const std::exception& error, token_cursor& c) {
  error_log("%s", error.what());
  c.skip_statement();
}

game_area::game_area(const std::string& name) : file_name(name) {
  // Cutscenes and savegames name areas: none may reach another folder.
  if (!is_plain_name(name)) throw std::runtime_error(refused_name_message("Area", name));
  const std::string path = "areas/" + name + ".txt";
  // The cursors stored in rooms refer to these tokens, so the vector must not change after this.
  tokenize(resource_archive.read_text(path), tokens, path);
  token_cursor c(tokens);
  while (!c.at_end()) {
    try {
      parse_statement(c);
    } catch (const parse_error& e) {
      log_and_skip(e, c);
    }
  }
}

void game_area::parse_statement(token_cursor& c) {
  if (c.is_keyword("room")) {
    c.advance();
    const std::string room = c.expect_word();
    c.expect_symbol(":");
    // A second room of the same name replaces the first.
    rooms.insert_or_assign(room, c.take_block());
  } else if (c.is_keyword("on")) {
    c.advance();
    c.expect_keyword("map_code");
    // Taken before parse_integer moves the cursor, so that a range error points at the number.
    const token& code_token = c.current();
    const int code = parse_integer(c);
    if (code < 0 || code >= map_code_count) throw parse_error(code_token, "Illegal map code");
    c.expect_symbol(":");
    // Taken before compiling, so that after a compile error the cursor already stands at the next
    // statement.
    const token_cursor body = c.take_block();
    // A failed compile ends the statement here; the block is already passed.
    try {
      handlers[code] = compile(area_symbols(), body, {qstring("x"), qstring("y"), qstring("flag_id")});
    } catch (const parse_error& e) {
      error_log("%s", e.what());
    }
  } else if (c.is_keyword("import")) {
    c.advance();
    const token& name_token = c.current();
    const std::string imported = c.expect_word();
    c.expect_newline();
    if (areas_in_parse().count(imported)) throw parse_error(name_token, "Recursive area import: '" + imported + "'");
    const boost::shared_ptr<game_area> other = get_area(imported);
    // Copies only the codes the import defines, over handlers set earlier; an "on map_code"
    // further down replaces them again. Rooms and the display name are not imported.
    for (int i = 0; i < map_code_count; ++i)
      if (other->handlers[i].code) handlers[i] = other->handlers[i];
  } else if (c.is_keyword("name")) {
    c.advance();
    name = c.expect_string();
    c.expect_newline();
  } else {
    throw_parse_error(c, "not an area command");
  }
}

boost::shared_ptr<game_area> get_area(const std::string& name) {
  // The reference survives nested imports because std::map does not move its elements on
  // insertion. If construction throws, the entry stays null and the next request parses the file
  // again.
  boost::shared_ptr<game_area>& cached = area_cache()[name];
  if (!cached) {
    const parse_scope scope(name);
    cached = boost::shared_ptr<game_area>(new game_area(name));
  }
  return cached;
}

}  // namespace corvane::vantrel
