// The grammar of a monster type file: one command per line, "state" blocks
// nesting descriptions, "on" blocks holding event scripts. A bad line is
// logged and skipped; what it did before failing stays.
#include <vector>

#include <boost/make_shared.hpp>

#include "game/actors/monster_desc.hpp"
#include "game/actors/type_blocks.hpp"
#include "game/script/compile.hpp"
#include "game/script/integer_literal.hpp"
#include "game/script/lexer.hpp"
#include "game/script/parse_error.hpp"
#include "game/ui/sound_registry.hpp"
#include "game/world/damage_type.hpp"
#include "util/log_format.hpp"

namespace corvane::vantrel {

namespace {

struct flag_word {
  const char* word;
  int bits;
};
// In the order the commands are tested.
constexpr flag_word flag_words[] = {
    {"damage_all", monster_flag::damage_all},
    {"solid", monster_flag::solid},
    {"ceiling_crawler", monster_flag::ceiling_crawler},
    {"ethereal", monster_flag::ethereal},
    {"boss", monster_flag::boss | monster_flag::always_active},
    {"no_fall", monster_flag::no_fall},
    {"no_freeze", monster_flag::no_freeze},
    {"no_chill", monster_flag::no_chill},
    {"no_blood", monster_flag::no_blood},
    {"custom_death", monster_flag::custom_death},
    {"always_active", monster_flag::always_active},
    {"no_leave", monster_flag::no_leave},
};

constexpr int tile_flag_translucent = 0x400;
constexpr int tile_flag_mirror_x = 0x40;
constexpr int tile_flag_mirror_y = 0x80;

// Whether an integer literal starts at the cursor: "-" signs, then a word
// that starts with a digit.
bool at_integer(const token_cursor& c) {
  const token* t = c.position;
  while (t != c.last && t->type == SYMBOL && t->text == "-") ++t;
  return t != c.last && t->type == WORD && !t->text.empty() && t->text[0] >= '0' && t->text[0] <= '9';
}

// One integer, then up to max - 1 more while integers follow.
std::vector<int> read_integers(token_cursor& c, std::size_t max) {
  std::vector<int> values{parse_integer(c)};
  while (values.size() < max && at_integer(c)) values.push_back(parse_integer(c));
  return values;
}

struct open_description {
  boost::shared_ptr<MonsterStateDesc> desc;
  int number;
  bool numbered;
};

class type_file_reader {
 public:
  explicit type_file_reader(MonsterDesc& result) : result(result) {
    stack.push_back({boost::make_shared<MonsterStateDesc>(), 0, false});
  }

  void read(token_cursor& c) {
    while (!c.at_end()) {
      if (c.position->type == DEDENT) {
        c.advance();
        close_block();
        continue;
      }
      const token* const start = c.position;
      try {
        command(c.expect_word(), c);
      } catch (const parse_error& e) {
        skip_failed_statement(e, c, start);
      }
    }
    result.has_dying_state = result.states[dying_state] != nullptr;
    for (auto& state : result.states)
      if (!state) state = stack.back().desc;
  }

 private:
  MonsterStateDesc& current() { return *stack.back().desc; }

  // The top-level description is never closed.
  void close_block() {
    if (stack.size() == 1) return;
    const open_description closed = stack.back();
    stack.pop_back();
    if (closed.numbered) result.states[static_cast<std::size_t>(closed.number)] = closed.desc;
  }

  void command(const std::string& word, token_cursor& c) {
    for (const flag_word& f : flag_words) {
      if (word != f.word) continue;
      current().flags |= f.bits;
      c.expect_newline();
      return;
    }
    MonsterStateDesc& d = current();
    if (word == "corpse") {
      corpse(c);
    } else if (word == "touch_damage") {
      d.touch_damage = parse_integer(c);
      d.touch_damage_type = 3;
      if (!c.at_end() && c.position->type == WORD) d.touch_damage_type = damage_type_from_name(c.expect_word());
    } else if (word == "immune") {
      read_mask(d.immune, c);
    } else if (word == "resist") {
      read_mask(d.resist, c);
    } else if (word == "vulnerable") {
      read_mask(d.vulnerable, c);
    } else if (word == "appearance") {
      appearance(c);
    } else if (word == "state") {
      open_state(c);
      return;
    } else if (word == "on") {
      event_block(c);
      return;
    } else if (word == "width") {
      d.width = parse_integer(c);
    } else if (word == "height") {
      d.height = parse_integer(c);
    } else if (word == "x_offset") {
      d.x_offset = parse_integer(c);
    } else if (word == "y_offset") {
      d.y_offset = parse_integer(c);
    } else if (word == "speech_offset") {
      d.speech_x = parse_integer(c);
      d.speech_y = parse_integer(c);
    } else if (word == "corner_cutoff") {
      d.corner_cutoff = parse_integer(c);
    } else if (word == "z") {
      result.z = parse_integer(c);
    } else if (word == "music") {
      d.music = get_music(c.expect_word());
    } else if (word == "splatter") {
      if (c.expect_word() == "green") d.green_blood = true;
    } else if (word == "alignment") {
      d.alignment = parse_integer(c);
    } else {
      c.position = c.position - 1;
      throw_parse_error(c, "Invalid monster command");
    }
    c.expect_newline();
  }

  // Words to the end of the line; "all" is every bit. The inherited mask
  // is replaced.
  static void read_mask(unsigned& mask, token_cursor& c) {
    mask = 0;
    while (!c.at_end() && c.position->type != NEWLINE) {
      const std::string word = c.expect_word();
      mask = word == "all" ? ~0u : mask | damage_mask(damage_type_from_name(word));
    }
  }

  // Layers "set [markers] integers", separated by "|". The layers read
  // before a failure stay, as with every command.
  void appearance(token_cursor& c) {
    std::vector<monster_layer> layers;
    try {
      read_layers(c, layers);
    } catch (const parse_error&) {
      current().layers = boost::make_shared<const std::vector<monster_layer>>(std::move(layers));
      throw;
    }
    current().layers = boost::make_shared<const std::vector<monster_layer>>(std::move(layers));
  }

  static void read_layers(token_cursor& c, std::vector<monster_layer>& layers) {
    for (;;) {
      const std::string set = c.expect_word();
      int flags = 0;
      for (;; c.advance()) {
        if (c.is_symbol("!"))
          flags |= tile_flag_translucent;
        else if (c.is_symbol("-"))
          flags ^= tile_flag_mirror_x;
        else if (c.is_symbol("+"))
          flags ^= tile_flag_mirror_y;
        else
          break;
      }
      const std::vector<int> n = read_integers(c, 4);
      monster_layer layer;
      // With two or four integers the first is not used.
      const std::size_t index = n.size() % 2 == 0 ? 1 : 0;
      layer.tile = tile_ref(set, n[index], flags);
      if (n.size() >= 3) {
        layer.x_offset = n[index + 1];
        layer.y_offset = n[index + 2];
      }
      layers.push_back(std::move(layer));
      if (!c.is_symbol("|")) return;
      c.advance();
    }
  }

  // "set a [b [c [d]]]": an odd count mirrors one picture for the other
  // facing, an even one takes two; the last two of three or four are the
  // offsets.
  void corpse(token_cursor& c) {
    const std::string set = c.expect_word();
    const std::vector<int> n = read_integers(c, 4);
    if (n.size() % 2 == 1) {
      result.corpse[0] = tile_ref(set, n[0], tile_flag_mirror_x);
      result.corpse[1] = tile_ref(set, n[0], 0);
    } else {
      result.corpse[0] = tile_ref(set, n[0], 0);
      result.corpse[1] = tile_ref(set, n[1], 0);
    }
    if (n.size() >= 3) {
      current().corpse_x = n[n.size() - 2];
      current().corpse_y = n[n.size() - 1];
    }
  }

  // "state [n]:" and an indented block; opened only once the block begins.
  void open_state(token_cursor& c) {
    const bool numbered = !c.is_symbol(":");
    const int number = numbered ? parse_integer(c) & (monster_state_count - 1) : 0;
    c.expect_symbol(":");
    c.expect_newline();
    c.expect_indent();
    stack.push_back({boost::make_shared<MonsterStateDesc>(stack.back().desc), number, numbered});
  }

  // "on event:" and a body. Past the body, errors are logged here: the
  // statement is over, and skipping now would lose the next one.
  void event_block(token_cursor& c) {
    const std::string name = c.expect_word();
    c.expect_symbol(":");
    const token_cursor body = c.take_block();
    code_block code;
    try {
      code = compile(monster_symbol_table(), body, {});
    } catch (const parse_error& e) {
      error_log("%s", e.what());
      return;
    }
    const int event = monster_event_from_name(name);
    if (event >= 0) current().handlers[static_cast<std::size_t>(event)] = std::move(code);
  }

  MonsterDesc& result;
  // Never empty: the top-level description stays at the bottom.
  std::vector<open_description> stack;
};

}  // namespace

MonsterDesc parse_monster_desc(const std::string& text, const std::string& file_name) {
  extend_monster_symbol_table();
  std::vector<token> tokens;
  tokenize(text, tokens, file_name);
  MonsterDesc result;
  token_cursor c(tokens);
  type_file_reader(result).read(c);
  return result;
}

}  // namespace corvane::vantrel
