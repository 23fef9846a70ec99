// The item under a derive: a struct, enum or union with its attributes,
// visibility, name, generics, where clause, and its fields or variants.
#pragma once

#include <cstdint>
#include <vector>

#include "syntax/attr.h"
#include "syntax/cursor.h"
#include "syntax/expr.h"
#include "syntax/generics.h"
#include "syntax/one_of.h"
#include "syntax/optional.h"
#include "syntax/punctuated.h"
#include "syntax/special_members.h"
#include "syntax/token.h"
#include "syntax/type.h"
#include "syntax/visibility.h"

namespace syntax {

struct Field {
  std::vector<Attribute> attrs;
  Visibility vis;
  Optional<Ident> ident;      // named fields only
  Optional<Span> ident_group;  // an invisible group around the name
  Optional<Punct> colon;
  Type ty;
};

enum class FieldsKind : std::uint8_t { Named, Unnamed, Unit };

// A field list as written: `{ a: A, b: B }`, `(A, B)`, or nothing.
struct Fields {
  FieldsKind kind = FieldsKind::Unit;
  Span delim_span;  // the braces or parentheses; unused for Unit
  Punctuated<Field> fields;
};

// `= expr` after a variant.
struct Discriminant {
  Punct eq;
  Expr expr;
};

struct Variant {
  std::vector<Attribute> attrs;
  Visibility vis;  // allowed by the grammar, refused later by the compiler
  Ident ident;
  Optional<Span> ident_group;
  Fields fields;
  Optional<Discriminant> discriminant;
};

struct DataStruct {
  Fields fields;
  Optional<Punct> semi;  // after a tuple or unit struct
};

struct DataEnum {
  Span brace_span;
  Punctuated<Variant> variants;
};

struct DataUnion {
  Fields fields;  // named
};

enum class ItemKind : std::uint8_t { Struct, Enum, Union };

struct Item {
  std::vector<Attribute> attrs;
  Visibility vis;
  Ident keyword;  // `struct`, `enum` or `union`
  Ident ident;
  Optional<Span> ident_group;
  Generics generics;  // with the where clause
  OneOf<DataStruct, DataEnum, DataUnion> data;
  // Invisible groups around the whole item (a `$item` fragment), outermost
  // first; printing puts them back.
  std::vector<Span> invisible_groups;

  // Out of line, in item.cc: the node's vectors and variant are
  // instantiated there alone, not in every unit that copies an item.
  Item();
  WEXOM_SPECIAL_MEMBERS(Item);

  ItemKind kind() const { return static_cast<ItemKind>(data.index()); }
  const DataStruct* as_struct() const { return get_if<DataStruct>(&data); }
  const DataEnum* as_enum() const { return get_if<DataEnum>(&data); }
  const DataUnion* as_union() const { return get_if<DataUnion>(&data); }
};

// One item and nothing after it.
Item parse_item(Cursor& input);

void to_tokens(const Field& field, TokenStream& out);
void to_tokens(const Fields& fields, TokenStream& out);
void to_tokens(const Variant& variant, TokenStream& out);
void to_tokens(const Item& item, TokenStream& out);

}  // namespace syntax
