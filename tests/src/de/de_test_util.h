// The input model of an item for the Deserialize side, with its
// parameters, and the printed form of generated tokens without spaces.
#pragma once

#include <string>
#include <string_view>

#include "src/de/params.h"
#include "src/fragment.h"
#include "tests/src/model_test_util.h"
#include "tests/syntax/syntax_test_util.h"

namespace de_testing {

class DeModel {
 public:
  explicit DeModel(std::string_view text)
      : model_(text, internals::Derive::Deserialize), params_(de::Parameters::new_(model_.cont())) {}

  const internals::ast::Container& cont() const { return model_.cont(); }
  const de::Parameters& params() const { return params_; }

 private:
  gen_testing::Model model_;
  de::Parameters params_;
};

// Tokens printed and squashed, to compare with Rust written with spaces.
template <class Node>
std::string de_compact(const Node& node) {
  return syntax::testing::compact(node);
}
inline std::string de_compact(const fragment::Fragment& f) {
  return syntax::testing::compact(fragment::Stmts(f));
}
inline std::string de_squash(std::string_view rust) { return syntax::testing::squash(rust); }

}  // namespace de_testing
