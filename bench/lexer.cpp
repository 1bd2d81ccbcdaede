// The data-file lexer on an 8 MiB data file against Boost.Spirit.Lex
// (lexertl) on the same token rules, with positions tracked by Spirit
// Classic's position_iterator. Three cases: scanning alone (texts left as
// standard strings), interning the token texts alone (against a standard
// hash set), and the whole tokenize.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <random>
#include <string>
#include <unordered_set>
#include <vector>

#include <malloc.h>

#include <benchmark/benchmark.h>
#include <boost/spirit/include/classic_position_iterator.hpp>
#include <boost/spirit/include/lex_lexertl.hpp>
#include <utf8.h>

#include "core/lexer.hpp"
#include "names/qstring.hpp"
#include "support/compare_main.hpp"
#include "util/platform/null_console.hpp"

namespace {

constexpr std::size_t file_size = 8u << 20;

// Records the way the text serialization writes them: a head line, then
// indented fields with numbers, names, strings, resources and symbols.
const std::string& data_file() {
  static const std::string text = [] {
    std::mt19937 random(7);
    std::uniform_int_distribution<int> number(-100000, 100000), pick(0, 5);
    std::string out;
    out.reserve(file_size + 512);
    for (int record = 0; out.size() < file_size; ++record) {
      out += "object 'name_" + std::to_string(record % 5000) + "' \"class_" + std::to_string(record % 40) + "\"\n";
      out += "  x " + std::to_string(number(random)) + "\n  y " + std::to_string(number(random)) + "\n";
      out += "  speed 1.5e-3\n  flags 0x1F\n  size 10k\n";
      switch (pick(random)) {
        case 0: out += "  tags [ 'a' 'b' 'it\\'s' ]\n"; break;
        case 1: out += "  text \"some \\\"quoted\\\" caf\\u00e9\\n\" /* note */\n"; break;
        case 2: out += "  sprite $(sprites/hero.png)\n"; break;
        case 3: out += "  range { 1 , 2 } >= <<= != \\\n    3.2.4 -> ?\?=\n"; break;
        default: out += "  # a comment line\n  z -" + std::to_string(number(random)) + "\n"; break;
      }
    }
    return out;
  }();
  return text;
}

// Every rule of the token language, its faults included, and each way of
// running into the end; checked, not timed.
const std::vector<std::string>& language_samples() {
  static const std::vector<std::string> texts = {
      "a # b\n x//y /* one\ntwo */ w\n\tword\r\nCR\rLF \\\n a \\ b 1e+5 e+5 .5 1E-3 1ee-2 1e+-2 3.2.4 a.b foo_2\n"
      ">>= <<= &&= ||= ::= **= ++= --= ?? ?\?= -> !== == := @ ~ ; , ^= %= [{()}] `\n"
      "'it\\'s' \"\\' \\\" \\\\ \\b\\f\\n\\r\\t\\/ \\xe9\\Xe9\\u00e9\\U0001F600 \\x \\q\" \"two\nlines\" \"cont\\\ninued\"\n"
      "$(music dir) $x $\n$() \xc3\xa9 \x01 \x7f \x80\xff /**/ /* ** */ /*/ */ \\",
      "a 'open \\", "a \"open", "a $(abc", "a $", "a /* open *", "a \\", std::string("a\0b", 3), "#",
  };
  return texts;
}

// The peer. Spirit.Lex matches each token; escape decoding, which it leaves
// to its user, follows our rules. Problems are recognized and dropped, not
// logged (the timed file has none).
namespace lex = boost::spirit::lex;
using spirit_token = lex::lexertl::token<const char*, boost::mpl::vector0<>, boost::mpl::false_>;
using spirit_lexer = lex::lexertl::lexer<spirit_token>;

enum rule : std::size_t {
  blank = lex::min_token_id,
  comment,
  stray_backslash,
  word,
  symbol,
  string,
  single_quoted,
  unterminated_string,
  resource,
  unterminated_resource,
  malformed_resource,
  unrecognized,
};

// lexertl reads every symbol character as itself when written in hex.
std::string literal(const std::string& chars) {
  std::string pattern;
  for (const char c : chars) {
    char hex[8];
    std::snprintf(hex, sizeof hex, "\\x%02x", static_cast<unsigned char>(c));
    pattern += hex;
  }
  return pattern;
}

struct data_file_rules : lex::lexer<spirit_lexer> {
  explicit data_file_rules(bool hash_comments) {
    self.add("[ \\n]+|\\\\\\n", blank);
    if (hash_comments) self.add("#[^\\n]*", comment);
    // Closed, or running to the end when no "*/" follows.
    self.add("\\/\\*([^*]|\\*+[^*/])*(\\*+\\/|\\**)", comment);
    self.add("\\\\", stray_backslash);
    self.add("[_A-Za-z][_A-Za-z0-9]*|[0-9]([_A-Za-df-z0-9.]|e[+\\-]?)*", word);
    const std::string symbols = "@-+*/%|^&=<>!~,.;:?[{()}]", doubling = "><&|:*+-?", assigning = "!<>=:+-*/%&^|";
    for (const char c : symbols) {
      const std::string one(1, c);
      const bool doubles = doubling.find(c) != std::string::npos, assigns = assigning.find(c) != std::string::npos;
      std::string pattern = literal(one);
      if (doubles) pattern += "|" + literal(one + one);
      if (assigns) pattern += "|" + literal(one + "=");
      if (doubles && assigns) pattern += "|" + literal(one + one + "=");
      self.add(pattern, symbol);
    }
    // An unterminated string or resource is the longest match only at the end.
    self.add("\\\"([^\"\\\\]|\\\\.)*\\\"", string);
    self.add("'([^'\\\\]|\\\\.)*'", single_quoted);
    self.add("\\\"([^\"\\\\]|\\\\.)*\\\\?|'([^'\\\\]|\\\\.)*\\\\?", unterminated_string);
    self.add("\\$\\([^)]*\\)", resource);
    self.add("\\$\\([^)]*", unterminated_resource);
    self.add("\\$[^(]?", malformed_resource);
    self.add(".", unrecognized);
  }
};

int hex_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The content between the quotes of a matched string, escapes resolved.
std::string unescape(const char* first, const char* last, char quote) {
  std::string out;
  while (first != last) {
    const char c = *first++;
    if (c != '\\') {
      out += c;
      continue;
    }
    const char e = *first++;
    int max_digits = 0;
    switch (e) {
      case '\n': break;
      case '\\': out += '\\'; break;
      case 'b': out += '\b'; break;
      case 'f': out += '\f'; break;
      case 'n': out += '\n'; break;
      case 'r': out += '\r'; break;
      case 't': out += '\t'; break;
      case '/': out += '/'; break;
      case 'x': case 'X': max_digits = 2; break;
      case 'u': max_digits = 4; break;
      case 'U': max_digits = 8; break;
      default:
        if (e != quote) out += '\\';
        out += e;
    }
    if (max_digits == 0) continue;
    std::uint32_t value = 0;
    for (int digit; max_digits > 0 && first != last && (digit = hex_value(*first)) >= 0; --max_digits, ++first)
      value = value * 16 + static_cast<std::uint32_t>(digit);
    if (e == 'X')
      out += static_cast<char>(value);
    else
      utf8::append(static_cast<char32_t>(value), std::back_inserter(out));
  }
  return out;
}

using position_iterator = boost::spirit::classic::position_iterator<const char*>;

// Calls emit(line, column, kind, text) for every token, in order.
template <typename Emit>
void spirit_tokenize(const std::string& text, const data_file_rules& rules, Emit&& emit) {
  const char* const first = text.data();
  const char* const last = first + text.size();
  position_iterator position(first, last, "data.txt");
  const char* positioned = first;
  const char* cursor = first;
  for (auto it = rules.begin(cursor, last), end = rules.end(); it != end && lex::lexertl::token_is_valid(*it);
       ++it) {
    const auto& range = it->value();
    const char* begin = range.begin();
    corvane::token_kind kind;
    std::string content;
    switch (it->id()) {
      case word: kind = corvane::WORD; content.assign(begin, range.end()); break;
      case symbol: kind = corvane::SYMBOL; content.assign(begin, range.end()); break;
      case string: kind = corvane::STRING; content = unescape(begin + 1, range.end() - 1, '"'); break;
      case single_quoted:
        kind = corvane::SINGLE_QUOTED;
        content = unescape(begin + 1, range.end() - 1, '\'');
        break;
      case resource: kind = corvane::RESOURCE; content.assign(begin + 2, range.end() - 1); break;
      default: continue;  // blanks, comments and dropped bytes
    }
    std::advance(position, begin - positioned);
    positioned = begin;
    const auto& at = position.get_position();
    emit(at.line, at.column, kind, std::move(content));
  }
}

const corvane::lexer_options options{true};

const data_file_rules& peer_rules() {
  static const data_file_rules rules(options.hash_comments);
  return rules;
}

std::vector<corvane::scanned_token> spirit_scan(const std::string& text) {
  std::vector<corvane::scanned_token> tokens;
  spirit_tokenize(text, peer_rules(), [&](int line, int column, corvane::token_kind kind, std::string&& content) {
    tokens.push_back({kind, std::move(content), line, column});
  });
  return tokens;
}

std::vector<corvane::token> spirit_tokens(const std::string& text, const corvane::qstring& file) {
  std::vector<corvane::token> tokens;
  spirit_tokenize(text, peer_rules(), [&](int line, int column, corvane::token_kind kind, std::string&& content) {
    tokens.emplace_back(file, line, column, kind, corvane::qstring(std::move(content)));
  });
  return tokens;
}

// Both lexers must find the same tokens, or the timings compare different work.
void check_same_tokens(const std::string& text, const char* what) {
  const corvane::qstring file("data.txt");
  const corvane::platform::null_console quiet;
  const std::vector<corvane::scanned_token> ours = corvane::scan_tokens(text.data(), text.size(), file, &options);
  const std::vector<corvane::scanned_token> peer = spirit_scan(text);
  const std::vector<corvane::token> interned = corvane::tokenize(text.data(), text.size(), file, &options);
  const std::vector<corvane::token> peer_interned = spirit_tokens(text, file);
  bool same = ours.size() == peer.size() && interned.size() == ours.size() && peer_interned.size() == ours.size();
  for (std::size_t i = 0; same && i < ours.size(); ++i) {
    const corvane::scanned_token &a = ours[i], &b = peer[i];
    same = a.kind == b.kind && a.text == b.text && a.line == b.line && a.column == b.column &&
           interned[i].text == peer_interned[i].text && interned[i].text.str() == a.text &&
           interned[i].line == a.line && interned[i].column == a.column;
    if (!same)
      std::fprintf(stdout, "%s: token %zu differs: ours %d '%s' %d:%d, peer %d '%s' %d:%d\n", what, i, a.kind,
                   a.text.c_str(), a.line, a.column, b.kind, b.text.c_str(), b.line, b.column);
  }
  if (!same) {
    std::fprintf(stdout, "%s: the lexers disagree (%zu tokens ours, %zu peer)\n", what, ours.size(), peer.size());
    std::exit(1);
  }
}

void BM_ours_scan(benchmark::State& state) {
  const std::string& text = data_file();
  const corvane::qstring file("data.txt");
  for (auto _ : state) benchmark::DoNotOptimize(corvane::scan_tokens(text.data(), text.size(), file, &options));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}

void BM_peer_scan__spirit_lex(benchmark::State& state) {
  const std::string& text = data_file();
  for (auto _ : state) benchmark::DoNotOptimize(spirit_scan(text));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}

// The file's token texts, found once; both sides intern them in order.
const std::vector<corvane::scanned_token>& scanned_file() {
  static const std::vector<corvane::scanned_token> tokens =
      corvane::scan_tokens(data_file().data(), data_file().size(), corvane::qstring("data.txt"), &options);
  return tokens;
}

void BM_ours_intern(benchmark::State& state) {
  const corvane::qstring file("data.txt");
  for (auto _ : state) {
    std::vector<corvane::token> tokens;
    for (const corvane::scanned_token& t : scanned_file())
      tokens.emplace_back(file, t.line, t.column, t.kind, corvane::qstring(t.text));
    benchmark::DoNotOptimize(tokens.data());
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * scanned_file().size()));
}

// Names kept in a standard hash set, tokens pointing at them; like the
// registry it starts each file empty, its table grown by earlier files.
void BM_peer_intern__unordered_set(benchmark::State& state) {
  struct set_token {
    corvane::token_kind kind;
    const std::string* text;
    const std::string* file;
    std::int32_t line, column;
  };
  std::unordered_set<std::string> names;
  for (auto _ : state) {
    names.clear();
    const std::string* file = &*names.emplace("data.txt").first;
    std::vector<set_token> tokens;
    for (const corvane::scanned_token& t : scanned_file())
      tokens.push_back({t.kind, &*names.emplace(t.text).first, file, t.line, t.column});
    benchmark::DoNotOptimize(tokens.data());
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * scanned_file().size()));
}

void BM_ours_tokenize(benchmark::State& state) {
  const std::string& text = data_file();
  const corvane::qstring file("data.txt");
  for (auto _ : state) benchmark::DoNotOptimize(corvane::tokenize(text.data(), text.size(), file, &options));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}

void BM_peer_tokenize__spirit_lex(benchmark::State& state) {
  const std::string& text = data_file();
  const corvane::qstring file("data.txt");
  for (auto _ : state) benchmark::DoNotOptimize(spirit_tokens(text, file));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}

BENCHMARK(BM_ours_scan)->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(BM_peer_scan__spirit_lex)->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(BM_ours_intern)->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(BM_peer_intern__unordered_set)->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(BM_ours_tokenize)->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(BM_peer_tokenize__spirit_lex)->Unit(benchmark::kMillisecond)->MinTime(2);

}  // namespace

int main(int argc, char** argv) {
  // Each run makes token vectors of tens of megabytes; served by fresh
  // mappings, both sides would mostly time this machine's page faults.
  mallopt(M_MMAP_MAX, 0);
  mallopt(M_TRIM_THRESHOLD, -1);
  for (const std::string& sample : language_samples()) check_same_tokens(sample, "language sample");
  check_same_tokens(data_file(), "data file");
  // The registry's table never shrinks: grow it once so that neither side
  // pays for its first growth.
  corvane::tokenize(data_file().data(), data_file().size(), corvane::qstring("data.txt"), &options);
  return corvane::bench::compare_main(argc, argv, {.cpu_time = true});
}
