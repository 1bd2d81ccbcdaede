// Serializable classes for the object-graph target and its seeds: between
// them they read every kind of field the object reader offers.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/serialization/object_reader.hpp"
#include "core/serialization/object_writer.hpp"
#include "core/serialization/serializable.hpp"
#include "core/serialization/serializable_class.hpp"
#include "util/i18n/istring.hpp"

namespace corvane::fuzzing {

// A label, a weight, a flag and two references.
class graph_node : public serializable {
 public:
  graph_node() = default;
  explicit graph_node(std::string label_) : label(std::move(label_)) {}
  explicit graph_node(object_reader& reader) : serializable(reader) {
    reader.read(label);
    reader.read(weight);
    reader.read(flag);
    reader.read(first);
    reader.read(second);
  }
  void serialize(object_writer& writer) override {
    writer.write(label);
    writer.write(weight);
    writer.write(flag);
    writer.write(first);
    writer.write(second);
  }
  void traverse(gc_visitor visit) override {
    visit(&first);
    visit(&second);
  }

  std::string label;
  double weight = 0.5;
  bool flag = false;
  gc_handle first, second;
};

// A text with arguments, a byte grid and a float.
class text_node : public serializable {
 public:
  text_node() = default;
  explicit text_node(object_reader& reader) : serializable(reader) {
    reader.read(text);
    reader.read(grid);
    reader.read(scale);
  }
  void serialize(object_writer& writer) override {
    writer.write(text);
    writer.write(grid);
    writer.write(scale);
  }

  istring text{""};
  byte_grid grid{};
  float scale = 1.0f;
};

// An object stored by class id and fields, without a number of its own.
class holder_node : public serializable {
 public:
  holder_node() = default;
  explicit holder_node(object_reader& reader) : serializable(reader), embedded(reader.read_object_of_class()) {}
  void serialize(object_writer& writer) override {
    const auto* inner = embedded.get_as<serializable>();
    writer.write_class_id(inner);
    embedded.get_as<serializable>()->serialize(writer);
  }
  void traverse(gc_visitor visit) override { visit(&embedded); }

  gc_handle embedded;
};

inline const serializable_registration<graph_node> graph_node_class("graph_node");
inline const serializable_registration<text_node> text_node_class("text_node");
inline const serializable_registration<holder_node> holder_node_class("holder_node");

}  // namespace corvane::fuzzing
