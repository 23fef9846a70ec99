// The sum type of the syntax tree and the token model: one of a few
// alternatives, known by a one-byte index. It does what the tree needs of a
// variant (construct from an alternative, copy, move, compare, ask for an
// alternative, visit) and no more, written so that it costs a compiler
// little: every unit that sees a node type instantiates its sum type, and
// the standard library's variant costs about a second of compile time for
// each of the large ones, in its compile-time dispatch tables.
//
// Copying, moving and destroying dispatch on the index by a chain of
// comparisons that the optimiser turns into a jump. Asking for an
// alternative that is not held is a broken invariant: it panics.
#pragma once

#include <cstddef>
#include <initializer_list>
#include <new>
#include <type_traits>
#include <utility>

namespace syntax {

[[noreturn]] void one_of_panic();

// The empty alternative.
struct Monostate {
  friend bool operator==(Monostate, Monostate) { return true; }
};

namespace one_of_detail {

template <class T, class... Ts>
constexpr std::size_t index_of() {
  std::size_t i = 0;
  bool found = false;
  ((found = found || std::is_same_v<T, Ts>, i += found ? 0 : 1), ...);
  return i;
}

template <std::size_t I, class T, class... Ts>
struct At {
  using type = typename At<I - 1, Ts...>::type;
};
template <class T, class... Ts>
struct At<0, T, Ts...> {
  using type = T;
};

constexpr std::size_t max_of(std::initializer_list<std::size_t> values) {
  std::size_t m = 0;
  for (std::size_t v : values) m = v > m ? v : m;
  return m;
}

}  // namespace one_of_detail

template <class... Ts>
class OneOf {
 public:
  static constexpr std::size_t size = sizeof...(Ts);
  template <class T>
  static constexpr std::size_t index_of = one_of_detail::index_of<T, Ts...>();
  template <std::size_t I>
  using Alternative = typename one_of_detail::At<I, Ts...>::type;

  // The first alternative, default-constructed.
  OneOf() : index_(0) { new (storage_) Alternative<0>(); }

  template <class T, class U = std::remove_cv_t<std::remove_reference_t<T>>,
            class = std::enable_if_t<(index_of<U> < size)>>
  OneOf(T&& value) : index_(static_cast<unsigned char>(index_of<U>)) {
    new (storage_) U(std::forward<T>(value));
  }

  OneOf(const OneOf& other) : index_(other.index_) {
    each([&](auto i) { new (storage_) Alternative<i>(other.template unchecked<i>()); });
  }
  OneOf(OneOf&& other) noexcept : index_(other.index_) {
    each([&](auto i) { new (storage_) Alternative<i>(std::move(other.template unchecked<i>())); });
  }
  OneOf& operator=(const OneOf& other) {
    if (this != &other) *this = OneOf(other);
    return *this;
  }
  OneOf& operator=(OneOf&& other) noexcept {
    if (this == &other) return *this;
    destroy();
    index_ = other.index_;
    each([&](auto i) { new (storage_) Alternative<i>(std::move(other.template unchecked<i>())); });
    return *this;
  }
  template <class T, class U = std::remove_cv_t<std::remove_reference_t<T>>,
            class = std::enable_if_t<(index_of<U> < size)>>
  OneOf& operator=(T&& value) {
    return *this = OneOf(std::forward<T>(value));
  }
  ~OneOf() { destroy(); }

  std::size_t index() const { return index_; }

  template <class T>
  bool holds() const {
    return index_ == index_of<T>;
  }
  template <class T>
  T* get_if() {
    return holds<T>() ? std::launder(reinterpret_cast<T*>(storage_)) : nullptr;
  }
  template <class T>
  const T* get_if() const {
    return holds<T>() ? std::launder(reinterpret_cast<const T*>(storage_)) : nullptr;
  }
  template <class T>
  T& get() {
    if (!holds<T>()) one_of_panic();
    return *get_if<T>();
  }
  template <class T>
  const T& get() const {
    if (!holds<T>()) one_of_panic();
    return *get_if<T>();
  }

  // The alternative at I, which the caller knows is held.
  template <std::size_t I>
  Alternative<I>& unchecked() {
    return *std::launder(reinterpret_cast<Alternative<I>*>(storage_));
  }
  template <std::size_t I>
  const Alternative<I>& unchecked() const {
    return *std::launder(reinterpret_cast<const Alternative<I>*>(storage_));
  }

  // Calls `f` with the held alternative; every alternative must give `f`
  // the same result type.
  template <class F>
  decltype(auto) visit(F&& f) {
    return visit_from<0>(f, *this);
  }
  template <class F>
  decltype(auto) visit(F&& f) const {
    return visit_from<0>(f, *this);
  }

  friend bool operator==(const OneOf& a, const OneOf& b) {
    if (a.index_ != b.index_) return false;
    bool equal = false;
    a.each([&](auto i) { equal = a.template unchecked<i>() == b.template unchecked<i>(); });
    return equal;
  }

 private:
  // Calls `f` with the index held, as a constant.
  template <class F>
  void each(F&& f) const {
    each_of(f, std::index_sequence_for<Ts...>{});
  }
  template <class F, std::size_t... I>
  void each_of(F& f, std::index_sequence<I...>) const {
    (void)((index_ == I ? (f(std::integral_constant<std::size_t, I>{}), true) : false) || ...);
  }

  template <std::size_t I, class F, class V>
  static decltype(auto) visit_from(F& f, V& v) {
    if constexpr (I + 1 < size) {
      if (v.index_ != I) return visit_from<I + 1>(f, v);
    }
    return f(v.template unchecked<I>());
  }

  void destroy() {
    each([&](auto i) {
      using T = Alternative<i>;
      unchecked<i>().~T();
    });
  }

  alignas(Ts...) unsigned char storage_[one_of_detail::max_of({sizeof(Ts)...})];
  unsigned char index_;
};

template <class T, class... Ts>
T* get_if(OneOf<Ts...>* v) {
  return v->template get_if<T>();
}
template <class T, class... Ts>
const T* get_if(const OneOf<Ts...>* v) {
  return v->template get_if<T>();
}
template <class T, class... Ts>
T& get(OneOf<Ts...>& v) {
  return v.template get<T>();
}
template <class T, class... Ts>
const T& get(const OneOf<Ts...>& v) {
  return v.template get<T>();
}
template <class T, class... Ts>
bool holds_alternative(const OneOf<Ts...>& v) {
  return v.template holds<T>();
}
template <class F, class... Ts>
decltype(auto) visit(F&& f, OneOf<Ts...>& v) {
  return v.visit(std::forward<F>(f));
}
template <class F, class... Ts>
decltype(auto) visit(F&& f, const OneOf<Ts...>& v) {
  return v.visit(std::forward<F>(f));
}

}  // namespace syntax
