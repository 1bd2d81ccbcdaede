#include "core/garbage_collector.hpp"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "core/gc_test_nodes.hpp"
#include "support/log_capture.hpp"

namespace corvane {
namespace {

using testing::gc_node;
using testing::tracked_node;

// The "Collecting garbage" lines, as "generation/objects".
std::vector<std::string> collections(const testing::log_capture& log) {
  std::vector<std::string> found;
  const std::string prefix = "Collecting garbage, generation ";
  for (const std::string& line : log.lines_from(log_info)) {
    const auto at = line.find(prefix);
    if (at == std::string::npos) continue;
    std::string rest = line.substr(at + prefix.size());
    const auto comma = rest.find(", ");
    found.push_back(rest.substr(0, comma) + "/" + rest.substr(comma + 2, rest.find(' ', comma + 2) - comma - 2));
  }
  return found;
}

class garbage_collector_test : public ::testing::Test {
 protected:
  void TearDown() override { EXPECT_FALSE(log.contains(log_critical, "not marked reachable")); }

  testing::log_capture log;
  garbage_collector collector;
};

TEST_F(garbage_collector_test, frees_a_cycle_and_ages_what_is_held_from_outside) {
  const int before = gc_node::alive;
  gc_handle held = tracked_node(collector);
  {
    gc_handle a = tracked_node(collector), b = tracked_node(collector);
    a.get_as<gc_node>()->link(b.get());
    b.get_as<gc_node>()->link(a.get());
    a.get_as<gc_node>()->link(held.get());
  }
  EXPECT_EQ(gc_node::alive, before + 3);
  EXPECT_TRUE(collector.collect(0));
  EXPECT_EQ(gc_node::alive, before + 1);
  EXPECT_EQ(held->ref_count(), 1);
  EXPECT_EQ(collector.generation_size(0), 0u);
  EXPECT_EQ(collector.generation_size(1), 1u);
  EXPECT_EQ(collections(log), std::vector<std::string>{"0/3"});
  // Nothing more to free; the survivor moves on to generation 2.
  EXPECT_FALSE(collector.collect(1));
  EXPECT_EQ(collector.generation_size(2), 1u);
}

TEST_F(garbage_collector_test, reachable_objects_of_a_cycle_survive) {
  const int before = gc_node::alive;
  gc_handle a = tracked_node(collector);
  {
    gc_handle b = tracked_node(collector);
    a.get_as<gc_node>()->link(b.get());
    b.get_as<gc_node>()->link(a.get());
  }
  EXPECT_FALSE(collector.collect(garbage_collector::oldest_generation));
  EXPECT_EQ(gc_node::alive, before + 2);
  a.reset();
  EXPECT_TRUE(collector.collect(garbage_collector::oldest_generation));
  EXPECT_EQ(gc_node::alive, before);
}

TEST_F(garbage_collector_test, track_starts_collections_every_512_objects_each_16th_one_older) {
  std::vector<gc_handle> kept;
  for (int i = 0; i < 511; ++i) kept.push_back(tracked_node(collector));
  EXPECT_TRUE(collections(log).empty());
  kept.push_back(tracked_node(collector));
  EXPECT_EQ(collections(log), std::vector<std::string>{"0/512"});
  EXPECT_EQ(collector.counter(0), 0);
  EXPECT_EQ(collector.counter(1), 1);
  for (int i = 512; i < 16 * 512; ++i) kept.push_back(tracked_node(collector));
  const std::vector<std::string> runs = collections(log);
  ASSERT_EQ(runs.size(), 16u);
  EXPECT_EQ(runs[14], "0/512");
  // Generation 1 then holds the 15 × 512 survivors of the young collections.
  EXPECT_EQ(runs[15], "1/8192");
  EXPECT_EQ(collector.counter(0), 0);
  EXPECT_EQ(collector.counter(1), 0);
  EXPECT_EQ(collector.counter(2), 1);
  EXPECT_EQ(collector.generation_size(2), 8192u);
}

TEST_F(garbage_collector_test, an_object_nobody_else_holds_dies_when_tracked) {
  const int before = gc_node::alive;
  auto* node = new gc_node;
  collector.track(node);
  EXPECT_EQ(gc_node::alive, before);
  EXPECT_EQ(collector.generation_size(0), 0u);
}

// Calls collect from inside the collection that clears it.
class nested_collector_node : public gc_node {
 public:
  void clear() override {
    if (collector) nested_result = collector->collect(garbage_collector::oldest_generation);
    collector = nullptr;
    gc_node::clear();
  }
  garbage_collector* collector = nullptr;
  static inline int nested_result = -1;
};

TEST_F(garbage_collector_test, collect_inside_a_collection_returns_false) {
  gc_handle survivor = tracked_node(collector);
  {
    gc_handle node(new nested_collector_node);
    collector.track(node.get());
    node.get_as<nested_collector_node>()->collector = &collector;
    node.get_as<gc_node>()->link(node.get());
  }
  EXPECT_TRUE(collector.collect(0));
  EXPECT_EQ(nested_collector_node::nested_result, 0);
  EXPECT_EQ(collections(log).size(), 1u);
  EXPECT_EQ(collector.generation_size(1), 1u);
}

// Throws from clear the first time it is cleared.
class throwing_node : public gc_node {
 public:
  void clear() override {
    if (!thrown) {
      thrown = true;
      throw std::runtime_error("clear failed");
    }
    gc_node::clear();
  }
  bool thrown = false;
};

TEST_F(garbage_collector_test, collection_recovers_from_an_exception_in_clear) {
  const int before = gc_node::alive;
  {
    gc_handle node(new throwing_node);
    collector.track(node.get());
    node.get_as<gc_node>()->link(node.get());
  }
  EXPECT_THROW(collector.collect(0), std::runtime_error);
  // The flag was reset and the object is back in a generation, marked.
  EXPECT_EQ(collector.generation_size(1), 1u);
  EXPECT_TRUE(collector.collect(1));
  EXPECT_EQ(gc_node::alive, before);
}

// The collection holds what has no outside reference when its walk meets it
// (newer objects come first): such an object that turns out reachable, and
// garbage left over when a clear throws, must get their counts back.
TEST_F(garbage_collector_test, objects_held_during_a_collection_get_their_counts_back) {
  const int before = gc_node::alive;
  gc_handle root = tracked_node(collector);
  gc_node* child = nullptr;
  {
    gc_handle c = tracked_node(collector), grandchild = tracked_node(collector);
    root.get_as<gc_node>()->link(c.get());
    c.get_as<gc_node>()->link(grandchild.get());
    child = c.get_as<gc_node>();
    // Garbage behind a throwing clear, in list order: the ring comes first.
    gc_handle ring = tracked_node(collector), thrower(new throwing_node);
    collector.track(thrower.get());
    thrower.get_as<gc_node>()->link(thrower.get());
    ring.get_as<gc_node>()->link(ring.get());
  }
  EXPECT_THROW(collector.collect(0), std::runtime_error);
  EXPECT_EQ(root->ref_count(), 1);
  EXPECT_EQ(child->ref_count(), 1);
  EXPECT_EQ(child->refs[0]->ref_count(), 1);
  EXPECT_EQ(collector.generation_size(1), 5u);
  EXPECT_TRUE(collector.collect(1));
  EXPECT_EQ(gc_node::alive, before + 3);
  EXPECT_EQ(child->ref_count(), 1);
  // Counts are right if plain releasing frees the rest.
  root.reset();
  EXPECT_EQ(gc_node::alive, before);
}

// Objects outside the collected generations, and objects another collector
// tracks, are only referenced from the set: they keep their counts and
// their state, so their own collections later find nothing amiss.
TEST_F(garbage_collector_test, objects_outside_the_collected_set_are_left_as_they_were) {
  const int before = gc_node::alive;
  garbage_collector other;
  gc_handle old = tracked_node(collector), foreign = tracked_node(other);
  ASSERT_FALSE(collector.collect(0));
  ASSERT_EQ(collector.generation_size(1), 1u);
  gc_handle survivor = tracked_node(collector);
  survivor.get_as<gc_node>()->link(old.get());
  {
    gc_handle a = tracked_node(collector), b = tracked_node(collector);
    a.get_as<gc_node>()->link(b.get());
    b.get_as<gc_node>()->link(a.get());
    // Newer objects come first in the walk: b meets old and foreign before
    // the walk could reach them, a only after.
    b.get_as<gc_node>()->link(old.get());
    b.get_as<gc_node>()->link(foreign.get());
    a.get_as<gc_node>()->link(foreign.get());
  }
  EXPECT_TRUE(collector.collect(0));
  EXPECT_EQ(gc_node::alive, before + 3);
  EXPECT_EQ(old->ref_count(), 2);
  EXPECT_EQ(foreign->ref_count(), 1);
  EXPECT_EQ(collector.generation_size(1), 2u);
  EXPECT_FALSE(collector.collect(garbage_collector::oldest_generation));
  EXPECT_FALSE(other.collect(0));
  EXPECT_EQ(collector.generation_size(garbage_collector::oldest_generation), 2u);
  EXPECT_EQ(other.generation_size(1), 1u);
}

// Throws from traverse while armed: the first walk of a collection stops
// halfway.
class throwing_traverse_node : public gc_node {
 public:
  void traverse(gc_visitor visit) override {
    if (armed) throw std::runtime_error("traverse failed");
    gc_node::traverse(visit);
  }
  static inline bool armed = false;
};

TEST_F(garbage_collector_test, a_walk_stopped_by_an_exception_leaves_every_count_as_it_was) {
  const int before = gc_node::alive;
  gc_handle old = tracked_node(collector);
  ASSERT_FALSE(collector.collect(0));
  gc_handle thrower(new throwing_traverse_node);
  collector.track(thrower.get());
  gc_node* cycle = nullptr;
  {
    // Walked before the thrower: a cycle that references the thrower and
    // the old object, so both have been met but not walked when it throws.
    gc_handle a = tracked_node(collector), b = tracked_node(collector);
    a.get_as<gc_node>()->link(b.get());
    b.get_as<gc_node>()->link(a.get());
    b.get_as<gc_node>()->link(thrower.get());
    b.get_as<gc_node>()->link(old.get());
    cycle = a.get_as<gc_node>();
  }
  throwing_traverse_node::armed = true;
  EXPECT_THROW(collector.collect(0), std::runtime_error);
  throwing_traverse_node::armed = false;
  EXPECT_EQ(cycle->ref_count(), 1);
  EXPECT_EQ(thrower->ref_count(), 2);
  EXPECT_EQ(old->ref_count(), 2);
  EXPECT_EQ(collector.generation_size(1), 4u);
  EXPECT_TRUE(collector.collect(1));
  EXPECT_EQ(gc_node::alive, before + 2);
  EXPECT_EQ(thrower->ref_count(), 1);
  EXPECT_EQ(old->ref_count(), 1);
}

TEST_F(garbage_collector_test, a_walk_stopped_after_meeting_objects_it_never_reached_restores_them) {
  gc_handle old = tracked_node(collector);
  ASSERT_FALSE(collector.collect(0));
  // Older than the thrower, so walked first: it meets the thrower and the
  // old object before the walk stops.
  gc_handle walked = tracked_node(collector);
  gc_handle thrower(new throwing_traverse_node);
  collector.track(thrower.get());
  walked.get_as<gc_node>()->link(thrower.get());
  walked.get_as<gc_node>()->link(old.get());
  throwing_traverse_node::armed = true;
  EXPECT_THROW(collector.collect(0), std::runtime_error);
  throwing_traverse_node::armed = false;
  EXPECT_EQ(walked->ref_count(), 1);
  EXPECT_EQ(thrower->ref_count(), 2);
  EXPECT_EQ(old->ref_count(), 2);
  // Every state is back: a full collection finds nothing amiss and frees
  // nothing.
  EXPECT_FALSE(collector.collect(garbage_collector::oldest_generation));
  EXPECT_EQ(collector.generation_size(garbage_collector::oldest_generation), 3u);
}

TEST_F(garbage_collector_test, garbage_cleared_before_a_throwing_clear_stays_freed) {
  const int before = gc_node::alive;
  {
    gc_handle thrower(new throwing_node);
    collector.track(thrower.get());
    thrower.get_as<gc_node>()->link(thrower.get());
    // Newer, so cleared first.
    gc_handle a = tracked_node(collector), b = tracked_node(collector);
    a.get_as<gc_node>()->link(b.get());
    b.get_as<gc_node>()->link(a.get());
  }
  EXPECT_THROW(collector.collect(0), std::runtime_error);
  EXPECT_EQ(gc_node::alive, before + 1);
  EXPECT_EQ(collector.generation_size(1), 1u);
  EXPECT_TRUE(collector.collect(1));
  EXPECT_EQ(gc_node::alive, before);
}

// One link, held inline, so that a million of them stay cheap.
class ring_node : public managed_object {
 public:
  ring_node() { ++alive; }
  ~ring_node() override { --alive; }
  void traverse(gc_visitor visit) override { visit(&next); }
  gc_handle next;
  static inline int alive = 0;
};

TEST_F(garbage_collector_test, a_million_long_ring_is_marked_and_freed_without_deep_recursion) {
  constexpr int length = 1'000'000;
  log.set_registered(false);  // thousands of young collections on the way
  auto* first = new ring_node;
  gc_handle outside(first);
  collector.track(first);
  ring_node* last = first;
  for (int i = 1; i < length; ++i) {
    auto* next = new ring_node;
    last->next.reset(next);
    collector.track(next);
    last = next;
  }
  last->next.reset(first);
  EXPECT_FALSE(collector.collect(garbage_collector::oldest_generation));
  EXPECT_EQ(ring_node::alive, length);
  outside.reset();
  EXPECT_TRUE(collector.collect(garbage_collector::oldest_generation));
  EXPECT_EQ(ring_node::alive, 0);
}

class collector_service_test : public ::testing::Test {
 protected:
  void SetUp() override { garbage_collector_service::initialize(); }
  void TearDown() override { garbage_collector_service::shutdown(); }
  testing::log_capture log;
};

TEST_F(collector_service_test, empty_shutdown_runs_one_full_collection_and_reports_nothing) {
  ASSERT_NE(garbage_collector::instance(), nullptr);
  garbage_collector_service::shutdown();
  EXPECT_EQ(garbage_collector::instance(), nullptr);
  EXPECT_EQ(collections(log), std::vector<std::string>{"3/0"});
  EXPECT_EQ(log.count("Uncollected object"), 0u);
  EXPECT_FALSE(collect_garbage());
}

TEST_F(collector_service_test, shutdown_releases_roots_and_reports_what_survives) {
  const int before = gc_node::alive;
  static gc_handle root;  // as a root in static storage would be
  root = make_managed<gc_node>();
  root.get_as<gc_node>()->link(root.get());
  garbage_collector::add_root(&root);
  gc_handle held_outside = make_managed<gc_node>();
  garbage_collector_service::shutdown();
  EXPECT_FALSE(root);
  EXPECT_EQ(gc_node::alive, before + 1);
  EXPECT_TRUE(log.contains(log_error, "Uncollected object: " + held_outside->describe() + " (ref_count = 1)"));
  EXPECT_EQ(log.count("Uncollected object"), 1u);
  held_outside.reset();
  EXPECT_EQ(gc_node::alive, before);
}

TEST_F(collector_service_test, make_managed_tracks_while_the_service_runs) {
  EXPECT_TRUE(make_managed<gc_node>()->is_tracked());
  garbage_collector_service::shutdown();
  gc_handle plain = make_managed<gc_node>();
  EXPECT_FALSE(plain->is_tracked());
  EXPECT_EQ(plain->ref_count(), 1);
}

}  // namespace
}  // namespace corvane
