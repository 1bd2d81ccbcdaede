// A fresh user data folder and an unloaded settings store for each test.
#pragma once

#include <gtest/gtest.h>

#include "game/ui/settings.hpp"
#include "game/ui/user_data_directory.hpp"
#include "support/temp_folder.hpp"

namespace corvane::vantrel::testing {

class SettingsFolderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    settings::reset_for_tests();
    user_data_directory() = folder.path();
  }
  void TearDown() override {
    settings::reset_for_tests();
    user_data_directory().clear();
  }

  std::string config_file() const { return folder.on_disk("config"); }

  corvane::testing::temp_folder folder;
};

}  // namespace corvane::vantrel::testing
