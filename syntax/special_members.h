// Copy, move and destruction declared in a class and defaulted in one
// source. For types whose members are costly templates to instantiate (the
// `std::variant`s of the syntax tree, the token model): defined out of
// line, they are compiled once, in the source that defines them, rather
// than in every unit that copies or destroys one.
#pragma once

#define WEXOM_SPECIAL_MEMBERS(T)          \
  T(const T& other);                \
  T(T&& other) noexcept;            \
  T& operator=(const T& other);     \
  T& operator=(T&& other) noexcept; \
  ~T()

#define WEXOM_DEFAULT_SPECIAL_MEMBERS(T)               \
  T::T(const T& other) = default;                \
  T::T(T&& other) noexcept = default;            \
  T& T::operator=(const T& other) = default;     \
  T& T::operator=(T&& other) noexcept = default; \
  T::~T() = default
