/*
 * Runs script method calls under one guard that puts the receiver's text and the method name
 * before a failure's message; sequence_length goes through it too, so a failing length method
 * reports the same way.
 */
#include "game/script/invoke_method.hpp"

#include <stdexcept>

#include "game/script/scripting_error.hpp"
#include "names/predefined_ids.hpp"

namespace corvane::vantrel {

value invoke_method(const value& target, const qstring& name, const std::vector<value>& args) {
  const object_ptr& receiver = target.object_ref();
  if (!receiver) throw scripting_error("Scripting error");
  auto wrapped = [&](const std::exception& failure) {
    return target.to_string() + "." + name.str() + ": " + failure.what();
  };
  try {
    return receiver->call_method(name, args);
  } catch (const logged_refusal& failure) {
    // Keeps its own type, so an outer guarded call catches it here again and adds its prefix.
    throw logged_refusal(wrapped(failure));
  } catch (const std::runtime_error& failure) {
    throw scripting_error(wrapped(failure));
  }
}

int sequence_length(const value& sequence) {
  // Interned once: every loop and spread asks for it.
  static const qstring length_name(names::id_length);
  return invoke_method(sequence, length_name, {}).to_int();
}

}  // namespace corvane::vantrel
