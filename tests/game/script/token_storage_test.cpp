// Room for tokens: what a vector held stays, the room asked for is there,
// and appending many texts to one vector still grows it geometrically.
#include <gtest/gtest.h>

#include <vector>

#include "game/script/token_storage.hpp"

namespace corvane::vantrel {
namespace {

TEST(token_storage, room_of_many_megabytes_keeps_the_tokens_held_and_takes_every_token_asked_for) {
  std::vector<token> tokens(3, token{WORD, "kept beyond the small buffer", qstring("a.txt"), 1, 2});
  constexpr std::size_t count = 200000;  // over 10 MB of tokens
  reserve_tokens(tokens, count);
  ASSERT_GE(tokens.capacity(), 3 + count);
  EXPECT_EQ(tokens[2].text, "kept beyond the small buffer");
  const token* const data = tokens.data();
  for (std::size_t i = 0; i < count; ++i) tokens.push_back(token{SYMBOL, "+", qstring("b.txt"), int(i), 1});
  EXPECT_EQ(tokens.data(), data);  // no growth while filling the room
  EXPECT_EQ(tokens.back().line, int(count - 1));
}

TEST(token_storage, small_requests_on_a_full_vector_double_it) {
  std::vector<token> tokens;
  reserve_tokens(tokens, 100);
  EXPECT_EQ(tokens.capacity(), 100u);
  tokens.resize(100);
  reserve_tokens(tokens, 1);
  EXPECT_EQ(tokens.capacity(), 200u);
  reserve_tokens(tokens, 50);  // room enough already
  EXPECT_EQ(tokens.capacity(), 200u);
}

}  // namespace
}  // namespace corvane::vantrel
