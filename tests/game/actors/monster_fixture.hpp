// Monster types written by the tests (the type cache keeps every type for
// the process, so each test names its own), a creature that stands in for
// the heroine, and a fixture with an open playfield that ticks the objects
// as the game does.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "game/actors/monster.hpp"
#include "game/script/compile.hpp"
#include "game/script/lexer.hpp"
#include "game/actors/monster_execution_context.hpp"
#include "item_fixture.hpp"

namespace corvane::vantrel::testing {

// Besides the types: "monster24" (24 x 24 tiles 0-2, red, green and
// violet), "monster_eye" (4 x 4, white), "boss48" (48 x 32, dark red) and
// "corpse16x8" (16 x 8, brown).
inline constexpr std::uint32_t monster_colours[] = {0x00d04040, 0x0040b040, 0x009050d0};

inline const world_content& monster_content() {
  static const world_content* const files = [] {
    auto* f = new world_content;
    f->put_plain_tileset("monster24", 24, 24, 3, {monster_colours[0], monster_colours[1], monster_colours[2]});
    f->put_plain_tileset("monster_eye", 4, 4, 1, {0x00ffffff});
    f->put_plain_tileset("boss48", 48, 32, 1, {0x00801830});
    f->put_plain_tileset("corpse16x8", 16, 8, 1, {0x00704020});
    return f;
  }();
  return *files;
}

// The heroine's stand-in: of her side, with the facing and the box the
// test sets; it records the damage it takes.
class heroine_double : public creature {
 public:
  heroine_double(int x, int y) : creature(x, y, -1) {}

  int alignment() const override { return 1; }
  bool facing_right() const override { return right; }
  int width() const override { return w; }
  int height() const override { return h; }
  bool can_be_damaged(int) const override { return true; }
  void take_damage(int amount, int type) override { damage.push_back({amount, type}); }

  bool right = true;
  int w = 32, h = 32;
  std::vector<std::pair<int, int>> damage;
};

class MonsterTest : public ItemTest {
 protected:
  void SetUp() override {
    ItemTest::SetUp();
    monster_content();
    use_grid();
  }
  void TearDown() override {
    game::set_player(nullptr);
    ItemTest::TearDown();
  }

  // "monsters/<name>.txt" holding the text, loaded.
  static const MonsterDesc& load_type(const std::string& name, const std::string& text) {
    monster_content().put_monster(name, text);
    return *load_monster_desc(name);
  }

  // A monster of a type written from the text, made at pixel (x, y) and
  // added to the world.
  static boost::intrusive_ptr<Monster> spawn(const std::string& name, const std::string& text, int x = 100,
                                             int y = 100, const value& arg = value()) {
    load_type(name, text);
    return add(name, x, y, arg);
  }
  // Another monster of a loaded type.
  static boost::intrusive_ptr<Monster> add(const std::string& name, int x, int y, const value& arg = value()) {
    boost::intrusive_ptr<Monster> m(static_cast<Monster*>(create_monster(x, y, name, arg).get()));
    game::add_object(m);
    return m;
  }

  static boost::intrusive_ptr<heroine_double> add_heroine(int x, int y) {
    boost::intrusive_ptr<heroine_double> her(new heroine_double(x, y));
    game::add_object(her);
    game::set_player(her);
    return her;
  }

  // As the game's tick: positions kept, every object updated in list
  // order, the dead dropped, then the frame counter advances.
  static void tick(int n = 1) {
    for (int i = 0; i < n; ++i) {
      for (const object_ptr& obj : game::all_objects()) static_cast<entity&>(*obj).save_previous_position();
      game::walk_objects([](const object_ptr& obj) { static_cast<entity&>(*obj).update(); });
      game::erase_dead();
      ++game::current().frame_count;
    }
  }

  // Runs script lines on the monster as its events run them; the value of
  // a return, else 0.
  static value evaluate(Monster& m, const std::string& script, int event_a = 0) {
    std::vector<token> tokens;
    tokenize(script + "\n", tokens, "test");
    const code_block code = compile(monster_symbol_table(), token_cursor(tokens), {});
    MonsterExecutionContext context(m, value(), event_a, 0, nullptr);
    return code.execute(context, {});
  }
  static value value_of(Monster& m, const std::string& expression, int event_a = 0) {
    return evaluate(m, "return " + expression, event_a);
  }

  static int variable(const std::string& name) { return game::game_variable(name); }

  corvane::testing::log_capture log;
};

}  // namespace corvane::vantrel::testing
