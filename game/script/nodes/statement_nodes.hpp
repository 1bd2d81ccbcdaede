// Statements: conditions, loops, returns and statement sequences.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "game/script/code.hpp"
#include "names/qstring.hpp"

namespace corvane::vantrel {

// The taken branch's value; the null value when the condition is false and
// there is no else branch.
class IfStatement : public Code {
 public:
  IfStatement(code_ptr condition, code_ptr then_branch, code_ptr else_branch = {})
      : condition(std::move(condition)), then_branch(std::move(then_branch)), else_branch(std::move(else_branch)) {}
  value eval(ExecutionContext& context) const override;
  const code_ptr condition;
  const code_ptr then_branch;
  const code_ptr else_branch;  // null without an else branch
};

// Over any object answering "length" (asked once, through the guarded call)
// and get_item by index; each item goes straight into the slot. Yields the
// null value; the slot keeps the last item.
class LocatedStatements;

class ForStatement : public Code {
 public:
  ForStatement(int slot, code_ptr iterable, code_ptr body);
  value eval(ExecutionContext& context) const override;
  const int slot;
  const code_ptr iterable;
  const code_ptr body;

 private:
  // The body when it is an indented block, called without the virtual
  // dispatch: a loop runs it on every pass.
  const LocatedStatements* block;
};

// Throws its value (the null value without a result), which ends the whole
// code block: code_block::execute catches it.
class ReturnStatement : public Code {
 public:
  explicit ReturnStatement(code_ptr result = {}) : result(std::move(result)) {}
  [[noreturn]] value eval(ExecutionContext& context) const override;
  const code_ptr result;  // null for a return without a value
};

// The last statement's value, or the null value when there are none.
class MultiStatement : public Code {
 public:
  explicit MultiStatement(std::vector<code_ptr> statements) : statements(std::move(statements)) {}
  value eval(ExecutionContext& context) const override;
  const std::vector<code_ptr> statements;
};

// Where a statement starts in its script file.
struct statement_place {
  int line;
  int column;
};

// The statements of a block, each with its place, so that a modder learns
// which statement failed. A scripting_error, or a std::out_of_range or plain
// std::runtime_error of a host's built-in, leaves as a located
// scripting_error: its message followed by the statement's place_text. One
// already located passes unchanged, so the innermost statement is named.
class LocatedStatements final : public MultiStatement {
 public:
  LocatedStatements(std::vector<code_ptr> statements, qstring file_name, std::vector<statement_place> places)
      : MultiStatement(std::move(statements)), file_name(std::move(file_name)), places(std::move(places)) {}
  value eval(ExecutionContext& context) const override;
  const qstring file_name;  // shared with the tokens it was compiled from
  const std::vector<statement_place> places;  // one per statement
};

}  // namespace corvane::vantrel
