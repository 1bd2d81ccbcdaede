/*
 * Tests that a singleton whose constructor throws is built again on the next use and then kept,
 * and that actors() yields the game_actor_services.
 */
#include "game/actors/singleton_helper.hpp"

#include <gtest/gtest.h>

#include <stdexcept>

#include "game/actors/game_actor_services.hpp"

namespace corvane::vantrel {
namespace {

// Fails its first build, as a table whose file is missing would.
struct flaky_table {
  static inline int builds = 0;
  int build_number;
  // Counted before the throw, so the failed build is number 1 and the kept one number 2.
  flaky_table() : build_number(++builds) {
    if (build_number == 1) throw std::runtime_error("first build fails");
  }
};

TEST(SingletonHelper, AFailedBuildStoresNothingAndTheNextUseBuildsAgain) {
  EXPECT_THROW(singleton_helper<flaky_table>::instance(), std::runtime_error);
  const auto& table = singleton_helper<flaky_table>::instance();
  EXPECT_EQ(table->build_number, 2);
  EXPECT_EQ(singleton_helper<flaky_table>::instance(), table);
  EXPECT_EQ(flaky_table::builds, 2);
}

TEST(GameActorServices, TheLinkedLibraryAnswersForTheActors) {
  EXPECT_NE(dynamic_cast<game_actor_services*>(&actors()), nullptr);
}

}  // namespace
}  // namespace corvane::vantrel
