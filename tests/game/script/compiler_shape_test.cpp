// The trees the compiler builds, and how it numbers local slots.
#include <gtest/gtest.h>

#include <list>
#include <stdexcept>
#include <string>
#include <typeinfo>
#include <vector>

#include "game/script/expression_parser.hpp"
#include "game/script/operators.hpp"
#include "script_compile_support.hpp"
#include "support/log_capture.hpp"

namespace corvane::vantrel {
namespace {

using namespace testing;

// Returns the node as the asked class, and throws std::logic_error when it is of another class or
// the pointer is null. A bare call such as as<LocalVariable>(x) is therefore a check in itself: a
// wrong shape ends the test with an exception that names the class wanted.
template <class Node>
const Node& as(const code_ptr& node) {
  const Node* cast = dynamic_cast<const Node*>(node.get());
  if (!cast) throw std::logic_error(std::string("not a ") + typeid(Node).name());
  return *cast;
}

// The compiled tree of the text, kept alive to the end of the program so that
// tests may hold references into it.
const code_ptr& tree(const std::string& text, const symbol_table& symbols = test_symbols()) {
  static std::list<code_ptr> kept;  // a list, so that references stay valid
  return kept.emplace_back(compile_text(text, symbols).code);
}

// The tree of "return <expression>"'s expression.
const code_ptr& returned(const std::string& expression, const symbol_table& symbols = test_symbols()) {
  // The reference points into the tree that tree() keeps, so callers may hold it across later
  // compilations.
  return as<ReturnStatement>(tree("return " + expression + "\n", symbols)).result;
}

// Throws through as() when the node is no local variable, so each comparison of a slot also checks
// the kind of the node.
int slot_of(const code_ptr& node) { return as<LocalVariable>(node).slot; }

// Operators are compared by address, since a node points to the shared operator object. The names
// read here are never assigned, which the compiler logs as errors, and the capture collects those
// messages.
TEST(script_compiler_shapes, operators_group_by_precedence) {
  corvane::testing::log_capture log;
  {
    // The sum is the root and the product its right operand, so the text is taken as 1 + (2 * 3).
    const auto& sum = as<BinaryExpression>(returned("1 + 2 * 3"));
    EXPECT_EQ(sum.op, &op_add);
    EXPECT_EQ(as<BinaryExpression>(sum.right).op, &op_multiply);
  }
  {
    // Taken as a or (b and c). The slots 0, 1 and 2 identify the operands as a, b and c, because
    // locals are numbered as the text first mentions them.
    const auto& o = as<OrExpression>(returned("a or b and c"));
    EXPECT_EQ(slot_of(o.left), 0);
    const auto& a = as<AndExpression>(o.right);
    EXPECT_EQ(slot_of(a.left), 1);
    EXPECT_EQ(slot_of(a.right), 2);
  }
  {
    // Subscripts nest to the left: the outer node holds the last index, 2, and its left operand is
    // the whole of a[1].
    const auto& outer = as<BinaryExpression>(returned("a[1][2]"));
    EXPECT_EQ(outer.op, &op_subscript);
    EXPECT_EQ(as<Literal>(outer.right).constant, value(2));
    const auto& inner = as<BinaryExpression>(outer.left);
    EXPECT_EQ(inner.op, &op_subscript);
    EXPECT_EQ(as<Literal>(inner.right).constant, value(1));
  }
  {
    // Prefix operators bind tighter than the member call: -(a.b).
    const auto& negation = as<UnaryExpression>(returned("-a.b"));
    // The negation is the root and the member call its operand, so a.b is evaluated first and its
    // result negated.
    EXPECT_EQ(negation.op, &op_negate);
    as<MethodCall>(negation.operand);
  }
  {
    // The conditional expression has no node of its own but shares IfStatement with the if
    // statement, which works because every statement node yields a value.
    const auto& choice = as<IfStatement>(returned("x ? 1 : 2"));
    EXPECT_TRUE(choice.condition && choice.then_branch && choice.else_branch);
  }
}

// A dotted name without parentheses is a MethodCall with no arguments, so reading a member and
// calling it without arguments give the same tree.
TEST(script_compiler_shapes, members_and_calls) {
  corvane::testing::log_capture log;
  {
    // The tree is walked from the end of the text: the root is c, its target is b, and the target
    // of b is the local a.
    const auto& c = as<MethodCall>(returned("a.b.c"));
    EXPECT_EQ(c.name, qstring("c"));
    const auto& b = as<MethodCall>(c.target);
    EXPECT_EQ(b.name, qstring("b"));
    EXPECT_TRUE(b.args.arguments.empty());
    EXPECT_FALSE(b.args.rest);
    as<LocalVariable>(b.target);
  }
  {
    const auto& call = as<FuncCall>(returned("f(a, *rest)"));
    EXPECT_EQ(call.id, builtin_f);
    // The starred argument is stored apart in args.rest, so only a counts among the arguments.
    EXPECT_EQ(call.args.arguments.size(), 1u);
    EXPECT_TRUE(call.args.rest);
  }
  // A built-in named bare is a call; empty parentheses on a local are a read.
  EXPECT_EQ(as<FuncCall>(returned("f")).id, builtin_f);
  as<LocalVariable>(returned("g()"));
  // The dollar sign selects the node class and is not part of the stored name.
  EXPECT_EQ(as<GlobalVariable>(returned("$g")).name, "g");
  // Joined once at compile time: every run yields the same string object.
  const auto& text = as<Literal>(returned("\"ab\" \"cd\""));
  EXPECT_EQ(text.constant.to_string(), "abcd");
  EXPECT_TRUE(text.constant.object_ref());
}

// The comparisons with self_node() are between pointers, so they prove that the compiler hands out
// the one shared node and not an equal copy. With self as the target, member calls and attribute
// assignments get node classes of their own, which hold no target.
TEST(script_compiler_shapes, self_is_one_shared_node) {
  const symbol_table symbols = test_symbols(true);
  EXPECT_EQ(returned("self", symbols), self_node());
  // Parentheses leave no node behind, so the inner node itself comes back.
  EXPECT_EQ(returned("(self)", symbols), self_node());
  EXPECT_EQ(as<SelfMethodCall>(returned("self.b", symbols)).name, qstring("b"));
  const auto& x = as<SelfMethodCall>(returned("@x(1)", symbols));
  EXPECT_EQ(x.name, qstring("x"));
  ASSERT_EQ(x.args.arguments.size(), 1u);
  // All three spellings must give the same node class. In the last one the parenthesised self
  // still counts as self and does not become the target of a plain AttributeAssignment.
  for (const char* text : {"self.hp = 3\n", "@hp = 3\n", "(self).hp = 3\n"}) {
    SCOPED_TRACE(text);
    EXPECT_EQ(as<SelfAttributeAssignment>(tree(text, symbols)).name, qstring("hp"));
  }
}

// A name entered with add_self_member binds to self when written bare, even though the table is
// made without object context. Otherwise hp = 3 would assign a local.
TEST(script_compiler_shapes, self_members_bind_without_object_context) {
  symbol_table symbols = test_symbols(false);
  symbols.add_self_member("hp");
  EXPECT_EQ(as<SelfAttributeAssignment>(tree("hp = 3\n", symbols)).name, qstring("hp"));
  EXPECT_EQ(as<SelfMethodCall>(returned("hp(1)", symbols)).args.arguments.size(), 1u);
}

// The form of the left side picks the node: a dollar name, an assignable built-in, a dotted name
// or a plain name.
TEST(script_compiler_shapes, assignment_targets) {
  corvane::testing::log_capture log;
  EXPECT_EQ(as<GlobalAssignment>(tree("$g = 1\n")).name, "g");
  EXPECT_EQ(as<Assignment>(tree("arg = 1\n")).id, builtin_arg);
  // Only the last name is the attribute to set. What stands before it, a.b, is compiled as an
  // ordinary read and becomes the target.
  const auto& attribute = as<AttributeAssignment>(tree("a.b.c = 1\n"));
  EXPECT_EQ(attribute.name, qstring("c"));
  EXPECT_EQ(as<MethodCall>(attribute.target).name, qstring("b"));
  // The right-hand side is itself an assignment: a = (b = 1).
  const auto& a = as<LocalAssignment>(tree("a = b = 1\n"));
  // The right side is compiled before the target is numbered, so b takes slot 0 and a slot 1.
  EXPECT_EQ(as<LocalAssignment>(a.rhs).slot, 0);
  EXPECT_EQ(a.slot, 1);
}

// One statement stands as its own node. MultiStatement appears for an empty text or for two and
// more statements, and the same holds inside the branches of an if.
TEST(script_compiler_shapes, statements_and_blocks) {
  corvane::testing::log_capture log;
  EXPECT_TRUE(as<MultiStatement>(tree("")).statements.empty());
  as<LocalAssignment>(tree("x = 1\n"));
  const auto& line = as<MultiStatement>(tree("x = 1; y = 2\n"));
  ASSERT_EQ(line.statements.size(), 2u);
  as<LocalAssignment>(line.statements[1]);

  // An elif is an IfStatement placed in the else branch of the one before. The closing else
  // belongs to the innermost, and without it that node's else branch is null.
  const auto& chain = as<IfStatement>(tree("if a: b\nelif c: d\nelse: e\n"));
  const auto& elif = as<IfStatement>(chain.else_branch);
  as<LocalVariable>(elif.else_branch);
  EXPECT_FALSE(as<IfStatement>(as<IfStatement>(tree("if a: b\nelif c: d\n")).else_branch).else_branch);

  // The then branch holds b and the inner if, hence a MultiStatement of two, while the else branch
  // is the bare local.
  const auto& block = as<IfStatement>(tree("if a:\n    b\n    if c:\n        d\nelse:\n    e\n"));
  EXPECT_EQ(as<MultiStatement>(block.then_branch).statements.size(), 2u);
  as<LocalVariable>(block.else_branch);
}

TEST(script_compiler_slots, number_by_first_mention_right_side_first) {
  corvane::testing::log_capture log;
  compile_text("a = b\n");
  EXPECT_EQ(log.texts(log_error), std::vector<std::string>{"Unassigned local var: 'b'"});
}

// The slots are c 0, b 1, a 2 and x 3, which gives the count of 4. Reading c twice yields one
// message. The read of x comes before its assignment, yet x is not reported, because an assignment
// anywhere in the text is enough.
TEST(script_compiler_slots, unassigned_are_logged_once_each_in_slot_order) {
  corvane::testing::log_capture log;
  const code_block block = compile_text("return c + b + c + a + x\nx = x + 1\n");
  EXPECT_EQ(block.local_count, 4);
  EXPECT_EQ(log.texts(log_error), (std::vector<std::string>{"Unassigned local var: 'c'", "Unassigned local var: 'b'",
                                                             "Unassigned local var: 'a'"}));
}

// The order of numbering is iterable, body, loop variable. A variable the body already mentions
// keeps the slot it got there, and one the body does not use as a local gets the next free slot.
TEST(script_compiler_slots, a_for_variable_is_a_local_found_after_the_body) {
  corvane::testing::log_capture log;
  {
    const auto& loop = as<ForStatement>(tree("for i in items: f(i, j)\n"));
    const auto& body = as<FuncCall>(loop.body);
    // items 0, then the body's i 1 and j 2: the loop's slot is the body's i.
    EXPECT_EQ(slot_of(loop.iterable), 0);
    EXPECT_EQ(slot_of(body.args.arguments[0]), 1);
    EXPECT_EQ(loop.slot, 1);
  }
  {
    // Inside the body arg still means the built-in, so no local exists when the loop variable is
    // numbered and it takes slot 0.
    const auto& loop = as<ForStatement>(tree("for arg in [1]: f(arg)\n"));
    EXPECT_EQ(loop.slot, 0);
    EXPECT_EQ(as<FuncCall>(as<FuncCall>(loop.body).args.arguments[0]).id, builtin_arg);
  }
  {
    // The same with a global: the body reads $x as a global, while the loop variable is a local in
    // slot 0.
    const auto& loop = as<ForStatement>(tree("for $x in [1]: f($x)\n"));
    EXPECT_EQ(loop.slot, 0);
    EXPECT_EQ(as<GlobalVariable>(as<FuncCall>(loop.body).args.arguments[0]).name, "x");
  }
  // Being a loop variable counts as an assignment, so i is absent, and the loops over arg and $x
  // add no message.
  EXPECT_EQ(log.texts(log_error),
            (std::vector<std::string>{"Unassigned local var: 'items'", "Unassigned local var: 'j'"}));
}

TEST(script_compiler_slots, parameter_i_is_slot_i) {
  corvane::testing::log_capture log;
  // The parameters take slots 0, 1 and 2. The repeated a keeps its slot 2, but the name resolves
  // to the first, slot 0. The new local c follows at 3, and local_count includes the parameters.
  const code_block block = compile_text("return f(b, a, c)\n", test_symbols(), {"a", "b", "a"});
  const auto& call = as<FuncCall>(as<ReturnStatement>(block.code).result);
  EXPECT_EQ(slot_of(call.args.arguments[0]), 1);
  EXPECT_EQ(slot_of(call.args.arguments[1]), 0);
  EXPECT_EQ(slot_of(call.args.arguments[2]), 3);
  EXPECT_EQ(block.parameter_count, 3);
  EXPECT_EQ(block.local_count, 4);
}

}  // namespace
}  // namespace corvane::vantrel
