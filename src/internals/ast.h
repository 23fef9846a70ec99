// The input model of one derive: the container under the derive, with its
// parsed helper attributes and its variants or fields, each with its own
// attributes, its shape and the syntax it came from. Every later stage reads
// this instead of the raw syntax.
//
// Borrowed members (`ty`, `original`, `generics`) point into the item syntax
// the derive entry parsed, which outlives the model.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "src/internals/attr.h"
#include "src/internals/derive.h"
#include "syntax/member.h"
#include "syntax/one_of.h"
#include "syntax/optional.h"
#include "syntax/span.h"
#include "syntax/token.h"

namespace syntax {
struct Field;
struct Generics;
struct Item;
struct Type;
struct Variant;
}  // namespace syntax

namespace internals {

class Ctxt;

namespace ast {

// The shape of a struct or of a variant, by its field list as written.
enum class Style : std::uint8_t {
  Struct,   // named fields in braces, any count
  Tuple,    // unnamed fields in parentheses, any count but one
  Newtype,  // exactly one unnamed field
  Unit,     // no field list
};

struct Field {
  // Read from the syntax tree, the field at `index` (of a variant with
  // `variant` settings, or of a struct): the member and the settings are
  // made in the field itself, in its place in the list.
  Field(const Ctxt& cx, std::size_t index, const syntax::Field& field, const attr::Variant* variant,
        const attr::Default& container_default);

  syntax::Member member;  // the name, or the position with the call-site span
  attr::Field attrs;
  const syntax::Type& ty;
  const syntax::Field& original;

  // The span of the field's first token as written, where a problem with
  // its type is reported.
  syntax::Span first_span() const;
};

struct Variant {
  // Read from the syntax tree, with the container's default for its
  // fields: the settings are made in the variant itself, in its place in
  // the list, and its fields read with them.
  Variant(const Ctxt& cx, const syntax::Variant& variant, const attr::Default& container_default);

  syntax::Ident ident;
  attr::Variant attrs;
  Style style;
  std::vector<Field> fields;
  const syntax::Variant& original;
};

class AllFields;

struct Data {
  struct Enum {
    std::vector<Variant> variants;
  };
  struct Struct {
    Style style;
    std::vector<Field> fields;
  };

  syntax::OneOf<Enum, Struct> value;

  // Out of line, in ast.cc: the variant and the vectors of fields and
  // variants are instantiated there alone. Fields and variants refer to
  // the syntax tree, so there is no copy assignment.
  Data();
  Data(const Data& other);
  Data(Data&& other) noexcept;
  Data& operator=(Data&& other) noexcept;
  ~Data();

  const Enum* as_enum() const { return syntax::get_if<Enum>(&value); }
  Enum* as_enum() { return syntax::get_if<Enum>(&value); }
  const Struct* as_struct() const { return syntax::get_if<Struct>(&value); }
  Struct* as_struct() { return syntax::get_if<Struct>(&value); }

  // Every field: a struct's in order, or those of each variant in turn.
  AllFields all_fields() const;
  // Whether some field carries a `getter` setting.
  bool has_getter() const;
};

// The fields of a `Data`, walked lazily; the data must outlive it.
class AllFields {
 public:
  class iterator {
   public:
    using value_type = Field;
    using difference_type = std::ptrdiff_t;
    using pointer = const Field*;
    using reference = const Field&;
    using iterator_category = std::forward_iterator_tag;

    iterator() = default;
    iterator(const Data* data, std::size_t variant, std::size_t field);

    const Field& operator*() const;
    const Field* operator->() const { return &**this; }
    iterator& operator++();
    iterator operator++(int) {
      iterator old = *this;
      ++*this;
      return old;
    }
    friend bool operator==(const iterator& a, const iterator& b) {
      return a.data_ == b.data_ && a.variant_ == b.variant_ && a.field_ == b.field_;
    }
    friend bool operator!=(const iterator& a, const iterator& b) { return !(a == b); }

   private:
    void skip_empty_variants();

    const Data* data_ = nullptr;
    std::size_t variant_ = 0;
    std::size_t field_ = 0;
  };

  explicit AllFields(const Data& data) : data_(&data) {}
  iterator begin() const;
  iterator end() const;

 private:
  const Data* data_;
};

struct Container {
  syntax::Ident ident;
  attr::Container attrs;
  Data data;
  const syntax::Generics& generics;
  const syntax::Item& original;

  // The model of `item`, every problem recorded in `cx` on the way. Nothing
  // only for a union, after recording that unions are not supported.
  static syntax::Optional<Container> from_ast(const Ctxt& cx, const syntax::Item& item,
                                              internals::Derive derive);
};

}  // namespace ast
}  // namespace internals
