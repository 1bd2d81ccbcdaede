/*
 * Values, names and brackets all pass through item(), which either indents a new line or continues
 * the one a field name has opened. The constructor leaves the top-level array open at depth 1, so
 * end() has to follow the last item. The begin calls raise the depth and the matching end calls
 * lower it again.
 */
#include "core/serialization/text_encoder.hpp"

#include <locale>
#include <stdexcept>

#include "util/number_text.hpp"

namespace corvane::serialization_detail {

text_encoder::text_encoder(const qstring& stream_id) {
  // Numbers must not pick up the separators of a user's locale.
  out.imbue(std::locale::classic());
  out << "[\n";
  depth = 1;
  write_name(stream_id);
  write_uint(format_version);
}

std::ostream& text_encoder::item() {
  if (after_field_name) {
    after_field_name = false;
  } else {
    for (int i = 0; i < depth; ++i) out << "  ";
  }
  return out;
}

// The depth drops before the bracket is written, so the bracket lines up with the line that opened
// it: an array begun at depth 1 holds items at depth 2 and closes at depth 1.
void text_encoder::close(const char* closing) {
  --depth;
  item() << closing << ",\n";
}

void text_encoder::write_null() { write_value("null"); }
void text_encoder::write_bool(bool value) { write_value(value ? "true" : "false"); }
void text_encoder::write_int(std::int64_t value) { write_value(value); }
void text_encoder::write_uint(std::uint64_t value) { write_value(value); }
void text_encoder::write_float(double value) { write_value(to_string(value)); }
void text_encoder::write_name(const qstring& name) { write_value(name.quote('\'', true)); }
void text_encoder::write_string(const qstring& text) { write_value(text.quote('"', true)); }

bool text_encoder::holds_field_name(const qstring& name) const { return is_field_name_word(name); }

// Field names stand unquoted, so only a word reads back as the same name.
void text_encoder::write_field_name(const qstring& name) {
  // The check comes before any output, so a refused name leaves the text and after_field_name as
  // they were.
  if (!holds_field_name(name))
    throw std::invalid_argument("field name is not one word of letters, digits and '_': " +
                                name.quote('\'', true).str());
  item() << ':' << name << ' ';
  after_field_name = true;
}

void text_encoder::write_reference(int number) { item() << '*' << number << ",\n"; }

void text_encoder::begin_object(int number, const qstring& class_id) {
  item() << '&' << number << ' ' << class_id.quote('"', true) << "(\n";
  ++depth;
}

void text_encoder::end_object() { close(")"); }

void text_encoder::begin_array() {
  item() << "[\n";
  ++depth;
}

void text_encoder::end_array() { close("]"); }
void text_encoder::end() { close("]"); }

}  // namespace corvane::serialization_detail
