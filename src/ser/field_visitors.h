// The statements that serialize a list of fields one by one into the open
// state `__wexom_state`, and the expression that reaches one field.
#pragma once

#include <cstddef>
#include <vector>

#include "src/ser/trait_calls.h"
#include "syntax/member.h"
#include "syntax/span.h"
#include "syntax/token.h"

namespace internals::ast {
struct Field;
}

namespace ser {

namespace ast = internals::ast;

struct Parameters;

// One statement per field that is not `skip_serializing`, in order, in one
// stream (handed to a template whole, it is moved, not copied). With
// `is_enum` the fields are the bindings of a variant's match arm
// (`__field0`, ... or the fields' names) instead of members of the value.
syntax::TokenStream serialize_tuple_struct_visitor(const std::vector<ast::Field>& fields, const Parameters& params,
                                                   bool is_enum, TupleTrait tuple_trait);
syntax::TokenStream serialize_struct_visitor(const std::vector<ast::Field>& fields, const Parameters& params,
                                             bool is_enum, StructTrait struct_trait);

// A reference to the field's value: `&self.x`, or for a remote type the
// field or its getter's result pinned to the field's declared type.
syntax::TokenStream get_member(const Parameters& params, const ast::Field& field, const syntax::Member& member);

// The value of a newtype variant: its binding `__field0`, or the wrapper
// of the field's own `serialize_with`.
syntax::TokenStream newtype_variant_field(const Parameters& params, const ast::Field& field);

// The fields' types as written, in order, for the tuples of references
// that local wrapper structs hold.
std::vector<syntax::TokenStream> field_types(const std::vector<ast::Field>& fields);

// The pattern by which a local wrapper's `serialize` takes its references
// back out of its tuple: the arm's own names, and `_` for each field that
// is not serialized (its name, bound and unused, would warn in the user's
// crate).
std::vector<syntax::TokenStream> rebound_fields(const std::vector<ast::Field>& fields,
                                                const std::vector<syntax::TokenStream>& bindings);

// `__field<i>`, the name a variant's match arm binds the field at position
// `i` to, at the call site.
syntax::Ident field_binding(std::size_t position);

// The field's position as a tuple index at the call site.
syntax::Member tuple_index(std::size_t position);

// Where the compiler reports a problem of the field's type.
syntax::Span field_span(const ast::Field& field);

}  // namespace ser
