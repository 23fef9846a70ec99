// The public entry points of the syntax layer. Each consumes its whole input
// and returns the node or the error as a value; no parse failure leaves
// them as an exception.
//
// The `parse_lit_*` functions read the value of a string literal as Rust
// syntax, every token carrying the literal's span, so that whatever the
// compiler later reports about those tokens points at the string the user
// wrote. Their errors are placed at the literal too.
#pragma once

#include <stdexcept>
#include <utility>
#include <vector>

#include "syntax/attr.h"
#include "syntax/error.h"
#include "syntax/generics.h"
#include "syntax/item.h"
#include "syntax/lifetime.h"
#include "syntax/lit.h"
#include "syntax/one_of.h"
#include "syntax/path.h"
#include "syntax/token.h"
#include "syntax/type.h"

namespace syntax {

// A parsed node or the error that stopped the parse.
template <class T>
class Parsed {
 public:
  Parsed(T value) : result_(std::move(value)) {}      // NOLINT: implicit on purpose
  Parsed(Error error) : result_(std::move(error)) {}  // NOLINT: implicit on purpose

  bool ok() const { return result_.index() == 0; }
  explicit operator bool() const { return ok(); }

  const T& value() const& {
    if (!ok()) throw std::logic_error("Parsed::value on a failed parse");
    return result_.template unchecked<0>();
  }
  T value() && {
    if (!ok()) throw std::logic_error("Parsed::value on a failed parse");
    return std::move(result_.template unchecked<0>());
  }
  const Error& error() const {
    if (ok()) throw std::logic_error("Parsed::error on a successful parse");
    return result_.template unchecked<1>();
  }

 private:
  OneOf<T, Error> result_;
};

// The item under a derive: exactly one struct, enum or union.
Parsed<Item> parse_item(const TokenStream& tokens);

// The content of an attribute as one meta item (`#[wexom(...)]` gives the
// list keyed `wexom`).
Parsed<Meta> parse_attribute_meta(const Attribute& attr);

// The value of `lit` split into tokens, each given the literal's span.
Parsed<TokenStream> lit_tokens(const LitStr& lit);

// A path with type-style arguments (`a::B<T>`).
Parsed<Path> parse_lit_path(const LitStr& lit);
// An expression path (`a::f`, `T::f::<U>`, `<T as Tr>::f`).
Parsed<ExprPath> parse_lit_expr_path(const LitStr& lit);
Parsed<Type> parse_lit_type(const LitStr& lit);
// A where clause, `where` included in the text.
Parsed<WhereClause> parse_lit_where_clause(const LitStr& lit);
// Lifetimes joined by `+`: at least one, no stray `+`.
Parsed<std::vector<Lifetime>> parse_lit_lifetimes(const LitStr& lit);

}  // namespace syntax
