// Which lifetimes a field borrows from the deserializer's input: the shape
// tests that recognise the types borrowing without any attribute (`&str`,
// `&[u8]`, an `Option` of either), the `Cow` types that get a borrowing
// deserialize function, and the walk that lists the lifetimes a type names.
//
// Everything looks at the syntax as written: nothing is resolved, so a type
// reached through an alias is not recognised, and a user type that happens
// to be called `Cow`, `Option` or `str` is taken for the standard one. The
// invisible groups of `macro_rules!` fragments are looked through at every
// level (a `$t:ty` given `&'a str` borrows); parentheses are not.
#pragma once

#include <string_view>

#include "src/internals/lifetime_set.h"
#include "syntax/lifetime.h"
#include "syntax/optional.h"

namespace syntax {
struct Field;
struct Path;
struct Type;
}  // namespace syntax

namespace internals {
class Ctxt;
}  // namespace internals

namespace internals::attr {

// The element test handed to `is_cow`, `is_option` and `is_reference`.
using TypePredicate = bool (*)(const syntax::Type&);

// `&str`, `&[u8]` (any lifetime or none, not `mut`), or an `Option` of one.
bool is_implicitly_borrowed(const syntax::Type& ty);
// `&str` or `&[u8]`, not `mut`.
bool is_implicitly_borrowed_reference(const syntax::Type& ty);
// A path type whose last segment is `Cow<'lifetime, T>` with `elem(T)`.
bool is_cow(const syntax::Type& ty, TypePredicate elem);
// A path type whose last segment is `Option<T>` with `elem(T)`.
bool is_option(const syntax::Type& ty, TypePredicate elem);
// A shared reference `&T` with `elem(T)`.
bool is_reference(const syntax::Type& ty, TypePredicate elem);
bool is_str(const syntax::Type& ty);
// A slice `[u8]`, not an array.
bool is_slice_u8(const syntax::Type& ty);
// A path type without qualified self whose path is the bare `name`.
bool is_primitive_type(const syntax::Type& ty, std::string_view name);
// No leading `::`, one segment, the identifier `name` as written, and no
// arguments (empty angle brackets count as none).
bool is_primitive_path(const syntax::Path& path, std::string_view name);

// Adds every lifetime that `ty` names, outside function signatures, trait
// objects and macro calls.
void collect_lifetimes(const syntax::Type& ty, LifetimeSet& out);
// The lifetimes of the field's type; when there are none, records
// "field `name` has no lifetimes to borrow" at the field and gives nothing.
syntax::Optional<LifetimeSet> borrowable_lifetimes(const Ctxt& cx, std::string_view name,
                                                   const syntax::Field& field);

}  // namespace internals::attr
