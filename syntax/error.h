// An error located at the tokens of a syntax node: the start span is that of
// its first token, the end span that of its last. A compile error is reported
// over the range between them.
#pragma once

#include <string>

#include "syntax/span.h"

namespace syntax {

struct Error {
  std::string message;
  Span start;
  Span end;

  static Error at(Span span, std::string message) {
    return Error{std::move(message), span, span};
  }

  friend bool operator==(const Error& a, const Error& b) {
    return a.message == b.message && a.start == b.start && a.end == b.end;
  }
};

}  // namespace syntax
