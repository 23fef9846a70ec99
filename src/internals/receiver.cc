/*
 * Rewrites `Self` at the token level rather than by walking each kind of syntax node.
 * replace_receiver builds the item's own type as tokens, copies the item, and passes each field
 * type, generic parameter and where predicate of the copy through receiver_replace_in, which
 * prints the node, substitutes and parses it back. The input item is left unchanged.
 */
#include "src/internals/receiver.h"

#include <cstddef>
#include <utility>

#include "syntax/cursor.h"
#include "syntax/generics.h"
#include "syntax/item.h"
#include "syntax/one_of.h"
#include "syntax/token.h"
#include "syntax/type.h"

namespace internals {

namespace {

// A `::` is two puncts, the first marked Joint. The single colon of `Self: Clone` fails the test,
// as does an index at or past the last token.
bool receiver_is_path_sep(const syntax::TokenStream& tokens, std::size_t i) {
  if (i + 1 >= tokens.size()) return false;
  const syntax::Punct* first = tokens[i].punct();
  return first != nullptr && first->ch == ':' && first->spacing == syntax::Spacing::Joint &&
         tokens[i + 1].is_punct(':');
}

void receiver_push_self_type(const syntax::TokenStream& self_ty, syntax::Span span, bool qualified,
                             syntax::TokenStream& out) {
  // respan works in place, so it gets a copy; the shared tokens are used again for the next
  // `Self`.
  syntax::TokenStream ty = self_ty;
  syntax::respan(ty, span);
  if (qualified) out.push(syntax::Punct{'<', syntax::Spacing::Alone, span});
  out.extend(std::move(ty));
  if (qualified) out.push(syntax::Punct{'>', syntax::Spacing::Alone, span});
}

// The tokens with every `Self` replaced, groups included; `changed` tells
// whether there was one.
syntax::TokenStream receiver_replaced(const syntax::TokenStream& tokens, const syntax::TokenStream& self_ty,
                                      bool& changed) {
  syntax::TokenStream out;
  for (std::size_t i = 0; i < tokens.size(); ++i) {
    const syntax::TokenTree& tree = tokens[i];
    if (tree.is_ident("Self")) {
      // `Self::Assoc` needs the angle brackets: `Item<T>::Assoc` is no type.
      receiver_push_self_type(self_ty, tree.span(), receiver_is_path_sep(tokens, i + 1), out);
      changed = true;
    } else if (const syntax::Group* group = tree.group()) {
      syntax::Group copy = *group;
      // `changed` is only ever set, never cleared, so a hit deep inside a group reaches the
      // caller. For `[Self::Out; 2]` in `Item<T>`, the recursion into the brackets yields
      // `[<Item<T>>::Out; 2]`.
      copy.stream = receiver_replaced(group->stream, self_ty, changed);
      out.push(std::move(copy));
    } else {
      out.push(tree);
    }
  }
  return out;
}

// Replaces `Self` in one node by printing it and parsing the replaced
// tokens back. A node that no longer parses (a `Self` where no type can
// stand, which the compiler refuses anyway) is kept as written.
template <class Node, class Parse>
void receiver_replace_in(Node& node, const syntax::TokenStream& self_ty, Parse parse) {
  syntax::TokenStream tokens;
  syntax::to_tokens(node, tokens);
  bool changed = false;
  syntax::TokenStream replaced = receiver_replaced(tokens, self_ty, changed);
  // Without a `Self` the node is left alone and the parse is saved.
  if (!changed) return;
  try {
    syntax::Cursor input(replaced);
    Node parsed = parse(input);
    // Leftover tokens mean the parser understood only a prefix, so the node is replaced only when
    // all input was consumed.
    if (input.eof()) node = std::move(parsed);
  } catch (const syntax::ParseFailure&) {
  }
}

void receiver_replace_in_fields(syntax::Fields& fields, const syntax::TokenStream& self_ty) {
  for (syntax::Field& field : fields.fields) {
    receiver_replace_in(field.ty, self_ty, [](syntax::Cursor& c) { return syntax::parse_type(c); });
  }
}

void receiver_replace_in_generics(syntax::Generics& generics, const syntax::TokenStream& self_ty) {
  for (syntax::GenericParam& param : generics.params) {
    receiver_replace_in(param, self_ty, [](syntax::Cursor& c) { return syntax::parse_generic_param(c); });
  }
  if (!generics.where_clause) return;
  for (syntax::WherePredicate& predicate : generics.where_clause->predicates) {
    receiver_replace_in(predicate, self_ty, [](syntax::Cursor& c) { return syntax::parse_where_predicate(c); });
  }
}

}  // namespace

syntax::Item replace_receiver(const syntax::Item& item) {
  syntax::TokenStream self_ty;
  self_ty.push(item.ident);
  // The type form of the generics has the parameter names without their bounds: `struct Item<T:
  // Copy>` gives `Item<T>`, which can stand wherever a type is expected.
  syntax::to_tokens(syntax::split_for_impl(item.generics).type_generics, self_ty);

  syntax::Item out = item;
  receiver_replace_in_generics(out.generics, self_ty);
  if (auto* data = syntax::get_if<syntax::DataStruct>(&out.data)) receiver_replace_in_fields(data->fields, self_ty);
  if (auto* data = syntax::get_if<syntax::DataEnum>(&out.data)) {
    for (syntax::Variant& variant : data->variants) receiver_replace_in_fields(variant.fields, self_ty);
  }
  return out;
}

}  // namespace internals
