/*
 * Exercises the table that gives script names their ids and limits how they may be used. The
 * fixture adds a fixed set of names, and the cases then look them up with different flags and
 * argument counts. Two kinds of outcome are kept apart: a bad name or assignment throws
 * parse_error, while a repeated add or a wrong argument count only logs and still returns the id.
 */
#include "game/script/symbol_table.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/script/parse_error.hpp"
#include "support/log_capture.hpp"

namespace corvane::vantrel {
namespace {

using corvane::testing::log_capture;
using strings = std::vector<std::string>;

// The message of the parse_error the lookup throws, or "<no error>".
std::string lookup_error(const symbol_table& table, const std::string& name, bool for_assignment,
                         bool allow_missing) {
  // The count of -1 turns off the argument check, so only the name and assignment rules can decide
  // the outcome.
  try {
    table.lookup(name, for_assignment, -1, allow_missing);
  } catch (const parse_error& e) {
    return e.what();
  }
  return "<no error>";
}

class script_symbol_table : public ::testing::Test {
 protected:
  // Ids follow this order: arg 0, x 1, say 2. Only x may be assigned to, and say takes one or two
  // arguments; the tests rely on these numbers.
  script_symbol_table() {
    table.add("arg", false, 0, 0);
    table.add("x", true, 0, 0);
    table.add("say", false, 1, 2);
  }
  symbol_table table{empty_symbol_table, false};
};

TEST_F(script_symbol_table, ids_follow_insertion_and_a_second_add_only_logs) {
  EXPECT_EQ(table.names(), (strings{"arg", "x", "say"}));
  EXPECT_EQ(table.symbols().at("say").id, 2);
  log_capture log;
  // The repeated add returns the first id and ignores the new flags, so arg stays unassignable. It
  // uses up no id either: the next new name gets 3.
  EXPECT_EQ(table.add("arg", true, 3, 4), 0);
  EXPECT_EQ(log.texts(4), strings{"Symbol 'arg' multiply added to symbol table."});
  EXPECT_EQ(table.names(), (strings{"arg", "x", "say"}));
  EXPECT_FALSE(table.symbols().at("arg").assignable);
  EXPECT_EQ(table.add("next", false, 0, 0), 3);
}

// Allowing missing names excuses only unknown ones, which yield -1 even for assignment; a known
// name such as arg is still refused.
TEST_F(script_symbol_table, lookup_binds_known_names_and_refuses_what_it_must) {
  const struct {
    const char* name;
    bool for_assignment;
    bool allow_missing;
    const char* error;
  } rows[] = {
      {"arg", true, true, "Parse error: 'arg' cannot be assigned to"},
      {"x", true, false, "<no error>"},
      {"nothing", false, false, "Parse error: Illegal symbol:  'nothing'"},
      {"nothing", true, true, "<no error>"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(lookup_error(table, row.name, row.for_assignment, row.allow_missing), row.error);
  }
  EXPECT_EQ(table.lookup("x", true, 0, false), 1);
  EXPECT_EQ(table.lookup("nothing", false, 0, true), -1);
}

TEST_F(script_symbol_table, argument_counts_outside_the_range_only_log) {
  const struct {
    int count;
    bool logs;
  } rows[] = {{-1, false}, {0, true}, {1, false}, {2, false}, {3, true}};
  // The range includes both ends, so 1 and 2 pass quietly while 0 and 3 log.
  for (const auto& row : rows) {
    SCOPED_TRACE(row.count);
    log_capture log;
    EXPECT_EQ(table.lookup("say", false, row.count, false), 2);
    EXPECT_EQ(log.texts(4), row.logs ? strings{"Invalid number of arguments for 'say'"} : strings{});
  }
}

TEST_F(script_symbol_table, assignment_is_refused_before_the_count_is_checked) {
  log_capture log;
  // Five arguments would be logged if the count were checked first, so the empty log proves the
  // order.
  EXPECT_THROW(table.lookup("say", true, 5, false), parse_error);
  EXPECT_TRUE(log.texts(4).empty());
}

// Members live apart from the symbols, so names() stays empty. They are matched by whole text and
// kept sorted: attack comes first though added last.
TEST(script_symbol_table_members, self_members_are_kept_once_by_text) {
  symbol_table table(empty_symbol_table, true);
  EXPECT_TRUE(table.object_context());
  EXPECT_FALSE(table.is_self_member("hp"));
  table.add_self_member("hp");
  table.add_self_member(qstring::intern("hp"));
  table.add_self_member("attack");
  EXPECT_TRUE(table.is_self_member("hp"));
  EXPECT_FALSE(table.is_self_member("hp_max"));
  ASSERT_EQ(table.self_members().size(), 2u);
  EXPECT_EQ(table.self_members().begin()->str(), "attack");
  EXPECT_TRUE(table.names().empty());
  EXPECT_FALSE(symbol_table(empty_symbol_table, false).object_context());
}

}  // namespace
}  // namespace corvane::vantrel
