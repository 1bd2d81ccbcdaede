#include "game/actors/item_data.hpp"

#include <map>
#include <set>
#include <vector>

#include "game/actors/game_actor_services.hpp"
#include "game/actors/singleton_helper.hpp"
#include "game/actors/type_blocks.hpp"
#include "game/script/compile.hpp"
#include "game/script/integer_literal.hpp"
#include "game/script/parse_error.hpp"
#include "game/script/symbol_table.hpp"
#include "game/ui/resource_archive.hpp"
#include "util/log_format.hpp"

namespace corvane::vantrel {

namespace {

constexpr const char* items_file = "items.txt";

// The game built-ins without a self object: item scripts run on nothing.
const symbol_table& item_symbols() {
  static const symbol_table table(false);
  return table;
}

int equip_pos_from_word(const std::string& word, const token_cursor& line) {
  if (word == "RING") return equip_position::ring;
  if (word == "MEDALLION") return equip_position::medallion;
  if (word == "NECK") return equip_position::neck;
  if (word == "SPELL") return equip_position::spell;
  throw_parse_error(line, "Invalid equip_pos");
}

// "on <event>: <body>". The body is compiled before the event name is
// checked, so a script error is reported before a wrong name. Either error
// comes after the body was taken: it is logged here, since skipping the
// statement now would skip the next property instead.
void read_event(item_type& item, token_cursor& line) {
  const std::string event = line.expect_word();
  line.expect_symbol(":");
  const token_cursor body = line.take_block();
  try {
    code_block code = compile(item_symbols(), body, {});
    if (event == "use")
      item.on_use = std::move(code);
    else if (event == "equip")
      item.on_equip = std::move(code);
    else if (event == "unequip")
      item.on_unequip = std::move(code);
    else
      throw_parse_error(line, "Illegal event name: '" + event + "'");
  } catch (const parse_error& e) {
    error_log("%s", e.what());
  }
}

void read_property(item_type& item, const std::string& property, token_cursor& line) {
  if (property == "on") {
    read_event(item, line);
    return;
  }
  if (property == "appearance")
    item.appearance = tile_ref::parse(line);
  else if (property == "text")
    item.text = line.expect_string();
  else if (property == "value")
    item.value = parse_integer(line);
  else if (property == "equip_pos")
    item.equip_pos = equip_pos_from_word(line.expect_word(), line);
  else
    throw_parse_error(line, "Illegal item property: '" + property + "'");
  line.expect_newline();
}

class item_data {
 public:
  item_data() : items(parse_item_data(resource_archive.read_text(items_file))) {
    for (int i = 0; i < static_cast<int>(items.size()); ++i) names.emplace(items[i].name, i);
  }

  // In definition order; an item's index is its position. Never changed
  // once read.
  const std::vector<item_type> items;
  // Every name of items with its index; the names are unique, so both have
  // one entry per item.
  std::map<std::string, int> names;
};

const item_data& table() { return *singleton_helper<item_data>::instance(); }

}  // namespace

std::vector<item_type> parse_item_data(const std::string& text) {
  std::vector<item_type> items;
  std::set<std::string> names;
  read_type_blocks(
      text, items_file, {"item", "Duplicate item name"},
      [&names](const std::string& name) { return names.count(name) != 0; },
      [&](const std::string& name, token_cursor& block) {
        item_type item;
        item.name = name;
        read_property_statements(block, [&item](const std::string& property, token_cursor& line) {
          read_property(item, property, line);
        });
        // Added also when some of its properties failed.
        names.insert(name);
        items.push_back(std::move(item));
      });
  return items;
}

std::optional<int> find_item_index(const std::string& name) {
  const item_data& t = table();
  const auto found = t.names.find(name);
  if (found == t.names.end()) return std::nullopt;
  return found->second;
}

int item_count() { return static_cast<int>(table().names.size()); }

const item_type& item_at(int index) { return table().items.at(static_cast<std::size_t>(index)); }

tile_ref item_appearance(const std::string& name) { return item_at(item_index(name)).appearance; }

void draw_item_icon(int x, int y, int item, int frame) { item_at(item).appearance.draw(x, y, frame, 0, 255); }

std::optional<int> game_actor_services::find_item(const std::string& name) { return find_item_index(name); }

void game_actor_services::draw_item_icon(int x, int y, int item, int frame) {
  vantrel::draw_item_icon(x, y, item, frame);
}

}  // namespace corvane::vantrel
