// Helpers for the attribute reader tests: expected errors placed by finding
// a piece of the source text (so a case reads like the message it expects),
// and compact printers of the settings that reached a record, listing only
// what differs from the record at rest.
#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "src/internals/attr.h"
#include "src/internals/ctxt.h"
#include "syntax/item.h"
#include "tests/src/internals/front_end_test_util.h"

namespace internals::testing {

// An expected message at the `occurrence`-th (1-based) appearance of
// `first` in the source, up to the `last_occurrence`-th appearance of
// `last` (or at `first` alone). Empty `first`: the call site.
struct At {
  At(std::string message_, std::string first_ = {}, int occurrence_ = 1, std::string last_ = {},
     int last_occurrence_ = 1)
      : message(std::move(message_)),
        first(std::move(first_)),
        occurrence(occurrence_),
        last(std::move(last_)),
        last_occurrence(last_occurrence_) {}
  At(const char* message_, const char* first_ = "", int occurrence_ = 1, const char* last_ = "",
     int last_occurrence_ = 1)
      : At(std::string(message_), first_, occurrence_, last_, last_occurrence_) {}

  std::string message;
  std::string first;
  int occurrence;
  std::string last;
  int last_occurrence;
};

struct Position {
  std::uint32_t line = 0;
  std::uint32_t column = 0;
};

// Line and 1-based column (ASCII sources) of the n-th appearance of
// `needle`; a failure when there is none.
inline Position locate(std::string_view source, std::string_view needle, int occurrence) {
  std::size_t at = std::string_view::npos;
  for (int i = 0, from = 0; i < occurrence; ++i) {
    at = source.find(needle, from);
    if (at == std::string_view::npos) {
      ADD_FAILURE() << "no occurrence " << occurrence << " of `" << needle << "` in " << source;
      return {};
    }
    from = static_cast<int>(at) + 1;
  }
  Position pos{1, 1};
  for (std::size_t i = 0; i < at; ++i) {
    if (source[i] == '\n') {
      ++pos.line;
      pos.column = 1;
    } else {
      ++pos.column;
    }
  }
  return pos;
}

inline std::vector<Expected> place(std::string_view source, const std::vector<At>& wanted) {
  std::vector<Expected> out;
  for (const At& at : wanted) {
    if (at.first.empty()) {
      out.push_back({at.message});
      continue;
    }
    Position start = locate(source, at.first, at.occurrence);
    Position end = at.last.empty() ? start : locate(source, at.last, at.last_occurrence);
    out.push_back({at.message, start.line, start.column, end.line, end.column});
  }
  return out;
}

// A node printed as source text without spaces: `T:Clone`, `a::b`.
template <class Node>
std::string squashed(const Node& node) {
  syntax::TokenStream tokens;
  to_tokens(node, tokens);
  std::string out;
  for (char c : syntax::to_string(tokens)) {
    if (c != ' ') out += c;
  }
  return out;
}

inline std::string rule_text(case_::RenameRule rule) {
  static const char* const texts[] = {
      "None",       "lowercase",  "UPPERCASE",           "PascalCase",          "camelCase",
      "snake_case", "SCREAMING_SNAKE_CASE", "kebab-case", "SCREAMING-KEBAB-CASE",
  };
  return texts[rule.value()];
}

// Appends ` key=value` (or ` key` alone) to a settings line.
inline void setting(std::string& out, std::string_view key, std::string_view value = {}) {
  if (!out.empty()) out += ' ';
  out += key;
  if (!value.empty()) {
    out += '=';
    out += value;
  }
}

inline std::string predicates_text(const attr::WherePredicates& predicates) {
  std::string out = "[";
  for (std::size_t i = 0; i < predicates.size(); ++i) {
    if (i > 0) out += ',';
    out += squashed(predicates[i]);
  }
  return out + "]";
}

// The names, when either side was given; `accept` lists every accepted
// deserialize name when it is more than the primary one.
inline void names_settings(std::string& out, const attr::Name& name) {
  if (name.serialize_renamed() || name.deserialize_renamed()) {
    setting(out, "rename", name.serialize_name() + "|" + name.deserialize_name());
  }
  std::vector<std::string> accepted = name.deserialize_aliases();
  if (accepted.size() > 1 || (accepted.size() == 1 && accepted[0] != name.deserialize_name())) {
    std::string list;
    for (const std::string& a : accepted) list += (list.empty() ? "" : ",") + a;
    setting(out, "accept", "[" + list + "]");
  }
}

inline void rules_settings(std::string& out, const attr::RenameAllRules& rules) {
  if (rules.serialize == case_::RenameRule::None && rules.deserialize == case_::RenameRule::None) {
    return;
  }
  setting(out, "rename_all", rule_text(rules.serialize) + "|" + rule_text(rules.deserialize));
}

inline void bounds_settings(std::string& out, const attr::WherePredicates* ser,
                            const attr::WherePredicates* de) {
  if (ser != nullptr) setting(out, "ser_bound", predicates_text(*ser));
  if (de != nullptr) setting(out, "de_bound", predicates_text(*de));
}

inline std::string settings(const attr::Container& c) {
  std::string out;
  names_settings(out, c.name());
  if (c.transparent()) setting(out, "transparent");
  if (c.deny_unknown_fields()) setting(out, "deny_unknown_fields");
  if (c.default_().kind() == attr::Default::Kind::Default) setting(out, "default");
  if (const syntax::ExprPath* path = c.default_().as_path()) setting(out, "default", squashed(*path));
  rules_settings(out, c.rename_all_rules());
  bounds_settings(out, c.ser_bound(), c.de_bound());
  const attr::TagType& tag = c.tag();
  switch (tag.kind) {
    case attr::TagType::Kind::External: break;
    case attr::TagType::Kind::Internal: setting(out, "tag", "internal(" + tag.tag + ")"); break;
    case attr::TagType::Kind::Adjacent:
      setting(out, "tag", "adjacent(" + tag.tag + "," + tag.content + ")");
      break;
    case attr::TagType::Kind::None: setting(out, "tag", "untagged"); break;
  }
  if (c.type_from() != nullptr) setting(out, "from", squashed(*c.type_from()));
  if (c.type_into() != nullptr) setting(out, "into", squashed(*c.type_into()));
  if (c.remote() != nullptr) setting(out, "remote", squashed(*c.remote()));
  if (c.identifier() == attr::Identifier::Field) setting(out, "identifier", "field");
  if (c.identifier() == attr::Identifier::Variant) setting(out, "identifier", "variant");
  if (c.has_flatten()) setting(out, "has_flatten");
  if (c.custom_wexom_path() != nullptr) setting(out, "crate", squashed(*c.custom_wexom_path()));
  return out;
}

inline std::string settings(const attr::Variant& v) {
  std::string out;
  names_settings(out, v.name());
  rules_settings(out, v.rename_all_rules());
  bounds_settings(out, v.ser_bound(), v.de_bound());
  if (v.skip_deserializing()) setting(out, "skip_deserializing");
  if (v.skip_serializing()) setting(out, "skip_serializing");
  if (v.other()) setting(out, "other");
  if (v.serialize_with() != nullptr) setting(out, "serialize_with", squashed(*v.serialize_with()));
  if (v.deserialize_with() != nullptr) {
    setting(out, "deserialize_with", squashed(*v.deserialize_with()));
  }
  return out;
}

// A container read from `source`: the messages it records and the settings
// that reach its record.
struct ContainerCase {
  const char* source;
  std::vector<At> errors;
  const char* settings;
};

inline void expect_containers(const std::vector<ContainerCase>& cases) {
  for (const ContainerCase& c : cases) {
    SCOPED_TRACE(c.source);
    syntax::Item item = parse_source(c.source);
    Ctxt cx;
    attr::Container container = attr::Container::from_ast(cx, item);
    EXPECT_EQ(settings(container), c.settings);
    expect_checked(cx, place(c.source, c.errors));
  }
}

}  // namespace internals::testing
