#include "core/auto_init.hpp"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "support/log_capture.hpp"
#include "util/exception.hpp"

namespace corvane {
namespace {

// Services must be static (they stay in the lists for the life of the
// process), so the ones below are shared by every test here and journal
// their starts and stops; each test starts and stops them all.
std::vector<std::string> journal;
std::string failing_start;  // name of the service whose initialize throws
std::string failing_stop;   // name of the service whose shutdown throws

class journaling_service : public auto_init {
 public:
  journaling_service(const char* name, int priority, std::string label)
      : auto_init(name, priority), label(std::move(label)) {}

  void initialize() override {
    if (label == failing_start) BOOST_THROW_EXCEPTION(error("cannot start " + label));
    journal.push_back("start " + label);
  }
  void shutdown() override {
    journal.push_back("stop " + label);
    if (label == failing_stop) throw std::runtime_error("cannot stop " + label);
  }

 private:
  std::string label;
};

struct probe {
  static inline int alive = 0;
  probe() { ++alive; }
  ~probe() { --alive; }
};

// Constructed in this order: equal priorities go before the existing ones.
journaling_service first_two("first two", 2, "first two");
journaling_service only_one("only one", 1, "only one");
journaling_service second_two("second two", 2, "second two");
journaling_service unnamed(nullptr, 3, "unnamed");
auto_init_ptr<probe> probe_service("probe", 4);

const std::vector<std::string> start_order = {"start only one", "start second two", "start first two",
                                              "start unnamed"};
const std::vector<std::string> stop_order = {"stop unnamed", "stop first two", "stop second two",
                                             "stop only one"};

// The text of each captured line, without its stamp and tag.
std::vector<std::string> texts(const testing::log_capture& capture) {
  std::vector<std::string> out;
  for (const std::string& line : capture.lines_from()) out.push_back(line.substr(line.find("] ") + 2));
  return out;
}

std::vector<std::string> joined(std::vector<std::string> a, const std::vector<std::string>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

class AutoInit : public ::testing::Test {
 protected:
  void SetUp() override { journal.clear(); }
  void TearDown() override {
    failing_start.clear();
    failing_stop.clear();
  }
};

TEST_F(AutoInit, StartsByPriorityNewestFirstAmongEqualsAndStopsInReverseLoggingEachNamedService) {
  testing::log_capture capture;
  auto_init::initialize_all();
  EXPECT_EQ(journal, start_order);
  EXPECT_EQ(probe::alive, 1);
  ASSERT_NE(probe_service.instance, nullptr);
  auto_init::shutdown_all();
  EXPECT_EQ(journal, joined(start_order, stop_order));
  EXPECT_EQ(probe::alive, 0);
  EXPECT_EQ(probe_service.instance, nullptr);

  // The unnamed service logs nothing; both closing lines end in an empty line.
  const std::vector<std::string> expected = {
      "Initializing only one...\n",   "Initializing second two...\n",   "Initializing first two...\n",
      "Initializing probe...\n",      "All systems initialized.\n\n",   "Uninitializing probe...\n",
      "Uninitializing first two...\n", "Uninitializing second two...\n", "Uninitializing only one...\n",
      "All systems shut down.\n\n"};
  EXPECT_EQ(texts(capture), expected);
}

TEST_F(AutoInit, RestartsTheSameServicesInTheSameOrderAfterAShutdown) {
  for (int round = 0; round < 2; ++round) {
    journal.clear();
    auto_init::initialize_all();
    auto_init::shutdown_all();
    EXPECT_EQ(journal, joined(start_order, stop_order)) << "round " << round;
  }
}

TEST_F(AutoInit, AFailedStartShutsDownTheServicesStartedBeforeItAndPassesTheErrorOn) {
  failing_start = "first two";
  testing::log_capture capture;
  EXPECT_THROW(auto_init::initialize_all(), error);
  EXPECT_EQ(journal, (std::vector<std::string>{"start only one", "start second two", "stop second two",
                                               "stop only one"}));
  EXPECT_EQ(capture.count("All systems initialized."), 0u);
  EXPECT_EQ(capture.count("All systems shut down."), 1u);

  // Everything is pending again, in order: a later start succeeds whole.
  failing_start.clear();
  journal.clear();
  auto_init::initialize_all();
  auto_init::shutdown_all();
  EXPECT_EQ(journal, joined(start_order, stop_order));
}

TEST_F(AutoInit, AFailedShutdownIsReportedAndTheOtherServicesStillStop) {
  auto_init::initialize_all();
  failing_stop = "first two";
  testing::log_capture capture;
  auto_init::shutdown_all();
  EXPECT_EQ(journal, joined(start_order, stop_order));
  EXPECT_TRUE(capture.contains(log_error, "cannot stop first two"));
  EXPECT_EQ(capture.count("All systems shut down."), 1u);

  failing_stop.clear();
  journal.clear();
  auto_init::initialize_all();
  auto_init::shutdown_all();
  EXPECT_EQ(journal, joined(start_order, stop_order));
}

TEST_F(AutoInit, ScopeHoldsTheServicesRunningForItsLifetime) {
  {
    auto_init_scope scope;
    EXPECT_EQ(journal, start_order);
  }
  EXPECT_EQ(journal, joined(start_order, stop_order));
}

}  // namespace
}  // namespace corvane
