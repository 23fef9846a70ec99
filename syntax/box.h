// A value box for the recursive nodes of the syntax tree (a type inside a
// type, an expression inside a path argument).
//
// Copies share the boxed value until one of them is changed through `mut()`,
// which then makes its own copy first; so a copy behaves exactly like a deep
// copy. Because sharing needs no knowledge of the boxed type, a node may hold
// a `Box` of a type that is only declared at that point, which is how the
// headers of the tree refer to each other without a cycle.
#pragma once

#include <utility>

#include "syntax/shared.h"

namespace syntax {

class TokenStream;

template <class T>
class Box {
 public:
  Box(T value) : ptr_(Shared<T>::make(std::move(value))) {}  // NOLINT: implicit on purpose

  const T& operator*() const { return *ptr_; }
  const T* operator->() const { return ptr_.get(); }
  const T& get() const { return *ptr_; }

  // The value, to change it; other copies keep the old one.
  T& mut() {
    if (!ptr_.unique()) ptr_ = Shared<T>::make(*ptr_);
    return *ptr_;
  }

 private:
  Shared<T> ptr_;
};

template <class T>
void to_tokens(const Box<T>& box, TokenStream& out) {
  to_tokens(*box, out);
}

}  // namespace syntax
