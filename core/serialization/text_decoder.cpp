/*
 * Decodes the text form by pulling typed values from a token list. The constructor tokenizes the
 * whole input at once, so a lexical error surfaces before any value is read, then consumes the
 * opening "[" with the id and version. Reads of plain values advance the one scanner past the
 * value and a separator, while the is_ tests and at_end only look. The caller closes with end,
 * which takes the "]" matching the constructor's "[".
 */
#include "core/serialization/text_decoder.hpp"

#include <utf8.h>

#include "util/exception.hpp"
#include "util/log_format.hpp"

namespace corvane::serialization_detail {

namespace {

std::vector<token> tokenize_stream(std::string_view bytes, const std::string& name) {
  lexer_options options;
  options.hash_comments = true;
  try {
    return tokenize(bytes.data(), bytes.size(), qstring(name), &options);
  } catch (const utf8::exception& e) {
    // A "\u" or "\U" escape naming no code point: bad input like any other.
    BOOST_THROW_EXCEPTION(parse_error(name, 0, 0, std::string("Invalid escape in string: ") + e.what()));
  }
}

}  // namespace

text_decoder::text_decoder(std::string_view bytes, const qstring& expected_id, const std::string& name)
    : tokens(tokenize_stream(bytes, name)), scanner(tokens) {
  scanner.expect_symbol("[");
  version_ = read_id_and_version(expected_id);
}

void text_decoder::fail(const std::string& message) const { scanner.fail(message); }

// Drops at most one separator, and none is required. After a value followed by ", :" only the
// comma goes, so the colon that read_field_name expects is still there.
void text_decoder::skip_separator() {
  if (scanner.is_symbol(",") || scanner.is_symbol(":")) scanner.skip();
}

void text_decoder::read_null() {
  scanner.expect_keyword("null");
  skip_separator();
}

bool text_decoder::read_bool() {
  bool value = true;
  if (scanner.is_keyword("true")) {
    scanner.skip();
  } else {
    // Whatever is not "true" has to be "false"; another token fails here rather than counting as
    // false.
    scanner.expect_keyword("false");
    value = false;
  }
  skip_separator();
  return value;
}

std::int64_t text_decoder::read_int() {
  const std::int64_t value = scanner.read_integer();
  skip_separator();
  return value;
}

std::uint64_t text_decoder::read_uint() {
  const std::uint64_t value = scanner.read_unsigned();
  skip_separator();
  return value;
}

double text_decoder::read_float() {
  const double value = scanner.read_float();
  skip_separator();
  return value;
}

qstring text_decoder::read_name() {
  qstring name = scanner.read_single_quoted();
  skip_separator();
  return name;
}

qstring text_decoder::read_string() {
  qstring text = scanner.read_string();
  skip_separator();
  return text;
}

qstring text_decoder::read_field_name() {
  scanner.expect_symbol(":");
  return scanner.read_word();
}

void text_decoder::expect_field(const qstring& expected) {
  const qstring field = read_field_name();
  if (field != expected) fail(format_string("unexpected field name: got %s; expected %s", field, expected));
}

// Restores the scanner whether or not a field name was there, so a peek never
// consumes anything.
qstring text_decoder::peek_field_name() {
  const token_scanner saved = scanner;
  // Keeps its default value when read_field_name raises a parse_error.
  qstring field;
  try {
    field = read_field_name();
  } catch (const parse_error&) {
  }
  scanner = saved;
  return field;
}

int text_decoder::read_reference() {
  scanner.expect_symbol("*");
  // Keeps the low 32 bits and reads them as signed, so 4294967295 becomes -1. read_int has already
  // dropped the separator.
  return static_cast<int>(static_cast<std::uint32_t>(read_int()));
}

qstring text_decoder::begin_object(int number) {
  scanner.expect_symbol("&");
  // The number in the text must equal the one the caller counts, which keeps later references
  // pointing at the right objects: object_reader passes 0 for its first object, then 1.
  if (scanner.read_integer() != number) fail("Invalid object number");
  qstring class_id = scanner.read_string();
  scanner.expect_symbol("(");
  return class_id;
}

void text_decoder::end_object() {
  scanner.expect_symbol(")");
  skip_separator();
}

void text_decoder::begin_array() { scanner.expect_symbol("["); }

void text_decoder::end_array() {
  scanner.expect_symbol("]");
  skip_separator();
}

void text_decoder::end() { end_array(); }

bool text_decoder::is_null() const { return scanner.is_keyword("null"); }
bool text_decoder::is_string() const { return scanner.peek().kind == STRING; }
bool text_decoder::is_reference() const { return scanner.is_symbol("*"); }
bool text_decoder::is_object() const { return scanner.is_symbol("&"); }
bool text_decoder::is_array() const { return scanner.is_symbol("["); }
bool text_decoder::is_field_name() const { return scanner.is_symbol(":"); }
bool text_decoder::is_name() const { return scanner.peek().kind == SINGLE_QUOTED; }
bool text_decoder::is_integer() const { return scanner.is_integer(); }
bool text_decoder::is_bool() const { return scanner.is_keyword("true") || scanner.is_keyword("false"); }
bool text_decoder::is_float() const { return scanner.is_float(); }

// True in front of a closing mark, without consuming it. A loop over array elements stops here and
// leaves the "]" for end_array, which fails if something else ended the loop.
bool text_decoder::at_end() const {
  return scanner.at_end_of_line() || scanner.is_symbol(")") || scanner.is_symbol("]");
}

}  // namespace corvane::serialization_detail
