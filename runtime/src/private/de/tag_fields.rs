//! The key seeds of adjacently tagged enums, which read the tag and content
//! keys of the enum's map.

use std::fmt;

use crate::de::{
    DeserializeSeed, Deserializer, EnumAccess, Error, IgnoredAny, MapAccess, SeqAccess, Visitor,
};
use crate::export::from_utf8_lossy;
use crate::messages;

/// The tag key or the content key.
#[derive(Clone, Copy, Debug, PartialEq, Eq)]
pub enum TagOrContentField {
    Tag,
    Content,
}

/// Reads a key that must be `tag` or `content`; any other key is an error,
/// as unknown fields are refused.
pub struct TagOrContentFieldVisitor {
    pub tag: &'static str,
    pub content: &'static str,
}

impl TagOrContentFieldVisitor {
    fn unknown<E: Error>(&self, key: &str) -> E {
        E::custom(messages::unknown_field(key, &[self.tag, self.content]))
    }
}

impl<'de> DeserializeSeed<'de> for TagOrContentFieldVisitor {
    type Value = TagOrContentField;

    fn deserialize<D>(self, deserializer: D) -> Result<Self::Value, D::Error>
    where
        D: Deserializer<'de>,
    {
        deserializer.deserialize_identifier(self)
    }
}

impl<'de> Visitor<'de> for TagOrContentFieldVisitor {
    type Value = TagOrContentField;

    fn expecting(&self, formatter: &mut fmt::Formatter<'_>) -> fmt::Result {
        messages::tag_or_content(formatter, self.tag, self.content)
    }

    fn visit_str<E: Error>(self, v: &str) -> Result<Self::Value, E> {
        if v == self.tag {
            Ok(TagOrContentField::Tag)
        } else if v == self.content {
            Ok(TagOrContentField::Content)
        } else {
            Err(self.unknown(v))
        }
    }

    fn visit_bytes<E: Error>(self, v: &[u8]) -> Result<Self::Value, E> {
        if v == self.tag.as_bytes() {
            Ok(TagOrContentField::Tag)
        } else if v == self.content.as_bytes() {
            Ok(TagOrContentField::Content)
        } else {
            Err(self.unknown(&from_utf8_lossy(v)))
        }
    }
}

/// The tag key, the content key, or any other key.
#[derive(Clone, Copy, Debug, PartialEq, Eq)]
pub enum TagContentOtherField {
    Tag,
    Content,
    Other,
}

/// Reads a key of any kind: `tag`, `content`, or `Other` for everything
/// else. A compound key is read to its end so that the input stays in step.
pub struct TagContentOtherFieldVisitor {
    pub tag: &'static str,
    pub content: &'static str,
}

impl<'de> DeserializeSeed<'de> for TagContentOtherFieldVisitor {
    type Value = TagContentOtherField;

    fn deserialize<D>(self, deserializer: D) -> Result<Self::Value, D::Error>
    where
        D: Deserializer<'de>,
    {
        deserializer.deserialize_identifier(self)
    }
}

fn other<T, E>(result: Result<T, E>) -> Result<TagContentOtherField, E> {
    result.map(|_| TagContentOtherField::Other)
}

impl<'de> Visitor<'de> for TagContentOtherFieldVisitor {
    type Value = TagContentOtherField;

    fn expecting(&self, formatter: &mut fmt::Formatter<'_>) -> fmt::Result {
        messages::tag_content_or_other(formatter, self.tag, self.content)
    }

    fn visit_str<E: Error>(self, v: &str) -> Result<Self::Value, E> {
        self.visit_bytes(v.as_bytes())
    }

    fn visit_bytes<E: Error>(self, v: &[u8]) -> Result<Self::Value, E> {
        if v == self.tag.as_bytes() {
            Ok(TagContentOtherField::Tag)
        } else if v == self.content.as_bytes() {
            Ok(TagContentOtherField::Content)
        } else {
            Ok(TagContentOtherField::Other)
        }
    }

    fn visit_bool<E: Error>(self, _: bool) -> Result<Self::Value, E> {
        Ok(TagContentOtherField::Other)
    }
    fn visit_i64<E: Error>(self, _: i64) -> Result<Self::Value, E> {
        Ok(TagContentOtherField::Other)
    }
    fn visit_u64<E: Error>(self, _: u64) -> Result<Self::Value, E> {
        Ok(TagContentOtherField::Other)
    }
    fn visit_f64<E: Error>(self, _: f64) -> Result<Self::Value, E> {
        Ok(TagContentOtherField::Other)
    }
    fn visit_none<E: Error>(self) -> Result<Self::Value, E> {
        Ok(TagContentOtherField::Other)
    }
    fn visit_unit<E: Error>(self) -> Result<Self::Value, E> {
        Ok(TagContentOtherField::Other)
    }
    fn visit_some<D>(self, deserializer: D) -> Result<Self::Value, D::Error>
    where
        D: Deserializer<'de>,
    {
        other(IgnoredAny.visit_some(deserializer))
    }
    fn visit_newtype_struct<D>(self, deserializer: D) -> Result<Self::Value, D::Error>
    where
        D: Deserializer<'de>,
    {
        other(IgnoredAny.visit_newtype_struct(deserializer))
    }
    fn visit_seq<A>(self, seq: A) -> Result<Self::Value, A::Error>
    where
        A: SeqAccess<'de>,
    {
        other(IgnoredAny.visit_seq(seq))
    }
    fn visit_map<A>(self, map: A) -> Result<Self::Value, A::Error>
    where
        A: MapAccess<'de>,
    {
        other(IgnoredAny.visit_map(map))
    }
    fn visit_enum<A>(self, data: A) -> Result<Self::Value, A::Error>
    where
        A: EnumAccess<'de>,
    {
        other(IgnoredAny.visit_enum(data))
    }
}
