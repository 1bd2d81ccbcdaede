#include "game/ui/resource_archive.hpp"

#include <gtest/gtest.h>

#include <string>

#include "util/exception.hpp"

namespace corvane::vantrel {
namespace {

TEST(ResourceArchive, StartsEmpty) {
  std::string out;
  EXPECT_THROW(resource_archive.read("fonts/default.fnt", out), file_not_found);
  EXPECT_FALSE(resource_archive.exists("game.txt"));
}

}  // namespace
}  // namespace corvane::vantrel
