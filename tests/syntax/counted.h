// A value that counts its live instances, for the tests of the sum types:
// a copy, move, assignment or reset that leaks or destroys twice shows in
// `Counted::live`.
#pragma once

#include <string>
#include <utility>

namespace syntax::testing {

struct Counted {
  static inline int live = 0;
  std::string text;
  explicit Counted(std::string t = "") : text(std::move(t)) { ++live; }
  Counted(const Counted& other) : text(other.text) { ++live; }
  Counted(Counted&& other) noexcept : text(std::move(other.text)) { ++live; }
  Counted& operator=(const Counted&) = default;
  Counted& operator=(Counted&&) = default;
  ~Counted() { --live; }
  friend bool operator==(const Counted& a, const Counted& b) { return a.text == b.text; }
};

}  // namespace syntax::testing
