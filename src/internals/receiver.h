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

}  // namespace internals
