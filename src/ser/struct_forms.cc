#include "src/ser/struct_forms.h"

#include <cstdint>
#include <limits>
#include <string>
#include <utility>

#include "src/internals/ast.h"
#include "src/internals/attr.h"
#include "src/ser/field_visitors.h"
#include "src/ser/length_sum.h"
#include "src/ser/parameters.h"
#include "src/ser/with.h"
#include "syntax/panic.h"
#include "syntax/quote.h"

namespace ser {

namespace {

// The plain access of a field for its length term: tuple structs reach
// each field by its position.
syntax::TokenStream struct_forms_len(const Parameters& params, const std::vector<ast::Field>& fields,
                                     syntax::TokenStream seed, bool by_position) {
  // The access is the plain one, without any custom serialize wrapper, because it is only handed
  // to the skip predicate. It is asked for only when a field has such a predicate.
  return length_sum(fields, std::move(seed), [&](const ast::Field& field, std::size_t i) {
    return by_position ? get_member(params, field, tuple_index(i)) : get_member(params, field, field.member);
  });
}

}  // namespace

// The generated code hands the serializer directly to the one transparent field, so the struct
// itself leaves no trace in the output. The caller must pass a struct with such a field; anything
// else stops generation.
fragment::Fragment serialize_transparent(const ast::Container& cont, const Parameters& params) {
  const ast::Data::Struct* data = cont.data.as_struct();
  if (data == nullptr) syntax::panic("internal error: entered unreachable code");
  for (const ast::Field& field : data->fields) {
    if (!field.attrs.transparent()) continue;
    syntax::TokenStream path;
    // A custom function takes the same two arguments as `Serialize::serialize`, a reference and
    // the serializer, so it can be called in its place without a wrapper.
    if (const syntax::ExprPath* with = field.attrs.serialize_with()) {
      syntax::to_tokens(*with, path);
    } else {
      path = syntax::quote_spanned(field_span(field), WEXOM_TEMPLATE("_wexom::Serialize::serialize"));
    }
    return fragment::Fragment::Block(
        syntax::quote(WEXOM_TEMPLATE("#path(&#self_var.#member, __serializer)"),
                      {{"path", path}, {"self_var", params.self_var}, {"member", field.member}}));
  }
  syntax::unreachable("a transparent struct has a transparent field");
}

// Serializes a converted copy in place of the value. `Into::into` consumes its argument while
// `serialize` has only a reference, hence the clone first; the user's type must therefore
// implement `Clone` as well as the conversion.
fragment::Fragment serialize_into(const Parameters& params, const syntax::Type& type_into) {
  return fragment::Fragment::Block(syntax::quote(
      WEXOM_TEMPLATE("_wexom::Serialize::serialize(&_wexom::export::Into::<#type_into>::into("
                     "_wexom::export::Clone::clone(#self_var)), __serializer)"),
      {{"type_into", type_into}, {"self_var", params.self_var}}));
}

fragment::Fragment serialize_unit_struct(const attr::Container& cattrs) {
  return fragment::Fragment::Expr(syntax::quote(
      WEXOM_TEMPLATE("_wexom::Serializer::serialize_unit_struct(__serializer, #type_name)"),
      {{"type_name", cattrs.name().serialize_name()}}));
}

fragment::Fragment serialize_newtype_struct(const Parameters& params, const ast::Field& field,
                                            const attr::Container& cattrs) {
  // The one field is written whatever its skip settings say.
  syntax::TokenStream field_expr = get_member(params, field, tuple_index(0));
  // serialize_newtype_struct expects a value to serialize, not a function, so a custom function
  // has to be packed into a wrapper value here, unlike in the transparent form.
  if (const syntax::ExprPath* with = field.attrs.serialize_with()) {
    field_expr = wrap_serialize_field_with(params, field.ty, *with, field_expr);
  }
  syntax::TokenStream func =
      syntax::quote_spanned(field_span(field), WEXOM_TEMPLATE("_wexom::Serializer::serialize_newtype_struct"));
  return fragment::Fragment::Expr(
      syntax::quote(WEXOM_TEMPLATE("#func(__serializer, #type_name, #field_expr)"),
                    {{"func", func}, {"type_name", cattrs.name().serialize_name()}, {"field_expr", field_expr}}));
}

fragment::Fragment serialize_tuple_struct(const Parameters& params, const std::vector<ast::Field>& fields,
                                          const attr::Container& cattrs) {
  syntax::TokenStream serialize_stmts =
      serialize_tuple_struct_visitor(fields, params, false, TupleTrait::SerializeTupleStruct);
  syntax::TokenStream len = struct_forms_len(params, fields, syntax::quote(WEXOM_TEMPLATE("0")), true);
  return fragment::Fragment::Block(syntax::quote(
      WEXOM_TEMPLATE(R"(
        let #let_mut __wexom_state = try!(_wexom::Serializer::serialize_tuple_struct(__serializer, #type_name, #len));
        #serialize_stmts
        _wexom::ser::SerializeTupleStruct::end(__wexom_state)
      )"),
      {{"let_mut", mut_if(any_field_serialized(fields))},
       {"type_name", cattrs.name().serialize_name()},
       {"len", std::move(len)},
       {"serialize_stmts", std::move(serialize_stmts)}}));
}

fragment::Fragment serialize_struct(const Parameters& params, const std::vector<ast::Field>& fields,
                                    const attr::Container& cattrs) {
  if (static_cast<std::uint64_t>(fields.size()) > std::numeric_limits<std::uint32_t>::max()) {
    syntax::panic("assertion failed: fields.len() as u64 <= u64::from(u32::max_value())");
  }
  // One flattened field is enough to turn the whole struct into a map, because a struct state
  // wants its length at the start and the flattened entries cannot be counted then.
  if (cattrs.has_flatten()) return serialize_struct_as_map(params, fields, cattrs);
  return serialize_struct_as_struct(params, fields, cattrs);
}

fragment::Fragment serialize_struct_as_struct(const Parameters& params, const std::vector<ast::Field>& fields,
                                              const attr::Container& cattrs) {
  syntax::TokenStream serialize_fields =
      serialize_struct_visitor(fields, params, false, StructTrait::SerializeStruct);
  syntax::TokenStream tag_field = serialize_struct_tag_field(cattrs, StructTrait::SerializeStruct);
  bool tag_field_exists = !tag_field.empty();
  syntax::TokenStream len = struct_forms_len(
      params, fields, syntax::quote(WEXOM_TEMPLATE("#tag_field_exists as usize"), {{"tag_field_exists", tag_field_exists}}),
      false);
  return fragment::Fragment::Block(syntax::quote(
      WEXOM_TEMPLATE(R"(
        let #let_mut __wexom_state = try!(_wexom::Serializer::serialize_struct(__serializer, #type_name, #len));
        #tag_field
        #serialize_fields
        _wexom::ser::SerializeStruct::end(__wexom_state)
      )"),
      {{"let_mut", mut_if(any_field_serialized(fields) || tag_field_exists)},
       {"type_name", cattrs.name().serialize_name()},
       {"len", std::move(len)},
       {"tag_field", std::move(tag_field)},
       {"serialize_fields", std::move(serialize_fields)}}));
}

fragment::Fragment serialize_struct_as_map(const Parameters& params, const std::vector<ast::Field>& fields,
                                           const attr::Container& cattrs) {
  syntax::TokenStream serialize_fields =
      serialize_struct_visitor(fields, params, false, StructTrait::SerializeMap);
  syntax::TokenStream tag_field = serialize_struct_tag_field(cattrs, StructTrait::SerializeMap);
  bool tag_field_exists = !tag_field.empty();
  return fragment::Fragment::Block(syntax::quote(
      WEXOM_TEMPLATE(R"(
        let #let_mut __wexom_state = try!(_wexom::Serializer::serialize_map(__serializer, _wexom::export::None));
        #tag_field
        #serialize_fields
        _wexom::ser::SerializeMap::end(__wexom_state)
      )"),
      {{"let_mut", mut_if(any_field_serialized(fields) || tag_field_exists)},
       {"tag_field", std::move(tag_field)},
       {"serialize_fields", std::move(serialize_fields)}}));
}

// Writes the container's serialized name under the tag's key. The empty result for the other
// representations has two uses: it vanishes from the template, and callers test it to learn
// whether there is a tag. The trait passed in must be the one the caller opened its state with.
syntax::TokenStream serialize_struct_tag_field(const attr::Container& cattrs, StructTrait struct_trait) {
  const attr::TagType& tag_type = cattrs.tag();
  if (tag_type.kind != attr::TagType::Kind::Internal) return {};
  return syntax::quote(WEXOM_TEMPLATE("try!(#func(&mut __wexom_state, #tag, #type_name));"),
                       {{"func", serialize_field(struct_trait, syntax::Span::call_site())},
                        {"tag", tag_type.tag},
                        {"type_name", cattrs.name().serialize_name()}});
}

}  // namespace ser
