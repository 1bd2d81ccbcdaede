/*
 * Moves a clock by hand and checks how a profiler charges the time that passes between calls.
 * Elapsed whole milliseconds go to the run's total, to the total of the open tasks and to the self
 * time of the innermost one. The same time fills a window of 1000 ms, which is copied to
 * `last_second()` once it is exceeded, while `totals()` covers the whole run. The remaining tests
 * compare the report's text line by line and check the process-wide functions.
 */
#include "core/profiler.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <boost/date_time/posix_time/posix_time_types.hpp>

#include "support/log_capture.hpp"

namespace corvane {
namespace {

class Profiler : public ::testing::Test {
 protected:
  // The clock starts somewhere arbitrary; tests move it by hand.
  boost::posix_time::ptime now{boost::gregorian::date(2024, 5, 17), boost::posix_time::hours(9)};
  // Must stay below `now`: members are initialized in order of declaration, and the clock function
  // reads `now`.
  profiler p{[this] { return now; }};

  void advance_us(long long us) { now += boost::posix_time::microseconds(us); }
  void advance_ms(long long ms) { advance_us(ms * 1000); }

  // Returns -1 for a task with no entry, which cannot be mistaken for one that was charged 0 ms.
  profiler_task_times task(const profiler_table& table, const char* name) const {
    const auto found = table.tasks.find(qstring(name));
    return found == table.tasks.end() ? profiler_task_times{-1, -1} : found->second;
  }

  // The report's lines without stamp and tag.
  std::vector<std::string> report_lines() {
    testing::log_capture capture;
    p.report();
    std::vector<std::string> out;
    // Keeps each line's final newline, so the expected lines in the tests end with one too.
    for (const std::string& line : capture.lines_from()) out.push_back(line.substr(line.find("] ") + 2));
    return out;
  }
};

TEST_F(Profiler, WithNoEventAndNoTaskTheReportWritesNothingHoweverLongTheRun) {
  p.update();
  // 90 seconds is many windows long, so elapsed time alone does not make the report write
  // anything.
  advance_ms(90000);
  EXPECT_TRUE(report_lines().empty());
}

TEST_F(Profiler, NestedTasksChargeTheOuterTotalAndTheInnermostSelf) {
  p.begin_task(qstring("A"));
  advance_ms(5);
  p.begin_task(qstring("B"));
  // These 30 ms count for both open tasks but only for B's self time: A gets 5 + 30 = 35 in total
  // and 5 self. The run's total counts them once, giving 35.
  advance_ms(30);
  p.end_task(qstring("B"));
  EXPECT_EQ(task(p.totals(), "A").total_ms, 35);
  EXPECT_EQ(task(p.totals(), "A").self_ms, 5);
  EXPECT_EQ(task(p.totals(), "B").total_ms, 30);
  EXPECT_EQ(task(p.totals(), "B").self_ms, 30);
  EXPECT_EQ(p.totals().total_ms, 35);
}

TEST_F(Profiler, ATaskOpenTwiceCountsTwiceAndEndingItOnceLeavesItOpenOnce) {
  p.begin_task(qstring("T"));
  // With T open twice, the next 10 ms add 20 to its total but 10 to its self time. After one end,
  // the remaining 4 and 1 ms count once each: 25 in total, 15 self.
  p.begin_task(qstring("T"));
  advance_ms(10);
  p.end_task(qstring("T"));
  advance_ms(4);
  p.end_task(qstring("nobody"));  // only charges the elapsed time
  advance_ms(1);
  p.update();
  EXPECT_EQ(task(p.totals(), "T").total_ms, 2 * 10 + 4 + 1);
  EXPECT_EQ(task(p.totals(), "T").self_ms, 15);
  EXPECT_EQ(p.totals().tasks.count(qstring("nobody")), 0u);
}

TEST_F(Profiler, EachUpdateDropsThePartBelowAMillisecondAndABackwardClockChargesNothing) {
  p.begin_task(qstring("T"));
  // Each update charges 1 ms of the 1.5 and drops the rest, so two of them give 2 and not 3.
  advance_us(1500);
  p.update();
  advance_us(1500);
  p.update();
  EXPECT_EQ(task(p.totals(), "T").total_ms, 2);
  advance_ms(-50);
  p.update();
  EXPECT_EQ(task(p.totals(), "T").total_ms, 2);
  // Charged in full, 2 + 30 = 32, because the update after the backward step made the earlier time
  // the new starting point. Measured from the old one, the clock would still be 20 ms behind.
  advance_ms(30);
  p.update();
  EXPECT_EQ(task(p.totals(), "T").total_ms, 32);
}

TEST_F(Profiler, ARolloverFillsTheWindowCopiesItAndCarriesTheRest) {
  p.begin_task(qstring("T"));
  // The first 1000 ms complete a window and 300 go into the next one.
  advance_ms(1300);
  p.update();
  EXPECT_EQ(p.last_second().total_ms, 1000);
  EXPECT_EQ(task(p.last_second(), "T").self_ms, 1000);
  EXPECT_TRUE(p.last_second().events.empty());

  // 300 ms were carried: 700 more exactly fill the window, one more rolls it.
  p.event(qstring("e"));
  advance_ms(700);
  p.update();
  EXPECT_TRUE(p.last_second().events.empty());
  // A window of exactly 1000 ms does not roll yet; this millisecond makes it 1001. The event
  // counted in that window becomes visible only now.
  advance_ms(1);
  p.update();
  EXPECT_EQ(p.last_second().events.at(qstring("e")), 1);
  EXPECT_EQ(p.last_second().total_ms, 1000);
  EXPECT_EQ(p.totals().total_ms, 2001);
}

TEST_F(Profiler, ALongPauseLeavesAtMostOneWindowOfTimeAndNeverChargesANegativeTime) {
  p.begin_task(qstring("T"));
  // Several windows pass in one step: the last full one is published with 1000 ms, and 500 stay in
  // the current one.
  advance_ms(5500);
  p.update();
  EXPECT_EQ(p.last_second().total_ms, 1000);
  EXPECT_EQ(task(p.last_second(), "T").total_ms, 1000);

  // The window kept the last 500 ms, so it rolls after 501 more, not at once.
  advance_ms(400);
  p.event(qstring("x"));
  EXPECT_EQ(p.last_second().events.count(qstring("x")), 0u);
  // 500 + 400 + 101 = 1001 ms, just enough to roll. The run's total is not capped by the window:
  // 5500 + 400 + 101 = 6001.
  advance_ms(101);
  p.update();
  EXPECT_EQ(p.last_second().events.at(qstring("x")), 1);
  EXPECT_EQ(p.last_second().total_ms, 1000);
  EXPECT_EQ(task(p.last_second(), "T").total_ms, 1000);
  EXPECT_EQ(task(p.last_second(), "T").self_ms, 1000);
  EXPECT_EQ(p.totals().total_ms, 6001);
}

TEST_F(Profiler, TheReportListsEventsAndTasksSortedByteWise) {
  // Upper case sorts before lower case, and a name before its own extensions. The repeated "alpha"
  // gives the count of 2.
  for (const char* name : {"alpha", "Zeta", "alpha", "alphabet"}) p.event(qstring(name));
  p.begin_task(qstring("render"));
  p.begin_task(qstring("Blit"));
  advance_ms(12);
  p.end_task(qstring("Blit"));
  // No update follows, so the report itself has to charge these 3 ms to the open task "render": 12
  // + 3 = 15 in total, 3 self.
  advance_ms(3);
  const std::vector<std::string> expected = {
      "Profile data:\n",
      "  The program was profiled for 15ms.\n",
      "  Events:\n",
      "    Zeta                                    1\n",
      "    alpha                                   2\n",
      "    alphabet                                1\n",
      "  Tasks:\n",
      "    Blit                                 12       12\n",
      "    render                               15        3\n",
  };
  EXPECT_EQ(report_lines(), expected);
}

TEST_F(Profiler, AReportWithTasksOnlyHasNoEventsSectionAndLongNamesAreNotCut) {
  // Longer than the name column, so the numbers move right instead. Each is still right-aligned in
  // nine characters.
  const std::string long_name(40, 'n');
  p.begin_task(qstring(long_name));
  advance_ms(1234);
  const std::vector<std::string> expected = {
      "Profile data:\n",
      "  The program was profiled for 1234ms.\n",
      "  Tasks:\n",
      "    " + long_name + "     1234     1234\n",
  };
  EXPECT_EQ(report_lines(), expected);
}

// Nothing else in the test program profiles, as nothing in the game does.
TEST(ProcessProfiler, ReportsNothingWhenNothingWasProfiled) {
  testing::log_capture capture;
  profile_update();
  profile_report();
  EXPECT_TRUE(capture.lines_from().empty());
  // An update with no open task adds no entry to the last second either.
  EXPECT_TRUE(profile_last_second().tasks.empty());
}

}  // namespace
}  // namespace corvane
