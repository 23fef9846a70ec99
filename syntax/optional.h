// A value that may be absent, for the syntax tree, the front end and the
// generators. It does what the core needs of an optional (construct from a
// value or `std::nullopt`, copy, move, compare, ask for the value) and no
// more, written so that it costs a compiler little: every unit that sees a
// node type instantiates an optional of each of its optional parts, and the
// standard library's optional weighs every one of them down with the type
// traits of its constructors and its layered base classes.
//
// `std::nullopt` stays the way to write an absent value. Asking `value()` of
// an absent one is a broken invariant: it panics. `*` and `->` do not check.
#pragma once

#include <new>
#include <optional>
#include <type_traits>
#include <utility>

namespace syntax {

[[noreturn]] void optional_panic();

template <class T>
class Optional {
 public:
  Optional() : has_(false) {}
  Optional(std::nullopt_t) : has_(false) {}  // NOLINT: implicit by design
  Optional(const T& value) : has_(true) { new (&value_) T(value); }  // NOLINT: implicit by design
  Optional(T&& value) : has_(true) { new (&value_) T(std::move(value)); }  // NOLINT: implicit by design
  // From what converts to a T: a string literal for a string, a node for
  // its box.
  template <class U, class = std::enable_if_t<std::is_convertible_v<U&&, T>>>
  Optional(U&& value) : has_(true) {  // NOLINT: implicit by design
    new (&value_) T(std::forward<U>(value));
  }
  template <class U, class = std::enable_if_t<std::is_convertible_v<U&&, T>>>
  Optional(Optional<U>&& other) : has_(other.has_value()) {  // NOLINT: implicit by design
    if (has_) new (&value_) T(std::move(*other));
  }

  // A moved-from optional still holds its (moved-from) value, as the
  // standard one does.
  Optional(const Optional& other) : has_(other.has_) {
    if (has_) new (&value_) T(other.value_);
  }
  Optional(Optional&& other) noexcept : has_(other.has_) {
    if (has_) new (&value_) T(std::move(other.value_));
  }
  Optional& operator=(const Optional& other) {
    if (has_ && other.has_) {
      value_ = other.value_;
    } else if (other.has_) {
      new (&value_) T(other.value_);
      has_ = true;
    } else {
      reset();
    }
    return *this;
  }
  Optional& operator=(Optional&& other) noexcept {
    if (has_ && other.has_) {
      value_ = std::move(other.value_);
    } else if (other.has_) {
      new (&value_) T(std::move(other.value_));
      has_ = true;
    } else {
      reset();
    }
    return *this;
  }
  ~Optional() { reset(); }

  bool has_value() const { return has_; }
  explicit operator bool() const { return has_; }

  T& operator*() & { return value_; }
  const T& operator*() const& { return value_; }
  T&& operator*() && { return std::move(value_); }
  T* operator->() { return &value_; }
  const T* operator->() const { return &value_; }

  T& value() & {
    if (!has_) optional_panic();
    return value_;
  }
  const T& value() const& {
    if (!has_) optional_panic();
    return value_;
  }
  T&& value() && {
    if (!has_) optional_panic();
    return std::move(value_);
  }

  template <class U>
  T value_or(U&& fallback) const& {
    if (has_) return value_;
    return T(std::forward<U>(fallback));
  }
  template <class U>
  T value_or(U&& fallback) && {
    if (has_) return std::move(value_);
    return T(std::forward<U>(fallback));
  }

  void reset() {
    if (!has_) return;
    value_.~T();
    has_ = false;
  }
  template <class... Args>
  T& emplace(Args&&... args) {
    reset();
    new (&value_) T(std::forward<Args>(args)...);
    has_ = true;
    return value_;
  }

 private:
  union {
    T value_;
  };
  bool has_;
};

template <class T>
bool operator==(const Optional<T>& a, const Optional<T>& b) {
  return a.has_value() == b.has_value() && (!a || *a == *b);
}
template <class T>
bool operator!=(const Optional<T>& a, const Optional<T>& b) {
  return !(a == b);
}
template <class T>
bool operator==(const Optional<T>& a, std::nullopt_t) {
  return !a;
}
template <class T>
bool operator!=(const Optional<T>& a, std::nullopt_t) {
  return bool(a);
}
// A value compares with the one held, as in `name == "x"`.
template <class T, class U>
bool operator==(const Optional<T>& a, const U& b) {
  return a && *a == b;
}
template <class T, class U>
bool operator!=(const Optional<T>& a, const U& b) {
  return !(a == b);
}

}  // namespace syntax
