/*
 * Checks how a stream is opened and how convert_stream rewrites it into the binary or the text
 * form. Inputs are spelled out as hex bytes or text literals and compared with the exact output
 * expected. Where a result is converted a second time it must not change, so the layout written is
 * a fixed point. The failure cases pin down messages and, for field names, the stream position
 * that goes with them.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "core/serialization/convert_stream.hpp"
#include "core/serialization/open_stream.hpp"
#include "core/serialization/text_encoder.hpp"
#include "core/serialization/tvrs_decoder.hpp"
#include "core/serialization/tvrs_encoder.hpp"
#include "stream_test_helpers.hpp"

namespace corvane::serialization_detail {
namespace {

using serialization_test::binary_stream;
using serialization_test::from_hex;
using serialization_test::parse_failure;
using serialization_test::to_hex;

TEST(OpenStream, TheFirstByteChoosesTheForm) {
  const std::string text = "[ 'id', 3, ]";
  const decoder_ptr from_text = make_decoder(text, "", "t");
  EXPECT_EQ(from_text->stream_id(), qstring("id"));
  EXPECT_EQ(from_text->version(), 3);
  const decoder_ptr from_binary = make_decoder(binary_stream(""), "", "b");
  EXPECT_EQ(from_binary->stream_id(), qstring("s"));
  // Empty input has no first byte to choose by, and must end in an ordinary parse failure.
  EXPECT_EQ(parse_failure([] { make_decoder("", "", "e"); }).message, "Attempt to read past end of stream.");

  // Only binary_format selects the binary encoder; the other numbers here, 2 and -1 included, give
  // text, which opens with '['.
  for (int format : {1, 0, 2, -1}) {
    const encoder_ptr encoder = make_encoder(format, "s");
    encoder->end();
    EXPECT_EQ(encoder->str().front() == '[', format != binary_format) << format;
  }
}

TEST(ConvertStream, BinaryToBinaryRebuildsTheTableAndShortensIntegers) {
  // Version 5, long-form and padded integers, texts repeated across kinds.
  const std::string input = from_hex(
      "74 76 72 73 00 0D 0A 1A 0A FF 71 3D F3 A1 73 05"
      " 8F 01 07  82 00 80  A1 78  F3 E2 01 C1 79 E1 02 FF  F6 E0 01 B1 66 E8 3F F8 00 00 00 00 00 00 FF"
      " E3 00 F0 F2 FF");
  const std::string expected =
      "74 76 72 73 00 0D 0A 1A 0A FF 71 3D F3 A1 73 81 8A"
      " 07  81 80  A1 78  F3 E2 01 C1 79 E1 02 FF  F6 E0 01 B1 66 E4 00 81 80 FF"
      " E3 00 F0 F2 FF";
  // The output carries version 138 although the input said 5, and integers take a shorter form
  // where there is one: 82 00 80 comes out as 81 80. The second conversion finds nothing left to
  // shorten.
  const std::string once = convert_stream(input, binary_format);
  EXPECT_EQ(to_hex(once), to_hex(from_hex(expected)));
  EXPECT_EQ(convert_stream(once, binary_format), once);
}

TEST(ConvertStream, TextToTextNormalisesTheLayout) {
  const std::string input =
      "[ 'doc' : 7   # a comment\n"
      "\n"
      "&0 \"c\"( :a 1, :b [ 'n' \"s\" ] ) *0 null false 2.5 -inf ]";
  // Input may leave out commas or put a colon after the id. Output has one element per line with a
  // trailing comma, and a field name shares the line of its value.
  const std::string expected =
      "[\n"
      "  'doc',\n"
      "  138,\n"
      "  &0 \"c\"(\n"
      "    :a 1,\n"
      "    :b [\n"
      "      'n',\n"
      "      \"s\",\n"
      "    ],\n"
      "  ),\n"
      "  *0,\n"
      "  null,\n"
      "  false,\n"
      "  2.5,\n"
      "  -inf,\n"
      "],\n";
  EXPECT_EQ(convert_stream(input, text_format), expected);
  EXPECT_EQ(convert_stream(expected, text_format), expected);
}

TEST(ConvertStream, AnIntegralFloatBecomesAnIntegerThroughText) {
  // The binary float 2.0 is written to text as a bare 2, which reads back as an integer, so the
  // return trip yields 02 and not E4 01 00.
  const std::string text = convert_stream(binary_stream("E4 01 00"), text_format);
  EXPECT_EQ(text, "[\n  's',\n  138,\n  2,\n],\n");
  EXPECT_EQ(to_hex(convert_stream(text, binary_format)), to_hex(binary_stream("02")));
}

TEST(ConvertStream, Failures) {
  // Text is known by '[' as its very first byte, so a leading space or comment sends the input to
  // the binary decoder, which misses its signature. Object numbers must run from 0 in order of
  // appearance: starting at 1 or repeating 0 fails.
  const struct {
    std::string input;
    const char* message;
  } cases[] = {
      {binary_stream("88 80 00 00 00 00 00 00 00"), "Positive integer out of range."},
      {" [ 's', 138, ]", "Failed to find tvrs signature"},
      {"# note\n[ 's', 138, ]", "Failed to find tvrs signature"},
      {binary_stream("D0"), "Unrecognized element in serialization stream."},
      {"[ 's', 138, maybe ]", "Unrecognized element in serialization stream."},
      {"[ 's', 138, &1 \"c\"( ) ]", "Invalid object number"},
      {"[ 's', 138, &0 \"c\"( ) &0 \"c\"( ) ]", "Invalid object number"},
      {binary_stream("F3 00"), "Attempt to read past end of stream."},
      {"[ 's', 138, [ 1 ", "expected symbol ']'"},
  };
  // Each input must fail alike for both output forms, because the trouble lies in reading it.
  for (int format : {binary_format, text_format}) {
    for (const auto& c : cases) {
      EXPECT_EQ(parse_failure([&] { convert_stream(c.input, format); }).message, c.message) << c.input;
    }
  }
}

// Only the text form restricts field names: the binary form stores any
// bytes and copies them unchanged, while a name that cannot stand as one word
// fails when converted to text.
TEST(ConvertStream, AnyFieldNameSurvivesTheBinaryFormOnlyWordsReachText) {
  using namespace std::string_literals;
  struct Case {
    std::string name;
    bool word;
  };
  const Case cases[] = {
      {"Field_9", true}, {"a b", false},     {"q'", false},        {"say \"hi\"", false}, {"tab\there", false},
      {"\n", false},     {"nul\0byte"s, false}, {"\xC3\xA9", false}, {"", false},
      {std::string(20, ' '), false},  // long enough for the long length form
  };
  for (const Case& c : cases) {
    const qstring name(c.name);
    tvrs_encoder writer("s");
    EXPECT_NO_THROW(writer.write_field_name(name)) << to_hex(c.name);
    writer.write_int(1);
    writer.write_field_name(name);  // the repeat, by table index
    writer.write_int(2);
    writer.end();
    const std::string stream = writer.str();

    tvrs_decoder reader(stream, "s", "");
    EXPECT_EQ(reader.read_field_name(), name);
    EXPECT_EQ(reader.read_int(), 1);
    EXPECT_EQ(reader.read_field_name(), name);
    EXPECT_EQ(convert_stream(stream, binary_format), stream) << to_hex(c.name);

    text_encoder text("s");
    EXPECT_EQ(text.holds_field_name(name), c.word) << to_hex(c.name);
    if (c.word) {
      EXPECT_EQ(convert_stream(convert_stream(stream, text_format), binary_format), stream);
    } else {
      EXPECT_THROW(text.write_field_name(name), std::invalid_argument) << to_hex(c.name);
      // The writer refuses the name when it is handed over, so the position is where the reader
      // stood after the first name, with 1 + 2 + 1 + 1 = 5 bytes still unread.
      const auto f = parse_failure([&] { convert_stream(stream, text_format); });
      EXPECT_EQ(f.message, "Invalid field name.") << to_hex(c.name);
      // Just past the first name, before 01, E1 01, 02 and FF.
      EXPECT_EQ(f.stream_pos, static_cast<int>(stream.size()) - 5) << to_hex(c.name);
    }
  }
}

}  // namespace
}  // namespace corvane::serialization_detail
