#include "src/dummy.h"

#include <utility>

#include "src/try_.h"
#include "syntax/nodes.h"
#include "syntax/quote.h"

namespace dummy {

namespace {

syntax::TokenStream dummy_use_wexom(const syntax::Path* wexom_path) {
  if (wexom_path != nullptr) {
    return syntax::quote(WEXOM_TEMPLATE("use #path as _wexom;"), {{"path", *wexom_path}});
  }
  // The clippy allowance is written as a tool lint: a `cfg_attr` on
  // `feature = "cargo-clippy"` draws `unexpected_cfgs` in every user crate.
  return syntax::quote(WEXOM_TEMPLATE(R"(
    #[allow(unknown_lints)]
    #[allow(clippy::useless_attribute)]
    #[allow(rust_2018_idioms)]
    extern crate wexom as _wexom;
  )"));
}

}  // namespace

std::string unraw(const syntax::Ident& ident) { return ident.name; }

syntax::TokenStream wrap_in_const(const syntax::Path* wexom_path, std::string_view trait_,
                                  const syntax::Ident& ty, syntax::TokenStream code) {
  std::string name = "_IMPL_";
  name += trait_;
  name += "_FOR_";
  name += unraw(ty);
  syntax::Ident dummy_const{std::move(name), syntax::Span::call_site()};
  // `non_local_definitions`: the lint fires on an `impl` inside a named
  // constant, which is exactly where generated implementations stand.
  return syntax::quote(WEXOM_TEMPLATE(R"(
    #[allow(non_upper_case_globals, unused_attributes, unused_qualifications, non_local_definitions)]
    const #dummy_const: () = {
      #use_wexom
      #try_replacement
      #code
    };
  )"),
                       {{"dummy_const", std::move(dummy_const)},
                        {"use_wexom", dummy_use_wexom(wexom_path)},
                        {"try_replacement", try_::replacement()},
                        {"code", std::move(code)}});
}

}  // namespace dummy
