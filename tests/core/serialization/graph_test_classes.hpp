// Serializable classes for the object-graph tests, and a fixture that runs
// the collector and the serializer services around each test.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "core/garbage_collector.hpp"
#include "core/serialization/object_reader.hpp"
#include "core/serialization/object_writer.hpp"
#include "core/serialization/serializable.hpp"
#include "core/serialization/serializable_class.hpp"
#include "support/log_capture.hpp"

namespace corvane::serialization_test {

// A label and two references; counts its on_deserialized calls.
class graph_node : public serializable {
 public:
  graph_node() = default;
  explicit graph_node(std::string label) : label(std::move(label)) {}
  explicit graph_node(object_reader& reader) : serializable(reader) {
    reader.read(label);
    reader.read(first);
    reader.read(second);
  }
  void serialize(object_writer& writer) override {
    writer.write(label);
    writer.write(first);
    writer.write(second);
  }
  void traverse(gc_visitor visit) override {
    visit(&first);
    visit(&second);
  }
  void on_deserialized(object_reader&) override { order.push_back(label); }

  std::string label;
  gc_handle first, second;
  // Labels of the nodes whose on_deserialized ran, in order.
  static inline std::vector<std::string> order;
};

class services_test : public ::testing::Test {
 protected:
  void SetUp() override {
    garbage_collector_service::initialize();
    serializer_service::initialize();
    graph_node::order.clear();
  }
  void TearDown() override {
    serializer_service::shutdown();
    garbage_collector_service::shutdown();
    EXPECT_EQ(log.count("Uncollected object"), 0u);
  }

  testing::log_capture log;
};

}  // namespace corvane::serialization_test
