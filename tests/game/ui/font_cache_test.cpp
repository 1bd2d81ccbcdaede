/*
 * Checks that fonts are shared by name and size, that failed loads are not remembered, and that
 * the cache is emptied when SDL shuts down. Fonts are found through the global resource archive,
 * to which tests add temporary folders. Because archive and cache last as long as the process,
 * tests either use names nobody else has used or run in a process of their own.
 */
#include "game/ui/font_cache.hpp"

#include <gtest/gtest.h>

#include <boost/weak_ptr.hpp>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>

#include "game/ui/resource_archive.hpp"
#include "game/ui/sdl_guard.hpp"
#include "support/fresh_process.hpp"
#include "support/temp_folder.hpp"
#include "support/ui_fixtures.hpp"
#include "support/unused_name.hpp"
#include "util/exception.hpp"

namespace corvane::vantrel {
namespace {

// Binary mode keeps the font bytes exact on platforms that translate line endings.
std::string fixture_bytes(const std::string& name) {
  std::ifstream in(std::string(testing::ui_fixture_folder) + "/fonts/" + name, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string error_of(const std::string& name, int size) {
  try {
    get_font(name, size);
  } catch (const std::runtime_error& e) {
    return e.what();
  }
  // Stands for success, so a load that should have failed shows up as a plain text mismatch.
  return "<loaded>";
}

class FontCache : public ::testing::Test {
 protected:
  void SetUp() override { testing::mount_ui_fixtures(); }
};

TEST_F(FontCache, OneFontPerNameAndSize) {
  const auto small = get_font("default", 8);
  EXPECT_EQ(get_font("default", 8), small);
  const auto large = get_font("default", 16);
  EXPECT_NE(large, small);
  EXPECT_EQ(get_font("default", 16), large);
  const auto text = get_font("VeraSeBd.ttf", 16);
  EXPECT_EQ(get_font("VeraSeBd.ttf", 16), text);
  EXPECT_NE(get_font("VeraSeBd.ttf", 10), text);
}

struct missing_case {
  std::string name;
  int size;
  std::string fixture;
};

class FontCacheMissing : public FontCache, public ::testing::WithParamInterface<missing_case> {};

// Nothing is cached for a file not found, so once it exists it loads.
TEST_P(FontCacheMissing, FileNotFoundPassesOutAndIsTriedAgain) {
  const missing_case& c = GetParam();
  // A name without a dot gives npos, which min turns into the length, leaving an empty extension.
  // "absent.ttf" splits into "absent" and ".ttf", so the unique part goes before the extension and
  // the name still selects the same loader.
  const std::size_t stem = std::min(c.name.find('.'), c.name.size());
  const std::string name = corvane::testing::unused_name(c.name.substr(0, stem)) + c.name.substr(stem);
  EXPECT_THROW(get_font(name, c.size), file_not_found);
  EXPECT_THROW(get_font(name, c.size), file_not_found);
  corvane::testing::temp_folder folder;
  // A name without an extension is looked up as a .fnt file, one with an extension as it stands.
  folder.put(name.find('.') == std::string::npos ? "fonts/" + name + ".fnt" : "fonts/" + name,
             fixture_bytes(c.fixture));
  resource_archive.add_directory(folder.path().string());
  const auto f = get_font(name, c.size);
  ASSERT_TRUE(f);
  EXPECT_GT(f->text_width("Hi"), 0);
}

INSTANTIATE_TEST_SUITE_P(Loaders, FontCacheMissing,
                         ::testing::Values(missing_case{"absent", 8, "default.fnt"},
                                           missing_case{"absent.ttf", 16, "VeraSeBd.ttf"}),
                         [](const auto& info) { return std::to_string(info.index); });

TEST_F(FontCache, FreetypeErrorsPassOutUnchangedEachTime) {
  corvane::testing::temp_folder folder;
  folder.put("fonts/notes.txt", "These are no glyphs.\n");
  resource_archive.add_directory(folder.path().string());
  // The second round shows that the first failure left nothing behind: neither an empty font nor a
  // different message.
  for (int attempt = 0; attempt < 2; ++attempt) {
    EXPECT_EQ(error_of("notes.txt", 16), "Unable to load font");
    EXPECT_EQ(error_of("VeraSeBd.ttf", -1), "Unable to set font size");
  }
}

void expect_the_guard_empties_the_cache() {
  boost::shared_ptr<font> kept;
  // Holds no ownership, so after the block it tells whether the cache still kept the font alive.
  boost::weak_ptr<font> released;
  {
    sdl_guard sdl;
    kept = get_font("default", 8);
    released = get_font("VeraSeBd.ttf", 16);
    ASSERT_FALSE(released.expired());
  }
  EXPECT_TRUE(released.expired());
  // A caller's font lives on; the cache loads afresh.
  EXPECT_EQ(kept->text_width("!"), 8);
  const auto again = get_font("default", 8);
  // `kept` is still alive, so its address cannot have been reused, and a different pointer proves
  // a fresh load.
  EXPECT_NE(again, kept);
  EXPECT_EQ(get_font("default", 8), again);
}

// The first font cached in the process registers the hook, so no earlier
// test may have cached one.
TEST_F(FontCache, TheSdlGuardEmptiesTheCache) {
  CORVANE_EXPECT_IN_FRESH_PROCESS(expect_the_guard_empties_the_cache());
}

}  // namespace
}  // namespace corvane::vantrel
