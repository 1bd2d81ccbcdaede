#include "tools/content/check/compiler_places.hpp"


namespace corvane::content {

namespace {

using vantrel::token;

bool is_symbol(const std::vector<token>& tokens, std::size_t i, const char* text) {
  return i < tokens.size() && tokens[i].type == vantrel::SYMBOL && tokens[i].text == text;
}

// The number of arguments of the call whose "(" is at `open`.
int argument_count(const std::vector<token>& tokens, std::size_t open) {
  if (is_symbol(tokens, open + 1, ")")) return 0;
  int depth = 0, count = 1;
  for (std::size_t j = open; j < tokens.size(); ++j) {
    if (is_symbol(tokens, j, "(") || is_symbol(tokens, j, "[")) ++depth;
    if ((is_symbol(tokens, j, ")") || is_symbol(tokens, j, "]")) && --depth == 0) break;
    if (depth == 1 && is_symbol(tokens, j, ",")) ++count;
  }
  return count;
}

// The word quoted after `prefix` in `text`, empty when `text` has none.
std::string quoted_after(const std::string& text, const std::string& prefix) {
  const std::size_t start = text.find(prefix + "'");
  if (start == std::string::npos) return {};
  const std::size_t first = start + prefix.size() + 1, end = text.find('\'', first);
  return end == std::string::npos ? std::string() : text.substr(first, end - first);
}

std::string arguments_text(int count) { return std::to_string(count) + (count == 1 ? " argument" : " arguments"); }

}  // namespace

std::optional<content_error> compiler_error_at_word(const std::string& text, const std::vector<token>& tokens,
                                                    const vantrel::symbol_table& symbols, int first_line) {
  // A name no built-in has is a local variable to the compiler: one never
  // assigned, or one called with arguments.
  std::string word = quoted_after(text, "Unassigned local var: ");
  if (word.empty() && text.find("' cannot be called with arguments") != std::string::npos)
    word = quoted_after(text, "Local variable ");
  const bool unknown = !word.empty();
  if (!unknown) word = quoted_after(text, "Invalid number of arguments for ");
  if (word.empty()) return std::nullopt;
  const auto info = symbols.symbols().find(word);
  for (std::size_t i = 0; i < tokens.size(); ++i) {
    const token& t = tokens[i];
    // A word after "." is a method or a member, not the name complained of.
    if (t.type != vantrel::WORD || t.text != word || t.line < first_line || (i > 0 && is_symbol(tokens, i - 1, ".")))
      continue;
    if (unknown) return content_error{t.file_name.str(), t.line, "no built-in or variable named '" + t.text + "'"};
    if (!is_symbol(tokens, i + 1, "(") || info == symbols.symbols().end()) continue;
    const int count = argument_count(tokens, i + 1), least = info->second.min_args, most = info->second.max_args;
    if (count < least || count > most) {
      const std::string taken =
          least == most ? arguments_text(least) : std::to_string(least) + " to " + arguments_text(most);
      return content_error{t.file_name.str(), t.line,
                           "'" + t.text + "' takes " + taken + ", not " + std::to_string(count)};
    }
  }
  return std::nullopt;
}

}  // namespace corvane::content
