// The one way a derive ends early after the input was checked: a broken
// internal invariant, or the const-generics stop. The C interface catches
// `Panic` like any other exception, and the bridge panics with exactly its
// message.
#pragma once

#include <exception>
#include <string>

namespace syntax {

class Panic final : public std::exception {
 public:
  explicit Panic(std::string message) : message_(std::move(message)) {}
  const char* what() const noexcept override { return message_.c_str(); }

 private:
  std::string message_;
};

[[noreturn]] void panic(std::string message);

// The text of a failed invariant that the checks guarantee.
[[noreturn]] void unreachable(const std::string& detail);

}  // namespace syntax
