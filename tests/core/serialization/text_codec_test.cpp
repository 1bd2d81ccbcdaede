/*
 * Pins the exact text that the encoder writes and what the decoder accepts, reports and rejects.
 * Some tests compare literal output, others feed that output or handwritten input to a decoder.
 * The decoder acts as a cursor over tokens: predicates and peek_field_name look at the next one,
 * while the read, begin and end calls consume it. The calls in a test therefore have to follow the
 * order of the input.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <limits>
#include <stdexcept>

#include "core/serialization/text_decoder.hpp"
#include "core/serialization/text_encoder.hpp"
#include "stream_test_helpers.hpp"

namespace corvane::serialization_detail {
namespace {

using namespace std::string_literals;
using serialization_test::parse_failure;

// What an encoder for id "s" writes after its header.
template <typename Write>
std::string encoded_body(Write write) {
  text_encoder encoder("s");
  // The constructor has already written the bracket, id and version, so their size is taken before
  // the callback runs. end() is not called, which keeps the closing bracket out of the result.
  const std::size_t header_size = encoder.str().size();
  write(encoder);
  return encoder.str().substr(header_size);
}

TEST(TextEncoder, MinimalStream) {
  text_encoder encoder("s");
  encoder.end();
  EXPECT_EQ(encoder.str(), "[\n  's',\n  138,\n],\n");
}

TEST(TextCodec, ObjectsFieldsAndArraysKeepTheirLayoutAndReadBack) {
  text_encoder encoder("stream id");
  encoder.begin_object(0, "point");
  // A field name ends with a blank instead of a comma and line break, so its value stays on the
  // same line; each nested level indents by two more blanks.
  encoder.write_field_name("x");
  encoder.write_int(10);
  encoder.write_field_name("y");
  encoder.write_int(-3);
  encoder.write_field_name("tags");
  encoder.begin_array();
  encoder.write_string("a");
  encoder.write_string("b");
  encoder.end_array();
  encoder.end_object();
  encoder.write_reference(0);
  encoder.end();
  const std::string expected =
      "[\n"
      "  'stream id',\n"
      "  138,\n"
      "  &0 \"point\"(\n"
      "    :x 10,\n"
      "    :y -3,\n"
      "    :tags [\n"
      "      \"a\",\n"
      "      \"b\",\n"
      "    ],\n"
      "  ),\n"
      "  *0,\n"
      "],\n";
  ASSERT_EQ(encoder.str(), expected);

  text_decoder decoder(expected, "stream id", "t.txt");
  // The id is reported only when the caller passed none to check against; here "stream id" was
  // given and matched, so the result is empty.
  EXPECT_TRUE(decoder.stream_id().empty());
  EXPECT_EQ(decoder.version(), 138);
  EXPECT_TRUE(decoder.is_object());
  // The argument is the number the object must carry in the text, here &0; a different number
  // raises a parse_error.
  EXPECT_EQ(decoder.begin_object(0), qstring("point"));
  decoder.expect_field("x");
  EXPECT_EQ(decoder.read_int(), 10);
  EXPECT_EQ(decoder.peek_field_name(), qstring("y"));
  decoder.expect_field("y");
  EXPECT_EQ(decoder.read_int(), -3);
  EXPECT_EQ(decoder.read_field_name(), qstring("tags"));
  decoder.begin_array();
  EXPECT_EQ(decoder.read_string(), qstring("a"));
  EXPECT_EQ(decoder.read_string(), qstring("b"));
  EXPECT_TRUE(decoder.at_end());
  decoder.end_array();
  EXPECT_TRUE(decoder.at_end());
  decoder.end_object();
  EXPECT_EQ(decoder.read_reference(), 0);
  EXPECT_TRUE(decoder.at_end());
  decoder.end();
}

TEST(TextEncoder, ValueForms) {
  const std::string body = encoded_body([](encoder& e) {
    e.write_null();
    e.write_bool(true);
    e.write_bool(false);
    e.write_uint(std::numeric_limits<std::uint64_t>::max());
    e.write_int(std::numeric_limits<std::int64_t>::min());
    e.write_byte(200);
    e.write_float(2.0);
    // Written with 17 significant digits, enough to give back the same double. 2.0 above comes out
    // as a bare 2, which looks like an integer in the stream.
    e.write_float(0.1);
    e.write_float(-std::numeric_limits<double>::infinity());
    e.write_float(std::numeric_limits<double>::quiet_NaN());
  });
  EXPECT_EQ(body,
            "  null,\n  true,\n  false,\n  18446744073709551615,\n  -9223372036854775808,\n  200,\n"
            "  2,\n  0.10000000000000001,\n  -inf,\n  nan,\n");
}

TEST(TextCodec, QuotedTextsComeBackByteForByte) {
  // The s suffix keeps the zero byte and the z after it; a conversion from a plain literal would
  // stop at the zero.
  const std::string text = "a'b\\c\nd\te\xC3\xA9\"\x7F\xFF\0z"s;
  // Only the quote that surrounds the text is escaped: the single one in a name, the double one in
  // a string or class id. In this text, tab, DEL, zero and the bytes above 0x7F become \X and two
  // hex digits. In \X09e the escape ends after the 9, although e would also pass as a hex digit.
  const std::string body = encoded_body([&](encoder& e) {
    e.write_name(text);
    e.write_string(text);
    e.begin_object(0, text);
  });
  EXPECT_EQ(body,
            "  'a\\'b\\\\c\\nd\\X09e\\Xc3\\Xa9\"\\X7f\\Xff\\X00z',\n"
            "  \"a'b\\\\c\\nd\\X09e\\Xc3\\Xa9\\\"\\X7f\\Xff\\X00z\",\n"
            "  &0 \"a'b\\\\c\\nd\\X09e\\Xc3\\Xa9\\\"\\X7f\\Xff\\X00z\"(\n");

  // The body stops inside an open object, so its closing parenthesis and the outer bracket are
  // added by hand.
  text_decoder decoder("[\n  's',\n  138,\n" + body + "  ),\n],\n", "s", "");
  EXPECT_EQ(decoder.read_name().str(), text);
  EXPECT_EQ(decoder.read_string().str(), text);
  EXPECT_EQ(decoder.begin_object(0).str(), text);
}

TEST(TextCodec, FieldNamesMustBeWords) {
  // Field names are written bare after the colon, with no quotes or escapes to carry other
  // characters. A bad one is the caller's mistake, hence std::invalid_argument and not
  // parse_error.
  for (const char* bad : {"", "a b", "x-y", "\xC3\xA9", "q'", "x:"}) {
    text_encoder encoder("s");
    EXPECT_THROW(encoder.write_field_name(bad), std::invalid_argument) << bad;
  }
}

TEST(TextDecoder, SeparatorsMayBeColonsOrMissingAndCommentsAreIgnored) {
  const std::string input =
      "[ 's' : 138 # header done\n"
      "\n"
      "   5 : 6 7,  # three numbers\n"
      ":f 'n' \"str\"  -2.5 true null [ ] ]";
  text_decoder decoder(input, "", "");
  // An empty expected id accepts the id found and keeps it for the caller.
  EXPECT_EQ(decoder.stream_id(), qstring("s"));
  EXPECT_EQ(decoder.read_int(), 5);
  // The colon before the 6 stands apart from it and counts as a separator; the one in ":f" touches
  // a word and makes a field name.
  EXPECT_EQ(decoder.read_int(), 6);
  EXPECT_EQ(decoder.read_uint(), 7u);
  EXPECT_EQ(decoder.read_field_name(), qstring("f"));
  EXPECT_EQ(decoder.read_name(), qstring("n"));
  EXPECT_EQ(decoder.read_string(), qstring("str"));
  EXPECT_EQ(decoder.read_float(), -2.5);
  EXPECT_TRUE(decoder.read_bool());
  decoder.read_null();
  decoder.begin_array();
  EXPECT_TRUE(decoder.at_end());
  decoder.end_array();
  EXPECT_TRUE(decoder.at_end());
  decoder.end();
}

TEST(TextDecoder, SpecialFloatsReadBack) {
  text_decoder decoder("[ 's', 138, inf, -inf, nan, -0, 1.5e-07, 4.9406564584124654e-324, ]", "s", "");
  EXPECT_EQ(decoder.read_float(), std::numeric_limits<double>::infinity());
  EXPECT_EQ(decoder.read_float(), -std::numeric_limits<double>::infinity());
  EXPECT_TRUE(std::isnan(decoder.read_float()));
  // -0.0 compares equal to 0.0, so only the bits show that the sign survived.
  EXPECT_EQ(std::bit_cast<std::uint64_t>(decoder.read_float()), std::bit_cast<std::uint64_t>(-0.0));
  EXPECT_EQ(decoder.read_float(), 1.5e-07);
  EXPECT_EQ(decoder.read_float(), std::numeric_limits<double>::denorm_min());
}

TEST(TextDecoder, PredicatesLookAtTheNextToken) {
  struct expectation {
    const char* text;
    bool (text_decoder::*predicate)() const;
  };
  const expectation cases[] = {
      {"null", &text_decoder::is_null},        {"\"a\"", &text_decoder::is_string},
      {"*1", &text_decoder::is_reference},     {"&0 \"c\"()", &text_decoder::is_object},
      {"[]", &text_decoder::is_array},         {":x 1", &text_decoder::is_field_name},
      {"'n'", &text_decoder::is_name},         {"false", &text_decoder::is_bool},
      {"inf", &text_decoder::is_float},        {")", &text_decoder::at_end},
  };
  const auto all = {&text_decoder::is_null,   &text_decoder::is_string,     &text_decoder::is_reference,
                    &text_decoder::is_object, &text_decoder::is_array,      &text_decoder::is_field_name,
                    &text_decoder::is_name,   &text_decoder::is_integer,    &text_decoder::is_bool,
                    &text_decoder::is_float,  &text_decoder::at_end};
  for (const auto& c : cases) {
    text_decoder decoder("['s',138," + std::string(c.text) + "]", "s", "");
    // Exactly one of the eleven predicates may hold for each case, so this also catches a
    // predicate that accepts too much.
    for (auto predicate : all) EXPECT_EQ((decoder.*predicate)(), predicate == c.predicate) << c.text;
  }
  // A plain number is both; readers test is_integer first.
  text_decoder number("['s',138,-5]", "s", "");
  EXPECT_TRUE(number.is_integer());
  EXPECT_TRUE(number.is_float());
  // Even with the closing bracket absent, running out of tokens counts as an end.
  text_decoder empty("['s',138,", "s", "");
  EXPECT_TRUE(empty.at_end());
  EXPECT_FALSE(empty.is_integer());
}

TEST(TextDecoder, PeekingAFieldNameConsumesNothing) {
  text_decoder decoder("['s',138, :x 1, : 'q', 5]", "s", "");
  EXPECT_EQ(decoder.peek_field_name(), qstring("x"));
  EXPECT_EQ(decoder.read_field_name(), qstring("x"));
  // The next token is now the number 1; peeking at something that is no field name gives an empty
  // string and raises nothing.
  EXPECT_TRUE(decoder.peek_field_name().empty());
  EXPECT_EQ(decoder.read_int(), 1);
  // A ":" with no word after it is not a field name, and stays in place.
  EXPECT_TRUE(decoder.peek_field_name().empty());
  // This predicate is satisfied by the colon alone, so a true result does not promise that a name
  // can be peeked.
  EXPECT_TRUE(decoder.is_field_name());
}

TEST(TextDecoder, Failures) {
  using read = void (*)(text_decoder&);
  // The int64 case, 9223372036854775808, is 2 to the power 63, one above the largest value that
  // read_int can return.
  const struct {
    const char* body;
    read action;
    const char* message;
  } cases[] = {
      {"&1 \"c\"( )", [](text_decoder& d) { d.begin_object(0); }, "Invalid object number"},
      {":a 1", [](text_decoder& d) { d.expect_field("b"); }, "unexpected field name: got a; expected b"},
      {"-5", [](text_decoder& d) { d.read_uint(); }, "expected number"},
      {"9223372036854775808", [](text_decoder& d) { d.read_int(); }, "Positive integer out of range."},
      {"'n'", [](text_decoder& d) { d.read_string(); }, "expected string"},
      {"maybe", [](text_decoder& d) { d.read_bool(); }, "expected keyword 'false'"},
  };
  for (const auto& c : cases) {
    text_decoder decoder("[\n  's',\n  138,\n  " + std::string(c.body) + "\n", "s", "save.txt");
    const auto f = parse_failure([&] { c.action(decoder); });
    EXPECT_EQ(f.message, c.message) << c.body;
    EXPECT_EQ(f.file_name, "save.txt") << c.body;
    EXPECT_EQ(f.line, 4) << c.body;
  }
  // With no token left, the error stands at the last one.
  text_decoder ended("[\n  's',\n  138,\n", "s", "");
  const auto f = parse_failure([&] { ended.end(); });
  EXPECT_EQ(f.message, "expected symbol ']'");
  EXPECT_EQ(f.line, 3);
}

TEST(TextDecoder, HeaderFailures) {
  const struct {
    std::string input;
    const char* message;
  } cases[] = {
      {"[ 't', 138, ]", "serialization id mismatch"},
      {"[ \"s\", 138, ]", "expected single quote string"},
      {"[ 's', x, ]", "expected number"},
      {"[", "expected single quote string"},
  };
  for (const auto& c : cases) {
    // The constructor reads the header, so it has to run inside the action for its error to be
    // caught.
    const auto f = parse_failure([&] { text_decoder(c.input, "s", "h.txt"); });
    EXPECT_EQ(f.message, c.message) << c.input;
    EXPECT_EQ(f.file_name, "h.txt") << c.input;
  }
  // An escape that names no code point is bad input, not a crash.
  EXPECT_TRUE(parse_failure([] { text_decoder("[ '\\ud800', 138, ]", "", ""); }).raised);
}

}  // namespace
}  // namespace corvane::serialization_detail
