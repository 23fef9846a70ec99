// Builds the input model of an item written as source text, for the tests
// of the generation support. The item stays alive with the model, which
// borrows from it.
#pragma once

#include <gtest/gtest.h>

#include <stdexcept>
#include <string_view>
#include <vector>

#include "src/internals/ast.h"
#include "src/internals/ctxt.h"
#include "syntax/optional.h"
#include "tests/src/internals/front_end_test_util.h"
#include "tests/syntax/syntax_test_util.h"

namespace gen_testing {

class Model {
 public:
  explicit Model(std::string_view text,
                 internals::Derive derive = internals::Derive::Serialize)
      : item_(internals::testing::parse_source(text)), cont_(build(item_, derive)) {}
  Model(const Model&) = delete;
  Model& operator=(const Model&) = delete;

  const internals::ast::Container& cont() const { return *cont_; }
  const syntax::Generics& generics() const { return item_.generics; }

 private:
  static syntax::Optional<internals::ast::Container> build(const syntax::Item& item,
                                                           internals::Derive derive) {
    internals::Ctxt cx;
    auto cont = internals::ast::Container::from_ast(cx, item, derive);
    std::vector<syntax::Error> errors = std::move(cx).check();
    for (const syntax::Error& e : errors) ADD_FAILURE() << "model error: " << e.message;
    if (!cont) throw std::logic_error("no model for a union");
    return cont;
  }

  syntax::Item item_;
  syntax::Optional<internals::ast::Container> cont_;
};

}  // namespace gen_testing
