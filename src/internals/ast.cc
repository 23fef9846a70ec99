/*
 * Turns the parsed syntax of one derive into the model that later stages read, and supplies the
 * walk over its fields. `Container::from_ast` reads the container's settings first, because their
 * default is handed down to the fields, then builds the variants or fields, renames them and runs
 * the checks on the finished model. Structs and enum variants share `struct_from_ast`, which pairs
 * a style with a list of fields. The `AllFields` iterator hides the difference between a struct
 * and an enum by keeping a variant and a field position.
 */
#include "src/internals/ast.h"

#include <utility>

#include "src/internals/check.h"
#include "src/internals/ctxt.h"
#include "syntax/item.h"
#include "syntax/optional.h"
#include "syntax/panic.h"
#include "syntax/spanned.h"
#include "syntax/visibility.h"

namespace internals::ast {

// An unnamed field is known by its position alone: the second field of a tuple has `index` 1 and
// becomes unnamed member 1.
Field::Field(const Ctxt& cx, std::size_t index, const syntax::Field& field, const attr::Variant* variant,
             const attr::Default& container_default)
    : member(field.ident ? syntax::Member::named(*field.ident)
                         : syntax::Member::unnamed(static_cast<std::uint32_t>(index))),
      attrs(attr::Field::from_ast(cx, index, field, variant, container_default)),
      ty(field.ty),
      original(field) {}

// The first of the tokens the field prints as, found without printing it:
// generators ask for it once or more for every field.
syntax::Span Field::first_span() const {
  // The tests follow the order in which a field is written: attributes, visibility, name, colon,
  // type. For `pub x: u8` the answer is the span of `pub`, for `x: u8` that of `x`. A new leading
  // token needs its test at the matching place.
  if (!original.attrs.empty()) return original.attrs.front().pound.span;
  if (!original.vis.tokens.empty()) return original.vis.tokens[0].span();
  if (original.ident) return original.ident_group ? *original.ident_group : original.ident->span;
  if (original.colon) return original.colon->span;
  return syntax::first_span(original.ty);
}

namespace {

Style ast_style_of(const syntax::Fields& fields) {
  switch (fields.kind) {
    case syntax::FieldsKind::Named: return Style::Struct;
    // Only a count of one makes a newtype, so an empty `()` list is a `Tuple` with no fields, not
    // a `Unit`.
    case syntax::FieldsKind::Unnamed: return fields.fields.size() == 1 ? Style::Newtype : Style::Tuple;
    case syntax::FieldsKind::Unit: return Style::Unit;
  }
  syntax::unreachable("a field list is named, unnamed or absent");
}

std::vector<Field> fields_from_ast(const Ctxt& cx, const syntax::Punctuated<syntax::Field>& fields,
                                   const attr::Variant* attrs, const attr::Default& container_default) {
  std::vector<Field> out;
  out.reserve(fields.size());
  for (std::size_t i = 0; i < fields.size(); ++i) out.emplace_back(cx, i, fields[i], attrs, container_default);
  return out;
}

std::pair<Style, std::vector<Field>> struct_from_ast(const Ctxt& cx, const syntax::Fields& fields,
                                                     const attr::Variant* attrs,
                                                     const attr::Default& container_default) {
  Style style = ast_style_of(fields);
  // With no field list there is nothing to read, so the vector stays empty.
  if (style == Style::Unit) return {style, {}};
  return {style, fields_from_ast(cx, fields.fields, attrs, container_default)};
}

std::vector<Variant> enum_from_ast(const Ctxt& cx, const syntax::DataEnum& data,
                                   const attr::Default& container_default) {
  std::vector<Variant> out;
  out.reserve(data.variants.size());
  for (const syntax::Variant& variant : data.variants) out.emplace_back(cx, variant, container_default);
  return out;
}

// Renames by the `rename_all` rules, variants by the container's and each
// variant's fields by the variant's own, and marks the container when any
// field is flattened.
void rename_and_mark_flatten(attr::Container& attrs, Data& data) {
  // Names are overwritten in place, so this must run once per model: a second pass would convert
  // names that are already converted.
  bool has_flatten = false;
  auto rename_fields = [&has_flatten](std::vector<Field>& fields, const attr::RenameAllRules& rules) {
    for (Field& field : fields) {
      if (field.attrs.flatten()) has_flatten = true;
      field.attrs.rename_by_rules(rules);
    }
  };
  if (Data::Enum* data_enum = data.as_enum()) {
    for (Variant& variant : data_enum->variants) {
      // The container's rules stop at the variant names. A field inside a variant is converted
      // only if that variant has a `rename_all` of its own.
      variant.attrs.rename_by_rules(attrs.rename_all_rules());
      rename_fields(variant.fields, variant.attrs.rename_all_rules());
    }
  } else {
    // `as_struct()` is used without a null test, so `data` must already hold an enum or a struct;
    // `from_ast` returns early for a union.
    rename_fields(data.as_struct()->fields, attrs.rename_all_rules());
  }
  if (has_flatten) attrs.mark_has_flatten();
}

}  // namespace

Variant::Variant(const Ctxt& cx, const syntax::Variant& variant, const attr::Default& container_default)
    : ident(variant.ident), attrs(attr::Variant::from_ast(cx, variant)), style(Style::Unit), original(variant) {
  // `attrs` is complete by now, since members are initialized before the body runs, so the fields
  // can be read with it. `Unit` above only holds the place until the real style is known.
  auto [variant_style, variant_fields] = struct_from_ast(cx, variant.fields, &attrs, container_default);
  style = variant_style;
  fields = std::move(variant_fields);
}

Data::Data() = default;
Data::Data(const Data& other) = default;
Data::Data(Data&& other) noexcept = default;
Data& Data::operator=(Data&& other) noexcept = default;
Data::~Data() = default;

syntax::Optional<Container> Container::from_ast(const Ctxt& cx, const syntax::Item& item,
                                              internals::Derive derive) {
  attr::Container attrs = attr::Container::from_ast(cx, item);
  Data data;
  if (const syntax::DataEnum* data_enum = item.as_enum()) {
    data.value = Data::Enum{enum_from_ast(cx, *data_enum, attrs.default_())};
  } else if (const syntax::DataStruct* data_struct = item.as_struct()) {
    // A struct's fields have no enclosing variant, hence the null settings.
    auto [style, fields] = struct_from_ast(cx, data_struct->fields, nullptr, attrs.default_());
    data.value = Data::Struct{style, std::move(fields)};
  } else {
    cx.error_spanned_by(item, "Wexom does not support derive for unions");
    return std::nullopt;
  }
  rename_and_mark_flatten(attrs, data);

  syntax::Optional<Container> cont(Container{item.ident, std::move(attrs), std::move(data), item.generics, item});
  // The checks see the names after renaming and the flatten mark already set. The container is
  // returned whatever they record, so a result does not mean that the item had no problems.
  check::check(cx, *cont, derive);
  return cont;
}

AllFields Data::all_fields() const { return AllFields(*this); }

bool Data::has_getter() const {
  for (const Field& field : all_fields()) {
    if (field.attrs.getter() != nullptr) return true;
  }
  return false;
}

AllFields::iterator::iterator(const Data* data, std::size_t variant, std::size_t field)
    : data_(data), variant_(variant), field_(field) {
  // Needed at the start too: if the first variant has no fields, `begin()` must already stand on
  // the first field of a later one.
  skip_empty_variants();
}

const Field& AllFields::iterator::operator*() const {
  if (const Data::Struct* data_struct = data_->as_struct()) return data_struct->fields[field_];
  return data_->as_enum()->variants[variant_].fields[field_];
}

AllFields::iterator& AllFields::iterator::operator++() {
  ++field_;
  skip_empty_variants();
  return *this;
}

// In an enum, moves past variants whose fields are used up, so the iterator
// stands on a field or at the end.
void AllFields::iterator::skip_empty_variants() {
  const Data::Enum* data_enum = data_->as_enum();
  if (data_enum == nullptr) return;
  // With variants of 2, 0 and 1 fields, stepping on from (0, 1) gives (0, 2), which moves over (1,
  // 0) to (2, 0). The next step gives (2, 1) and then (3, 0), which is the end.
  while (variant_ < data_enum->variants.size() && field_ >= data_enum->variants[variant_].fields.size()) {
    ++variant_;
    field_ = 0;
  }
}

AllFields::iterator AllFields::begin() const { return iterator(data_, 0, 0); }

// Must be the very position that `++` arrives at, as iterators are compared by both counters:
// field count for a struct, variant count with field 0 for an enum. An enum without variants
// starts at (0, 0), which equals its end.
AllFields::iterator AllFields::end() const {
  if (const Data::Struct* data_struct = data_->as_struct()) {
    return iterator(data_, 0, data_struct->fields.size());
  }
  return iterator(data_, data_->as_enum()->variants.size(), 0);
}

}  // namespace internals::ast
