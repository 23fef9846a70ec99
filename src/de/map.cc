#include "src/de/map.h"

#include "syntax/panic.h"

namespace de {

fragment::Fragment deserialize_map(const syntax::TokenStream&, const Parameters&,
                                   const std::vector<internals::ast::Field>&, const internals::attr::Container&) {
  syntax::panic("wexom_derive: deserializing braced structs from maps is not built yet");
}

}  // namespace de
