#include "src/internals/attr_holder.h"

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "src/internals/attr.h"
#include "syntax/optional.h"

namespace internals::attr {

namespace {

// Into a list kept ascending, byte by byte, each text once.
void insert_sorted(std::vector<std::string>& sorted, std::string text) {
  std::size_t at = 0;
  while (at < sorted.size() && sorted[at] < text) ++at;
  if (at < sorted.size() && sorted[at] == text) return;
  sorted.insert(sorted.begin() + static_cast<std::ptrdiff_t>(at), std::move(text));
}

}  // namespace

void report_duplicate(const Ctxt& cx, const char* name, syntax::TokenStream tokens) {
  cx.error_spanned_by(std::move(tokens), "duplicate wexom attribute `" + std::string(name) + "`");
}

std::string unraw(const syntax::Ident& ident) {
  // The token keeps a raw identifier's text without `r#` already.
  return ident.name;
}

Name Name::from_attrs(std::string source_name, Attr<std::string>&& ser_name,
                      Attr<std::string>&& de_name, VecAttr<std::string>* de_aliases) {
  Name name;
  if (de_aliases != nullptr) {
    // Ordered byte by byte on the UTF-8 form, each text once; a single
    // alias, the usual `rename`, is in order as it is.
    std::vector<std::string> aliases = std::move(*de_aliases).get();
    if (aliases.size() <= 1) {
      name.deserialize_aliases_ = std::move(aliases);
    } else {
      for (std::string& alias : aliases) insert_sorted(name.deserialize_aliases_, std::move(alias));
    }
  }
  syntax::Optional<std::string> ser = std::move(ser_name).get();
  syntax::Optional<std::string> de = std::move(de_name).get();
  name.serialize_renamed_ = ser.has_value();
  name.serialize_ = ser ? std::move(*ser) : source_name;
  name.deserialize_renamed_ = de.has_value();
  name.deserialize_ = de ? std::move(*de) : std::move(source_name);
  return name;
}

}  // namespace internals::attr
