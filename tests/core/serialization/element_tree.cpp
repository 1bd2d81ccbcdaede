/*
 * Builds random trees of stream elements and carries them through an encoder and back through a
 * decoder. The generator draws a tree from the caller's random engine within the depth and count
 * limits; writing and reading then walk it in the same order. Both walks count objects from 0 as
 * they enter them, so the numbers agree without being stored in the tree. Reading is guided by an
 * existing tree and returns a new one to compare with it.
 */
#include "element_tree.hpp"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <limits>

#include "core/serialization/open_stream.hpp"

namespace corvane::serialization_test {

using serialization_detail::decoder;
using serialization_detail::encoder;

// Only the members that the type uses are compared, so leftovers in the others do not matter.
// Arrays and objects recurse through the vector comparison.
bool operator==(const element& a, const element& b) {
  if (a.type != b.type) return false;
  switch (a.type) {
    case element::kind::null: return true;
    case element::kind::boolean: return a.flag == b.flag;
    case element::kind::integer:
    case element::kind::reference: return a.integer == b.integer;
    case element::kind::unsigned_integer: return a.unsigned_value == b.unsigned_value;
    case element::kind::floating:
      // The bit comparison tells -0.0 from 0.0, which == would treat as equal, so a lost sign
      // shows up.
      return (std::isnan(a.floating) && std::isnan(b.floating)) ||
             std::bit_cast<std::uint64_t>(a.floating) == std::bit_cast<std::uint64_t>(b.floating);
    case element::kind::name:
    case element::kind::field_name:
    case element::kind::string: return a.text == b.text;
    case element::kind::array: return a.children == b.children;
    case element::kind::object: return a.text == b.text && a.children == b.children;
  }
  return false;
}

namespace {

// Words come first: they may also be field names.
const char* const text_pool[] = {
    "x", "hp", "name_1", "Z9", "_", "fourteen_chars", "fifteen_chars__",
    "", "a b", "q'uote\"", "back\\slash", "tab\tnl\n", "\xC3\xA9t\xC3\xA9", "\x01\x7F\xFF",
    "a text long enough for the long length form",
};
// Must equal the number of leading words in text_pool. pick_text(word_count) draws index 0 to 6,
// and a non-word among those entries would give a field name that the text form refuses.
constexpr std::size_t word_count = 7;

// Keeps references to the engine and the options, so it must not outlive them. One instance makes
// one tree, as made is not reset.
class generator {
 public:
  generator(std::mt19937_64& random, const tree_options& options) : random(random), options(options) {}

  std::vector<element> values() { return children(1, 1 + below(12)); }

 private:
  int below(int limit) { return std::uniform_int_distribution<int>(0, limit - 1)(random); }

  qstring pick_text(std::size_t count) { return text_pool[static_cast<std::size_t>(below(static_cast<int>(count)))]; }

  std::int64_t pick_integer() {
    // The cases cover different magnitudes: -128 to 127, up to 70000 either way and so past 16
    // bits, the two lowest 64-bit values, and any 64-bit pattern.
    switch (below(4)) {
      case 0: return below(256) - 128;
      case 1: return std::uniform_int_distribution<std::int64_t>(-70000, 70000)(random);
      case 2: return std::numeric_limits<std::int64_t>::min() + below(2);
      default: return static_cast<std::int64_t>(random());
    }
  }

  double pick_float() {
    const double specials[] = {std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(),
                               std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::denorm_min(),
                               0.1, -2.75, 1e-300};
    const double integral[] = {0.0, -0.0, 2.0, -1e300, std::numeric_limits<double>::max()};
    // With text_stable unset, a quarter of the calls end here, another quarter (3/4 of 1/3) give a
    // special value, and the rest a random fraction.
    if (!options.text_stable && below(4) == 0) return integral[below(std::size(integral))];
    if (below(3) == 0) return specials[below(std::size(specials))];
    for (;;) {
      const double value = std::uniform_real_distribution<double>(-1e6, 1e6)(random);
      if (std::trunc(value) != value) return value;
    }
  }

  element scalar() {
    element e;
    switch (below(9)) {
      case 0: e.type = element::kind::null; break;
      case 1: e.type = element::kind::boolean; e.flag = below(2) == 1; break;
      case 2: e.type = element::kind::integer; e.integer = pick_integer(); break;
      case 3:
        e.type = element::kind::unsigned_integer;
        e.unsigned_value = random();
        // Shifting by 1 to 60 clears the top bit, which keeps the value below 2^63, and varies the
        // size: a shift of 60 leaves only 0 to 15.
        if (options.text_stable) e.unsigned_value >>= 1 + below(60);
        break;
      case 4: e.type = element::kind::floating; e.floating = pick_float(); break;
      case 5: e.type = element::kind::name; e.text = pick_text(std::size(text_pool)); break;
      case 6: e.type = element::kind::field_name; e.text = pick_text(word_count); break;
      case 7: e.type = element::kind::string; e.text = pick_text(std::size(text_pool)); break;
      // Cut to 32 bits so that the cast to int in write_element loses nothing. The number need not
      // match an object in the tree, and can be negative.
      default: e.type = element::kind::reference; e.integer = static_cast<std::int32_t>(pick_integer()); break;
    }
    return e;
  }

  element any(int depth) {
    // Top-level values have depth 1, so with the default max_depth of 6 containers nest at most
    // five deep and the sixth level holds scalars.
    if (depth < options.max_depth && below(2) == 0) {
      element e;
      e.type = below(2) == 0 ? element::kind::array : element::kind::object;
      if (e.type == element::kind::object) e.text = pick_text(std::size(text_pool));
      e.children = children(depth + 1, below(6));
      return e;
    }
    return scalar();
  }

  std::vector<element> children(int depth, int count) {
    std::vector<element> result;
    // made is shared by the whole tree, and an element is counted after its own children.
    // Containers still open when the limit is reached are added afterwards, so the total can pass
    // max_elements by as many as are open.
    for (; count > 0 && made < options.max_elements; --count, ++made) result.push_back(any(depth));
    return result;
  }

  std::mt19937_64& random;
  const tree_options& options;
  int made = 0;
};

void write_element(encoder& out, const element& e, int& objects) {
  switch (e.type) {
    case element::kind::null: out.write_null(); break;
    case element::kind::boolean: out.write_bool(e.flag); break;
    case element::kind::integer: out.write_int(e.integer); break;
    case element::kind::unsigned_integer: out.write_uint(e.unsigned_value); break;
    case element::kind::floating: out.write_float(e.floating); break;
    case element::kind::name: out.write_name(e.text); break;
    case element::kind::field_name: out.write_field_name(e.text); break;
    case element::kind::string: out.write_string(e.text); break;
    case element::kind::reference: out.write_reference(static_cast<int>(e.integer)); break;
    case element::kind::array:
      out.begin_array();
      for (const element& child : e.children) write_element(out, child, objects);
      out.end_array();
      break;
    case element::kind::object:
      // The number is taken before the children are written, so an outer object gets 0 and the
      // first object inside it 1. read_like has to count the same way.
      out.begin_object(objects++, e.text);
      for (const element& child : e.children) write_element(out, child, objects);
      out.end_object();
      break;
  }
}

bool predicate_holds(const decoder& in, element::kind type) {
  switch (type) {
    case element::kind::null: return in.is_null();
    case element::kind::boolean: return in.is_bool();
    case element::kind::integer: return in.is_integer();
    // Text reads 2^63 and above as no integer but as a float.
    case element::kind::unsigned_integer: return in.is_integer() || in.is_float();
    case element::kind::floating: return in.is_float();
    case element::kind::name: return in.is_name();
    case element::kind::field_name: return in.is_field_name();
    case element::kind::string: return in.is_string();
    case element::kind::reference: return in.is_reference();
    case element::kind::array: return in.is_array();
    case element::kind::object: return in.is_object();
  }
  return false;
}

std::vector<element> read_children_like(decoder& in, const std::vector<element>& shape, int& objects);

// Takes only kinds and child counts from expected; the values come from the decoder, so a
// difference stays visible to a later comparison. A wrong predicate is recorded and the read is
// still tried.
element read_like(decoder& in, const element& expected, int& objects) {
  EXPECT_FALSE(in.at_end());
  EXPECT_TRUE(predicate_holds(in, expected.type)) << static_cast<int>(expected.type);
  element e;
  e.type = expected.type;
  switch (e.type) {
    case element::kind::null: in.read_null(); break;
    case element::kind::boolean: e.flag = in.read_bool(); break;
    case element::kind::integer: e.integer = in.read_int(); break;
    case element::kind::unsigned_integer: e.unsigned_value = in.read_uint(); break;
    case element::kind::floating: e.floating = in.read_float(); break;
    case element::kind::name: e.text = in.read_name(); break;
    case element::kind::field_name: e.text = in.read_field_name(); break;
    case element::kind::string: e.text = in.read_string(); break;
    case element::kind::reference: e.integer = in.read_reference(); break;
    case element::kind::array:
      in.begin_array();
      e.children = read_children_like(in, expected.children, objects);
      in.end_array();
      break;
    case element::kind::object:
      e.text = in.begin_object(objects++);
      e.children = read_children_like(in, expected.children, objects);
      in.end_object();
      break;
  }
  return e;
}

std::vector<element> read_children_like(decoder& in, const std::vector<element>& shape, int& objects) {
  std::vector<element> result;
  for (const element& expected : shape) result.push_back(read_like(in, expected, objects));
  // An array or object must be at its end before end_array or end_object is called, and the
  // outermost call checks the same for the whole stream.
  EXPECT_TRUE(in.at_end());
  return result;
}

}  // namespace

std::vector<element> random_values(std::mt19937_64& random, const tree_options& options) {
  return generator(random, options).values();
}

void write_values(encoder& out, const std::vector<element>& values) {
  // Numbering starts at 0 in each call, so values that hold objects should reach one encoder in a
  // single call.
  int objects = 0;
  for (const element& e : values) write_element(out, e, objects);
}

std::vector<element> read_values_like(decoder& in, const std::vector<element>& shape) {
  int objects = 0;
  return read_children_like(in, shape, objects);
}

std::string encode_values(int format, const std::vector<element>& values) {
  const serialization_detail::encoder_ptr out = serialization_detail::make_encoder(format, "tree");
  write_values(*out, values);
  out->end();
  return out->str();
}

}  // namespace corvane::serialization_test
