// What an expansion hands back to its derive entry: the generated tokens, or
// every input problem it recorded, in recording order. The two never mix:
// when there is any error, nothing was generated.
#pragma once

#include <vector>

#include "syntax/error.h"
#include "syntax/one_of.h"
#include "syntax/token.h"

class Expansion {
 public:
  static Expansion generated(syntax::TokenStream tokens);
  // `errors` is never empty: an expansion fails only by recording a problem.
  static Expansion failed(std::vector<syntax::Error> errors);

  bool ok() const { return result_.index() == 0; }
  // Each accessor expects its own case; the other is a broken invariant.
  const syntax::TokenStream& tokens() const;
  const std::vector<syntax::Error>& errors() const;

 private:
  explicit Expansion(syntax::OneOf<syntax::TokenStream, std::vector<syntax::Error>> result);

  syntax::OneOf<syntax::TokenStream, std::vector<syntax::Error>> result_;
};
