// The start-up pieces of the entry function that stand alone: the folder of
// the resource archives and the input session.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <boost/filesystem.hpp>

#include "game/ui/input.hpp"
#include "game/ui/sdl_guard.hpp"
#include "game/ui/settings_folder.hpp"
#include "game/world/input_session.hpp"
#include "game/world/resource_directory.hpp"
#include "support/log_capture.hpp"
#include "util/log.hpp"

namespace corvane::vantrel {
namespace {

// The folder is a string shared by the process. It is cleared first so that a value left by an
// earlier test can't make the check pass, and again at the end so that later tests don't inherit
// it.
TEST(ResourceDirectory, IsTheExecutablesFolderWithASlash) {
  resource_directory().clear();
  find_resource_directory();
  const boost::filesystem::path exe = boost::filesystem::read_symlink("/proc/self/exe");
  EXPECT_EQ(resource_directory(), exe.parent_path().string() + "/");
  resource_directory().clear();
}

class InputSession : public testing::SettingsFolderTest {};

TEST_F(InputSession, AppliesTheBindingsAndLogsItsShutdown) {
  sdl_guard sdl;
  // The key table is static and outlives the session, so the old binding is put back at the end.
  const int saved_up = Input::primary_keys[action_up];
  settings::set(settings::get_section("keyboard"), "up", std::to_string(SDLK_w));
  corvane::testing::log_capture log;
  {
    // The inner scope ends the session, so its two shutdown lines are in the log before they are
    // checked.
    input_session input;
    EXPECT_EQ(Input::primary_keys[action_up], SDLK_w);
    EXPECT_TRUE(log.texts(log_info).empty());
  }
  EXPECT_EQ(log.texts(log_info),
            (std::vector<std::string>{"Shutting down input...", "Input successfully shut down."}));
  EXPECT_EQ(Input::joystick, nullptr);
  Input::primary_keys[action_up] = saved_up;
}

}  // namespace
}  // namespace corvane::vantrel
