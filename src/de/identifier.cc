#include "src/de/identifier.h"

#include <string>
#include <utility>

#include "src/de/params.h"
#include "src/internals/ast.h"
#include "syntax/optional.h"
#include "syntax/panic.h"
#include "syntax/quote.h"

namespace de {

namespace ast = internals::ast;
namespace attr = internals::attr;

namespace {

// One accepted name with the member it produces, `#this::#member`; a name
// accepted by two entries appears twice and the earlier arm wins.
struct IdentifierArms {
  std::vector<syntax::Literal> strs;
  std::vector<syntax::Literal> bytes;
  std::vector<syntax::Ident> members;
};

IdentifierArms identifier_arms(const std::vector<IdentifierEntry>& fields) {
  IdentifierArms arms;
  // One alias for each entry, mostly.
  arms.strs.reserve(fields.size());
  arms.bytes.reserve(fields.size());
  arms.members.reserve(fields.size());
  for (const IdentifierEntry& entry : fields) {
    for (const std::string& name : entry.aliases) {
      arms.strs.push_back(name == entry.name ? entry.literal : syntax::Literal::string(name));
      arms.bytes.push_back(syntax::Literal::byte_string(name));
      arms.members.push_back(entry.ident);
    }
  }
  return arms;
}

// `visit_u64` taking the identifier as the entry's position. An index is
// never handed to the fallthrough.
syntax::TokenStream identifier_visit_index(const syntax::TokenStream& this_,
                                           const std::vector<IdentifierEntry>& fields, bool is_variant) {
  std::vector<syntax::Literal> indices;
  std::vector<syntax::Ident> members;
  indices.reserve(fields.size());
  members.reserve(fields.size());
  for (std::size_t i = 0; i < fields.size(); ++i) {
    indices.push_back(syntax::Literal::u64_suffixed(i));
    members.push_back(fields[i].ident);
  }
  std::string message = std::string(is_variant ? "variant" : "field") + " index 0 <= i < " +
                        std::to_string(fields.size());
  return syntax::quote(WEXOM_TEMPLATE(R"(
      fn visit_u64<__E>(self, __value: u64) -> _wexom::export::Result<Self::Value, __E>
      where
        __E: _wexom::de::Error,
      {
        match __value {
          #(#indices => _wexom::export::Ok(#this::#members),)*
          _ => _wexom::export::Err(_wexom::de::Error::invalid_value(
            _wexom::de::Unexpected::Unsigned(__value),
            &#message,
          ))
        }
      }
    )"),
                       {{"indices", std::move(indices)},
                        {"this", this_},
                        {"members", std::move(members)},
                        {"message", message}});
}

// The methods that keep every value that is not a known name as buffered
// content for the flattened fields: a method per primitive, then the
// borrowed string and bytes, which still look up the names first.
syntax::TokenStream identifier_visit_collect(const syntax::TokenStream& this_, const IdentifierArms& arms,
                                             const syntax::TokenStream& fallthrough) {
  struct Primitive {
    const char* method;
    const char* ty;
    const char* member;
  };
  static constexpr Primitive kPrimitives[] = {
      {"visit_bool", "bool", "Bool"}, {"visit_i8", "i8", "I8"},    {"visit_i16", "i16", "I16"},
      {"visit_i32", "i32", "I32"},    {"visit_i64", "i64", "I64"}, {"visit_u8", "u8", "U8"},
      {"visit_u16", "u16", "U16"},    {"visit_u32", "u32", "U32"}, {"visit_u64", "u64", "U64"},
      {"visit_f32", "f32", "F32"},    {"visit_f64", "f64", "F64"}, {"visit_char", "char", "Char"},
  };
  syntax::TokenStream out;
  for (const Primitive& p : kPrimitives) {
    out.extend(syntax::quote(WEXOM_TEMPLATE(R"(
        fn #method<__E>(self, __value: #ty) -> _wexom::export::Result<Self::Value, __E>
        where
          __E: _wexom::de::Error,
        {
          _wexom::export::Ok(__Field::__other(_wexom::private::de::Content::#member(__value)))
        }
      )"),
                             {{"method", syntax::Ident{p.method, syntax::Span::call_site()}},
                              {"ty", syntax::Ident{p.ty, syntax::Span::call_site()}},
                              {"member", syntax::Ident{p.member, syntax::Span::call_site()}}}));
  }
  out.extend(syntax::quote(WEXOM_TEMPLATE(R"(
      fn visit_unit<__E>(self) -> _wexom::export::Result<Self::Value, __E>
      where
        __E: _wexom::de::Error,
      {
        _wexom::export::Ok(__Field::__other(_wexom::private::de::Content::Unit))
      }
      fn visit_borrowed_str<__E>(self, __value: &'de str) -> _wexom::export::Result<Self::Value, __E>
      where
        __E: _wexom::de::Error,
      {
        match __value {
          #(#strs => _wexom::export::Ok(#this::#members),)*
          _ => {
            let __value = _wexom::private::de::Content::Str(__value);
            #fallthrough
          }
        }
      }
      fn visit_borrowed_bytes<__E>(self, __value: &'de [u8]) -> _wexom::export::Result<Self::Value, __E>
      where
        __E: _wexom::de::Error,
      {
        match __value {
          #(#bytes => _wexom::export::Ok(#this::#members),)*
          _ => {
            let __value = _wexom::private::de::Content::Bytes(__value);
            #fallthrough
          }
        }
      }
    )"),
                           {{"strs", arms.strs},
                            {"bytes", arms.bytes},
                            {"this", this_},
                            {"members", arms.members},
                            {"fallthrough", fallthrough}}));
  return out;
}

}  // namespace

IdentifierEntry identifier_entry(std::string name, syntax::Ident ident, std::vector<std::string> aliases) {
  syntax::Literal literal = syntax::Literal::string(name);
  return IdentifierEntry{std::move(name), std::move(literal), std::move(ident), std::move(aliases)};
}

fragment::Fragment deserialize_identifier(const syntax::TokenStream& this_,
                                          const std::vector<IdentifierEntry>& fields, bool is_variant,
                                          syntax::Optional<syntax::TokenStream> fallthrough,
                                          bool collect_other_fields) {
  IdentifierArms arms = identifier_arms(fields);
  syntax::Optional<syntax::TokenStream> bytes_to_str;
  if (!fallthrough && !collect_other_fields) {
    bytes_to_str = syntax::quote(WEXOM_TEMPLATE("let __value = &_wexom::export::from_utf8_lossy(__value);"));
  }
  syntax::Optional<syntax::TokenStream> value_as_str_content;
  syntax::Optional<syntax::TokenStream> value_as_bytes_content;
  if (collect_other_fields) {
    value_as_str_content = syntax::quote(WEXOM_TEMPLATE(
        "let __value = _wexom::private::de::Content::String(_wexom::export::ToString::to_string(__value));"));
    value_as_bytes_content =
        syntax::quote(WEXOM_TEMPLATE("let __value = _wexom::private::de::Content::ByteBuf(__value.to_vec());"));
  }
  syntax::TokenStream fallthrough_arm;
  if (fallthrough) {
    fallthrough_arm = std::move(*fallthrough);
  } else if (is_variant) {
    fallthrough_arm =
        syntax::quote(WEXOM_TEMPLATE("_wexom::export::Err(_wexom::de::Error::unknown_variant(__value, VARIANTS))"));
  } else {
    fallthrough_arm =
        syntax::quote(WEXOM_TEMPLATE("_wexom::export::Err(_wexom::de::Error::unknown_field(__value, FIELDS))"));
  }
  syntax::TokenStream visit_other = collect_other_fields ? identifier_visit_collect(this_, arms, fallthrough_arm)
                                                         : identifier_visit_index(this_, fields, is_variant);
  return fragment::Fragment::Block(syntax::quote(
      WEXOM_TEMPLATE(R"(
        fn expecting(&self, __formatter: &mut _wexom::export::Formatter) -> _wexom::export::fmt::Result {
          _wexom::export::Formatter::write_str(__formatter, #expecting)
        }
        #visit_other
        fn visit_str<__E>(self, __value: &str) -> _wexom::export::Result<Self::Value, __E>
        where
          __E: _wexom::de::Error,
        {
          match __value {
            #(#strs => _wexom::export::Ok(#this::#members),)*
            _ => {
              #value_as_str_content
              #fallthrough_arm
            }
          }
        }
        fn visit_bytes<__E>(self, __value: &[u8]) -> _wexom::export::Result<Self::Value, __E>
        where
          __E: _wexom::de::Error,
        {
          match __value {
            #(#bytes => _wexom::export::Ok(#this::#members),)*
            _ => {
              #bytes_to_str
              #value_as_bytes_content
              #fallthrough_arm
            }
          }
        }
      )"),
      {{"expecting", is_variant ? "variant identifier" : "field identifier"},
       {"visit_other", std::move(visit_other)},
       {"strs", std::move(arms.strs)},
       {"bytes", std::move(arms.bytes)},
       {"this", this_},
       {"members", arms.members},
       {"value_as_str_content", value_as_str_content},
       {"fallthrough_arm", fallthrough_arm},
       {"bytes_to_str", bytes_to_str},
       {"value_as_bytes_content", value_as_bytes_content}}));
}

fragment::Fragment deserialize_generated_identifier(const std::vector<IdentifierEntry>& fields,
                                                    const attr::Container& cattrs, bool is_variant,
                                                    syntax::Optional<std::size_t> other_idx) {
  syntax::TokenStream this_ = syntax::quote(WEXOM_TEMPLATE("__Field"));
  std::vector<syntax::Ident> field_idents;
  field_idents.reserve(fields.size());
  for (const IdentifierEntry& entry : fields) field_idents.push_back(entry.ident);

  bool collect_other_fields = !is_variant && cattrs.has_flatten();
  syntax::Optional<syntax::TokenStream> ignore_variant;
  syntax::Optional<syntax::TokenStream> fallthrough;
  if (collect_other_fields) {
    ignore_variant = syntax::quote(WEXOM_TEMPLATE("__other(_wexom::private::de::Content<'de>),"));
    fallthrough = syntax::quote(WEXOM_TEMPLATE("_wexom::export::Ok(__Field::__other(__value))"));
  } else if (other_idx) {
    fallthrough = syntax::quote(WEXOM_TEMPLATE("_wexom::export::Ok(__Field::#other)"),
                                {{"other", fields.at(*other_idx).ident}});
  } else if (!is_variant && !cattrs.deny_unknown_fields()) {
    ignore_variant = syntax::quote(WEXOM_TEMPLATE("__ignore,"));
    fallthrough = syntax::quote(WEXOM_TEMPLATE("_wexom::export::Ok(__Field::__ignore)"));
  }
  syntax::Optional<syntax::TokenStream> lifetime;
  if (collect_other_fields) lifetime = syntax::quote(WEXOM_TEMPLATE("<'de>"));

  fragment::Stmts visitor_impl(
      deserialize_identifier(this_, fields, is_variant, std::move(fallthrough), collect_other_fields));
  return fragment::Fragment::Block(syntax::quote(
      WEXOM_TEMPLATE(R"(
        #[allow(non_camel_case_types)]
        enum __Field #lifetime {
          #(#field_idents,)*
          #ignore_variant
        }
        struct __FieldVisitor;
        impl<'de> _wexom::de::Visitor<'de> for __FieldVisitor {
          type Value = __Field #lifetime;
          #visitor_impl
        }
        impl<'de> _wexom::Deserialize<'de> for __Field #lifetime {
          #[inline]
          fn deserialize<__D>(__deserializer: __D) -> _wexom::export::Result<Self, __D::Error>
          where
            __D: _wexom::Deserializer<'de>,
          {
            _wexom::Deserializer::deserialize_identifier(__deserializer, __FieldVisitor)
          }
        }
      )"),
      {{"lifetime", lifetime},
       {"field_idents", std::move(field_idents)},
       {"ignore_variant", ignore_variant},
       {"visitor_impl", std::move(visitor_impl)}}));
}

fragment::Fragment deserialize_custom_identifier(const Parameters& params, const std::vector<ast::Variant>& variants,
                                                 const attr::Container& cattrs) {
  bool is_variant = false;
  switch (cattrs.identifier()) {
    case attr::Identifier::Variant:
      is_variant = true;
      break;
    case attr::Identifier::Field:
      break;
    case attr::Identifier::No:
      syntax::panic("internal error: entered unreachable code");
  }
  syntax::TokenStream this_;
  to_tokens(params.this_, this_);

  // The last variant may catch every name no other one accepts; it is no
  // entry then, and its own name reaches it through the fallthrough too.
  std::size_t ordinary = variants.size();
  syntax::Optional<syntax::TokenStream> fallthrough;
  if (!variants.empty()) {
    const ast::Variant& last = variants.back();
    if (last.attrs.other()) {
      ordinary -= 1;
      fallthrough = syntax::quote(WEXOM_TEMPLATE("_wexom::export::Ok(#this::#last_ident)"),
                                  {{"this", this_}, {"last_ident", last.ident}});
    } else if (last.style == ast::Style::Newtype) {
      ordinary -= 1;
      fallthrough = syntax::quote(
          WEXOM_TEMPLATE("_wexom::export::Result::map(_wexom::Deserialize::deserialize("
                         "_wexom::private::de::IdentifierDeserializer::from(__value)), #this::#last_ident)"),
          {{"this", this_}, {"last_ident", last.ident}});
    }
  }

  // Skipped variants stay entries: the user's own enum names them all.
  std::vector<IdentifierEntry> names_idents;
  std::vector<syntax::Literal> names;
  for (std::size_t i = 0; i < ordinary; ++i) {
    const ast::Variant& variant = variants[i];
    names_idents.push_back(
        identifier_entry(variant.attrs.name().deserialize_name(), variant.ident, variant.attrs.aliases()));
    names.push_back(names_idents.back().literal);
  }

  syntax::Optional<syntax::TokenStream> names_const;
  if (!fallthrough) {
    names_const = is_variant ? syntax::quote(WEXOM_TEMPLATE("const VARIANTS: &'static [&'static str] = &[#(#names),*];"),
                                             {{"names", std::move(names)}})
                             : syntax::quote(WEXOM_TEMPLATE("const FIELDS: &'static [&'static str] = &[#(#names),*];"),
                                             {{"names", std::move(names)}});
  }

  const DeSplit& split = split_with_de_lifetime(params);
  fragment::Stmts visitor_impl(deserialize_identifier(this_, names_idents, is_variant, std::move(fallthrough), false));
  return fragment::Fragment::Block(syntax::quote(
      WEXOM_TEMPLATE(R"(
        #names_const
        struct __FieldVisitor #de_impl_generics #where_clause {
          marker: _wexom::export::PhantomData<#this #ty_generics>,
          lifetime: _wexom::export::PhantomData<&#delife ()>,
        }
        impl #de_impl_generics _wexom::de::Visitor<#delife> for __FieldVisitor #de_ty_generics #where_clause {
          type Value = #this #ty_generics;
          #visitor_impl
        }
        let __visitor = __FieldVisitor {
          marker: _wexom::export::PhantomData::<#this #ty_generics>,
          lifetime: _wexom::export::PhantomData,
        };
        _wexom::Deserializer::deserialize_identifier(__deserializer, __visitor)
      )"),
      {{"names_const", names_const},
       {"de_impl_generics", split.de_impl_generics},
       {"where_clause", split.where_clause},
       {"this", this_},
       {"ty_generics", split.ty_generics},
       {"delife", params.borrowed.de_lifetime()},
       {"de_ty_generics", split.de_ty_generics},
       {"visitor_impl", std::move(visitor_impl)}}));
}

}  // namespace de
