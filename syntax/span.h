// A source location as the derive sees it.
//
// Tokens that come from the compiler carry an id that the bridge maps back to
// the compiler's own span; id 0 is the call site of the derive. Tokens lexed
// from text (tests, the expand tool) also carry the line and column they were
// read at, so a message can be placed in the file.
#pragma once

#include <cstdint>

namespace syntax {

struct Span {
  std::uint32_t id = 0;
  std::uint32_t line = 0;    // 1-based; 0 when unknown
  std::uint32_t column = 0;  // 1-based, in characters; 0 when unknown

  static constexpr Span call_site() { return Span{}; }

  friend bool operator==(const Span& a, const Span& b) {
    return a.id == b.id && a.line == b.line && a.column == b.column;
  }
  friend bool operator!=(const Span& a, const Span& b) { return !(a == b); }
};

}  // namespace syntax
