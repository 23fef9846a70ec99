// Settings with a serialize side and a deserialize side, read the same way
// wherever they are written: `rename_all` (container, variant) and `bound`
// (container, variant, field). The name-value form sets both sides, the
// list form each side it gives, the serialize side first; the holders are
// always given the entry's key, so a repetition is reported there once per
// side.
#pragma once

#include <vector>

namespace syntax {
struct Meta;
struct WherePredicate;
}  // namespace syntax

namespace internals {

class Ctxt;

namespace case_ {
class RenameRule;
}  // namespace case_

namespace attr {

template <class T>
class Attr;

// `rename_all = "..."`. A text that names no rule is reported at its string
// literal and sets nothing.
void read_rename_all(const Ctxt& cx, const syntax::Meta& meta, Attr<case_::RenameRule>& ser_rule,
                     Attr<case_::RenameRule>& de_rule);

// `rename_all(serialize = "...", deserialize = "...")`. The list is read
// like a `rename(...)` list, so its list messages name `rename`; a bad side
// does not keep the other from being set.
void read_rename_all_list(const Ctxt& cx, const syntax::Meta& meta,
                          Attr<case_::RenameRule>& ser_rule, Attr<case_::RenameRule>& de_rule);

// `bound = "..."`; the empty text gives both sides an empty list.
void read_bound(const Ctxt& cx, const syntax::Meta& meta,
                Attr<std::vector<syntax::WherePredicate>>& ser_bound,
                Attr<std::vector<syntax::WherePredicate>>& de_bound);

// `bound(serialize = "...", deserialize = "...")`.
void read_bound_list(const Ctxt& cx, const syntax::Meta& meta,
                     Attr<std::vector<syntax::WherePredicate>>& ser_bound,
                     Attr<std::vector<syntax::WherePredicate>>& de_bound);

}  // namespace attr
}  // namespace internals
