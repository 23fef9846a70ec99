// Arbitrary bytes through the lexer, the item parser and printer, the meta
// reading of every attribute, the string entry points, and both derive
// entries. Besides crashes, sanitizer reports and timeouts, a parse that
// does not print back to its input (tokens and spans) is a finding, and so
// is a derive that ends with any panic but the const-generics stop, or that
// mixes compile errors with generated code.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "src/lib.h"
#include "syntax/lexer.h"
#include "syntax/lit.h"
#include "syntax/optional.h"
#include "syntax/panic.h"
#include "syntax/parse.h"
#include "syntax/spanned.h"
#include "syntax/visit.h"

namespace {

using namespace syntax;

bool same_spans(const TokenStream& a, const TokenStream& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (a[i].span() != b[i].span()) return false;
    const Group* ga = a[i].group();
    const Group* gb = b[i].group();
    if ((ga == nullptr) != (gb == nullptr)) return false;
    if (ga != nullptr && !same_spans(ga->stream, gb->stream)) return false;
  }
  return true;
}

template <class Node>
void expect_prints_back(const Node& node, const TokenStream& input) {
  TokenStream printed;
  to_tokens(node, printed);
  if (!(printed == input) || !same_spans(printed, input)) std::abort();
}

void read_metas(const std::vector<Attribute>& attrs) {
  for (const Attribute& attr : attrs) {
    Parsed<Meta> meta = parse_attribute_meta(attr);
    if (!meta) continue;
    TokenStream printed;
    to_tokens(meta.value(), printed);
    for (const NestedMeta& entry : meta.value().entries) {
      if (const Lit* lit = entry.lit()) (void)lit->as_str();
    }
  }
}

void read_fields(const Fields& fields, Visitor& visitor) {
  for (const Field& field : fields.fields) {
    read_metas(field.attrs);
    visitor.visit_type(field.ty);
    (void)first_span(field);
    (void)last_span(field);
  }
}

void check_item(const TokenStream& tokens) {
  Parsed<Item> parsed = parse_item(tokens);
  if (!parsed) return;
  const Item& item = parsed.value();
  expect_prints_back(item, tokens);
  Visitor visitor;
  visitor.visit_generics(item.generics);
  read_metas(item.attrs);
  if (const DataStruct* s = item.as_struct()) read_fields(s->fields, visitor);
  if (const DataUnion* u = item.as_union()) read_fields(u->fields, visitor);
  if (const DataEnum* e = item.as_enum()) {
    for (const Variant& variant : e->variants) {
      read_metas(variant.attrs);
      read_fields(variant.fields, visitor);
      if (variant.discriminant) visitor.visit_expr(variant.discriminant->expr);
    }
  }
  TokenStream split;
  SplitGenerics views = split_for_impl(item.generics);
  to_tokens(views.impl_generics, split);
  to_tokens(views.type_generics, split);
  to_tokens(as_turbofish(views.type_generics), split);
  to_tokens(views.where_clause, split);
}

template <class T>
void check_entry(Parsed<T> (*parse)(const LitStr&), const LitStr& lit) {
  Parsed<T> parsed = parse(lit);
  if (!parsed) {
    if (parsed.error().start != lit.span()) std::abort();
    return;
  }
  // Printed back, the node gives the literal's tokens, all at its span.
  TokenStream printed;
  to_tokens(parsed.value(), printed);
  Parsed<TokenStream> tokens = lit_tokens(lit);
  if (!tokens || !(printed == tokens.value()) || !same_spans(printed, tokens.value())) std::abort();
}

void check_strings(std::string_view text) {
  LitStr lit = LitStr::make(text, Span{2, 1, 1});
  check_entry(parse_lit_path, lit);
  check_entry(parse_lit_expr_path, lit);
  check_entry(parse_lit_type, lit);
  check_entry(parse_lit_where_clause, lit);
  Parsed<std::vector<Lifetime>> lifetimes = parse_lit_lifetimes(lit);
  if (!lifetimes && lifetimes.error().start != lit.span()) std::abort();
  // A literal made from any text decodes back to that text.
  Optional<LitStr> again = LitStr::from_literal(lit.token());
  if (!again || again->value() != text) std::abort();
  // So does a byte-string literal made from any bytes.
  if (decode_byte_str(Literal::byte_string(text).text) != text) std::abort();
  (void)decode_str(text);
  (void)decode_byte_str(text);
  (void)literal_kind(Literal{std::string(text), Span{}});
  (void)literal_suffix(Literal{std::string(text), Span{}});
}

// Compile errors come alone: `compile_error ! { "..." }` after one another.
bool only_compile_errors(const TokenStream& out) {
  if (out.size() % 3 != 0) return false;
  for (std::size_t i = 0; i < out.size(); i += 3) {
    const Group* braces = out[i + 2].group();
    if (!out[i].is_ident("compile_error") || !out[i + 1].is_punct('!') || braces == nullptr ||
        braces->delimiter != Delimiter::Brace || braces->stream.size() != 1 ||
        braces->stream[0].literal() == nullptr) {
      return false;
    }
  }
  return true;
}

void check_derive(TokenStream (*derive)(TokenStream), const TokenStream& tokens) {
  try {
    TokenStream out = derive(tokens);
    if (!out.empty() && out[0].is_ident("compile_error") && !only_compile_errors(out)) std::abort();
  } catch (const Panic& panic) {
    // The one panic that input a user can write may cause.
    if (std::string_view(panic.what()) != "Wexom does not support const generics yet") std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  Lexed lexed = lex(text, 1);
  if (lexed.ok()) {
    check_item(lexed.tokens);
    check_derive(derive_serialize, lexed.tokens);
    check_derive(derive_deserialize, lexed.tokens);
  }
  check_strings(text);
  return 0;
}
