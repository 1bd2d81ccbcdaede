/*
 * Pins the byte layout of the binary encoder and checks the decoder against it, with the bytes
 * written as hex. encoded_body gives what an encoder adds after its header, and binary_stream puts
 * such bytes between a header and a closing FF for a decoder. Both sides number texts in the order
 * they first meet them, starting with the stream id, so a repeated text can only be resolved after
 * everything before it has been read. Predicates look at the next tag without consuming it.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <limits>
#include <stdexcept>

#include "core/serialization/tvrs_decoder.hpp"
#include "core/serialization/tvrs_encoder.hpp"
#include "stream_test_helpers.hpp"

namespace corvane::serialization_detail {
namespace {

using serialization_test::binary_stream;
using serialization_test::from_hex;
using serialization_test::parse_failure;
using serialization_test::to_hex;

// Twelve signature bytes come first, then F3 opens the outer array, A1 73 is the id "s", 81 8A the
// version 138 and FF the end marker. The tests below cut this string at fixed offsets, so a change
// in its length moves them all.
const std::string minimal_stream = "74 76 72 73 00 0D 0A 1A 0A FF 71 3D F3 A1 73 81 8A FF";

// What an encoder for id "s" writes after its header.
template <typename Write>
std::string encoded_body(Write write) {
  tvrs_encoder encoder("s");
  const std::size_t header_size = encoder.str().size();
  write(encoder);
  // Since end() is not called, the result lacks the final FF, which binary_stream supplies when
  // the bytes are decoded.
  return to_hex(encoder.str().substr(header_size));
}

TEST(TvrsEncoder, MinimalStream) {
  tvrs_encoder encoder("s");
  encoder.end();
  EXPECT_EQ(to_hex(encoder.str()), minimal_stream);
}

TEST(TvrsCodec, IntegersUseTheShortestFormAndReadBack) {
  constexpr std::int64_t min = std::numeric_limits<std::int64_t>::min();
  constexpr std::int64_t max = std::numeric_limits<std::int64_t>::max();
  // Values up to 127 take a single byte. Above that, the low digit of the tag counts the bytes
  // that follow, highest first: 256 is 82 01 00. A negative n is stored as -1 - n under a tag
  // starting with 9, so -257 becomes 256 and gives 92 01 00. The smallest int64 thus maps to the
  // largest one and needs no ninth byte.
  const struct {
    std::int64_t value;
    const char* hex;
  } cases[] = {
      {0, "00"},        {127, "7F"},         {128, "81 80"},
      {138, "81 8A"},   {255, "81 FF"},      {256, "82 01 00"},
      {-1, "90"},       {-2, "91 01"},       {-256, "91 FF"},
      {-257, "92 01 00"}, {min, "98 7F FF FF FF FF FF FF FF"}, {max, "88 7F FF FF FF FF FF FF FF"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(encoded_body([&](encoder& e) { e.write_int(c.value); }), c.hex) << c.value;
    tvrs_decoder decoder(binary_stream(c.hex), "s", "ints");
    EXPECT_EQ(decoder.read_int(), c.value) << c.hex;
    // Only the closing FF may be left, which shows that the read took exactly the bytes of the
    // value.
    EXPECT_TRUE(decoder.at_end());
  }
  // A byte has no form of its own; 200 is written as the ordinary integer C8 with a one-byte tag.
  EXPECT_EQ(encoded_body([](encoder& e) { e.write_byte(200); }), "81 C8");
}

TEST(TvrsCodec, UnsignedIntegersCoverTheFullRange) {
  const std::uint64_t top = std::numeric_limits<std::uint64_t>::max();
  EXPECT_EQ(encoded_body([&](encoder& e) { e.write_uint(top); }), "88 FF FF FF FF FF FF FF FF");
  // The second value, 2 to the power 63, is the first one that read_int would refuse.
  tvrs_decoder decoder(binary_stream("88 FF FF FF FF FF FF FF FF 88 80 00 00 00 00 00 00 00"), "s", "");
  EXPECT_EQ(decoder.read_uint(), top);
  EXPECT_EQ(decoder.read_uint(), std::uint64_t{1} << 63);
}

TEST(TvrsDecoder, ReadsTheLongIntegerForms) {
  // After 8F or 9F comes a byte count, itself an integer, and then that many bytes. 8F 02 01 00
  // takes the two bytes 01 00 and gives 256; 9F 01 01 gives -1 - 1 = -2. A count of zero means a
  // stored 0, so 9F 00 is -1. In the nested case 8F 01 02 yields the count 2, and 01 00 is again
  // 256.
  const struct {
    const char* hex;
    std::int64_t value;
  } cases[] = {
      {"8F 02 01 00", 256},
      {"8F 00", 0},
      {"9F 01 01", -2},
      {"9F 00", -1},
      // The byte count of a long form may itself be a long form.
      {"8F 8F 01 02 01 00", 256},
  };
  for (const auto& c : cases) {
    tvrs_decoder decoder(binary_stream(c.hex), "s", "");
    EXPECT_EQ(decoder.read_int(), c.value) << c.hex;
    EXPECT_TRUE(decoder.at_end()) << c.hex;
  }
}

TEST(TvrsCodec, FloatsKeepTheirValueAndShortForms) {
  const double inf = std::numeric_limits<double>::infinity();
  // E4 leads a positive and E5 a negative number, followed by the exponent as an integer and then
  // the fraction. 0.5 is 2 to the power -1, so its exponent is 90 and its fraction 00; 1.5 shares
  // the exponent of 1.0 and differs only in the fraction. Infinities and zeros have one-byte
  // forms.
  const struct {
    double value;
    const char* hex;
  } cases[] = {
      {1.0, "E4 00 00"}, {1.5, "E4 00 81 80"}, {-2.0, "E5 01 00"}, {0.5, "E4 90 00"},
      {inf, "F7"},       {-inf, "F8"},         {0.0, "F9"},        {-0.0, "FA"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(encoded_body([&](encoder& e) { e.write_float(c.value); }), c.hex) << c.value;
    tvrs_decoder decoder(binary_stream(c.hex), "s", "");
    // Comparing bits tells 0.0 from -0.0, which == would treat as equal.
    EXPECT_EQ(std::bit_cast<std::uint64_t>(decoder.read_float()), std::bit_cast<std::uint64_t>(c.value)) << c.hex;
  }
  // These cover subnormals, the largest double and values with long fractions. Only the round trip
  // is checked, so their bytes are not pinned.
  const double others[] = {0.1, -1e300, std::numeric_limits<double>::max(), std::numeric_limits<double>::denorm_min(),
                           std::numeric_limits<double>::min() / 3, 123456.789};
  for (double value : others) {
    tvrs_encoder encoder("s");
    encoder.write_float(value);
    encoder.end();
    tvrs_decoder decoder(encoder.str(), "s", "");
    EXPECT_EQ(std::bit_cast<std::uint64_t>(decoder.read_float()), std::bit_cast<std::uint64_t>(value)) << value;
  }
}

TEST(TvrsCodec, NanIsWrittenWithoutSignOrPayloadAndReadsAsTheQuietNan) {
  EXPECT_EQ(encoded_body([](encoder& e) { e.write_float(-std::numeric_limits<double>::quiet_NaN()); }), "FB");
  tvrs_decoder decoder(binary_stream("FB"), "s", "");
  // NaN is unequal to itself, so the bits are compared; the sign given to the encoder is gone.
  EXPECT_EQ(std::bit_cast<std::uint64_t>(decoder.read_float()), 0x7FF8000000000000u);
}

TEST(TvrsDecoder, ReadsRawIeeeFloats) {
  // E8 is followed by the eight bytes of the double, highest first: 3F F8 and six zero bytes are
  // 1.5. The encoder tests above expect other forms, so this one is covered by handwritten input.
  tvrs_decoder decoder(binary_stream("E8 3F F8 00 00 00 00 00 00  E8 80 00 00 00 00 00 00 01"), "s", "");
  EXPECT_EQ(decoder.read_float(), 1.5);
  EXPECT_EQ(decoder.read_float(), -std::numeric_limits<double>::denorm_min());
}

TEST(TvrsCodec, TextsAreInlineOnceThenRepeatedThroughOneTable) {
  // The low digit of a text tag holds the length up to 14, as in CE. The digit F means that the
  // length follows as an integer, so 15 characters need CF 0F.
  const std::string fourteen(14, 'a');
  const std::string fifteen(15, 'b');
  EXPECT_EQ(encoded_body([&](encoder& e) { e.write_string(fourteen); }), "CE " + to_hex(fourteen));
  EXPECT_EQ(encoded_body([&](encoder& e) { e.write_string(fifteen); }), "CF 0F " + to_hex(fifteen));
  // One table for every kind: "s" is entry 0 (the stream id), "x" entry 1.
  const std::string body = encoded_body([](encoder& e) {
    e.write_name("x");
    e.write_string("x");
    e.write_field_name("x");
    e.write_name("s");
  });
  // The kind sits in the tag and not in the table: "x" enters as a name through A1 78, and E2 01
  // and E1 01 then reuse the same entry as a string and as a field name.
  EXPECT_EQ(body, "A1 78 E2 01 E1 01 E0 00");

  // The decoder must also count the header's id as entry 0; otherwise E2 01 would point past "x".
  tvrs_decoder decoder(binary_stream(body + " CF 0F " + to_hex(fifteen)), "s", "");
  EXPECT_EQ(decoder.read_name(), qstring("x"));
  EXPECT_EQ(decoder.read_string(), qstring("x"));
  EXPECT_EQ(decoder.read_field_name(), qstring("x"));
  EXPECT_EQ(decoder.read_name(), qstring("s"));
  EXPECT_EQ(decoder.read_string(), qstring(fifteen));
}

TEST(TvrsCodec, TextBytesPassUnchanged) {
  using namespace std::string_literals;
  const std::string text = "nul\0tab\t\xC3\xA9\xFF"s;
  tvrs_encoder encoder("s");
  encoder.write_string(text);
  // The second write of the same text goes through the table, so both the inline and the repeated
  // path are covered.
  encoder.write_name(text);
  encoder.end();
  tvrs_decoder decoder(encoder.str(), "s", "");
  EXPECT_EQ(decoder.read_string().str(), text);
  EXPECT_EQ(decoder.read_name().str(), text);
}

TEST(TvrsCodec, MarkersAndReferences) {
  const std::string body = encoded_body([](encoder& e) {
    e.write_null();
    e.write_bool(true);
    e.write_bool(false);
    e.begin_array();
    e.end_array();
    e.begin_object(7, "pt");
    e.write_reference(-3);
    e.end_object();
  });
  // The object number 7 leaves no trace in the bytes, so the decoder below can pass 0 and still
  // succeed, unlike with the text form. FF closes arrays and objects alike, and the reference -3
  // is stored as 91 02.
  EXPECT_EQ(body, "F0 F2 F1 F3 FF F6 A2 70 74 E3 91 02 FF");
  tvrs_decoder decoder(binary_stream(body), "s", "");
  decoder.read_null();
  EXPECT_TRUE(decoder.read_bool());
  EXPECT_FALSE(decoder.read_bool());
  decoder.begin_array();
  EXPECT_TRUE(decoder.at_end());
  decoder.end_array();
  EXPECT_EQ(decoder.begin_object(0), qstring("pt"));
  EXPECT_EQ(decoder.read_reference(), -3);
  decoder.end_object();
  // Consumes the FF that binary_stream added after the body.
  decoder.end();
}

TEST(TvrsDecoder, PeekingAFieldNameLeavesTheTableAsOneReadDoes) {
  // Field "a", string "b", then string entry 2, which must still be "b".
  const std::string stream = binary_stream("B1 61 C1 62 E2 02");
  // The table should hold "s", "a" and "b" as entries 0 to 2. If each peek added its text, the two
  // peeks would make entry 2 another "a" and the last read would return that.
  tvrs_decoder decoder(stream, "s", "");
  EXPECT_EQ(decoder.peek_field_name(), qstring("a"));
  EXPECT_EQ(decoder.peek_field_name(), qstring("a"));
  EXPECT_EQ(decoder.read_field_name(), qstring("a"));
  EXPECT_EQ(decoder.read_string(), qstring("b"));
  EXPECT_EQ(decoder.read_string(), qstring("b"));

  tvrs_decoder not_a_field(binary_stream("C1 62"), "s", "");
  // Peeking at a value that is no field name raises here, while the text decoder returns an empty
  // string.
  EXPECT_EQ(parse_failure([&] { not_a_field.peek_field_name(); }).message, "Not a string.");
}

TEST(TvrsDecoder, HeaderGivesTheIdAndVersion) {
  // With no expected id, the found one, A2 69 64, is kept. The version 5 is reported as it stands
  // and is not required to be 138.
  tvrs_decoder any(from_hex("74 76 72 73 00 0D 0A 1A 0A FF 71 3D F3 A2 69 64 05 FF"), qstring(), "");
  EXPECT_EQ(any.stream_id(), qstring("id"));
  EXPECT_EQ(any.version(), 5);
  tvrs_decoder checked(from_hex(minimal_stream), "s", "");
  EXPECT_TRUE(checked.stream_id().empty());
  EXPECT_EQ(checked.version(), 138);
  EXPECT_TRUE(checked.at_end());
  // Bytes after the final end marker are never looked at.
  tvrs_decoder trailing(from_hex(minimal_stream + " 12 34"), "s", "");
  trailing.end();
}

TEST(TvrsDecoder, PredicatesLookAtTheNextTag) {
  struct expectation {
    const char* hex;
    bool (tvrs_decoder::*predicate)() const;
  };
  // The tag alone decides: E8 counts as a float although its eight bytes are absent, and E0, E1
  // and E2 answer as name, field name and string without a look at the table.
  const expectation cases[] = {
      {"F0", &tvrs_decoder::is_null},      {"C3 61 62 63", &tvrs_decoder::is_string},
      {"E2 00", &tvrs_decoder::is_string}, {"E3 00", &tvrs_decoder::is_reference},
      {"F6 A0", &tvrs_decoder::is_object}, {"F3", &tvrs_decoder::is_array},
      {"B0", &tvrs_decoder::is_field_name}, {"E1 00", &tvrs_decoder::is_field_name},
      {"AF 00", &tvrs_decoder::is_name},   {"E0 00", &tvrs_decoder::is_name},
      {"00", &tvrs_decoder::is_integer},   {"9F 00", &tvrs_decoder::is_integer},
      {"F1", &tvrs_decoder::is_bool},      {"F2", &tvrs_decoder::is_bool},
      {"E4 00 00", &tvrs_decoder::is_float}, {"E8", &tvrs_decoder::is_float},
      {"FB", &tvrs_decoder::is_float},     {"F7", &tvrs_decoder::is_float},
  };
  const auto all = {&tvrs_decoder::is_null,       &tvrs_decoder::is_string, &tvrs_decoder::is_reference,
                    &tvrs_decoder::is_object,     &tvrs_decoder::is_array,  &tvrs_decoder::is_field_name,
                    &tvrs_decoder::is_name,       &tvrs_decoder::is_integer, &tvrs_decoder::is_bool,
                    &tvrs_decoder::is_float,      &tvrs_decoder::at_end};
  for (const auto& c : cases) {
    tvrs_decoder decoder(binary_stream(c.hex), "s", "");
    for (auto predicate : all) EXPECT_EQ((decoder.*predicate)(), predicate == c.predicate) << c.hex;
  }
  // With no byte left, every predicate but at_end is false.
  const std::string header = from_hex(minimal_stream);
  // Dropping the last FF leaves a complete header, so construction succeeds and the decoder stands
  // at the end of its input.
  tvrs_decoder empty(header.substr(0, header.size() - 1), "s", "");
  for (auto predicate : all) EXPECT_EQ((empty.*predicate)(), predicate == &tvrs_decoder::at_end);
}

TEST(TvrsDecoder, HeaderFailures) {
  const std::string good = from_hex(minimal_stream);
  // The position counts the bytes consumed, including the one at fault: eleven good bytes and a
  // wrong twelfth give 12, while input that ends after eleven gives 11. An id mismatch is found
  // after the id has been read, hence 13 + 2 = 15.
  const struct {
    std::string input;
    const char* message;
    int position;
  } cases[] = {
      {"", "Attempt to read past end of stream.", 0},
      {good.substr(0, 11), "Attempt to read past end of stream.", 11},
      {good.substr(0, 11) + '\x3E', "Failed to find tvrs signature", 12},
      {"Tvrs", "Failed to find tvrs signature", 1},
      {good.substr(0, 12) + '\xF6', "Not an array.", 13},
      {good.substr(0, 13) + "\xA1t\x81\x8A\xFF", "serialization id mismatch", 15},
      {good.substr(0, 13) + "\xC1s\x81\x8A\xFF", "Not a string.", 14},
      {good.substr(0, 15), "Attempt to read past end of stream.", 15},
  };
  for (const auto& c : cases) {
    const auto f = parse_failure([&] { tvrs_decoder(c.input, "s", "save.bin"); });
    EXPECT_TRUE(f.raised) << to_hex(c.input);
    EXPECT_EQ(f.message, c.message) << to_hex(c.input);
    EXPECT_EQ(f.stream_pos, c.position) << to_hex(c.input);
    EXPECT_EQ(f.file_name, "save.bin");
  }
}

TEST(TvrsDecoder, ElementFailures) {
  using read = void (*)(tvrs_decoder&);
  // Several cases sit just past a limit. Tags 89 and 9E, and the count in 8F 09, ask for more than
  // eight bytes. 98 80 and seven zero bytes means -1 - 2 to the power 63, one below the smallest
  // int64. In 8F 90 the byte count itself is -1. The index in E2 85 01 00 00 00 00 is 2 to the
  // power 32, which would turn into the valid entry 0 if it were cut to 32 bits.
  const struct {
    const char* hex;
    read action;
    const char* message;
  } cases[] = {
      {"89 00", [](tvrs_decoder& d) { d.read_int(); }, "Integer out of range."},
      {"8F 09", [](tvrs_decoder& d) { d.read_int(); }, "Integer out of range."},
      {"9E", [](tvrs_decoder& d) { d.read_int(); }, "Integer out of range."},
      {"88 80 00 00 00 00 00 00 00", [](tvrs_decoder& d) { d.read_int(); }, "Positive integer out of range."},
      {"98 80 00 00 00 00 00 00 00", [](tvrs_decoder& d) { d.read_int(); }, "Negative integer out of range."},
      {"90", [](tvrs_decoder& d) { d.read_uint(); }, "Negative integer in unsigned context."},
      {"8F 90", [](tvrs_decoder& d) { d.read_uint(); }, "Negative integer in unsigned context."},
      {"F0", [](tvrs_decoder& d) { d.read_int(); }, "Not an integer."},
      {"A0", [](tvrs_decoder& d) { d.read_uint(); }, "Not an integer."},
      {"88 01", [](tvrs_decoder& d) { d.read_int(); }, "Attempt to read past end of stream."},
      {"C1 61", [](tvrs_decoder& d) { d.read_name(); }, "Not a string."},
      {"E0 01", [](tvrs_decoder& d) { d.read_field_name(); }, "Not a string."},
      {"E0 05", [](tvrs_decoder& d) { d.read_name(); }, "Invalid string reference."},
      {"E2 85 01 00 00 00 00", [](tvrs_decoder& d) { d.read_string(); }, "Invalid string reference."},
      {"F0", [](tvrs_decoder& d) { d.read_bool(); }, "Not a boolean."},
      {"F1", [](tvrs_decoder& d) { d.read_null(); }, "Not null."},
      {"F0", [](tvrs_decoder& d) { d.end_array(); }, "Not an end marker."},
      {"F0", [](tvrs_decoder& d) { d.end_object(); }, "Not an end marker."},
      {"F3", [](tvrs_decoder& d) { d.begin_object(0); }, "Not an inline object."},
      {"F6", [](tvrs_decoder& d) { d.begin_array(); }, "Not an array."},
      {"F0", [](tvrs_decoder& d) { d.read_reference(); }, "Not an object reference."},
      {"00", [](tvrs_decoder& d) { d.read_float(); }, "Not a floating point value."},
      {"E8 00 00", [](tvrs_decoder& d) { d.read_float(); }, "Attempt to read past end of stream."},
      {"B1 61", [](tvrs_decoder& d) { d.expect_field("bc"); }, "unexpected field name:bc"},
      // Lengths are checked against what is left before anything is kept.
      {"CF 88 7F FF FF FF FF FF FF FF", [](tvrs_decoder& d) { d.read_string(); },
       "Attempt to read past end of stream."},
      {"AF 84 10 00 00 00 61", [](tvrs_decoder& d) { d.read_name(); }, "Attempt to read past end of stream."},
      {"CE 61 62", [](tvrs_decoder& d) { d.read_string(); }, "Attempt to read past end of stream."},
  };
  for (const auto& c : cases) {
    // The added FF counts as remaining input: CE 61 62 asks for fourteen bytes and finds three.
    tvrs_decoder decoder(binary_stream(c.hex), "s", "");
    const auto f = parse_failure([&] { c.action(decoder); });
    EXPECT_EQ(f.message, c.message) << c.hex;
  }
}

TEST(TvrsDecoder, ALongRunOfLongFormTagsFailsWithoutRecursion) {
  // Each 8F says that its byte count is another long form, so the nesting is a million levels
  // deep; a reader that called itself for every level could exhaust the stack.
  const std::string body(1'000'000, '\x8F');
  // Taking 17 of the 18 header bytes leaves out the end marker, and with it any byte that could
  // end the run of tags before the input does.
  tvrs_decoder decoder(from_hex(minimal_stream).substr(0, 17) + body, "s", "");
  EXPECT_EQ(parse_failure([&] { decoder.read_int(); }).message, "Attempt to read past end of stream.");
}

}  // namespace
}  // namespace corvane::serialization_detail
