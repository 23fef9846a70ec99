#include "src/try_.h"

#include "syntax/quote.h"

namespace try_ {

syntax::TokenStream replacement() {
  // The question-mark operator would convert the error through `From`;
  // generated code must pass the deserializer's or serializer's error on
  // as it is. One `$` serves both places the metavariable is named.
  syntax::Punct dollar{'$', syntax::Spacing::Alone, syntax::Span::call_site()};
  return syntax::quote(WEXOM_TEMPLATE(R"(
    #[allow(unused_macros)]
    macro_rules! try {
      (#dollar __expr:expr) => {
        match #dollar __expr {
          _wexom::export::Ok(__val) => __val,
          _wexom::export::Err(__err) => {
            return _wexom::export::Err(__err);
          }
        }
      }
    }
  )"),
                       {{"dollar", dollar}});
}

}  // namespace try_
