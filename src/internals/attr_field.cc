// The reader of a field's helper attributes, and the rules that complete the
// field's settings after reading: the default of a field skipped when
// deserializing, the borrowing deserialize function of a `Cow` field, and
// the lifetimes that `&str` and `&[u8]` borrow without being asked.

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "src/internals/attr.h"
#include "src/internals/attr_holder.h"
#include "src/internals/attr_lifetimes.h"
#include "src/internals/attr_parse.h"
#include "src/internals/ctxt.h"
#include "syntax/attr.h"
#include "syntax/item.h"
#include "syntax/optional.h"
#include "syntax/parse_quote.h"
#include "syntax/path.h"

namespace internals::attr {
namespace {

// The settings of one field while its entries are read, in the order the
// holders are created.
struct FieldHolders {
  // The text given to each holder is what a duplicate message prints, which need not be the key
  // written: `skip` after `skip_serializing` is reported as a duplicate `skip_serializing`. Both
  // name holders say "rename" and both bound holders say "bound" because one key can fill the two
  // sides.
  explicit FieldHolders(const Ctxt& cx)
      : ser_name(Attr<std::string>::none(cx, "rename")),
        de_name(Attr<std::string>::none(cx, "rename")),
        de_aliases(VecAttr<std::string>::none(cx, "rename")),
        skip_serializing(BoolAttr::none(cx, "skip_serializing")),
        skip_deserializing(BoolAttr::none(cx, "skip_deserializing")),
        skip_serializing_if(Attr<syntax::ExprPath>::none(cx, "skip_serializing_if")),
        default_(Attr<Default>::none(cx, "default")),
        serialize_with(Attr<syntax::ExprPath>::none(cx, "serialize_with")),
        deserialize_with(Attr<syntax::ExprPath>::none(cx, "deserialize_with")),
        ser_bound(Attr<WherePredicates>::none(cx, "bound")),
        de_bound(Attr<WherePredicates>::none(cx, "bound")),
        borrowed_lifetimes(Attr<LifetimeSet>::none(cx, "borrow")),
        getter(Attr<syntax::ExprPath>::none(cx, "getter")),
        flatten(BoolAttr::none(cx, "flatten")) {}

  Attr<std::string> ser_name;
  Attr<std::string> de_name;
  VecAttr<std::string> de_aliases;
  BoolAttr skip_serializing;
  BoolAttr skip_deserializing;
  Attr<syntax::ExprPath> skip_serializing_if;
  Attr<Default> default_;
  Attr<syntax::ExprPath> serialize_with;
  Attr<syntax::ExprPath> deserialize_with;
  Attr<WherePredicates> ser_bound;
  Attr<WherePredicates> de_bound;
  Attr<LifetimeSet> borrowed_lifetimes;
  Attr<syntax::ExprPath> getter;
  BoolAttr flatten;
};

// Reads the entries of one field into its holders.
class FieldReader {
 public:
  // Only references are kept, so the context, name, field and holders must outlive the reader.
  // `Field::from_ast` moves the name out only after the last entry has been read.
  FieldReader(const Ctxt& cx, const std::string& name, const syntax::Field& field,
              FieldHolders& holders)
      : cx_(cx), name_(name), field_(field), h_(holders) {}

  // Chooses by the form of the entry first and by its key second, so a known key in the wrong
  // form, such as a bare `rename`, ends as unknown. A true result means that the key was
  // recognised, not that a value was stored: a bad value has been reported by its parser, and
  // returning false for it would add a second, misleading message.
  void entry(const syntax::NestedMeta& entry) {
    const syntax::Meta* meta = entry.meta();
    if (meta == nullptr) {
      cx_.error_spanned_by(*entry.lit(), "unexpected literal in wexom field attribute");
      return;
    }
    bool known = false;
    switch (meta->kind) {
      case syntax::MetaKind::Word: known = word(meta->key); break;
      case syntax::MetaKind::NameValue: known = name_value(meta->key, *meta->value); break;
      case syntax::MetaKind::List: known = list(meta->key, meta->entries.items); break;
    }
    if (!known) {
      cx_.error_spanned_by(meta->key, "unknown wexom field attribute `" + meta->key.to_string() + "`");
    }
  }

 private:
  bool word(const syntax::Ident& key) {
    if (key == "default") {
      h_.default_.set(key, Default::default_());
    } else if (key == "skip_serializing") {
      h_.skip_serializing.set_true(key);
    } else if (key == "skip_deserializing") {
      h_.skip_deserializing.set_true(key);
    } else if (key == "skip") {
      h_.skip_serializing.set_true(key);
      h_.skip_deserializing.set_true(key);
    } else if (key == "borrow") {
      if (syntax::Optional<LifetimeSet> lifetimes = borrowable_lifetimes(cx_, name_, field_)) {
        h_.borrowed_lifetimes.set(key, std::move(*lifetimes));
      }
    } else if (key == "flatten") {
      h_.flatten.set_true(key);
    } else {
      return false;
    }
    return true;
  }

  bool name_value(const syntax::Ident& key, const syntax::MetaValue& value) {
    if (key == "rename") {
      if (syntax::Optional<syntax::LitStr> s = get_lit_str(cx_, key, key, value)) {
        h_.ser_name.set(key, s->value());
        h_.de_name.set_if_none(s->value());
        h_.de_aliases.insert(key, s->value());
      }
    } else if (key == "alias") {
      if (syntax::Optional<syntax::LitStr> s = get_lit_str(cx_, key, key, value)) {
        h_.de_aliases.insert(key, s->value());
      }
    } else if (key == "default") {
      if (syntax::Optional<syntax::ExprPath> path = parse_lit_into_expr_path(cx_, key, value)) {
        h_.default_.set(key, Default::path(std::move(*path)));
      }
    } else if (key == "skip_serializing_if") {
      set_path(h_.skip_serializing_if, key, value);
    } else if (key == "serialize_with") {
      set_path(h_.serialize_with, key, value);
    } else if (key == "deserialize_with") {
      set_path(h_.deserialize_with, key, value);
    } else if (key == "with") {
      with(key, value);
    } else if (key == "bound") {
      if (syntax::Optional<WherePredicates> predicates = parse_lit_into_where(cx_, key, key, value)) {
        h_.ser_bound.set(key, *predicates);
        h_.de_bound.set(key, std::move(*predicates));
      }
    } else if (key == "borrow") {
      borrow(key, value);
    } else if (key == "getter") {
      set_path(h_.getter, key, value);
    } else {
      return false;
    }
    return true;
  }

  bool list(const syntax::Ident& key, const std::vector<syntax::NestedMeta>& entries) {
    if (key == "rename") {
      if (auto renames = get_multiple_renames(cx_, entries)) {
        // The serialize side holds at most one name here, while the deserialize side may hold
        // several: the first becomes the deserialize name if none is set yet, and all join the
        // aliases. `rename(serialize = "s", deserialize = "a", deserialize = "b")` gives `s`, `a`
        // and the aliases `a`, `b`.
        if (renames->first) h_.ser_name.set(key, renames->first->value());
        for (const syntax::LitStr& de : renames->second) {
          h_.de_name.set_if_none(de.value());
          h_.de_aliases.insert(key, de.value());
        }
      }
    } else if (key == "bound") {
      if (auto bounds = get_where_predicates(cx_, entries)) {
        // A side that was not given leaves its holder open, so `bound(serialize = "...")` and a
        // later `bound(deserialize = "...")` complete each other without a duplicate.
        h_.ser_bound.set_opt(key, std::move(bounds->ser));
        h_.de_bound.set_opt(key, std::move(bounds->de));
      }
    } else {
      return false;
    }
    return true;
  }

  void set_path(Attr<syntax::ExprPath>& holder, const syntax::Ident& key,
                const syntax::MetaValue& value) {
    if (syntax::Optional<syntax::ExprPath> path = parse_lit_into_expr_path(cx_, key, value)) {
      holder.set(key, std::move(*path));
    }
  }

  // `with = "m"` is `serialize_with = "m::serialize"` and
  // `deserialize_with = "m::deserialize"`.
  void with(const syntax::Ident& key, const syntax::MetaValue& value) {
    syntax::Optional<syntax::ExprPath> path = parse_lit_into_expr_path(cx_, key, value);
    if (!path) return;
    syntax::ExprPath ser = *path;
    ser.push_segment(syntax::Ident{"serialize", syntax::Span::call_site()});
    syntax::ExprPath de = std::move(*path);
    de.push_segment(syntax::Ident{"deserialize", syntax::Span::call_site()});
    h_.serialize_with.set(key, std::move(ser));
    h_.deserialize_with.set(key, std::move(de));
  }

  // `borrow = "'a + 'b"`: each lifetime named must be one the type names;
  // the set is kept as written even when some are not.
  void borrow(const syntax::Ident& key, const syntax::MetaValue& value) {
    syntax::Optional<LifetimeSet> wanted = parse_lit_into_lifetimes(cx_, key, value);
    if (!wanted) return;
    syntax::Optional<LifetimeSet> available = borrowable_lifetimes(cx_, name_, field_);
    if (!available) return;
    for (const syntax::Lifetime& lifetime : *wanted) {
      if (!available->contains(lifetime)) {
        cx_.error_spanned_by(field_, "field `" + name_ + "` does not have lifetime " +
                                         lifetime.to_string());
      }
    }
    h_.borrowed_lifetimes.set(key, std::move(*wanted));
  }

  const Ctxt& cx_;
  const std::string& name_;
  const syntax::Field& field_;
  FieldHolders& h_;
};

// The lifetimes a field borrows: those of its `borrow` setting, with the
// borrowing function for `Cow<str>` and `Cow<[u8]>`; without one, those of
// `&str`, `&[u8]` and their `Option`s.
LifetimeSet field_borrowed_lifetimes(const syntax::Type& ty, FieldHolders& h) {
  // Empties the holder, so this runs once per field, after all entries are read. An absent setting
  // and an empty set are treated alike from here on.
  LifetimeSet lifetimes = std::move(h.borrowed_lifetimes).get().value_or(LifetimeSet());
  if (!lifetimes.empty()) {
    if (is_cow(ty, is_str)) {
      // Filling only an empty holder lets an explicit `deserialize_with` or `with` win wherever it
      // stood among the entries. That holds because this runs after reading; done earlier, it
      // would turn the user's own setting into a duplicate.
      h.deserialize_with.set_if_none(
          syntax::parse_quote<syntax::ExprPath>(WEXOM_TEMPLATE("_wexom::private::de::borrow_cow_str")));
    } else if (is_cow(ty, is_slice_u8)) {
      h.deserialize_with.set_if_none(
          syntax::parse_quote<syntax::ExprPath>(WEXOM_TEMPLATE("_wexom::private::de::borrow_cow_bytes")));
    }
  } else if (is_implicitly_borrowed(ty)) {
    // `&'a str` gives `'a`; a plain `&str` names no lifetime, so the set stays empty.
    collect_lifetimes(ty, lifetimes);
  }
  return lifetimes;
}

}  // namespace

Field Field::from_ast(const Ctxt& cx, std::size_t index, const syntax::Field& field,
                      const Variant* attrs, const Default& container_default) {
  FieldHolders h(cx);
  std::string name = field.ident ? unraw(*field.ident) : std::to_string(index);

  FieldReader reader(cx, name, field, h);
  for (const syntax::Attribute& attribute : field.attrs) {
    syntax::Optional<std::vector<syntax::NestedMeta>> entries = get_wexom_meta_items(cx, attribute);
    if (!entries) continue;
    for (const syntax::NestedMeta& entry : *entries) reader.entry(entry);
  }
  // The `borrow` of a newtype variant reads as if written last on its field.
  if (attrs != nullptr && attrs->borrow_) reader.entry(syntax::NestedMeta{**attrs->borrow_, std::nullopt});

  if (container_default.is_none() && h.skip_deserializing.get()) {
    h.default_.set_if_none(Default::default_());
  }
  LifetimeSet borrowed = field_borrowed_lifetimes(field.ty, h);

  Field out;
  out.name_ = Name::from_attrs(std::move(name), std::move(h.ser_name), std::move(h.de_name),
                               &h.de_aliases);
  out.skip_serializing_ = h.skip_serializing.get();
  out.skip_deserializing_ = h.skip_deserializing.get();
  out.skip_serializing_if_ = std::move(h.skip_serializing_if).get();
  out.default_value_ = std::move(h.default_).get().value_or(Default::none());
  out.serialize_with_ = std::move(h.serialize_with).get();
  out.deserialize_with_ = std::move(h.deserialize_with).get();
  out.ser_bound_ = std::move(h.ser_bound).get();
  out.de_bound_ = std::move(h.de_bound).get();
  out.borrowed_lifetimes_ = std::move(borrowed);
  out.getter_ = std::move(h.getter).get();
  out.flatten_ = h.flatten.get();
  return out;
}

}  // namespace internals::attr
