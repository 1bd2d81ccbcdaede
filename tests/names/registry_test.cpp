/*
 * Checks how qstring ties a text to an id. Predefined texts get their position in
 * predefined_names, and later texts get ids counting up from predefined_name_count. The tests
 * share one process-wide registry, so a run-time id depends on what ran before. Apart from the
 * name made during static initialisation, run-time names are therefore compared with each other
 * and not with fixed numbers.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "names/predefined_ids.hpp"
#include "names/predefined_names.hpp"
#include "names/qstring.hpp"

namespace corvane {
namespace {

// Made during static initialisation, before any test can intern a text, so
// it is the first name of the process that is not predefined.
const qstring first_run_time_name("first name made at run time");

TEST(PredefinedNames, EveryIdNamesItsListText) {
  for (int i = 0; i < predefined_name_count; ++i) {
    const qstring by_id(i);
    const std::string text(predefined_names[static_cast<std::size_t>(i)]);
    ASSERT_EQ(by_id.id(), i);
    ASSERT_EQ(by_id.str(), text);
    ASSERT_EQ(qstring(text), by_id) << text;
  }
}

// The test above compares the registry with the list itself, so it would still pass if an entry
// were inserted and the later ones moved up. The literal numbers here would then fail.
TEST(PredefinedNames, FixedIdsOtherCodeSwitchesOn) {
  struct Case {
    const char* text;
    int id;
    int constant;
  };
  const Case cases[] = {
      {"", 0, names::id_empty_text},
      {"it", 1, names::id_it},
      {"event", 11, names::id_event},
      {"length", 71, names::id_length},
      {"on_", 276, names::id_on_},
      {"hd", 283, names::id_hd},
      {"hD", 284, names::id_hD},
      {"this", 324, names::id_this},
      {"id", 420, names::id_id},
      {"reserved_522", 522, names::id_reserved_522},
      {"_exit", 531, names::id__exit},
      {"on", 535, names::id_on},
      {"@spawn", 580, names::id_at_spawn},
      {"en", 600, names::id_en},
      {"R", 776, names::id_R},
      {"r", 777, names::id_r},
      {"bg", 1046, names::id_bg},
      {"magnitute_squared", 1125, names::id_magnitute_squared},
      {"gl", 1164, names::id_gl},
      {"f", 1165, names::id_f},
      {"ar", 1194, names::id_ar},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(qstring(c.text).id(), c.id) << c.text;
    EXPECT_EQ(c.constant, c.id) << c.text;
  }
}

TEST(PredefinedNames, IdsOutsideTheListAreRefused) {
  // Valid ids run from 0 to predefined_name_count - 1. The count itself is refused even though
  // first_run_time_name holds that id.
  for (int id : {-1, predefined_name_count, 100000}) EXPECT_THROW(qstring{id}, std::out_of_range) << id;
}

TEST(PredefinedNames, SurviveTheReleaseOfEveryOutsideHandle) {
  { const qstring held("length"); }
  EXPECT_EQ(qstring("length").id(), 71);
  EXPECT_EQ(qstring("length"), qstring(71));
}

TEST(RunTimeNames, AreNumberedFromTheEndOfTheListInCreationOrder) {
  EXPECT_EQ(first_run_time_name.id(), predefined_name_count);
  const qstring a("run-time name a");
  const qstring b("run-time name b");
  // Other tests may have used ids in between, so only the order is certain here; a and b are made
  // back to back and must be neighbours.
  EXPECT_GT(a.id(), first_run_time_name.id());
  EXPECT_EQ(b.id(), a.id() + 1);
}

TEST(RunTimeNames, ReleasedAndMadeAgainGetANewHigherIdAndTheSameHash) {
  int old_id;
  std::uint32_t old_hash;
  {
    const qstring name("short-lived name");
    old_id = name.id();
    old_hash = name.hash();
    EXPECT_EQ(qstring("short-lived name").id(), old_id);  // alive: same node
  }
  const qstring again("short-lived name");
  // The block dropped the last handle, and a released id is not handed out again, while the hash
  // depends on the text alone.
  EXPECT_GT(again.id(), old_id);
  EXPECT_EQ(again.hash(), old_hash);
}

TEST(RunTimeNames, CollidingHashesKeepTwoNodesAndReleasingOneKeepsTheOther) {
  // Two texts with the same 32-bit hash.
  const std::string first_text = "adqqu", second_text = "akrap";
  // Without a real collision the checks below would prove nothing, so a changed hash function
  // stops the test here.
  ASSERT_EQ(qstring_hash(first_text.data(), 5), qstring_hash(second_text.data(), 5));
  const qstring first(first_text);
  int second_id;
  {
    const qstring second(second_text);
    EXPECT_NE(first, second);
    EXPECT_EQ(first.hash(), second.hash());
    EXPECT_EQ(qstring(second_text), second);
    EXPECT_EQ(qstring(first_text), first);
    second_id = second.id();
  }
  EXPECT_EQ(qstring(first_text), first);
  EXPECT_EQ(qstring(first_text).id(), first.id());
  // A higher id shows that the second node really was released, so the lookups of the first text
  // ran after a removal under their shared hash.
  EXPECT_GT(qstring(second_text).id(), second_id);
}

TEST(RunTimeNames, MakingAndDroppingOnTwoThreadsKeepsOneNodePerText) {
  // The scripted-music source makes and drops names off the main thread.
  const std::vector<std::string> texts = {"thread text 0", "thread text 1", "thread text 2", "thread text 3"};
  // Each thread fills its own vector, because vector<bool> packs flags together and shared writes
  // would race; the results are read after the join.
  auto churn = [&texts](std::vector<bool>& consistent) {
    for (int round = 0; round < 2000; ++round) {
      const std::string& text = texts[static_cast<std::size_t>(round) % texts.size()];
      const qstring a(text);
      const qstring b(text);
      consistent.push_back(a == b && a.str() == text);
    }
  };
  std::vector<bool> main_results, other_results;
  std::thread other(churn, std::ref(other_results));
  churn(main_results);
  other.join();
  for (const auto* results : {&main_results, &other_results})
    for (bool ok : *results) ASSERT_TRUE(ok);
}

}  // namespace
}  // namespace corvane
