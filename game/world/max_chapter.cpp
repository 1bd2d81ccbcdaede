/*
 * Converts the remembered chapter without throwing, so text that is no integer ends as 0, while a
 * number such as 12 is pulled back to 8.
 */
#include "game/world/max_chapter.hpp"

#include <algorithm>
#include <string>

#include <boost/lexical_cast.hpp>

#include "game/ui/settings.hpp"

namespace corvane::vantrel {

namespace {

constexpr int last_chapter = 8;

}  // namespace

int max_chapter() {
  const std::string text = settings::get(settings::get_section("general"), "max_chapter");
  int chapter = 0;
  if (!boost::conversion::try_lexical_convert(text, chapter)) return 0;
  return std::clamp(chapter, 0, last_chapter);
}

}  // namespace corvane::vantrel
