// Helpers for the Serialize expansion tests: a checked model of an item
// parsed from source, and expected code compared as tokens, so that the
// expectations can be written as the Rust they stand for.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "src/internals/ast.h"
#include "src/internals/ctxt.h"
#include "src/ser/parameters.h"
#include "syntax/item.h"
#include "syntax/optional.h"
#include "syntax/token.h"
#include "tests/src/internals/front_end_test_util.h"

namespace ser::testing {

// Every token followed by one space, whatever its spacing, so that
// generated and expected code compare by their tokens alone.
inline void flat_into(const syntax::TokenStream& tokens, std::string& out) {
  for (const syntax::TokenTree& tree : tokens) {
    if (const syntax::Group* group = tree.group()) {
      static constexpr const char* kOpen[] = {"( ", "{ ", "[ ", ""};
      static constexpr const char* kClose[] = {") ", "} ", "] ", ""};
      out += kOpen[static_cast<int>(group->delimiter)];
      flat_into(group->stream, out);
      out += kClose[static_cast<int>(group->delimiter)];
    } else if (const syntax::Ident* ident = tree.ident()) {
      out += ident->to_string() + " ";
    } else if (const syntax::Punct* punct = tree.punct()) {
      out += std::string(1, punct->ch) + " ";
    } else {
      out += tree.literal()->text + " ";
    }
  }
}

inline std::string printed(const syntax::TokenStream& tokens) {
  std::string out;
  flat_into(tokens, out);
  return out;
}

// Rust source printed the same way. It must lex: its delimiters balance.
inline std::string rust(std::string_view source) { return printed(internals::testing::lex_source(source)); }

// An item, its model (which points into it) and the parameters built from
// that model. The input must be free of errors.
class Model {
 public:
  explicit Model(std::string_view source)
      : item_(std::make_unique<syntax::Item>(internals::testing::parse_source(source))),
        cont_(build(*item_)),
        params_(ser::Parameters::new_(*cont_)) {}

  const internals::ast::Container& cont() const { return *cont_; }
  const ser::Parameters& params() const { return params_; }
  const internals::ast::Data::Struct& data() const { return *cont_->data.as_struct(); }
  const internals::ast::Data::Enum& data_enum() const { return *cont_->data.as_enum(); }

 private:
  static syntax::Optional<internals::ast::Container> build(const syntax::Item& item) {
    internals::Ctxt cx;
    syntax::Optional<internals::ast::Container> cont =
        internals::ast::Container::from_ast(cx, item, internals::Derive::Serialize);
    std::vector<syntax::Error> errors = std::move(cx).check();
    for (const syntax::Error& e : errors) ADD_FAILURE() << internals::testing::describe(e);
    if (!cont) ADD_FAILURE() << "no model";
    return cont;
  }

  std::unique_ptr<syntax::Item> item_;
  syntax::Optional<internals::ast::Container> cont_;
  ser::Parameters params_;
};

}  // namespace ser::testing
