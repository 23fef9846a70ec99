// The span of a syntax node: that of its first token, or of its last for
// errors that cover the whole node; the call site when it prints nothing.
#pragma once

#include "syntax/span.h"
#include "syntax/token.h"

namespace syntax {

template <class Node>
Span first_span(const Node& node) {
  TokenStream tokens;
  to_tokens(node, tokens);
  return tokens.empty() ? Span::call_site() : tokens[0].span();
}

template <class Node>
Span last_span(const Node& node) {
  TokenStream tokens;
  to_tokens(node, tokens);
  return tokens.empty() ? Span::call_site() : tokens[tokens.size() - 1].span();
}

}  // namespace syntax
