// The variant reader: every `#[wexom(...)]` entry on one enum variant, in
// source order, into the variant settings.
#include <string>
#include <utility>
#include <vector>

#include "src/internals/attr.h"
#include "src/internals/attr_entries.h"
#include "src/internals/attr_holder.h"
#include "src/internals/attr_parse.h"
#include "src/internals/attr_sides.h"
#include "src/internals/ctxt.h"
#include "syntax/item.h"
#include "syntax/optional.h"

namespace internals::attr {

namespace {

// The working holders, created in this order; the texts are what a
// duplicate message names.
struct VariantHolders {
  // C++ initialises members in the order of their declaration below, whatever the order of this
  // list, so keep the two in step when adding a holder.
  explicit VariantHolders(const Ctxt& cx)
      : ser_name(Attr<std::string>::none(cx, "rename")),
        de_name(Attr<std::string>::none(cx, "rename")),
        de_aliases(VecAttr<std::string>::none(cx, "rename")),
        skip_deserializing(BoolAttr::none(cx, "skip_deserializing")),
        skip_serializing(BoolAttr::none(cx, "skip_serializing")),
        rename_all_ser_rule(Attr<case_::RenameRule>::none(cx, "rename_all")),
        rename_all_de_rule(Attr<case_::RenameRule>::none(cx, "rename_all")),
        ser_bound(Attr<WherePredicates>::none(cx, "bound")),
        de_bound(Attr<WherePredicates>::none(cx, "bound")),
        other(BoolAttr::none(cx, "other")),
        serialize_with(Attr<syntax::ExprPath>::none(cx, "serialize_with")),
        deserialize_with(Attr<syntax::ExprPath>::none(cx, "deserialize_with")),
        borrow(Attr<syntax::Meta>::none(cx, "borrow")) {}

  Attr<std::string> ser_name;
  // Filled only through `variant_add_de_name`. A variant that has `alias` entries but no
  // deserialize name leaves it empty.
  Attr<std::string> de_name;
  // Collects names from `rename`, `rename(deserialize = ...)` and `alias` alike, yet is created
  // under the text `rename`.
  VecAttr<std::string> de_aliases;
  // `skip` writes to this holder and the next, the same ones the two narrower words use. `skip,
  // skip_serializing` therefore sets the serialize holder twice, which counts as a repetition of
  // `skip_serializing`.
  BoolAttr skip_deserializing;
  BoolAttr skip_serializing;
  Attr<case_::RenameRule> rename_all_ser_rule;
  Attr<case_::RenameRule> rename_all_de_rule;
  Attr<WherePredicates> ser_bound;
  Attr<WherePredicates> de_bound;
  BoolAttr other;
  // Shared by `with` and `serialize_with`, as the next holder is by `with` and `deserialize_with`.
  // Writing both keys on one variant is a repetition, although each key appears once.
  Attr<syntax::ExprPath> serialize_with;
  Attr<syntax::ExprPath> deserialize_with;
  Attr<syntax::Meta> borrow;
};

// The single argument that the row functions share. It holds references only, so the context, the
// variant and the holders must outlive it, as they do in `from_ast`.
struct VariantReading {
  const Ctxt& cx;
  const syntax::Variant& variant;
  VariantHolders& h;
};

// A deserialize-side name: the first one given is the primary name, and
// every one is accepted.
void variant_add_de_name(VariantReading& r, const syntax::Meta& meta, const std::string& name) {
  // `set_if_none` makes a later name no repetition: after `rename(deserialize = "a", deserialize =
  // "b")` the primary name stays `a`, and both `a` and `b` are in `de_aliases`.
  r.h.de_name.set_if_none(name);
  r.h.de_aliases.insert(meta.key, name);
}

void variant_rename(VariantReading& r, const syntax::Meta& meta) {
  syntax::Optional<syntax::LitStr> lit = get_lit_str(r.cx, meta.key, meta.key, *meta.value);
  if (!lit) return;
  // The two sides treat a second `rename = "..."` differently: the serialize name is set again,
  // which is a repetition, while the deserialize side just gains one more accepted name.
  r.h.ser_name.set(meta.key, lit->value());
  variant_add_de_name(r, meta, lit->value());
}

void variant_rename_list(VariantReading& r, const syntax::Meta& meta) {
  auto names = get_multiple_renames(r.cx, meta.entries.items);
  if (!names) return;
  // The serialize name may be missing from a list that was read well. `rename(deserialize = "a")`
  // leaves `ser_name` alone, so a `rename(serialize = "b")` elsewhere on the variant can still set
  // it.
  if (names->first) r.h.ser_name.set(meta.key, names->first->value());
  for (const syntax::LitStr& name : names->second) variant_add_de_name(r, meta, name.value());
}

// Touches neither `ser_name` nor `de_name`: an alias is one more name to accept and does not
// become the primary one, even when it is written before a `rename`.
void variant_alias(VariantReading& r, const syntax::Meta& meta) {
  syntax::Optional<syntax::LitStr> lit = get_lit_str(r.cx, meta.key, meta.key, *meta.value);
  if (lit) r.h.de_aliases.insert(meta.key, lit->value());
}

void variant_rename_all(VariantReading& r, const syntax::Meta& meta) {
  read_rename_all(r.cx, meta, r.h.rename_all_ser_rule, r.h.rename_all_de_rule);
}

void variant_rename_all_list(VariantReading& r, const syntax::Meta& meta) {
  read_rename_all_list(r.cx, meta, r.h.rename_all_ser_rule, r.h.rename_all_de_rule);
}

void variant_skip(VariantReading& r, const syntax::Meta& meta) {
  r.h.skip_serializing.set_true(meta.key);
  r.h.skip_deserializing.set_true(meta.key);
}

void variant_skip_deserializing(VariantReading& r, const syntax::Meta& meta) {
  r.h.skip_deserializing.set_true(meta.key);
}

void variant_skip_serializing(VariantReading& r, const syntax::Meta& meta) {
  r.h.skip_serializing.set_true(meta.key);
}

void variant_other(VariantReading& r, const syntax::Meta& meta) { r.h.other.set_true(meta.key); }

void variant_bound(VariantReading& r, const syntax::Meta& meta) {
  read_bound(r.cx, meta, r.h.ser_bound, r.h.de_bound);
}

void variant_bound_list(VariantReading& r, const syntax::Meta& meta) {
  read_bound_list(r.cx, meta, r.h.ser_bound, r.h.de_bound);
}

// `with = "m"` names a module holding both functions: `m::serialize` and
// `m::deserialize`, the added segment at the call site.
void variant_with(VariantReading& r, const syntax::Meta& meta) {
  syntax::Optional<syntax::ExprPath> path = parse_lit_into_expr_path(r.cx, meta.key, *meta.value);
  // A path that does not parse sets neither holder, so `with` never leaves just one of the two
  // functions set.
  if (!path) return;
  // Each side needs its own path with a different last segment, so the first is a copy taken
  // before anything is appended. The original is moved only for the second; swapping the two steps
  // would copy from a path already moved away.
  syntax::ExprPath ser_path = *path;
  ser_path.push_segment(syntax::Ident{"serialize", syntax::Span::call_site()});
  syntax::ExprPath de_path = std::move(*path);
  de_path.push_segment(syntax::Ident{"deserialize", syntax::Span::call_site()});
  r.h.serialize_with.set(meta.key, std::move(ser_path));
  r.h.deserialize_with.set(meta.key, std::move(de_path));
}

void variant_serialize_with(VariantReading& r, const syntax::Meta& meta) {
  // A failed parse has been reported by the reader, so its empty result goes to `set_opt` without
  // a test here.
  r.h.serialize_with.set_opt(meta.key, parse_lit_into_expr_path(r.cx, meta.key, *meta.value));
}

void variant_deserialize_with(VariantReading& r, const syntax::Meta& meta) {
  r.h.deserialize_with.set_opt(meta.key, parse_lit_into_expr_path(r.cx, meta.key, *meta.value));
}

// Kept as written for the variant's single field, whose reader takes it
// as its own entry.
void variant_borrow(VariantReading& r, const syntax::Meta& meta) {
  const syntax::Fields& fields = r.variant.fields;
  // Accepts `V(T)` and refuses `V`, `V()`, `V(T, U)` and `V { x: T }`. The test comes before the
  // holder is set, so a stored `borrow` entry implies that there is exactly one unnamed field to
  // take it.
  if (fields.kind != syntax::FieldsKind::Unnamed || fields.fields.size() != 1) {
    r.cx.error_spanned_by(r.variant, "#[wexom(borrow)] may only be used on newtype variants");
    return;
  }
  // The whole meta item is stored, key and form included, because the table sends the word,
  // name-value and list forms here alike and their content is not looked at on the variant.
  r.h.borrow.set(meta.key, meta);
}

// A known key in a form missing here is unknown; `borrow` takes every form.
constexpr KeyRow<VariantReading> variant_rows[] = {
    {"rename", syntax::MetaKind::NameValue, variant_rename},
    {"rename", syntax::MetaKind::List, variant_rename_list},
    {"alias", syntax::MetaKind::NameValue, variant_alias},
    {"rename_all", syntax::MetaKind::NameValue, variant_rename_all},
    {"rename_all", syntax::MetaKind::List, variant_rename_all_list},
    {"skip", syntax::MetaKind::Word, variant_skip},
    {"skip_deserializing", syntax::MetaKind::Word, variant_skip_deserializing},
    {"skip_serializing", syntax::MetaKind::Word, variant_skip_serializing},
    {"other", syntax::MetaKind::Word, variant_other},
    {"bound", syntax::MetaKind::NameValue, variant_bound},
    {"bound", syntax::MetaKind::List, variant_bound_list},
    {"with", syntax::MetaKind::NameValue, variant_with},
    {"serialize_with", syntax::MetaKind::NameValue, variant_serialize_with},
    {"deserialize_with", syntax::MetaKind::NameValue, variant_deserialize_with},
    {"borrow", syntax::MetaKind::Word, variant_borrow},
    {"borrow", syntax::MetaKind::NameValue, variant_borrow},
    {"borrow", syntax::MetaKind::List, variant_borrow},
};

}  // namespace

// Works in two steps: the rows fill the holders from all attributes, then the holders are emptied
// into the result. Every attribute must be read before the first move, as the holders are where
// repetitions across separate attributes are noticed. Bad entries do not stop it; they are
// recorded in `cx` and a `Variant` is returned all the same.
Variant Variant::from_ast(const Ctxt& cx, const syntax::Variant& variant) {
  VariantHolders h(cx);
  VariantReading reading{cx, variant, h};
  read_wexom_entries(cx, variant.attrs, "variant", variant_rows, reading);

  Variant out;
  // Needs both `rename` and `alias` entries complete, since the primary names and the accepted
  // ones are settled in this one call. The name holders are moved in, while the aliases are passed
  // by pointer to the local holder.
  out.name_ = Name::from_attrs(unraw(variant.ident), std::move(h.ser_name), std::move(h.de_name),
                               &h.de_aliases);
  // A side without a usable rule becomes `RenameRule::None`, which returns names unchanged, so
  // later code can apply the rule without testing for one.
  out.rename_all_rules_.serialize =
      std::move(h.rename_all_ser_rule).get().value_or(case_::RenameRule::None);
  out.rename_all_rules_.deserialize =
      std::move(h.rename_all_de_rule).get().value_or(case_::RenameRule::None);
  // The bounds stay optional, unlike the rules above: an empty list from `bound = ""` is a setting
  // of its own and must not be merged with no bound at all.
  out.ser_bound_ = std::move(h.ser_bound).get();
  out.de_bound_ = std::move(h.de_bound).get();
  out.skip_deserializing_ = h.skip_deserializing.get();
  out.skip_serializing_ = h.skip_serializing.get();
  out.other_ = h.other.get();
  out.serialize_with_ = std::move(h.serialize_with).get();
  out.deserialize_with_ = std::move(h.deserialize_with).get();
  out.borrow_ = std::move(h.borrow).get();
  return out;
}

}  // namespace internals::attr
