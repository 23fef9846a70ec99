/*
 * Reads `rename_all` and `bound` settings into pairs of holders owned by the caller. Each reader
 * first gets its values from the readers of `attr_parse.h` and returns with the holders untouched
 * if that fails; only then does it fill the serialize holder, followed by the deserialize one.
 */
#include "src/internals/attr_sides.h"

#include <string>
#include <utility>

#include "src/internals/attr_holder.h"
#include "src/internals/attr_parse.h"
#include "src/internals/case_.h"
#include "src/internals/ctxt.h"
#include "syntax/attr.h"
#include "syntax/escape.h"
#include "syntax/lit.h"
#include "syntax/optional.h"

namespace internals::attr {

namespace {

// An unknown text such as `Snake` is reported here and comes back empty, so callers test the
// result or hand it to `set_opt` and add no message of their own.
syntax::Optional<case_::RenameRule> sides_rename_rule(const Ctxt& cx, const syntax::LitStr& lit) {
  syntax::Optional<case_::RenameRule> rule = case_::RenameRule::from_str(lit.value());
  if (!rule) {
    cx.error_spanned_by(lit, "unknown rename rule for #[wexom(rename_all = " +
                                 syntax::debug_string(lit.value()) + ")]");
  }
  return rule;
}

}  // namespace

void read_rename_all(const Ctxt& cx, const syntax::Meta& meta, Attr<case_::RenameRule>& ser_rule,
                     Attr<case_::RenameRule>& de_rule) {
  syntax::Optional<syntax::LitStr> lit = get_lit_str(cx, meta.key, meta.key, *meta.value);
  if (!lit) return;
  syntax::Optional<case_::RenameRule> rule = sides_rename_rule(cx, *lit);
  if (!rule) return;
  ser_rule.set(meta.key, *rule);
  de_rule.set(meta.key, *rule);
}

void read_rename_all_list(const Ctxt& cx, const syntax::Meta& meta,
                          Attr<case_::RenameRule>& ser_rule, Attr<case_::RenameRule>& de_rule) {
  auto sides = get_renames(cx, meta.entries.items);
  if (!sides) return;
  // A side that was not written does not touch its holder. One with an unknown rule passes an
  // empty result on, and the next side is still read.
  if (sides->ser) ser_rule.set_opt(meta.key, sides_rename_rule(cx, *sides->ser));
  if (sides->de) de_rule.set_opt(meta.key, sides_rename_rule(cx, *sides->de));
}

void read_bound(const Ctxt& cx, const syntax::Meta& meta, Attr<WherePredicates>& ser_bound,
                Attr<WherePredicates>& de_bound) {
  syntax::Optional<WherePredicates> predicates =
      parse_lit_into_where(cx, meta.key, meta.key, *meta.value);
  if (!predicates) return;
  // Copied here because the deserialize side needs the same list; the move must stay last.
  ser_bound.set(meta.key, *predicates);
  de_bound.set(meta.key, std::move(*predicates));
}

void read_bound_list(const Ctxt& cx, const syntax::Meta& meta, Attr<WherePredicates>& ser_bound,
                     Attr<WherePredicates>& de_bound) {
  auto sides = get_where_predicates(cx, meta.entries.items);
  if (!sides) return;
  ser_bound.set_opt(meta.key, std::move(sides->ser));
  de_bound.set_opt(meta.key, std::move(sides->de));
}

}  // namespace internals::attr
