// A host and probe objects for running hand-built syntax trees: every call,
// evaluation and attribute write lands in one trace, so tests see the order.
#pragma once

#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include <boost/make_shared.hpp>

#include "game/script/code_block.hpp"
#include "game/script/execution_context.hpp"
#include "game/script/invoke_method.hpp"
#include "game/script/list_object.hpp"
#include "game/script/scripting_error.hpp"
#include "game/script/syntax_tree.hpp"
#include "script_test_values.hpp"

namespace corvane::vantrel::testing {

using trace_t = std::vector<std::string>;

// "(1,2)": the texts of the values.
inline std::string joined(const std::vector<value>& values) {
  std::string text = "(";
  for (std::size_t i = 0; i < values.size(); ++i) text += (i ? "," : "") + values[i].to_string();
  return text + ")";
}

inline constexpr int builtin_f = 0;  // records "f(args)", returns the count
inline constexpr int builtin_h = 1;  // throws scripting_error "h failed"

class test_host : public ExecutionContext {
 public:
  value set_variable(int id, value v) override {
    assignments.emplace_back(id, v);
    return v;
  }
  value call_function(int id, const std::vector<value>& args) override {
    if (id == builtin_h) throw scripting_error("h failed");
    trace.push_back("f" + joined(args));
    f_calls.push_back(args);
    return value(static_cast<int>(args.size()));
  }
  value get_global(const std::string& name) override { return globals[name]; }
  value set_global(const std::string& name, value v) override { return globals[name] = v; }

  trace_t trace;
  std::vector<std::vector<value>> f_calls;
  std::vector<std::pair<int, value>> assignments;
  std::map<std::string, value> globals;
};

// Its text is its label. Methods: "m" traces "label.m(args)" and returns the
// count; "fail" changes the text to "after" and throws "broken"; "outer"
// calls "zap", which nothing answers, on the inner probe through the guarded
// call; "index" reads past the end of an empty list; "logic" throws
// std::logic_error. Attribute writes trace "label.name=v".
class probe_object : public object {
 public:
  probe_object(std::string label, trace_t* trace, object_ptr inner = {})
      : label(std::move(label)), trace(trace), inner(std::move(inner)) {}

  value call_method(qstring name, const std::vector<value>& args) override {
    const std::string& n = name;
    if (n == "m") {
      trace->push_back(label + ".m" + joined(args));
      return value(static_cast<int>(args.size()));
    }
    if (n == "fail") {
      label = "after";
      throw scripting_error("broken");
    }
    if (n == "outer") return invoke_method(inner, "zap", {});
    if (n == "index") return list_object().get_item(value(5));
    if (n == "logic") throw std::logic_error("logic");
    return object::call_method(name, args);
  }
  void set_attribute(qstring name, value v) override { trace->push_back(label + "." + name.str() + "=" + v.to_string()); }
  std::string to_string() const override { return label; }

  std::string label;
  trace_t* trace;
  object_ptr inner;
};

inline value make_probe(const std::string& label, trace_t& trace, object_ptr inner = {}) {
  return object_ptr(new probe_object(label, &trace, std::move(inner)));
}

// Traces its label, then yields its value.
class traced_node : public Code {
 public:
  traced_node(std::string label, value v) : label(std::move(label)), v(std::move(v)) {}
  value eval(ExecutionContext& context) const override {
    static_cast<test_host&>(context).trace.push_back(label);
    return v;
  }
  std::string label;
  value v;
};

inline code_ptr traced(const std::string& label, value v) { return boost::make_shared<traced_node>(label, v); }
inline code_ptr lit(value v) { return boost::make_shared<Literal>(std::move(v)); }
inline code_ptr local(int slot) { return boost::make_shared<LocalVariable>(slot); }
inline code_ptr call(int id, std::vector<code_ptr> args = {}, code_ptr rest = {}) {
  return boost::make_shared<FuncCall>(id, argument_list(std::move(args), std::move(rest)));
}
inline code_ptr call_f(std::vector<code_ptr> args = {}, code_ptr rest = {}) {
  return call(builtin_f, std::move(args), std::move(rest));
}
inline code_ptr method(code_ptr target, const char* name, std::vector<code_ptr> args = {}) {
  return boost::make_shared<MethodCall>(std::move(target), name, argument_list(std::move(args)));
}
inline code_ptr binary(binary_operator op, code_ptr left, code_ptr right) {
  return boost::make_shared<BinaryExpression>(op, std::move(left), std::move(right));
}
inline code_ptr statements(std::vector<code_ptr> list) { return boost::make_shared<MultiStatement>(std::move(list)); }
inline code_ptr returns(code_ptr result) { return boost::make_shared<ReturnStatement>(std::move(result)); }

// Runs the tree as a block of `local_count` slots with no parameters.
inline value run(test_host& host, code_ptr tree, int local_count = 4, const std::vector<value>& args = {}) {
  return code_block{std::move(tree), 0, local_count}.execute(host, args);
}

// The message of the scripting_error that the run throws, or "<no error>".
inline std::string scripting_error_text(const std::function<void()>& action) {
  try {
    action();
  } catch (const scripting_error& e) {
    return e.what();
  }
  return "<no error>";
}

}  // namespace corvane::vantrel::testing
