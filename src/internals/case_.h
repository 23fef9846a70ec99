// The case conventions of `rename_all`: the rule named by its text, and the
// conversion of a variant name (written in capitalised words in Rust) or of
// a field name (written in lower case with underscores) into the rule's form.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "syntax/optional.h"

namespace internals::case_ {

class RenameRule {
 public:
  enum Value : std::uint8_t {
    None,  // names stay as they are
    LowerCase,
    UPPERCASE,
    PascalCase,
    CamelCase,
    SnakeCase,
    ScreamingSnakeCase,
    KebabCase,
    ScreamingKebabCase,
  };

  constexpr RenameRule(Value value = None) : value_(value) {}  // NOLINT: implicit by design

  // The rule whose text equals `text` exactly; nothing for any other text,
  // and the caller reports it.
  static syntax::Optional<RenameRule> from_str(std::string_view text);

  std::string apply_to_variant(std::string_view variant) const;
  std::string apply_to_field(std::string_view field) const;

  constexpr Value value() const { return value_; }
  friend constexpr bool operator==(RenameRule a, RenameRule b) { return a.value_ == b.value_; }

 private:
  Value value_;
};

}  // namespace internals::case_
