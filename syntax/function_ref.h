// A callable handed down a call and not kept past it: a pointer to the
// callable and a function that calls it. For the signatures of headers that
// many units include, where std::function would cost each of them its
// header and its type erasure.
#pragma once

#include <type_traits>
#include <utility>

namespace syntax {

template <class Signature>
class FunctionRef;

template <class R, class... Args>
class FunctionRef<R(Args...)> {
 public:
  // `f` must outlive the call this is handed to.
  template <class F, class = std::enable_if_t<!std::is_same_v<std::decay_t<F>, FunctionRef>>>
  FunctionRef(F&& f)  // NOLINT: implicit by design, like std::function's
      : callable_(const_cast<void*>(static_cast<const void*>(&f))), call_(&call_with<std::remove_reference_t<F>>) {}

  R operator()(Args... args) const { return call_(callable_, std::forward<Args>(args)...); }

 private:
  template <class F>
  static R call_with(void* f, Args... args) {
    return (*static_cast<F*>(f))(std::forward<Args>(args)...);
  }

  void* callable_;
  R (*call_)(void*, Args...);
};

}  // namespace syntax
