#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/auto_init.hpp"
#include "core/garbage_collector.hpp"
#include "core/serialization/serializable_class.hpp"
#include "graph_test_classes.hpp"
#include "support/log_capture.hpp"

namespace corvane::serialization_test {
namespace {

// Nothing in this test names the two registrations: it also shows that the
// linker kept them.
TEST(process_services, the_collector_starts_before_the_serializer_and_stops_after_it) {
  testing::log_capture log;
  auto_init::initialize_all();
  ASSERT_NE(garbage_collector::instance(), nullptr);
  {
    gc_handle node = make_managed<graph_node>();
    EXPECT_EQ(get_class_id(node.get_as<serializable>()).str(), "graph_node");
  }
  auto_init::shutdown_all();
  EXPECT_EQ(garbage_collector::instance(), nullptr);

  // The service lines, without the collector's own report of its last pass.
  std::vector<std::string> texts;
  for (const std::string& line : log.lines_from()) {
    std::string text = line.substr(line.find("] ") + 2);
    if (text.find("nitializ") != std::string::npos || text.starts_with("All systems")) texts.push_back(text);
  }
  const std::vector<std::string> expected = {
      "Initializing garbage collector...\n", "Initializing serializer...\n",
      "All systems initialized.\n\n",        "Uninitializing serializer...\n",
      "Uninitializing garbage collector...\n", "All systems shut down.\n\n"};
  EXPECT_EQ(texts, expected);
}

}  // namespace
}  // namespace corvane::serialization_test
