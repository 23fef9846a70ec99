#include "src/try_.h"

#include "syntax/quote.h"

namespace try_ {

syntax::TokenStream replacement() {
  // The question-mark operator would convert the error through `From`;
  // generated code must pass the deserializer's or serializer's error on
  // as it is. Without a hole the template keeps its trees ready, shared by
  // every derive.
  return syntax::quote(WEXOM_TEMPLATE(R"(
    #[allow(unused_macros)]
    macro_rules! try {
      ($__expr:expr) => {
        match $__expr {
          _wexom::export::Ok(__val) => __val,
          _wexom::export::Err(__err) => {
            return _wexom::export::Err(__err);
          }
        }
      }
    }
  )"));
}

}  // namespace try_
