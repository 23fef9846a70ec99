#include "src/internals/attr.h"


#include "syntax/attr.h"
#include "syntax/generics.h"
#include "syntax/path.h"
#include "syntax/special_members.h"
#include "syntax/type.h"

namespace internals::attr {

Default Default::path(syntax::ExprPath path) {
  Default d;
  d.kind_ = Kind::Path;
  d.path_ = std::move(path);
  return d;
}

// Defined here, where the nodes the records hold are complete, so that no
// other unit instantiates their copy and destruction.
WEXOM_DEFAULT_SPECIAL_MEMBERS(Container);
WEXOM_DEFAULT_SPECIAL_MEMBERS(Variant);
WEXOM_DEFAULT_SPECIAL_MEMBERS(Field);

std::vector<std::string> Name::deserialize_aliases() const {
  std::vector<std::string> names = deserialize_aliases_;
  // The primary name goes last, not sorted in: the generators take the
  // order as it is.
  for (const std::string& name : names) {
    if (name == deserialize_) return names;
  }
  names.push_back(deserialize_);
  return names;
}

syntax::Path Container::wexom_path() const {
  if (wexom_path_) return **wexom_path_;
  return syntax::Path::from_ident(syntax::Ident{"_wexom", syntax::Span::call_site()});
}

// A name given explicitly on a side stays; aliases are never converted.
void Variant::rename_by_rules(const RenameAllRules& rules) {
  if (!name_.serialize_renamed_) name_.serialize_ = rules.serialize.apply_to_variant(name_.serialize_);
  if (!name_.deserialize_renamed_) {
    name_.deserialize_ = rules.deserialize.apply_to_variant(name_.deserialize_);
  }
}

void Field::rename_by_rules(const RenameAllRules& rules) {
  if (!name_.serialize_renamed_) name_.serialize_ = rules.serialize.apply_to_field(name_.serialize_);
  if (!name_.deserialize_renamed_) {
    name_.deserialize_ = rules.deserialize.apply_to_field(name_.deserialize_);
  }
}

}  // namespace internals::attr
