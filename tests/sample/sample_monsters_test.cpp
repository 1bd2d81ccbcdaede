// The sample game's monster types, read through the game's own reader:
// every line of every file is understood (the reader logs and skips what
// it does not), and every event script compiles.
#include <gtest/gtest.h>

#include "game/actors/monster_desc.hpp"
#include "game/ui/resource_archive.hpp"
#include "game/ui/sdl_guard.hpp"
#include "support/log_capture.hpp"

namespace corvane::vantrel {
namespace {

class SampleMonsters : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { ASSERT_TRUE(resource_archive.add_archive(CORVANE_SAMPLE_ARCHIVE)); }

  sdl_guard sdl;
  corvane::testing::log_capture log;
};

TEST_F(SampleMonsters, EveryTypeLoadsWithoutAnError) {
  const std::string folder = "monsters/";
  std::vector<std::string> names;
  for (const std::string& path : resource_archive.list(folder))
    if (path.ends_with(".txt")) names.push_back(path.substr(folder.size(), path.size() - folder.size() - 4));
  ASSERT_FALSE(names.empty());
  for (const std::string& name : names) {
    const MonsterDesc* type = load_monster_desc(name);
    EXPECT_EQ(type->name, name);
    // Both handle their updates; the walker also its start and death.
    EXPECT_TRUE(type->states[0]->handlers[event_update].code) << name;
    EXPECT_EQ(log.lines_from(4), std::vector<std::string>{}) << name;
  }
  const MonsterDesc* walker = load_monster_desc("walker");
  // Missiles stop at the sides of solid objects: the spells must reach it.
  EXPECT_FALSE(walker->states[0]->has(monster_flag::solid));
  EXPECT_TRUE(walker->states[0]->handlers[event_init].code);
  EXPECT_TRUE(walker->states[0]->handlers[event_death].code);
  EXPECT_EQ(walker->states[0]->touch_damage, 1);  // forty touches to kill her
  const MonsterDesc* shadow = load_monster_desc("cre0704b");
  EXPECT_TRUE(shadow->states[0]->has(monster_flag::always_active));
  EXPECT_EQ(shadow->states[0]->alignment, 1);
}

}  // namespace
}  // namespace corvane::vantrel
