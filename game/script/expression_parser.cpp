/*
 * Parses by recursive descent from the loosest operators to the tightest, each level taking its
 * operands from the next and leaving the cursor on the first token it cannot use. Built-in
 * functions and locals are bound to ids and slots during parsing. Nodes with children built here
 * go through context.grown, which checks the tree's height, while nesting_level guards the
 * parser's own recursion. Child heights must be measured before the handles are moved into a node,
 * because a moved-from handle is null and counts as 0.
 */
#include "game/script/expression_parser.hpp"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include <boost/make_shared.hpp>

#include "game/script/operators.hpp"
#include "game/script/statement_parser.hpp"
#include "game/script/syntax_tree.hpp"

namespace corvane::vantrel {

namespace {

// The comparison operator spelt by the current token, or null.
binary_operator comparison_at(const token_cursor& cursor) {
  if (cursor.at_end() || cursor.position->type != SYMBOL) return nullptr;
  const std::string& s = cursor.position->text;
  if (s == "<") return op_less;
  if (s == ">") return op_greater;
  if (s == "==") return op_equal;
  if (s == "!=") return op_not_equal;
  if (s == "<=") return op_less_equal;
  if (s == ">=") return op_greater_equal;
  return nullptr;
}

binary_operator product_at(const token_cursor& cursor) {
  if (cursor.is_symbol("*")) return op_multiply;
  if (cursor.is_symbol("/")) return op_divide;
  if (cursor.is_symbol("%")) return op_modulo;
  return nullptr;
}

// Digits only, 0 to 2147483647 (leading zeros allowed); a longer digit run
// is no number, so it reads as a name.
std::optional<int> decimal_literal(const std::string& word) {
  // Wider than the result, so that a value still within the limit can take one more digit before
  // the check: 2147483647 * 10 + 9 fits.
  std::int64_t n = 0;
  for (const char c : word) {
    if (c < '0' || c > '9') return std::nullopt;
    n = n * 10 + (c - '0');
    if (n > 0x7fffffff) return std::nullopt;
  }
  return static_cast<int>(n);
}

int hex_digit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// "0x" and hexadecimal digits, read up to the first other byte; the word is
// already consumed, so a failure names the token after it.
int hex_literal(const std::string& word, const token_cursor& cursor) {
  std::int64_t n = 0;
  std::size_t i = 2;
  for (; i < word.size() && hex_digit(word[i]) >= 0; ++i) {
    // For 0x1F, n is 1 after the first digit and 1 * 16 + 15 = 31 after the second.
    n = n * 16 + hex_digit(word[i]);
    if (n > 0x7fffffff) throw_parse_error(cursor, "Illegal hex literal");
  }
  // No digit was read after the prefix, as in 0xg.
  if (i == 2) throw_parse_error(cursor, "Illegal hex literal");
  return static_cast<int>(n);
}

// An empty list gives 0, and grown then leaves the node at a leaf's height of 1.
int tallest(compile_context& context, const std::vector<code_ptr>& nodes) {
  int height = 0;
  for (const code_ptr& node : nodes) height = std::max(height, context.height(node));
  return height;
}

int tallest(compile_context& context, const argument_list& args) {
  return std::max(tallest(context, args.arguments), context.height(args.rest));
}

// Empty parentheses count as no arguments, so self() is accepted just like self.
bool has_arguments(const argument_list& args) { return !args.arguments.empty() || args.rest; }

code_ptr binary_node(compile_context& context, binary_operator op, code_ptr left, code_ptr right) {
  const int child_height = std::max(context.height(left), context.height(right));
  return context.grown(boost::make_shared<BinaryExpression>(op, std::move(left), std::move(right)), child_height);
}

code_ptr string_literal(compile_context& context) {
  token_cursor& cursor = context.cursor;
  std::string text;
  // Adjacent strings join into one literal: "ab" "cd" becomes "abcd".
  for (; !cursor.at_end() && cursor.position->type == STRING; cursor.advance()) text += cursor.position->text;
  return boost::make_shared<Literal>(make_string(text));
}

code_ptr list_display(compile_context& context) {
  token_cursor& cursor = context.cursor;
  cursor.advance();
  std::vector<code_ptr> elements;
  // Tested again after each comma, so [1, 2,] is accepted and holds two elements, and [] holds
  // none.
  while (!cursor.is_symbol("]")) {
    elements.push_back(parse_expression(context));
    if (cursor.is_symbol("]")) break;
    cursor.expect_symbol(",");
  }
  cursor.advance();
  const int child_height = tallest(context, elements);
  return context.grown(boost::make_shared<ListExpression>(std::move(elements)), child_height);
}

// A word in an expression: a number, an assignment to a name, or a name.
code_ptr word_atom(compile_context& context) {
  token_cursor& cursor = context.cursor;
  const std::string& word = cursor.expect_word();
  // Tried before the assignment, so a number is never its target: for 5 = x the literal 5 is
  // returned and the = is left to the caller.
  if (const std::optional<int> number = decimal_literal(word)) return boost::make_shared<Literal>(value(*number));
  // A bare 0x is too short for this and goes on as a name.
  if (word.size() > 2 && word.compare(0, 2, "0x") == 0)
    return boost::make_shared<Literal>(value(hex_literal(word, cursor)));
  if (cursor.is_symbol("=")) {
    cursor.advance();
    // A whole expression, so a = b = 3 groups as a = (b = 3).
    const code_ptr rhs = parse_expression(context);
    return compile_assignment(word, rhs, context);
  }
  const argument_list args = parse_arguments(context);
  return compile_name(word, args, context);
}

// Shared by @name, by bare names of self members and by .name after self, so these spellings build
// the same kind of node. Self is not stored as a child, so just the arguments count towards the
// height.
code_ptr self_method_call(compile_context& context, qstring name, argument_list args) {
  const int child_height = tallest(context, args);
  return context.grown(boost::make_shared<SelfMethodCall>(std::move(name), std::move(args)), child_height);
}

// Operands joined by the keyword, grouped to the left.
template <class Node>
code_ptr logical_chain(compile_context& context, const char* keyword, code_ptr (*operand)(compile_context&)) {
  code_ptr x = operand(context);
  // Each round puts the tree so far on the left, so n leaf operands give height n. The loop does
  // not recurse, yet a 257th operand is refused by grown.
  while (context.cursor.is_keyword(keyword)) {
    context.cursor.advance();
    code_ptr y = operand(context);
    const int child_height = std::max(context.height(x), context.height(y));
    x = context.grown(boost::make_shared<Node>(std::move(x), std::move(y)), child_height);
  }
  return x;
}

}  // namespace

const code_ptr& self_node() {
  // One node serves all compiles, because parse_postfix recognises self by comparing handles. It
  // must stay a leaf, as a height recorded in it would show in every tree that shares it.
  static const code_ptr self = boost::make_shared<SelfNode>();
  return self;
}

code_ptr parse_expression(compile_context& context) {
  // List elements, arguments, subscripts, parentheses and the right sides of assignments parsed
  // here all come back through this function, so this one level counts their nesting.
  const nesting_level level(context);
  code_ptr condition = parse_or(context);
  if (!context.cursor.is_symbol("?")) return condition;
  context.cursor.advance();
  code_ptr then_branch = parse_expression(context);
  context.cursor.expect_symbol(":");
  // Also a whole expression, so a ? b : c ? d : e groups as a ? b : (c ? d : e).
  code_ptr else_branch = parse_expression(context);
  return make_if_statement(context, std::move(condition), std::move(then_branch), std::move(else_branch));
}

code_ptr parse_or(compile_context& context) { return logical_chain<OrExpression>(context, "or", parse_and); }

code_ptr parse_and(compile_context& context) {
  return logical_chain<AndExpression>(context, "and", parse_comparison);
}

code_ptr parse_comparison(compile_context& context) {
  code_ptr x = parse_sum(context);
  // The comparison operators share one level and group to the left: a < b == c is (a < b) == c.
  while (const binary_operator op = comparison_at(context.cursor)) {
    context.cursor.advance();
    x = binary_node(context, op, std::move(x), parse_sum(context));
  }
  return x;
}

code_ptr parse_sum(compile_context& context) {
  code_ptr x = parse_product(context);
  for (;;) {
    binary_operator op = nullptr;
    if (context.cursor.is_symbol("+"))
      op = op_add;
    else if (context.cursor.is_symbol("-"))
      op = op_subtract;
    else
      return x;
    context.cursor.advance();
    // Grouped to the left: 10 - 4 - 3 is (10 - 4) - 3.
    x = binary_node(context, op, std::move(x), parse_product(context));
  }
}

code_ptr parse_product(compile_context& context) {
  code_ptr x = parse_unary(context);
  // The right operand is a whole product itself, so after it no further
  // operator of this level is left.
  if (const binary_operator op = product_at(context.cursor)) {
    context.cursor.advance();
    // A long run of products recurses here without passing through parse_expression, so it needs a
    // level of its own.
    const nesting_level level(context);
    // Grouping is to the right, unlike sums: a / b / c is built as a / (b / c).
    x = binary_node(context, op, std::move(x), parse_product(context));
  }
  return x;
}

// Both prefixes bind tighter than any binary operator but looser than a postfix: not a == b is
// (not a) == b, while -a.b negates the result of a.b.
code_ptr parse_unary(compile_context& context) {
  unary_operator op = nullptr;
  if (context.cursor.is_keyword("not"))
    op = op_not;
  else if (context.cursor.is_symbol("-"))
    op = op_negate;
  else
    return parse_postfix(context);
  context.cursor.advance();
  // Repeated prefixes such as not not x recurse directly, so each one has to count as a level.
  const nesting_level level(context);
  code_ptr operand = parse_unary(context);
  const int child_height = context.height(operand);
  return context.grown(boost::make_shared<UnaryExpression>(op, std::move(operand)), child_height);
}

code_ptr parse_postfix(compile_context& context) {
  token_cursor& cursor = context.cursor;
  code_ptr x = parse_atom(context);
  for (;;) {
    if (cursor.is_symbol(".")) {
      cursor.advance();
      const qstring name = cursor.expect_word();
      if (cursor.is_symbol("=")) {
        cursor.advance();
        const code_ptr rhs = parse_expression(context);
        const int child_height = std::max(context.height(x), context.height(rhs));
        // Ends the postfix chain at once, since the right side has already taken what follows: in
        // a.b = c.d the .d belongs to c.
        return context.grown(make_attribute_assignment(x, name, rhs), child_height);
      }
      // A name without parentheses gets an empty list, so a.b and a.b() build the same call.
      argument_list args = parse_arguments(context);
      if (x == self_node()) {
        x = self_method_call(context, name, std::move(args));
      } else {
        const int child_height = std::max(context.height(x), tallest(context, args));
        x = context.grown(boost::make_shared<MethodCall>(std::move(x), name, std::move(args)), child_height);
      }
    } else if (cursor.is_symbol("[")) {
      cursor.advance();
      code_ptr index = parse_expression(context);
      cursor.expect_symbol("]");
      // The result becomes the operand of the next postfix, so a[i][j] subscripts a[i] by j.
      x = binary_node(context, op_subscript, std::move(x), std::move(index));
    } else {
      return x;
    }
  }
}

code_ptr parse_atom(compile_context& context) {
  token_cursor& cursor = context.cursor;
  if (!cursor.at_end() && cursor.position->type == STRING) return string_literal(context);
  if (cursor.is_symbol("(")) {
    // No node of its own: (self) stays the self node.
    cursor.advance();
    code_ptr inner = parse_expression(context);
    cursor.expect_symbol(")");
    return inner;
  }
  if (cursor.is_symbol("[")) return list_display(context);
  return word_atom(context);
}

argument_list parse_arguments(compile_context& context) {
  token_cursor& cursor = context.cursor;
  argument_list args;
  // Consumes nothing, so callers may ask after any name.
  if (!cursor.is_symbol("(")) return args;
  cursor.advance();
  while (!cursor.is_symbol(")")) {
    if (cursor.is_symbol("*")) {
      cursor.advance();
      args.rest = parse_expression(context);
      // Nothing may follow the starred argument, not even a comma: f(a, *b) passes, f(*b, a) fails
      // at the closing parenthesis expected below.
      break;
    }
    args.arguments.push_back(parse_expression(context));
    if (cursor.is_symbol(")")) break;
    cursor.expect_symbol(",");
  }
  cursor.expect_symbol(")");
  return args;
}

// The order of the tests decides what a name means: self, then $ and @ prefixes, self members,
// built-ins and last locals, so an earlier kind hides a later one. The name and its arguments are
// already consumed, so the cursor given to errors stands after them.
code_ptr compile_name(const std::string& name, const argument_list& arguments, compile_context& context) {
  const token_cursor& cursor = context.cursor;
  if (name == "self") {
    if (has_arguments(arguments)) throw_parse_error(cursor, "'self' cannot be called with argumenmts.");
    if (!context.object_context) throw_parse_error(cursor, "'self' can only be accessed in object context.");
    return self_node();
  }
  if (name[0] == '$') {
    if (has_arguments(arguments))
      throw_parse_error(cursor, "Global variable '" + name + "' cannot be called with arguments.");
    return boost::make_shared<GlobalVariable>(name.substr(1));
  }
  if (name[0] == '@') {
    if (!context.object_context)
      throw_parse_error(cursor, "Instance attributes can only be accessed in object context.");
    return self_method_call(context, name.substr(1), arguments);
  }
  if (context.is_self_member(name))
    return self_method_call(context, name, arguments);
  // A starred argument has no length known at compile time, hence -1; f(a, b) gives 2, and both f
  // and f() give 0.
  const int count = arguments.rest ? -1 : static_cast<int>(arguments.arguments.size());
  const int id = context.symbols->lookup(name, false, count, true);
  // A name that finds no built-in falls through to the locals.
  if (id != -1) {
    const int child_height = tallest(context, arguments);
    return context.grown(boost::make_shared<FuncCall>(id, arguments), child_height);
  }
  if (has_arguments(arguments))
    throw_parse_error(cursor, "Local variable '" + name + "' cannot be called with arguments.");
  // Reading a new name makes its slot but leaves it unassigned; a later find_or_add_local with
  // true can still mark it, so a read may come before the assignment in the text.
  return boost::make_shared<LocalVariable>(context.find_or_add_local(name, false));
}

}  // namespace corvane::vantrel
