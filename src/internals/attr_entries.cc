/*
 * Builds the messages the entry walk reports, one placed at the literal and one at the key, so
 * `foo` among a field's entries gives "unknown wexom field attribute `foo`".
 */
#include "src/internals/attr_entries.h"

#include <string>

#include "src/internals/ctxt.h"

namespace internals::attr {

void report_literal_entry(const Ctxt& cx, const syntax::Lit& lit, const char* what) {
  cx.error_spanned_by(lit, "unexpected literal in wexom " + std::string(what) + " attribute");
}

void report_unknown_key(const Ctxt& cx, const syntax::Ident& key, const char* what) {
  cx.error_spanned_by(key, "unknown wexom " + std::string(what) + " attribute `" +
                               key.to_string() + "`");
}

}  // namespace internals::attr
