#include "src/internals/case_.h"

#include <array>
#include <utility>

#include "syntax/optional.h"
#include "syntax/unicode_uppercase.h"
#include "syntax/utf8.h"

namespace internals::case_ {

namespace {

constexpr std::array<std::pair<const char*, RenameRule::Value>, 8> case_rule_texts{{
    {"lowercase", RenameRule::LowerCase},
    {"UPPERCASE", RenameRule::UPPERCASE},
    {"PascalCase", RenameRule::PascalCase},
    {"camelCase", RenameRule::CamelCase},
    {"snake_case", RenameRule::SnakeCase},
    {"SCREAMING_SNAKE_CASE", RenameRule::ScreamingSnakeCase},
    {"kebab-case", RenameRule::KebabCase},
    {"SCREAMING-KEBAB-CASE", RenameRule::ScreamingKebabCase},
}};

// Case mapping is ASCII only: every other character is kept as it is, so
// only whole characters are ever copied and a multi-byte one is never split.
char case_ascii_lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }
char case_ascii_upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

std::string case_to_lower(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = case_ascii_lower(c);
  return out;
}

std::string case_to_upper(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = case_ascii_upper(c);
  return out;
}

std::string case_underscores_to_hyphens(std::string s) {
  for (char& c : s) {
    if (c == '_') c = '-';
  }
  return s;
}

// The first character lowered; an ASCII character is one byte, any other
// is left alone whole.
std::string case_lower_first(std::string s) {
  if (!s.empty()) s[0] = case_ascii_lower(s[0]);
  return s;
}

// The length of the character at byte `i`; a malformed byte counts as one,
// which cannot happen for the identifiers and decimal positions we convert.
std::size_t case_char_len(std::string_view s, std::size_t i, char32_t& c) {
  std::size_t len = syntax::decode_utf8(s, i, c);
  if (len == 0) {
    c = static_cast<unsigned char>(s[i]);
    return 1;
  }
  return len;
}

std::string case_variant_snake(std::string_view variant) {
  std::string out;
  for (std::size_t i = 0; i < variant.size();) {
    char32_t c = 0;
    std::size_t len = case_char_len(variant, i, c);
    if (i > 0 && syntax::is_uppercase(c)) out += '_';
    out += case_to_lower(variant.substr(i, len));
    i += len;
  }
  return out;
}

std::string case_field_pascal(std::string_view field) {
  std::string out;
  bool capitalize = true;
  for (char c : field) {
    if (c == '_') {
      capitalize = true;
    } else if (capitalize) {
      // A byte of a multi-byte character is never ASCII, so upper-casing
      // the lead byte and copying the rest leaves the character whole.
      out += case_ascii_upper(c);
      capitalize = false;
    } else {
      out += c;
    }
  }
  return out;
}

}  // namespace

syntax::Optional<RenameRule> RenameRule::from_str(std::string_view text) {
  for (const auto& [rule_text, rule] : case_rule_texts) {
    if (text == rule_text) return RenameRule(rule);
  }
  return std::nullopt;
}

std::string RenameRule::apply_to_variant(std::string_view variant) const {
  switch (value_) {
    case None:
    case PascalCase:
      return std::string(variant);
    case LowerCase:
      return case_to_lower(variant);
    case UPPERCASE:
      return case_to_upper(variant);
    case CamelCase:
      return case_lower_first(std::string(variant));
    case SnakeCase:
      return case_variant_snake(variant);
    case ScreamingSnakeCase:
      return case_to_upper(case_variant_snake(variant));
    case KebabCase:
      return case_underscores_to_hyphens(case_variant_snake(variant));
    case ScreamingKebabCase:
      return case_underscores_to_hyphens(case_to_upper(case_variant_snake(variant)));
  }
  return std::string(variant);
}

std::string RenameRule::apply_to_field(std::string_view field) const {
  switch (value_) {
    case None:
    case LowerCase:
    case SnakeCase:
      return std::string(field);
    case UPPERCASE:
    case ScreamingSnakeCase:
      return case_to_upper(field);
    case PascalCase:
      return case_field_pascal(field);
    case CamelCase:
      return case_lower_first(case_field_pascal(field));
    case KebabCase:
      return case_underscores_to_hyphens(std::string(field));
    case ScreamingKebabCase:
      return case_underscores_to_hyphens(case_to_upper(field));
  }
  return std::string(field);
}

}  // namespace internals::case_
