// The two decisions that finish the container settings once every entry is
// read: the enum representation from `untagged`, `tag` and `content`, and
// the identifier kind from `field_identifier` and `variant_identifier`.
// Each records every combination it refuses and still returns a value, so
// the record is always complete.
#pragma once

#include <string>

#include "src/internals/attr.h"

namespace internals::attr {

class BoolAttr;

// Consume the holders; messages are placed at the key that set each one.
TagType decide_tag(const Ctxt& cx, const syntax::Item& item, BoolAttr&& untagged,
                   Attr<std::string>&& internal_tag, Attr<std::string>&& content);

Identifier decide_identifier(const Ctxt& cx, const syntax::Item& item,
                             BoolAttr&& field_identifier, BoolAttr&& variant_identifier);

}  // namespace internals::attr
