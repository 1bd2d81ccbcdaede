// The benchmarks' generated area text is clean script: a lexer error in it
// would time the error path instead of the real one.
#include <vector>

#include <gtest/gtest.h>

#include "bench/support/area_script_texts.hpp"
#include "game/script/lexer.hpp"
#include "support/log_capture.hpp"

namespace corvane::vantrel {
namespace {

TEST(BenchAreaText, LexesWithoutErrors) {
  const bench::area_script_texts texts = bench::make_area_script_texts(64 << 10);
  EXPECT_GE(texts.script.size(), 64u << 10);
  EXPECT_GE(texts.lua.size(), 64u << 10);
  corvane::testing::log_capture log;
  std::vector<token> tokens;
  tokenize(texts.script, tokens, "areas/forest_east.txt");
  EXPECT_TRUE(log.texts(4).empty()) << log.texts(4).front();
  int indents = 0;
  for (const token& t : tokens) indents += t.type == INDENT;
  EXPECT_GT(indents, 100);
}

}  // namespace
}  // namespace corvane::vantrel
