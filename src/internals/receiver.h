// `Self` written in the item under the derive, spelled out as the item's own
// type. The generated code copies field types and the where clause into
// types of its own (wrappers, visitors), where `Self` would name the wrapper
// instead of the item.
#pragma once

namespace syntax {
struct Item;
}

namespace internals {

// A copy of `item` whose field types and generics say `Item<'a, T, {N}>` (the
// item's identifier and parameter names, with the span of the `Self` they
// replace) wherever they said `Self`, and `<Item<'a, T, {N}>>` before a `::`.
syntax::Item replace_receiver(const syntax::Item& item);

// What a derive reads: `item` itself when it writes no `Self` at all
// (nearly always: then nothing is copied), else its replaced copy, kept in
// `copy`.
const syntax::Item& receiver_replaced_item(const syntax::Item& item, syntax::Item& copy);

}  // namespace internals
