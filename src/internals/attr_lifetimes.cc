#include "src/internals/attr_lifetimes.h"

#include "src/internals/ctxt.h"
#include "syntax/item.h"
#include "syntax/optional.h"
#include "syntax/path.h"
#include "syntax/type.h"

namespace internals::attr {

bool is_primitive_path(const syntax::Path& path, std::string_view name) {
  // `::str` and `std::str` both fail here, which keeps paths that merely end in the name from
  // matching.
  if (path.leading_colon || path.segments.size() != 1) return false;
  const syntax::PathSegment& segment = path.segments[0];
  if (!(segment.ident == name) || segment.parenthesized() != nullptr) return false;
  // `str<>` is still the bare name: empty brackets add nothing.
  const syntax::AngleBracketedArgs* args = segment.angle_bracketed();
  return args == nullptr || args->args.empty();
}

bool is_primitive_type(const syntax::Type& ty, std::string_view name) {
  const auto* path = ty.ungrouped().as<syntax::TypePath>();
  return path != nullptr && !path->qself && is_primitive_path(path->path, name);
}

bool is_str(const syntax::Type& ty) { return is_primitive_type(ty, "str"); }

bool is_slice_u8(const syntax::Type& ty) {
  const auto* slice = ty.ungrouped().as<syntax::TypeSlice>();
  return slice != nullptr && is_primitive_type(*slice->elem, "u8");
}

bool is_reference(const syntax::Type& ty, TypePredicate elem) {
  const auto* reference = ty.ungrouped().as<syntax::TypeReference>();
  return reference != nullptr && !reference->mut_token && elem(*reference->elem);
}

bool is_implicitly_borrowed_reference(const syntax::Type& ty) {
  return is_reference(ty, is_str) || is_reference(ty, is_slice_u8);
}

bool is_implicitly_borrowed(const syntax::Type& ty) {
  // One level of `Option` is looked through: `Option<&str>` matches, `Option<Option<&str>>` does
  // not.
  return is_implicitly_borrowed_reference(ty) || is_option(ty, is_implicitly_borrowed_reference);
}

namespace {

// The angle-bracketed arguments of the last segment of a path type whose
// last identifier is `name`; only the last segment counts, so `Cow`,
// `borrow::Cow` and `std::borrow::Cow` look alike.
const syntax::AngleBracketedArgs* lifetimes_last_segment_args(const syntax::Type& ty,
                                                               std::string_view name) {
  const auto* path = ty.ungrouped().as<syntax::TypePath>();
  if (path == nullptr || path->path.segments.empty()) return nullptr;
  const syntax::PathSegment& last = path->path.segments.back();
  const syntax::AngleBracketedArgs* args = last.angle_bracketed();
  if (args == nullptr || !(last.ident == name)) return nullptr;
  return args;
}

}  // namespace

bool is_cow(const syntax::Type& ty, TypePredicate elem) {
  const syntax::AngleBracketedArgs* args = lifetimes_last_segment_args(ty, "Cow");
  // The count is checked before either argument is indexed. `Cow<str>`, with its lifetime left
  // out, has one argument and is refused.
  if (args == nullptr || args->args.size() != 2) return false;
  const syntax::Type* borrowed = args->args[1].type();
  return args->args[0].lifetime() != nullptr && borrowed != nullptr && elem(*borrowed);
}

bool is_option(const syntax::Type& ty, TypePredicate elem) {
  const syntax::AngleBracketedArgs* args = lifetimes_last_segment_args(ty, "Option");
  if (args == nullptr || args->args.size() != 1) return false;
  const syntax::Type* inner = args->args[0].type();
  return inner != nullptr && elem(*inner);
}

namespace {

void lifetimes_collect_path(const syntax::Path& path, LifetimeSet& out) {
  for (const syntax::PathSegment& segment : path.segments) {
    // Parenthesised arguments (`Fn(&'a str)`) name lifetimes of a
    // signature, not of data the value holds.
    const syntax::AngleBracketedArgs* args = segment.angle_bracketed();
    if (args == nullptr) continue;
    for (const syntax::GenericArgument& arg : args->args) {
      // An argument is exactly one of these kinds or is passed over, as a const argument is. In
      // `Iter<'a, Item = &'b str>` the first branch adds `'a` and the binding's type adds `'b`.
      if (const syntax::Lifetime* lifetime = arg.lifetime()) {
        out.insert(*lifetime);
      } else if (const syntax::Type* ty = arg.type()) {
        collect_lifetimes(*ty, out);
      } else if (const syntax::AssocType* binding = arg.assoc_type()) {
        collect_lifetimes(*binding->ty, out);
      }
    }
  }
}

}  // namespace

// Adds to `out` without clearing it, so the recursive calls build one set; for `(&'a str, Vec<&'b
// [u8]>)` it ends with `'a` and `'b`.
void collect_lifetimes(const syntax::Type& ty, LifetimeSet& out) {
  if (const auto* slice = ty.as<syntax::TypeSlice>()) {
    collect_lifetimes(*slice->elem, out);
  } else if (const auto* array = ty.as<syntax::TypeArray>()) {
    collect_lifetimes(*array->elem, out);
  } else if (const auto* ptr = ty.as<syntax::TypePtr>()) {
    collect_lifetimes(*ptr->elem, out);
  } else if (const auto* reference = ty.as<syntax::TypeReference>()) {
    // A reference may leave its lifetime out; the element is still walked, since it can name
    // others.
    if (reference->lifetime) out.insert(*reference->lifetime);
    collect_lifetimes(*reference->elem, out);
  } else if (const auto* tuple = ty.as<syntax::TypeTuple>()) {
    for (const syntax::Type& elem : tuple->elems) collect_lifetimes(elem, out);
  } else if (const auto* path = ty.as<syntax::TypePath>()) {
    // For `<T<'a> as Trait<'b>>::X` the self type gives `'a` and is not part of the path's
    // arguments, so it needs its own visit.
    if (path->qself) collect_lifetimes(*path->qself->ty, out);
    lifetimes_collect_path(path->path, out);
  } else if (const auto* paren = ty.as<syntax::TypeParen>()) {
    collect_lifetimes(*paren->elem, out);
  } else if (const auto* group = ty.as<syntax::TypeGroup>()) {
    collect_lifetimes(*group->elem, out);
  }
  // Bare functions, trait objects, `impl Trait`, `!`, `_`, macro calls and
  // verbatim tokens hold no lifetime that a deserializer could lend.
}

syntax::Optional<LifetimeSet> borrowable_lifetimes(const Ctxt& cx, std::string_view name,
                                                   const syntax::Field& field) {
  LifetimeSet lifetimes;
  collect_lifetimes(field.ty, lifetimes);
  if (lifetimes.empty()) {
    cx.error_spanned_by(field, "field `" + std::string(name) + "` has no lifetimes to borrow");
    return std::nullopt;
  }
  return lifetimes;
}

}  // namespace internals::attr
