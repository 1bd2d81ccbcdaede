// Tokenizing and scanning an 8 MiB data file against a lexer of the same
// tokens whose positions come from Boost.Spirit Classic's position_iterator.
#include <cstddef>
#include <random>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>
#include <boost/spirit/include/classic_position_iterator.hpp>

#include "core/lexer.hpp"
#include "core/token_scanner.hpp"
#include "names/qstring.hpp"
#include "support/compare_main.hpp"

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
        case 0: out += "  tags [ 'a' 'b' 'c' ]\n"; break;
        case 1: out += "  text \"some \\\"quoted\\\" text\\n\" /* note */\n"; break;
        case 2: out += "  sprite $(sprites/hero.png)\n"; break;
        case 3: out += "  range { 1 , 2 } >= <<= !=\n"; break;
        default: out += "  # a comment line\n  z -" + std::to_string(number(random)) + "\n"; break;
      }
    }
    return out;
  }();
  return text;
}

void BM_ours_tokenize_and_scan(benchmark::State& state) {
  const std::string& text = data_file();
  const corvane::qstring file("data.txt");
  const corvane::lexer_options options{true};
  for (auto _ : state) {
    const std::vector<corvane::token> tokens = corvane::tokenize(text.data(), text.size(), file, &options);
    corvane::token_scanner scanner(tokens);
    std::size_t seen = 0;
    while (!scanner.at_end_of_line()) {
      corvane::token_scanner line = scanner.read_line();
      benchmark::DoNotOptimize(line.read_word());
      for (++seen; !line.at_end_of_line(); ++seen) {
        benchmark::DoNotOptimize(line.peek());
        line.skip();
      }
    }
    benchmark::DoNotOptimize(seen);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}

// The peer: the same token vector, positions tracked by position_iterator.
using position_iterator = boost::spirit::classic::position_iterator<const char*>;

bool is_word_char(char c) {
  return c == '_' || (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

void BM_peer_tokenize_and_scan__position_iterator(benchmark::State& state) {
  const std::string& text = data_file();
  const corvane::qstring file("data.txt");
  for (auto _ : state) {
    std::vector<corvane::token> tokens;
    position_iterator it(text.data(), text.data() + text.size(), "data.txt");
    const position_iterator end;
    while (it != end) {
      const char c = *it;
      if (c == ' ' || c == '\n') {
        ++it;
        continue;
      }
      const auto& position = it.get_position();
      const int line = position.line, column = position.column;
      std::string content;
      corvane::token_kind kind = corvane::SYMBOL;
      if (c == '#') {
        while (it != end && *it != '\n') ++it;
        continue;
      } else if (c == '/' && std::next(it) != end && *std::next(it) == '*') {
        while (it != end && !(*it == '*' && std::next(it) != end && *std::next(it) == '/')) ++it;
        std::advance(it, 2);
        continue;
      } else if (is_word_char(c) || c == '.') {
        kind = corvane::WORD;
        while (it != end && (is_word_char(*it) || *it == '.')) content += *it++;
      } else if (c == '"' || c == '\'') {
        kind = c == '"' ? corvane::STRING : corvane::SINGLE_QUOTED;
        for (++it; it != end && *it != c; ++it) {
          if (*it == '\\') ++it;
          content += *it;
        }
        ++it;
      } else if (c == '$') {
        kind = corvane::RESOURCE;
        for (std::advance(it, 2); it != end && *it != ')'; ++it) content += *it;
        ++it;
      } else {
        content += *it++;
        if (it != end && *it == '=') content += *it++;
      }
      tokens.emplace_back(file, line, column, kind, corvane::qstring(std::move(content)));
    }
    benchmark::DoNotOptimize(tokens.data());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}

BENCHMARK(BM_ours_tokenize_and_scan)->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(BM_peer_tokenize_and_scan__position_iterator)->Unit(benchmark::kMillisecond)->MinTime(2);

}  // namespace

int main(int argc, char** argv) {
  // The registry's table never shrinks: grow it once so that neither side
  // pays for its first growth.
  const corvane::lexer_options options{true};
  corvane::tokenize(data_file().data(), data_file().size(), corvane::qstring("data.txt"), &options);
  return corvane::bench::compare_main(argc, argv);
}
