// Random trees of stream elements for round-trip tests: written through any
// encoder, read back through any decoder guided by the tree's own shape.
#pragma once

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "core/serialization/codec.hpp"

namespace corvane::serialization_test {

struct element {
  enum class kind { null, boolean, integer, unsigned_integer, floating, name, field_name, string, reference, array, object };

  kind type = kind::null;
  bool flag = false;
  std::int64_t integer = 0;  // integer, reference
  std::uint64_t unsigned_value = 0;
  double floating = 0;
  qstring text;  // name, field name, string, object class id
  std::vector<element> children;  // array, object

  // Floats compare by bit pattern, any NaN equal to any other.
  friend bool operator==(const element& a, const element& b);
};

struct tree_options {
  int max_depth = 6;
  int max_elements = 80;
  // Only values that come back from the text form as they went in: floats
  // that are not integral (an integral one reads back as an integer) and
  // unsigned values below 2^63 (larger ones do not convert).
  bool text_stable = false;
};

// The top-level values of one stream; texts repeat across kinds.
std::vector<element> random_values(std::mt19937_64& random, const tree_options& options);

// Writes the values, numbering objects in order of appearance.
void write_values(serialization_detail::encoder& out, const std::vector<element>& values);

// Reads as many values as `shape` holds, each with the read its kind calls
// for, and checks that the kind's predicate held before each read.
std::vector<element> read_values_like(serialization_detail::decoder& in, const std::vector<element>& shape);

// The whole stream of `values` in the given format with id "tree".
std::string encode_values(int format, const std::vector<element>& values);

}  // namespace corvane::serialization_test
