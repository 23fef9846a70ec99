/*
 * Holds the outcome of an expansion as one of two alternatives, built by a named factory and read
 * back through accessors that panic on the wrong case.
 */
#include "src/expansion.h"

#include <utility>

#include "syntax/panic.h"

// Tokens must remain alternative 0 and errors 1: `ok()` and both accessors select by position.
Expansion::Expansion(syntax::OneOf<syntax::TokenStream, std::vector<syntax::Error>> result)
    : result_(std::move(result)) {}

Expansion Expansion::generated(syntax::TokenStream tokens) {
  return Expansion(std::move(tokens));
}

Expansion Expansion::failed(std::vector<syntax::Error> errors) {
  if (errors.empty()) syntax::unreachable("an expansion fails with at least one error");
  return Expansion(std::move(errors));
}

const syntax::TokenStream& Expansion::tokens() const {
  if (!ok()) syntax::unreachable("tokens of a failed expansion");
  return result_.template unchecked<0>();
}

const std::vector<syntax::Error>& Expansion::errors() const {
  if (ok()) syntax::unreachable("errors of a successful expansion");
  return result_.template unchecked<1>();
}
