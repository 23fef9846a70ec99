#include "src/internals/attr_decide.h"

#include <utility>

#include "src/internals/attr.h"
#include "src/internals/attr_holder.h"
#include "src/internals/ctxt.h"
#include "syntax/item.h"
#include "syntax/optional.h"

namespace internals::attr {

namespace {

using DecideSetting = syntax::Optional<std::pair<syntax::TokenStream, std::string>>;
using DecideFlag = syntax::Optional<std::pair<syntax::TokenStream, Unit>>;

// An internal tag is written beside the variant's own entries, which a
// tuple of other than one field does not have.
void decide_check_tuple_variants(const Ctxt& cx, const syntax::Item& item) {
  // A struct may carry a tag too; it has no variants to check and passes.
  const syntax::DataEnum* data = item.as_enum();
  if (data == nullptr) return;
  for (const syntax::Variant& variant : data->variants) {
    const syntax::Fields& fields = variant.fields;
    // With one unnamed field, `A(u8)` passes; `A()` with none and `A(u8, u8)` with two are
    // refused. Unit and named variants are not touched.
    if (fields.kind == syntax::FieldsKind::Unnamed && fields.fields.size() != 1) {
      cx.error_spanned_by(variant, "#[wexom(tag = \"...\")] cannot be used with tuple variants");
      // Stops at the first offender, so an enum with several gets one message.
      return;
    }
  }
}

}  // namespace

TagType decide_tag(const Ctxt& cx, const syntax::Item& item, BoolAttr&& untagged,
                   Attr<std::string>&& internal_tag, Attr<std::string>&& content) {
  DecideFlag untagged_at = std::move(untagged).get_with_tokens();
  DecideSetting tag_at = std::move(internal_tag).get_with_tokens();
  DecideSetting content_at = std::move(content).get_with_tokens();

  if (!untagged_at && !tag_at && !content_at) return TagType::external();
  if (untagged_at && !tag_at && !content_at) return TagType::none();
  if (!untagged_at && tag_at && !content_at) {
    // The outcome is not consulted: the type stays internal even when a variant was refused, and
    // only the record in `cx` tells of it.
    decide_check_tuple_variants(cx, item);
    return TagType::internal(std::move(tag_at->second));
  }
  if (!untagged_at && tag_at && content_at) {
    return TagType::adjacent(std::move(tag_at->second), std::move(content_at->second));
  }
  // Neither setting, a tag alone and a tag with content have all returned above, so without
  // `untagged` only a lone content key is left and `content_at` is certain to be present.
  if (!untagged_at) {
    cx.error_spanned_by(std::move(content_at->first),
                        "#[wexom(tag = \"...\", content = \"...\")] must be used together");
    return TagType::external();
  }
  // Untagged together with a tag, a content key or both.
  const char* message = !content_at ? "enum cannot be both untagged and internally tagged"
                        : !tag_at   ? "untagged enum cannot have #[wexom(content = \"...\")]"
                                    : "untagged enum cannot have #[wexom(tag = \"...\", content = \"...\")]";
  // The same message is placed at every setting involved, so `untagged` with both keys gives
  // three. Moving the tokens out leaves the optionals engaged, so the tests below still hold.
  cx.error_spanned_by(std::move(untagged_at->first), message);
  if (tag_at) cx.error_spanned_by(std::move(tag_at->first), message);
  if (content_at) cx.error_spanned_by(std::move(content_at->first), message);
  return TagType::external();
}

Identifier decide_identifier(const Ctxt& cx, const syntax::Item& item,
                             BoolAttr&& field_identifier, BoolAttr&& variant_identifier) {
  DecideFlag field_at = std::move(field_identifier).get_with_tokens();
  DecideFlag variant_at = std::move(variant_identifier).get_with_tokens();

  if (field_at && variant_at) {
    const char* message =
        "#[wexom(field_identifier)] and #[wexom(variant_identifier)] cannot both be set";
    cx.error_spanned_by(std::move(field_at->first), message);
    cx.error_spanned_by(std::move(variant_at->first), message);
    return Identifier::No;
  }
  // Past this line exactly one flag is set, so testing `field_at` alone tells which.
  if (!field_at && !variant_at) return Identifier::No;
  if (item.kind() == syntax::ItemKind::Enum) {
    return field_at ? Identifier::Field : Identifier::Variant;
  }
  // The item's keyword is marked, not the flag's key, because the kind of item is what does not
  // fit.
  cx.error_spanned_by(item.keyword, field_at
                                        ? "#[wexom(field_identifier)] can only be used on an enum"
                                        : "#[wexom(variant_identifier)] can only be used on an enum");
  return Identifier::No;
}

}  // namespace internals::attr
