// A non-owning reference to a callable, for callbacks that must not
// allocate: the callable outlives every call made through the reference.
#pragma once

#include <type_traits>
#include <utility>

namespace corvane {

template <typename Signature>
class function_ref;

template <typename R, typename... Args>
class function_ref<R(Args...)> {
 public:
  template <typename F>
    requires(!std::is_same_v<std::remove_cvref_t<F>, function_ref>)
  function_ref(F& f)
      : target(const_cast<void*>(static_cast<const void*>(&f))),
        call([](void* t, Args... args) -> R { return (*static_cast<F*>(t))(std::forward<Args>(args)...); }) {}

  R operator()(Args... args) const { return call(target, std::forward<Args>(args)...); }

 private:
  void* target;
  R (*call)(void*, Args...);
};

}  // namespace corvane
