// The settings records that the helper attributes are read into: one for
// the container, one per variant, one per field. The readers build each
// record once; apart from the renaming by rules and two marks made while
// the model is finished, every later step only reads them, through the
// accessors below.
//
// Included by every generator, so it names the syntax nodes the records
// hold without their definitions (boxed, with the records' copy, move and
// destruction out of line); the setting holders and the readers' machinery
// stay in their own headers.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "src/internals/case_.h"
#include "src/internals/lifetime_set.h"
#include "syntax/box.h"
#include "syntax/lifetime.h"
#include "syntax/nodes.h"
#include "syntax/optional.h"
#include "syntax/special_members.h"

namespace internals {

class Ctxt;

namespace attr {

template <class T>
class Attr;
template <class T>
class VecAttr;

// How a missing value is supplied when deserializing.
class Default {
 public:
  enum class Kind : std::uint8_t {
    None,     // no default
    Default,  // the type's own default value
    Path,     // a function called with no arguments
  };

  static Default none() { return Default(); }
  static Default default_() {
    Default d;
    d.kind_ = Kind::Default;
    return d;
  }
  static Default path(syntax::ExprPath path);

  Kind kind() const { return kind_; }
  bool is_none() const { return kind_ == Kind::None; }
  // The function of `Path`; null for the other two.
  const syntax::ExprPath* as_path() const { return path_ ? &**path_ : nullptr; }

 private:
  Default() = default;

  Kind kind_ = Kind::None;
  syntax::Optional<syntax::Box<syntax::ExprPath>> path_;
};

// The `rename_all` rule of each side; a side it does not set keeps names.
struct RenameAllRules {
  case_::RenameRule serialize = case_::RenameRule::None;
  case_::RenameRule deserialize = case_::RenameRule::None;
};

// How an enum is represented.
struct TagType {
  enum class Kind : std::uint8_t {
    External,
    Internal,  // `tag` is the tag key
    Adjacent,  // `tag` and `content` are the two keys
    None,      // untagged
  };

  static TagType external() { return TagType{}; }
  static TagType internal(std::string tag) { return TagType{Kind::Internal, std::move(tag), {}}; }
  static TagType adjacent(std::string tag, std::string content) {
    return TagType{Kind::Adjacent, std::move(tag), std::move(content)};
  }
  static TagType none() { return TagType{Kind::None, {}, {}}; }

  Kind kind = Kind::External;
  std::string tag;      // Internal and Adjacent
  std::string content;  // Adjacent
};

// Whether the enum is a field or variant identifier type.
enum class Identifier : std::uint8_t { No = 0, Field = 1, Variant = 2 };

// The names of a container, variant or field.
class Name {
 public:
  // Consumes the holders. The source name is the identifier without `r#`,
  // or an unnamed field's position in decimal; a container has no aliases.
  static Name from_attrs(std::string source_name, Attr<std::string>&& ser_name,
                         Attr<std::string>&& de_name, VecAttr<std::string>* de_aliases);

  const std::string& serialize_name() const { return serialize_; }
  const std::string& deserialize_name() const { return deserialize_; }
  // Every accepted deserialize name: the aliases in ascending order, then
  // the primary name unless it is one of them.
  std::vector<std::string> deserialize_aliases() const;

  // Whether each name was given explicitly; a `rename_all` rule then leaves
  // it alone.
  bool serialize_renamed() const { return serialize_renamed_; }
  bool deserialize_renamed() const { return deserialize_renamed_; }

 private:
  friend class Variant;
  friend class Field;

  std::string serialize_;
  bool serialize_renamed_ = false;
  std::string deserialize_;
  bool deserialize_renamed_ = false;
  std::vector<std::string> deserialize_aliases_;  // ascending, no repeats
};

using WherePredicates = std::vector<syntax::WherePredicate>;

// The settings of the type under the derive.
class Container {
 public:
  WEXOM_SPECIAL_MEMBERS(Container);
  // Reads every helper attribute of the item; problems go to `cx`.
  static Container from_ast(const Ctxt& cx, const syntax::Item& item);

  const Name& name() const { return name_; }
  const RenameAllRules& rename_all_rules() const { return rename_all_rules_; }
  bool transparent() const { return transparent_; }
  bool deny_unknown_fields() const { return deny_unknown_fields_; }
  const Default& default_() const { return default_value_; }
  const WherePredicates* ser_bound() const { return ser_bound_ ? &*ser_bound_ : nullptr; }
  const WherePredicates* de_bound() const { return de_bound_ ? &*de_bound_ : nullptr; }
  const TagType& tag() const { return tag_; }
  const syntax::Type* type_from() const { return type_from_ ? &**type_from_ : nullptr; }
  const syntax::Type* type_into() const { return type_into_ ? &**type_into_ : nullptr; }
  const syntax::Path* remote() const { return remote_ ? &**remote_ : nullptr; }
  Identifier identifier() const { return identifier_; }
  bool has_flatten() const { return has_flatten_; }
  void mark_has_flatten() { has_flatten_ = true; }
  // The `crate` path as written, or null.
  const syntax::Path* custom_wexom_path() const { return wexom_path_ ? &**wexom_path_ : nullptr; }
  // The path generated code names the runtime library by: the `crate` path,
  // else `_wexom` at the call site.
  syntax::Path wexom_path() const;

 private:
  Container() = default;

  Name name_;
  bool transparent_ = false;
  bool deny_unknown_fields_ = false;
  Default default_value_ = Default::none();  // `default`; the accessor takes `default_`
  RenameAllRules rename_all_rules_;
  syntax::Optional<WherePredicates> ser_bound_;
  syntax::Optional<WherePredicates> de_bound_;
  TagType tag_;
  syntax::Optional<syntax::Box<syntax::Type>> type_from_;
  syntax::Optional<syntax::Box<syntax::Type>> type_into_;
  syntax::Optional<syntax::Box<syntax::Path>> remote_;
  Identifier identifier_ = Identifier::No;
  bool has_flatten_ = false;
  syntax::Optional<syntax::Box<syntax::Path>> wexom_path_;
};

// The settings of one enum variant.
class Variant {
 public:
  WEXOM_SPECIAL_MEMBERS(Variant);
  static Variant from_ast(const Ctxt& cx, const syntax::Variant& variant);

  const Name& name() const { return name_; }
  std::vector<std::string> aliases() const { return name_.deserialize_aliases(); }
  void rename_by_rules(const RenameAllRules& rules);
  const RenameAllRules& rename_all_rules() const { return rename_all_rules_; }
  const WherePredicates* ser_bound() const { return ser_bound_ ? &*ser_bound_ : nullptr; }
  const WherePredicates* de_bound() const { return de_bound_ ? &*de_bound_ : nullptr; }
  bool skip_deserializing() const { return skip_deserializing_; }
  bool skip_serializing() const { return skip_serializing_; }
  bool other() const { return other_; }
  const syntax::ExprPath* serialize_with() const { return serialize_with_ ? &**serialize_with_ : nullptr; }
  const syntax::ExprPath* deserialize_with() const {
    return deserialize_with_ ? &**deserialize_with_ : nullptr;
  }

 private:
  // The field reader hands the variant's `borrow` item to its single field;
  // nobody else reads it.
  friend class Field;

  Variant() = default;

  Name name_;
  RenameAllRules rename_all_rules_;
  syntax::Optional<WherePredicates> ser_bound_;
  syntax::Optional<WherePredicates> de_bound_;
  bool skip_deserializing_ = false;
  bool skip_serializing_ = false;
  bool other_ = false;
  syntax::Optional<syntax::Box<syntax::ExprPath>> serialize_with_;
  syntax::Optional<syntax::Box<syntax::ExprPath>> deserialize_with_;
  syntax::Optional<syntax::Box<syntax::Meta>> borrow_;
};

// The settings of one field.
class Field {
 public:
  WEXOM_SPECIAL_MEMBERS(Field);
  // `index` is the field's position in its list; `attrs` the enclosing
  // variant's settings, null for a struct's field; `container_default` the
  // container's `default` (`None` for an enum).
  static Field from_ast(const Ctxt& cx, std::size_t index, const syntax::Field& field,
                        const Variant* attrs, const Default& container_default);

  const Name& name() const { return name_; }
  std::vector<std::string> aliases() const { return name_.deserialize_aliases(); }
  void rename_by_rules(const RenameAllRules& rules);
  bool skip_serializing() const { return skip_serializing_; }
  bool skip_deserializing() const { return skip_deserializing_; }
  const syntax::ExprPath* skip_serializing_if() const {
    return skip_serializing_if_ ? &**skip_serializing_if_ : nullptr;
  }
  const Default& default_() const { return default_value_; }
  const syntax::ExprPath* serialize_with() const { return serialize_with_ ? &**serialize_with_ : nullptr; }
  const syntax::ExprPath* deserialize_with() const {
    return deserialize_with_ ? &**deserialize_with_ : nullptr;
  }
  const WherePredicates* ser_bound() const { return ser_bound_ ? &*ser_bound_ : nullptr; }
  const WherePredicates* de_bound() const { return de_bound_ ? &*de_bound_ : nullptr; }
  const LifetimeSet& borrowed_lifetimes() const { return borrowed_lifetimes_; }
  const syntax::ExprPath* getter() const { return getter_ ? &**getter_ : nullptr; }
  bool flatten() const { return flatten_; }
  bool transparent() const { return transparent_; }
  void mark_transparent() { transparent_ = true; }

 private:
  Field() = default;

  Name name_;
  bool skip_serializing_ = false;
  bool skip_deserializing_ = false;
  syntax::Optional<syntax::Box<syntax::ExprPath>> skip_serializing_if_;
  Default default_value_ = Default::none();  // `default`; the accessor takes `default_`
  syntax::Optional<syntax::Box<syntax::ExprPath>> serialize_with_;
  syntax::Optional<syntax::Box<syntax::ExprPath>> deserialize_with_;
  syntax::Optional<WherePredicates> ser_bound_;
  syntax::Optional<WherePredicates> de_bound_;
  LifetimeSet borrowed_lifetimes_;
  syntax::Optional<syntax::Box<syntax::ExprPath>> getter_;
  bool flatten_ = false;
  bool transparent_ = false;
};

}  // namespace attr
}  // namespace internals
