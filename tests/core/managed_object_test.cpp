/*
 * Exercises the lifetime of reference-counted objects through `gc_node` instances and the handles
 * on them. A new node starts with its creator's reference and each handle adds one, so the
 * expected counts are the handles plus one while the creator still holds. Untracked nodes also
 * record which handles point at them, which lets a direct `delete` empty those handles.
 * Destruction is observed through `gc_node::alive`, compared with its value at the start of the
 * test.
 */
#include "core/managed_object.hpp"

#include <gtest/gtest.h>

#include <sstream>
#include <vector>

#include "core/gc_handle.hpp"
#include "core/gc_test_nodes.hpp"
#include "support/log_capture.hpp"

namespace corvane {
namespace {

using testing::gc_node;

// Stores a reference to itself in `keeper` the first time it is cleared.
class resurrecting_node : public gc_node {
 public:
  explicit resurrecting_node(gc_handle& keeper) : keeper(keeper) {}
  // The flag is set before the handle takes its reference, so a later clear skips the revival and
  // the node can die. The base clear runs both times.
  void clear() override {
    if (!resurrected) {
      resurrected = true;
      keeper.reset(this);
    }
    gc_node::clear();
  }

 private:
  gc_handle& keeper;
  bool resurrected = false;
};

TEST(managed_object, last_release_clears_children_and_destroys) {
  const int before = gc_node::alive;
  auto* parent = new gc_node;
  auto* child = new gc_node;
  parent->link(child);
  child->release();  // the parent's handle is now the child's only holder
  EXPECT_EQ(child->ref_count(), 1);
  // Takes the parent from 1 to 0. Its clear drops the link, which takes the child from 1 to 0 as
  // well.
  parent->release();
  EXPECT_EQ(gc_node::alive, before);
}

TEST(managed_object, object_revived_by_its_clear_is_kept_with_a_warning) {
  corvane::testing::log_capture log;
  const int before = gc_node::alive;
  gc_handle keeper;
  auto* node = new resurrecting_node(keeper);
  // The creator's reference was the only one, but the clear hands a new one to `keeper`. The node
  // survives with a count of 1, so the lines below may still use it.
  node->release();
  EXPECT_TRUE(log.contains(log_warning, "Object ressurected in finalize function: " + node->describe()));
  EXPECT_EQ(keeper.get(), node);
  EXPECT_EQ(node->ref_count(), 1);
  keeper.reset();
  EXPECT_EQ(gc_node::alive, before);
}

TEST(managed_object, destroying_an_untracked_object_empties_the_handles_on_it) {
  // With and without the creator's reference: the second case once destroyed
  // the object twice, because emptying the handles released it to zero.
  for (const bool creator_still_holds : {true, false}) {
    SCOPED_TRACE(creator_still_holds);
    auto* node = new gc_node;
    gc_handle first(node), second(node);
    EXPECT_EQ(node->recorded_handle_count(), 2u);
    if (!creator_still_holds) node->release();
    // Deletes directly, with a count of 3 or 2, while both handles still point at the node.
    delete node;
    EXPECT_FALSE(first);
    EXPECT_FALSE(second);
  }
}

TEST(managed_object, handles_record_their_current_address_through_copies_and_moves) {
  auto* node = new gc_node;
  std::vector<gc_handle> handles;
  for (int i = 0; i < 100; ++i) handles.emplace_back(node);  // reallocates by moving
  std::vector<gc_handle> copies = handles;
  gc_handle assigned;
  assigned = copies.front();
  gc_handle moved_to;
  // The moved-from handle is empty, so popping it removes no record. That leaves 100 originals, 99
  // copies, `assigned` and `moved_to`: 201 records, and 202 references with the creator's.
  moved_to = std::move(copies.back());
  copies.pop_back();
  EXPECT_FALSE(copies.empty());
  EXPECT_EQ(node->recorded_handle_count(), 201u);
  EXPECT_EQ(node->ref_count(), 202);
  delete node;
  // Every handle was found through its current address; a stale one would
  // have been written through after it moved (caught by ASan).
  for (const gc_handle& h : handles) EXPECT_FALSE(h);
  for (const gc_handle& h : copies) EXPECT_FALSE(h);
  EXPECT_FALSE(assigned);
  EXPECT_FALSE(moved_to);
}

TEST(managed_object, reset_moves_the_record_between_targets) {
  auto* first = new gc_node;
  auto* second = new gc_node;
  gc_handle handle(first);
  // Resetting to the same target must neither add a second record nor change the count of 2, one
  // for the creator and one for the handle.
  handle.reset(first);
  EXPECT_EQ(first->ref_count(), 2);
  EXPECT_EQ(first->recorded_handle_count(), 1u);
  handle.reset(second);
  EXPECT_EQ(first->recorded_handle_count(), 0u);
  EXPECT_EQ(first->ref_count(), 1);
  EXPECT_EQ(second->recorded_handle_count(), 1u);
  delete second;
  EXPECT_FALSE(handle);
  // Only the creator's reference is left here, and no handle would release it.
  first->release();
}

TEST(managed_object, tracked_objects_keep_no_handle_records) {
  // Declared before the handles, so it is destroyed after them.
  garbage_collector collector;
  gc_handle handle = testing::tracked_node(collector);
  gc_handle copy = handle;
  EXPECT_TRUE(handle->is_tracked());
  EXPECT_EQ(handle->recorded_handle_count(), 0u);
  EXPECT_EQ(handle->ref_count(), 2);
}

TEST(managed_object, weak_block_loses_its_target_when_the_object_dies) {
  auto* block = new weak_block;
  // Attaching raises this to 2 and the node's death takes it back to 1, so the block can still be
  // read afterwards and is deleted by hand.
  block->count = 1;  // the weak reference's own count
  auto* node = new gc_node;
  node->attach_weak_block(block);
  EXPECT_EQ(block->count, 2);
  EXPECT_EQ(block->target, node);
  node->release();
  EXPECT_EQ(block->target, nullptr);
  EXPECT_EQ(block->count, 1);
  delete block;
}

TEST(managed_object, describe_names_the_address_and_the_readable_type) {
  gc_handle handle(new gc_node);
  // Gives up the creator's reference, leaving the handle as sole owner, so the node goes when the
  // handle does.
  handle->release();
  std::ostringstream address;
  address << static_cast<const void*>(handle.get());
  EXPECT_EQ(handle->describe(), address.str() + " of type corvane::testing::gc_node");
}

}  // namespace
}  // namespace corvane
