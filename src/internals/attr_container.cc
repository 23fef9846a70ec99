// The container reader: every `#[wexom(...)]` entry on the item, in source
// order, into the container settings, then the tag and identifier
// decisions.
#include <string>
#include <utility>

#include "src/internals/attr.h"
#include "src/internals/attr_decide.h"
#include "src/internals/attr_entries.h"
#include "src/internals/attr_holder.h"
#include "src/internals/attr_lifetimes.h"
#include "src/internals/attr_parse.h"
#include "src/internals/attr_sides.h"
#include "src/internals/ctxt.h"
#include "syntax/item.h"
#include "syntax/optional.h"

namespace internals::attr {

namespace {

// The working holders, created in this order; the texts are what a
// duplicate message names.
struct ContainerHolders {
  // The two sides of a setting share one text, because the user writes a single key such as
  // `rename` for both and a message should name that key.
  explicit ContainerHolders(const Ctxt& cx)
      : ser_name(Attr<std::string>::none(cx, "rename")),
        de_name(Attr<std::string>::none(cx, "rename")),
        transparent(BoolAttr::none(cx, "transparent")),
        deny_unknown_fields(BoolAttr::none(cx, "deny_unknown_fields")),
        default_(Attr<Default>::none(cx, "default")),
        rename_all_ser_rule(Attr<case_::RenameRule>::none(cx, "rename_all")),
        rename_all_de_rule(Attr<case_::RenameRule>::none(cx, "rename_all")),
        ser_bound(Attr<WherePredicates>::none(cx, "bound")),
        de_bound(Attr<WherePredicates>::none(cx, "bound")),
        untagged(BoolAttr::none(cx, "untagged")),
        internal_tag(Attr<std::string>::none(cx, "tag")),
        content(Attr<std::string>::none(cx, "content")),
        type_from(Attr<syntax::Type>::none(cx, "from")),
        type_into(Attr<syntax::Type>::none(cx, "into")),
        remote(Attr<syntax::Path>::none(cx, "remote")),
        field_identifier(BoolAttr::none(cx, "field_identifier")),
        variant_identifier(BoolAttr::none(cx, "variant_identifier")),
        wexom_path(Attr<syntax::Path>::none(cx, "crate")) {}

  // Each side has its own holder because the list form of an entry can set one side and leave the
  // other unset.
  Attr<std::string> ser_name;
  Attr<std::string> de_name;
  BoolAttr transparent;
  BoolAttr deny_unknown_fields;
  Attr<Default> default_;
  Attr<case_::RenameRule> rename_all_ser_rule;
  Attr<case_::RenameRule> rename_all_de_rule;
  Attr<WherePredicates> ser_bound;
  Attr<WherePredicates> de_bound;
  // `untagged`, `internal_tag` and `content` only gain a meaning together. The entry functions
  // just store them, and `decide_tag` weighs them once all entries are read.
  BoolAttr untagged;
  Attr<std::string> internal_tag;
  Attr<std::string> content;
  Attr<syntax::Type> type_from;
  Attr<syntax::Type> type_into;
  Attr<syntax::Path> remote;
  // This flag and the next are likewise stored on their own and weighed together afterwards, by
  // `decide_identifier`.
  BoolAttr field_identifier;
  BoolAttr variant_identifier;
  Attr<syntax::Path> wexom_path;
};

// What each entry function receives. It holds references only, to things that live as long as the
// call to `Container::from_ast` that made it.
struct ContainerReading {
  const Ctxt& cx;
  const syntax::Item& item;
  ContainerHolders& h;
};

// Whether a setting that needs named fields (or, with `enums_too`, an enum)
// fits the item. A struct is told at its field list, the part that does
// not fit; an enum or union at its keyword.
bool container_fits_named_fields(const ContainerReading& r, bool enums_too, const char* message) {
  if (const syntax::DataStruct* data = r.item.as_struct()) {
    // Only the kind of the list counts, not how many fields it has.
    if (data->fields.kind == syntax::FieldsKind::Named) return true;
    r.cx.error_spanned_by(data->fields, message);
    return false;
  }
  // Looked at only for items that are not structs. A union is turned down whatever `enums_too`
  // says, and so is an enum when it is false.
  if (enums_too && r.item.kind() == syntax::ItemKind::Enum) return true;
  r.cx.error_spanned_by(r.item.keyword, message);
  return false;
}

// Structs and unions are both turned down here, and told at the keyword whatever their fields look
// like.
bool container_fits_enum(const ContainerReading& r, const char* message) {
  if (r.item.kind() == syntax::ItemKind::Enum) return true;
  r.cx.error_spanned_by(r.item.keyword, message);
  return false;
}

// Dereferences `meta.value`, so it may serve only entries of the `key = value` form. The functions
// that call it stand in `NameValue` rows of the table below.
syntax::Optional<std::string> container_string(const ContainerReading& r, const syntax::Meta& meta) {
  syntax::Optional<syntax::LitStr> lit = get_lit_str(r.cx, meta.key, meta.key, *meta.value);
  if (!lit) return std::nullopt;
  return lit->value();
}

void container_rename(ContainerReading& r, const syntax::Meta& meta) {
  syntax::Optional<std::string> name = container_string(r, meta);
  if (!name) return;
  // One string names both sides. The copy has to come before the move: the other way round, the
  // serialize name would be taken from a moved-from string.
  r.h.ser_name.set(meta.key, *name);
  r.h.de_name.set(meta.key, std::move(*name));
}

void container_rename_list(ContainerReading& r, const syntax::Meta& meta) {
  auto names = get_renames(r.cx, meta.entries.items);
  if (!names) return;
  // A side that the list does not mention keeps its holder as it was, so a separate entry can
  // still set it.
  if (names->ser) r.h.ser_name.set(meta.key, names->ser->value());
  if (names->de) r.h.de_name.set(meta.key, names->de->value());
}

void container_rename_all(ContainerReading& r, const syntax::Meta& meta) {
  read_rename_all(r.cx, meta, r.h.rename_all_ser_rule, r.h.rename_all_de_rule);
}

void container_rename_all_list(ContainerReading& r, const syntax::Meta& meta) {
  read_rename_all_list(r.cx, meta, r.h.rename_all_ser_rule, r.h.rename_all_de_rule);
}

void container_transparent(ContainerReading& r, const syntax::Meta& meta) {
  r.h.transparent.set_true(meta.key);
}

void container_deny_unknown_fields(ContainerReading& r, const syntax::Meta& meta) {
  r.h.deny_unknown_fields.set_true(meta.key);
}

void container_default(ContainerReading& r, const syntax::Meta& meta) {
  // Tested before anything is stored, so a misplaced `default` leaves the holder unset and the
  // container ends up with no default. That is why the fields of an enum are always read with
  // `None` as the container's default.
  if (!container_fits_named_fields(
          r, false, "#[wexom(default)] can only be used on structs with named fields")) {
    return;
  }
  r.h.default_.set(meta.key, Default::default_());
}

void container_default_path(ContainerReading& r, const syntax::Meta& meta) {
  syntax::Optional<syntax::ExprPath> path = parse_lit_into_expr_path(r.cx, meta.key, *meta.value);
  // A value that is no path ends the entry here, before the item is tested, so it does not get the
  // message about placement as well.
  if (!path) return;
  if (!container_fits_named_fields(
          r, false, "#[wexom(default = \"...\")] can only be used on structs with named fields")) {
    return;
  }
  r.h.default_.set(meta.key, Default::path(std::move(*path)));
}

void container_bound(ContainerReading& r, const syntax::Meta& meta) {
  read_bound(r.cx, meta, r.h.ser_bound, r.h.de_bound);
}

void container_bound_list(ContainerReading& r, const syntax::Meta& meta) {
  read_bound_list(r.cx, meta, r.h.ser_bound, r.h.de_bound);
}

void container_untagged(ContainerReading& r, const syntax::Meta& meta) {
  if (!container_fits_enum(r, "#[wexom(untagged)] can only be used on enums")) return;
  r.h.untagged.set_true(meta.key);
}

void container_tag(ContainerReading& r, const syntax::Meta& meta) {
  syntax::Optional<std::string> tag = container_string(r, meta);
  if (!tag) return;
  // Passing true lets enums through beside structs with named fields; tuple structs, unit structs
  // and unions are turned down.
  if (!container_fits_named_fields(
          r, true, "#[wexom(tag = \"...\")] can only be used on enums and structs with named fields")) {
    return;
  }
  r.h.internal_tag.set(meta.key, std::move(*tag));
}

void container_content(ContainerReading& r, const syntax::Meta& meta) {
  syntax::Optional<std::string> content = container_string(r, meta);
  if (!content) return;
  // Narrower than `tag`: a struct with named fields may carry a tag, but a content key is for
  // enums alone.
  if (!container_fits_enum(r, "#[wexom(content = \"...\")] can only be used on enums")) return;
  r.h.content.set(meta.key, std::move(*content));
}

void container_from(ContainerReading& r, const syntax::Meta& meta) {
  // The parse result is handed on as it is, empty or not, so no early return is needed.
  // `container_remote` has to look into its path first and therefore unwraps it itself.
  r.h.type_from.set_opt(meta.key, parse_lit_into_ty(r.cx, meta.key, *meta.value));
}

void container_into(ContainerReading& r, const syntax::Meta& meta) {
  r.h.type_into.set_opt(meta.key, parse_lit_into_ty(r.cx, meta.key, *meta.value));
}

// The path may be replaced before it is stored: for an item named `Foo`, a value of `Self` is
// stored as the path `Foo`.
void container_remote(ContainerReading& r, const syntax::Meta& meta) {
  syntax::Optional<syntax::Path> path = parse_lit_into_path(r.cx, meta.key, *meta.value);
  if (!path) return;
  // `Self` would mean the generated impl's own type, not the mirrored one;
  // it stands for the item, with the item's own span.
  if (is_primitive_path(*path, "Self")) path = syntax::Path::from_ident(r.item.ident);
  r.h.remote.set(meta.key, std::move(*path));
}

void container_field_identifier(ContainerReading& r, const syntax::Meta& meta) {
  // The item is not tested here, unlike for `untagged`; `decide_identifier` gets the item along
  // with both flags.
  r.h.field_identifier.set_true(meta.key);
}

void container_variant_identifier(ContainerReading& r, const syntax::Meta& meta) {
  r.h.variant_identifier.set_true(meta.key);
}

void container_crate(ContainerReading& r, const syntax::Meta& meta) {
  // A path of `Self` gets no special treatment here, as it does for `remote`.
  r.h.wexom_path.set_opt(meta.key, parse_lit_into_path(r.cx, meta.key, *meta.value));
}

// No two rows share key and form; a known key in a form missing here is
// unknown.
constexpr KeyRow<ContainerReading> container_rows[] = {
    {"rename", syntax::MetaKind::NameValue, container_rename},
    {"rename", syntax::MetaKind::List, container_rename_list},
    {"rename_all", syntax::MetaKind::NameValue, container_rename_all},
    {"rename_all", syntax::MetaKind::List, container_rename_all_list},
    {"transparent", syntax::MetaKind::Word, container_transparent},
    {"deny_unknown_fields", syntax::MetaKind::Word, container_deny_unknown_fields},
    {"default", syntax::MetaKind::Word, container_default},
    {"default", syntax::MetaKind::NameValue, container_default_path},
    {"bound", syntax::MetaKind::NameValue, container_bound},
    {"bound", syntax::MetaKind::List, container_bound_list},
    {"untagged", syntax::MetaKind::Word, container_untagged},
    {"tag", syntax::MetaKind::NameValue, container_tag},
    {"content", syntax::MetaKind::NameValue, container_content},
    {"from", syntax::MetaKind::NameValue, container_from},
    {"into", syntax::MetaKind::NameValue, container_into},
    {"remote", syntax::MetaKind::NameValue, container_remote},
    {"field_identifier", syntax::MetaKind::Word, container_field_identifier},
    {"variant_identifier", syntax::MetaKind::Word, container_variant_identifier},
    {"crate", syntax::MetaKind::NameValue, container_crate},
};

}  // namespace

// Works in two phases: the entries first fill the holders through the row table, then each holder
// is emptied into the record. The moves consume the holders, so nothing may read one again after
// its line below.
Container Container::from_ast(const Ctxt& cx, const syntax::Item& item) {
  ContainerHolders h(cx);
  ContainerReading reading{cx, item, h};
  // Has to finish before the first holder is emptied, because an entry may come in any order and a
  // later one can still fill a holder.
  read_wexom_entries(cx, item.attrs, "container", container_rows, reading);

  // Fields in this order, so that the decisions' messages follow every
  // entry's, the tag's before the identifier's.
  Container out;
  // The source name is what both sides fall back on when no `rename` was given. `rename_by_rules`
  // does not exist for the container, so its name is final here.
  out.name_ = Name::from_attrs(unraw(item.ident), std::move(h.ser_name), std::move(h.de_name),
                               nullptr);
  out.transparent_ = h.transparent.get();
  out.deny_unknown_fields_ = h.deny_unknown_fields.get();
  // An unset holder means that no default was written or that it was turned down; both end as
  // `none()`.
  out.default_value_ = std::move(h.default_).get().value_or(Default::none());
  // Each side falls back separately, so a rule given for serializing alone leaves the deserialize
  // names as they are.
  out.rename_all_rules_.serialize =
      std::move(h.rename_all_ser_rule).get().value_or(case_::RenameRule::None);
  out.rename_all_rules_.deserialize =
      std::move(h.rename_all_de_rule).get().value_or(case_::RenameRule::None);
  out.ser_bound_ = std::move(h.ser_bound).get();
  out.de_bound_ = std::move(h.de_bound).get();
  // Takes the three holders at once, since the representation depends on the combination and not
  // on a single entry.
  out.tag_ = decide_tag(cx, item, std::move(h.untagged), std::move(h.internal_tag),
                        std::move(h.content));
  // Settings that were not given stay empty from here on, and their accessors then return null.
  out.type_from_ = std::move(h.type_from).get();
  out.type_into_ = std::move(h.type_into).get();
  out.remote_ = std::move(h.remote).get();
  out.identifier_ = decide_identifier(cx, item, std::move(h.field_identifier),
                                      std::move(h.variant_identifier));
  // Not known yet, because the item's fields are read only after this record is built.
  // `rename_and_mark_flatten` sets the mark when it finds a flattened field.
  out.has_flatten_ = false;
  // Left empty without a `crate` entry; `wexom_path()` then supplies `_wexom`, while
  // `custom_wexom_path()` returns null, so callers can tell the two cases apart.
  out.wexom_path_ = std::move(h.wexom_path).get();
  return out;
}

}  // namespace internals::attr
