/*
 * Checks the mapping between SDL scancodes and names in both directions. A code without a name
 * becomes an underscore and its number, which reads back as the same code. Other unknown names
 * give 0 and an error in the log, so 0 is both UNKNOWN's code and the failure result, and the
 * round trips leave it out.
 */
#include "util/libs/sdl/scancode_names.hpp"

#include <SDL_scancode.h>

#include <string>

#include <gtest/gtest.h>

#include "support/log_capture.hpp"

namespace corvane {
namespace {

using testing::log_capture;

TEST(ScancodeNames, AllNamedCodesRoundTrip) {
  log_capture log;
  int named = 0;
  for (std::int32_t code = 0; code <= 300; ++code) {
    const qstring name = scancode_to_name(code);
    // The underscore marks a name made from a number, so `named` counts just the real ones. The
    // total below catches an entry that went missing, which a round trip alone would not notice.
    if (name[0] == '_') continue;
    ++named;
    if (code != 0) {
      EXPECT_EQ(name_to_scancode(name), code) << name;
    }
  }
  EXPECT_EQ(named, 241);
  EXPECT_EQ(scancode_to_name(SDL_SCANCODE_APP2), qstring("APP2"));
  EXPECT_EQ(scancode_to_name(SDL_SCANCODE_APP2 + 1), qstring("_285"));
}

TEST(ScancodeNames, KnownNames) {
  const struct {
    std::int32_t code;
    const char* name;
  } cases[] = {{0, "UNKNOWN"}, {4, "A"},      {39, "0"},    {40, "RETURN"}, {88, "KP_ENTER"},
               {129, "VOLUMEDOWN"}, {133, "KP_COMMA"}, {164, "EXSEL"}, {176, "KP_00"}, {221, "KP_HEXADECIMAL"},
               {224, "LCTRL"}, {231, "RGUI"},  {257, "MODE"}, {284, "APP2"}};
  for (const auto& c : cases) {
    EXPECT_EQ(scancode_to_name(c.code), qstring(c.name)) << c.code;
    if (c.code != 0) {
      EXPECT_EQ(name_to_scancode(c.name), c.code) << c.name;
    }
  }
}

TEST(ScancodeNames, UnnamedCodesGetNumberNames) {
  // Covers gaps between named codes, the code just past APP2 and a negative one.
  for (const std::int32_t code : {1, 3, 130, 132, 165, 175, 222, 223, 232, 256, 285, -7}) {
    log_capture log;
    const qstring name = scancode_to_name(code);
    EXPECT_EQ(name, qstring::intern("_" + std::to_string(code)));
    EXPECT_TRUE(log.contains(log_error, "No scancode name for scancode " + std::to_string(code) + "."));
    EXPECT_EQ(name_to_scancode(name), code);
  }
}

TEST(ScancodeNames, NumberNamesAreReadSilently) {
  // Signs, leading zeros and the whole 32-bit range are accepted, and "_4" works although code 4
  // has the name "A".
  const struct {
    const char* name;
    std::int32_t code;
  } cases[] = {{"_130", 130},        {"_+5", 5},  {"_-3", -3},    {"_0", 0},
               {"_4", 4},            {"_007", 7}, {"_2147483647", 2147483647},
               {"_-2147483648", -2147483647 - 1}};
  for (const auto& c : cases) {
    log_capture log;
    EXPECT_EQ(name_to_scancode(c.name), c.code) << c.name;
    EXPECT_TRUE(log.entries().empty()) << c.name;
  }
}

TEST(ScancodeNames, UnrecognisedNamesLogAndGiveZero) {
  // Case and trailing spaces matter, a number must fill the rest of the name and fit 32 bits, and
  // even "UNKNOWN" is reported.
  for (const char* name : {"UNKNOWN", "a", "", "_", "_ 5", "_5x", "_99999999999", "_+", "_--1", "A "}) {
    log_capture log;
    EXPECT_EQ(name_to_scancode(name), 0) << name;
    EXPECT_TRUE(log.contains(log_error, std::string("Unrecognized scancode: '") + name + "'.")) << name;
  }
}

}  // namespace
}  // namespace corvane
