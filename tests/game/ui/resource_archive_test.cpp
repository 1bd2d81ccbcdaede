#include "game/ui/resource_archive.hpp"

#include <gtest/gtest.h>

#include <string>

#include "support/fresh_process.hpp"
#include "util/exception.hpp"

namespace corvane::vantrel {
namespace {

// Other tests mount their fixtures into it.
TEST(ResourceArchive, StartsEmpty) {
  CORVANE_EXPECT_IN_FRESH_PROCESS({
    std::string out;
    EXPECT_THROW(resource_archive.read("fonts/default.fnt", out), file_not_found);
    EXPECT_FALSE(resource_archive.exists("game.txt"));
  });
}

}  // namespace
}  // namespace corvane::vantrel
