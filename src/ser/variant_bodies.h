// The bodies of tuple and struct variants inside their match arms, for the
// representation the caller chose. The fields are the arm's bindings:
// `__field0`, `__field1`, ... or the fields' own names.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "src/fragment.h"

namespace internals::ast {
struct Field;
}

namespace ser {

namespace ast = internals::ast;

struct Parameters;

// How a tuple variant is written.
struct TupleVariant {
  enum class Kind : std::uint8_t { ExternallyTagged, Untagged };

  static TupleVariant externally_tagged(std::string type_name, std::uint32_t variant_index,
                                        std::string variant_name) {
    return TupleVariant{Kind::ExternallyTagged, std::move(type_name), variant_index, std::move(variant_name)};
  }
  static TupleVariant untagged() { return TupleVariant{Kind::Untagged, {}, 0, {}}; }

  Kind kind;
  std::string type_name;  // ExternallyTagged: the container name
  std::uint32_t variant_index;
  std::string variant_name;
};

// How a struct variant is written.
struct StructVariant {
  enum class Kind : std::uint8_t { ExternallyTagged, InternallyTagged, Untagged };

  static StructVariant externally_tagged(std::uint32_t variant_index, std::string variant_name) {
    return StructVariant{Kind::ExternallyTagged, variant_index, std::move(variant_name), {}};
  }
  static StructVariant internally_tagged(std::string_view tag, std::string variant_name) {
    return StructVariant{Kind::InternallyTagged, 0, std::move(variant_name), tag};
  }
  static StructVariant untagged() { return StructVariant{Kind::Untagged, 0, {}, {}}; }

  Kind kind;
  std::uint32_t variant_index;  // ExternallyTagged
  std::string variant_name;     // ExternallyTagged and InternallyTagged
  std::string_view tag;         // InternallyTagged: the container's tag key
};

fragment::Fragment serialize_tuple_variant(TupleVariant context, const Parameters& params,
                                           const std::vector<ast::Field>& fields);
// `name` is the struct name handed to the serializer. A variant with a
// flattened field is written as a map instead.
fragment::Fragment serialize_struct_variant(StructVariant context, const Parameters& params,
                                            const std::vector<ast::Field>& fields, std::string_view name);
fragment::Fragment serialize_struct_variant_with_flatten(StructVariant context, const Parameters& params,
                                                         const std::vector<ast::Field>& fields,
                                                         std::string_view name);

}  // namespace ser
