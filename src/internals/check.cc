/*
 * Looks for settings that contradict each other on one container and records each clash in the
 * context, so a failed check does not keep the next one from running. check() hands the same
 * context and container to seven helpers, which share nothing else. Six of them only read the
 * container; the transparent one also writes to it, marking the field it settles on. No verdict is
 * returned, so a caller learns of problems from the context alone.
 */
#include "src/internals/check.h"

#include <string>
#include <vector>

#include "src/internals/ast.h"
#include "src/internals/ctxt.h"
#include "syntax/item.h"
#include "syntax/optional.h"
#include "syntax/type.h"

namespace internals::check {
namespace {

// The enum case is tested first, so an enum gets a single message whether or not it has a remote
// type. A struct passes once remote() is non-null.
void check_getter(const Ctxt& cx, const ast::Container& cont) {
  if (!cont.data.has_getter()) return;
  if (cont.data.as_enum() != nullptr) {
    cx.error_spanned_by(cont.original, "#[wexom(getter = \"...\")] is not allowed in an enum");
  } else if (cont.attrs.remote() == nullptr) {
    cx.error_spanned_by(cont.original,
                        "#[wexom(getter = \"...\")] can only be used in structs that have "
                        "#[wexom(remote = \"...\")]");
  }
}

void check_flatten_field(const Ctxt& cx, ast::Style style, const ast::Field& field) {
  if (!field.attrs.flatten()) return;
  if (style == ast::Style::Tuple) {
    cx.error_spanned_by(field.original, "#[wexom(flatten)] cannot be used on tuple structs");
  } else if (style == ast::Style::Newtype) {
    cx.error_spanned_by(field.original, "#[wexom(flatten)] cannot be used on newtype structs");
  }
}

void check_flatten(const Ctxt& cx, const ast::Container& cont) {
  if (const ast::Data::Struct* data = cont.data.as_struct()) {
    for (const ast::Field& field : data->fields) check_flatten_field(cx, data->style, field);
    return;
  }
  // Data that is not a struct is taken to be an enum, so as_enum() is dereferenced without a test;
  // a third kind of data would need handling before this line. The style passed on is the
  // variant's own, since one enum can mix styles.
  for (const ast::Variant& variant : cont.data.as_enum()->variants) {
    for (const ast::Field& field : variant.fields) check_flatten_field(cx, variant.style, field);
  }
}

// What the identifier rules say of one variant: a message, or nothing when
// it is accepted. The first matching rule decides.
syntax::Optional<std::string> check_identifier_variant(const ast::Container& cont,
                                                       const ast::Variant& variant, bool last) {
  attr::Identifier kind = cont.attrs.identifier();
  bool other = variant.attrs.other();
  bool untagged = cont.attrs.tag().kind == attr::TagType::Kind::None;
  // A variant marked `other` is decided entirely in this block, so the rules below see only
  // ordinary variants. Style is tested before position: a tuple variant marked `other` in the
  // middle of the enum gets the unit-variant message and not the position one.
  if (other) {
    if (kind == attr::Identifier::Variant) return "#[wexom(other)] may not be used on a variant identifier";
    if (kind == attr::Identifier::No && untagged) return "#[wexom(other)] cannot appear on untagged enum";
    if (variant.style != ast::Style::Unit) return "#[wexom(other)] must be on a unit variant";
    if (!last) return "#[wexom(other)] must be on the last variant";
    return std::nullopt;
  }
  // Outside identifier enums every style is accepted, and inside them a unit variant is accepted
  // at any position.
  if (kind == attr::Identifier::No || variant.style == ast::Style::Unit) return std::nullopt;
  if (kind == attr::Identifier::Field) {
    if (variant.style != ast::Style::Newtype) {
      return "#[wexom(field_identifier)] may only contain unit variants";
    }
    // A field identifier may end in one newtype variant. Given variants A, B(String), C, the
    // variant B has index 1, so `last` is 1 + 1 == 3, which is false, and the message names `B`.
    // Without C it would be accepted.
    if (!last) return "`" + variant.ident.to_string() + "` must be the last variant";
    return std::nullopt;
  }
  return "#[wexom(variant_identifier)] may only contain unit variants";
}

void check_identifier(const Ctxt& cx, const ast::Container& cont) {
  const ast::Data::Enum* data = cont.data.as_enum();
  if (data == nullptr) return;
  for (std::size_t i = 0; i < data->variants.size(); ++i) {
    const ast::Variant& variant = data->variants[i];
    bool last = i + 1 == data->variants.size();
    if (syntax::Optional<std::string> message = check_identifier_variant(cont, variant, last)) {
      cx.error_spanned_by(variant.original, *message);
    }
  }
}

// The tests are independent, so one variant can collect several errors; a field with both
// skip_serializing and skip_serializing_if adds two. They are all placed at the variant, which is
// why the text has to name the field.
void check_variant_skip_attrs_one(const Ctxt& cx, const ast::Variant& variant) {
  std::string name = "variant `" + variant.ident.to_string() + "` cannot have both ";
  if (variant.attrs.serialize_with() != nullptr) {
    if (variant.attrs.skip_serializing()) {
      cx.error_spanned_by(variant.original,
                          name + "#[wexom(serialize_with)] and #[wexom(skip_serializing)]");
    }
    for (const ast::Field& field : variant.fields) {
      std::string member = member_message(field.member);
      if (field.attrs.skip_serializing()) {
        cx.error_spanned_by(variant.original, name + "#[wexom(serialize_with)] and a field " + member +
                                                  " marked with #[wexom(skip_serializing)]");
      }
      if (field.attrs.skip_serializing_if() != nullptr) {
        cx.error_spanned_by(variant.original, name + "#[wexom(serialize_with)] and a field " + member +
                                                  " marked with #[wexom(skip_serializing_if)]");
      }
    }
  }
  // The reading half follows the writing half with one test fewer per field: there is no
  // conditional skip to look at.
  if (variant.attrs.deserialize_with() != nullptr) {
    if (variant.attrs.skip_deserializing()) {
      cx.error_spanned_by(variant.original,
                          name + "#[wexom(deserialize_with)] and #[wexom(skip_deserializing)]");
    }
    for (const ast::Field& field : variant.fields) {
      if (field.attrs.skip_deserializing()) {
        cx.error_spanned_by(variant.original, name + "#[wexom(deserialize_with)] and a field " +
                                                  member_message(field.member) +
                                                  " marked with #[wexom(skip_deserializing)]");
      }
    }
  }
}

void check_variant_skip_attrs(const Ctxt& cx, const ast::Container& cont) {
  const ast::Data::Enum* data = cont.data.as_enum();
  if (data == nullptr) return;
  for (const ast::Variant& variant : data->variants) check_variant_skip_attrs_one(cx, variant);
}

// Whether a field of a struct variant is written or read under the name of
// the internal tag.
bool check_field_takes_tag(const ast::Field& field, const std::string& tag) {
  // The serialized name is compared, not the identifier: with tag "type", a field `kind` renamed
  // to "type" conflicts. A field skipped when writing can still conflict through its aliases
  // below.
  if (!field.attrs.skip_serializing() && field.attrs.name().serialize_name() == tag) return true;
  // Aliases matter only for reading, so they are ignored on a field that is never read.
  if (field.attrs.skip_deserializing()) return false;
  for (const std::string& name : field.attrs.aliases()) {
    if (name == tag) return true;
  }
  return false;
}

void check_internal_tag_field_name_conflict(const Ctxt& cx, const ast::Container& cont) {
  const ast::Data::Enum* data = cont.data.as_enum();
  const attr::TagType& tag = cont.attrs.tag();
  if (data == nullptr || tag.kind != attr::TagType::Kind::Internal) return;
  for (const ast::Variant& variant : data->variants) {
    if (variant.style != ast::Style::Struct) continue;
    for (const ast::Field& field : variant.fields) {
      if (check_field_takes_tag(field, tag.tag)) {
        cx.error_spanned_by(cont.original, "variant field name `" + tag.tag + "` conflicts with internal tag");
        // The message names the tag and not the field, so one error per container is enough;
        // returning leaves both loops.
        return;
      }
    }
  }
}

void check_adjacent_tag_conflict(const Ctxt& cx, const ast::Container& cont) {
  const attr::TagType& tag = cont.attrs.tag();
  // The two names are compared only for adjacent tagging, the kind that uses a content key beside
  // the tag.
  if (tag.kind != attr::TagType::Kind::Adjacent || tag.tag != tag.content) return;
  cx.error_spanned_by(cont.original,
                      "enum tags `" + tag.tag + "` for type and content conflict with each other");
}

// A clash with from or into does not end the check, so a shape error can be recorded after it. The
// shape errors do return, because the search below needs a struct that has fields.
void check_transparent(const Ctxt& cx, ast::Container& cont, Derive derive) {
  if (!cont.attrs.transparent()) return;
  if (cont.attrs.type_from() != nullptr) {
    cx.error_spanned_by(cont.original, "#[wexom(transparent)] is not allowed with #[wexom(from = \"...\")]");
  }
  if (cont.attrs.type_into() != nullptr) {
    cx.error_spanned_by(cont.original, "#[wexom(transparent)] is not allowed with #[wexom(into = \"...\")]");
  }
  ast::Data::Struct* data = cont.data.as_struct();
  if (data == nullptr) {
    cx.error_spanned_by(cont.original, "#[wexom(transparent)] is not allowed on an enum");
    return;
  }
  if (data->style == ast::Style::Unit) {
    cx.error_spanned_by(cont.original, "#[wexom(transparent)] is not allowed on a unit struct");
    return;
  }
  // Points into data->fields, which must not grow or be reordered before the mark is set. Marking
  // waits until the loop is over, so a struct with two eligible fields gets the error and no mark.
  // When serializing `{ a: T, b: PhantomData<T> }`, b is passed over and a is marked.
  ast::Field* candidate = nullptr;
  for (ast::Field& field : data->fields) {
    if (!allow_transparent(field, derive)) continue;
    if (candidate != nullptr) {
      cx.error_spanned_by(cont.original,
                          "#[wexom(transparent)] requires struct to have at most one transparent field");
      return;
    }
    candidate = &field;
  }
  if (candidate != nullptr) {
    candidate->attrs.mark_transparent();
  } else if (derive == Derive::Serialize) {
    cx.error_spanned_by(cont.original, "#[wexom(transparent)] requires at least one field that is not skipped");
  } else {
    cx.error_spanned_by(cont.original,
                        "#[wexom(transparent)] requires at least one field that is neither skipped nor "
                        "has a default");
  }
}

// Only the last path segment is compared, so `PhantomData<T>` and `std::marker::PhantomData<T>`
// both match, while an alias with another name does not. The emptiness test has to come before
// back().
bool check_is_phantom_data(const syntax::Type& ty) {
  const syntax::TypePath* path = ty.ungrouped().as<syntax::TypePath>();
  return path != nullptr && !path->path.segments.empty() && path->path.segments.back().ident == "PhantomData";
}

}  // namespace

// The context keeps errors in recording order, so reordering these calls changes the order in
// which the user sees the messages.
void check(const Ctxt& cx, ast::Container& cont, Derive derive) {
  check_getter(cx, cont);
  check_flatten(cx, cont);
  check_identifier(cx, cont);
  check_variant_skip_attrs(cx, cont);
  check_internal_tag_field_name_conflict(cx, cont);
  check_adjacent_tag_conflict(cx, cont);
  check_transparent(cx, cont, derive);
}

// A member without a name must have an index, which is therefore dereferenced untested. A field at
// position 0 gives `#0`.
std::string member_message(const syntax::Member& member) {
  if (const syntax::Ident* name = member.ident()) return "`" + name->to_string() + "`";
  return "#" + std::to_string(member.index()->index);
}

// A default rules a field out only when deserializing, so the two derives can disagree on one
// struct: with `a` plain and `b` defaulted, reading finds the single candidate `a`, while writing
// finds two and is refused.
bool allow_transparent(const ast::Field& field, Derive derive) {
  if (check_is_phantom_data(field.ty)) return false;
  if (derive == Derive::Serialize) return !field.attrs.skip_serializing();
  return !field.attrs.skip_deserializing() && field.attrs.default_().is_none();
}

}  // namespace internals::check
