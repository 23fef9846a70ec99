#include "src/ser/variant_bodies.h"

#include <string>
#include <utility>

#include "src/internals/ast.h"
#include "src/internals/attr.h"
#include "src/ser/field_visitors.h"
#include "src/ser/length_sum.h"
#include "src/ser/parameters.h"
#include "src/ser/trait_calls.h"
#include "syntax/quote.h"

namespace ser {

namespace {

// The binding of a field for its length term.
syntax::TokenStream variant_bodies_len(const std::vector<ast::Field>& fields, bool is_tuple) {
  // Tuple fields are reached by position, so index 1 gives `__field1`; struct fields are reached
  // by their own member name, which is what the arm binds.
  return length_sum(fields, syntax::quote(WEXOM_TEMPLATE("0")), [&](const ast::Field& field, std::size_t i) {
    syntax::TokenStream field_expr;
    if (is_tuple) {
      field_expr.push(field_binding(i));
    } else {
      to_tokens(field.member, field_expr);
    }
    return field_expr;
  });
}

// One flattened field is enough to turn the whole variant into a map; an empty list gives false.
bool variant_bodies_has_flatten(const std::vector<ast::Field>& fields) {
  for (const ast::Field& field : fields) {
    if (field.attrs.flatten()) return true;
  }
  return false;
}

}  // namespace

fragment::Fragment serialize_tuple_variant(TupleVariant context, const Parameters& params,
                                           const std::vector<ast::Field>& fields) {
  TupleTrait tuple_trait = context.kind == TupleVariant::Kind::ExternallyTagged ? TupleTrait::SerializeTupleVariant
                                                                                 : TupleTrait::SerializeTuple;
  syntax::TokenStream serialize_stmts = serialize_tuple_struct_visitor(fields, params, true, tuple_trait);
  syntax::TokenStream let_mut = mut_if(any_field_serialized(fields));
  syntax::TokenStream len = variant_bodies_len(fields, true);
  if (context.kind == TupleVariant::Kind::ExternallyTagged) {
    return fragment::Fragment::Block(syntax::quote(
        WEXOM_TEMPLATE(R"(
          let #let_mut __wexom_state = try!(_wexom::Serializer::serialize_tuple_variant(__serializer, #type_name, #variant_index, #variant_name, #len));
          #serialize_stmts
          _wexom::ser::SerializeTupleVariant::end(__wexom_state)
        )"),
        {{"let_mut", std::move(let_mut)},
         {"type_name", context.type_name},
         {"variant_index", syntax::Literal::u32_suffixed(context.variant_index)},
         {"variant_name", context.variant_name},
         {"len", std::move(len)},
         {"serialize_stmts", std::move(serialize_stmts)}}));
  }
  return fragment::Fragment::Block(syntax::quote(
      WEXOM_TEMPLATE(R"(
        let #let_mut __wexom_state = try!(_wexom::Serializer::serialize_tuple(__serializer, #len));
        #serialize_stmts
        _wexom::ser::SerializeTuple::end(__wexom_state)
      )"),
      {{"let_mut", std::move(let_mut)}, {"len", std::move(len)}, {"serialize_stmts", std::move(serialize_stmts)}}));
}

fragment::Fragment serialize_struct_variant(StructVariant context, const Parameters& params,
                                            const std::vector<ast::Field>& fields, std::string_view name) {
  if (variant_bodies_has_flatten(fields)) {
    return serialize_struct_variant_with_flatten(std::move(context), params, fields, name);
  }
  StructTrait struct_trait = context.kind == StructVariant::Kind::ExternallyTagged
                                 ? StructTrait::SerializeStructVariant
                                 : StructTrait::SerializeStruct;
  syntax::TokenStream serialize_fields = serialize_struct_visitor(fields, params, true, struct_trait);
  syntax::TokenStream let_mut = mut_if(any_field_serialized(fields));
  syntax::TokenStream len = variant_bodies_len(fields, false);
  std::string name_text(name);
  switch (context.kind) {
    case StructVariant::Kind::ExternallyTagged:
      return fragment::Fragment::Block(syntax::quote(
          WEXOM_TEMPLATE(R"(
            let #let_mut __wexom_state = try!(_wexom::Serializer::serialize_struct_variant(__serializer, #name, #variant_index, #variant_name, #len,));
            #serialize_fields
            _wexom::ser::SerializeStructVariant::end(__wexom_state)
          )"),
          {{"let_mut", std::move(let_mut)},
           {"name", name_text},
           {"variant_index", syntax::Literal::u32_suffixed(context.variant_index)},
           {"variant_name", context.variant_name},
           {"len", std::move(len)},
           {"serialize_fields", std::move(serialize_fields)}}));
    case StructVariant::Kind::InternallyTagged:
      // The tag entry is always written, so the state is always borrowed.
      return fragment::Fragment::Block(syntax::quote(
          WEXOM_TEMPLATE(R"(
            let mut __wexom_state = try!(_wexom::Serializer::serialize_struct(__serializer, #name, #len + 1,));
            try!(_wexom::ser::SerializeStruct::serialize_field(&mut __wexom_state, #tag, #variant_name,));
            #serialize_fields
            _wexom::ser::SerializeStruct::end(__wexom_state)
          )"),
          {{"name", name_text},
           {"len", std::move(len)},
           {"tag", context.tag},
           {"variant_name", context.variant_name},
           {"serialize_fields", std::move(serialize_fields)}}));
    case StructVariant::Kind::Untagged:
      break;
  }
  return fragment::Fragment::Block(syntax::quote(
      WEXOM_TEMPLATE(R"(
        let #let_mut __wexom_state = try!(_wexom::Serializer::serialize_struct(__serializer, #name, #len,));
        #serialize_fields
        _wexom::ser::SerializeStruct::end(__wexom_state)
      )"),
      {{"let_mut", std::move(let_mut)}, {"name", name_text}, {"len", std::move(len)}, {"serialize_fields", std::move(serialize_fields)}}));
}

}  // namespace ser
