/*
 * Generates random element trees from fixed seeds and checks that encoding, decoding and
 * conversion between the binary and text forms agree. The first test decodes what encode_values
 * wrote and compares it with the source values. The second runs convert_stream in all four
 * directions and compares the bytes. The third damages valid streams and leaves it to
 * convert_damaged to let parse errors pass and anything else escape.
 */
#include <gtest/gtest.h>

#include <random>

#include "core/serialization/convert_stream.hpp"
#include "core/serialization/open_stream.hpp"
#include "element_tree.hpp"
#include "util/exception.hpp"

namespace corvane::serialization_detail {
namespace {

using serialization_test::element;
using serialization_test::encode_values;
using serialization_test::random_values;
using serialization_test::tree_options;

const int formats[] = {binary_format, text_format};

TEST(RoundTrip, RandomTreesDecodeEqualInBothForms) {
  std::mt19937_64 random(1);
  for (int tree = 0; tree < 150; ++tree) {
    const std::vector<element> values = random_values(random, tree_options{});
    for (int format : formats) {
      const std::string stream = encode_values(format, values);
      const decoder_ptr in = make_decoder(stream, "tree", "tree");
      ASSERT_EQ(serialization_test::read_values_like(*in, values), values) << "format " << format << "\n" << stream;
      in->end();
    }
  }
}

TEST(RoundTrip, BinaryThroughTextGivesTheCanonicalBinary) {
  std::mt19937_64 random(2);
  tree_options options;
  options.text_stable = true;
  for (int tree = 0; tree < 150; ++tree) {
    const std::vector<element> values = random_values(random, options);
    const std::string binary = encode_values(binary_format, values);
    const std::string text = convert_stream(binary, text_format);
    ASSERT_EQ(text, encode_values(text_format, values));
    // The way back must reach the very same bytes, so where a value has several valid encodings
    // the converter has to pick the one the encoder picks.
    ASSERT_EQ(convert_stream(text, binary_format), binary) << text;
    ASSERT_EQ(convert_stream(binary, binary_format), binary) << text;
    ASSERT_EQ(convert_stream(text, text_format), text);
  }
}

// Runs a conversion of damaged input: it may succeed or fail with a
// parse_error, and nothing else.
void convert_damaged(const std::string& input, int format) {
  try {
    convert_stream(input, format);
  } catch (const parse_error&) {
  }
}

TEST(RoundTrip, TruncatedOrFlippedStreamsFailOnlyWithParseErrors) {
  std::mt19937_64 random(3);
  tree_options options;
  // Each byte position below leads to four conversions, so the work grows with the square of the
  // stream length; small trees keep it bearable.
  options.max_elements = 30;
  options.text_stable = true;
  for (int tree = 0; tree < 3; ++tree) {
    const std::vector<element> values = random_values(random, options);
    for (int format : formats) {
      const std::string stream = encode_values(format, values);
      // Damaged binary is converted to text and damaged text to binary, so
      // that every decoded value also passes through the other encoder.
      const int other = format == binary_format ? text_format : binary_format;
      // The intact stream has to convert first, so that failures further down come from the damage
      // alone.
      ASSERT_NO_THROW(convert_stream(stream, other));
      for (std::size_t size = 0; size < stream.size(); ++size) convert_damaged(stream.substr(0, size), other);
      for (std::size_t at = 0; at < stream.size(); ++at) {
        // The masks flip the lowest bit, the highest bit and all eight: 0x41 becomes 0x40, 0xC1
        // and 0xBE.
        for (unsigned char mask : {0x01, 0x80, 0xFF}) {
          std::string flipped = stream;
          flipped[at] = static_cast<char>(flipped[at] ^ mask);
          convert_damaged(flipped, other);
        }
      }
    }
  }
}

}  // namespace
}  // namespace corvane::serialization_detail
