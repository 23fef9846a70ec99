//! Reading an internally tagged enum: the tag entry is taken out of the map
//! and everything else is buffered for the variant chosen by it.

use std::fmt;
use std::marker::PhantomData;

use crate::capacity::cautious;
use crate::de::{
    Deserialize, DeserializeSeed, Deserializer, EnumAccess, Error, MapAccess, SeqAccess, Visitor,
};
use crate::messages;

use super::content::{Content, ContentVisitor};

/// The tag read from the map and the rest of the map, in input order. It has
/// no `Drop`, so generated code can match on `tag` and move `content` out.
pub struct TaggedContent<'de, T> {
    pub tag: T,
    pub content: Content<'de>,
}

/// Reads a map, takes the value of the entry keyed `tag_name` as `T`, and
/// buffers all other entries. A missing or repeated tag is an error.
pub struct TaggedContentVisitor<'de, T> {
    tag_name: &'static str,
    value: PhantomData<TaggedContent<'de, T>>,
}

impl<'de, T> TaggedContentVisitor<'de, T> {
    pub fn new(tag_name: &'static str) -> Self {
        TaggedContentVisitor {
            tag_name,
            value: PhantomData,
        }
    }
}

impl<'de, T> Visitor<'de> for TaggedContentVisitor<'de, T>
where
    T: Deserialize<'de>,
{
    type Value = TaggedContent<'de, T>;

    fn expecting(&self, formatter: &mut fmt::Formatter<'_>) -> fmt::Result {
        messages::a_map_with_the_tag(formatter, self.tag_name)
    }

    fn visit_map<A>(self, mut map: A) -> Result<Self::Value, A::Error>
    where
        A: MapAccess<'de>,
    {
        let mut tag = None;
        let mut rest = Vec::with_capacity(cautious(map.size_hint()));
        while let Some(key) = map.next_key_seed(TagOrContentVisitor::new(self.tag_name))? {
            match key {
                TagOrContent::Tag => {
                    if tag.is_some() {
                        return Err(A::Error::duplicate_field(self.tag_name));
                    }
                    tag = Some(map.next_value()?);
                }
                TagOrContent::Content(key) => {
                    let value = map.next_value()?;
                    rest.push((key, value));
                }
            }
        }
        match tag {
            Some(tag) => Ok(TaggedContent {
                tag,
                content: Content::Map(rest),
            }),
            None => Err(A::Error::missing_field(self.tag_name)),
        }
    }
}

/// A map key: the tag, or any other key buffered as it came.
#[derive(Debug, PartialEq)]
pub enum TagOrContent<'de> {
    Tag,
    Content(Content<'de>),
}

/// The key seed of [`TaggedContentVisitor`]: recognises the tag name as a
/// string or as bytes and buffers every other key.
pub struct TagOrContentVisitor<'de> {
    name: &'static str,
    value: PhantomData<TagOrContent<'de>>,
}

impl<'de> TagOrContentVisitor<'de> {
    pub fn new(name: &'static str) -> Self {
        TagOrContentVisitor {
            name,
            value: PhantomData,
        }
    }

    fn other<E>(content: Result<Content<'de>, E>) -> Result<TagOrContent<'de>, E> {
        content.map(TagOrContent::Content)
    }
}

impl<'de> DeserializeSeed<'de> for TagOrContentVisitor<'de> {
    type Value = TagOrContent<'de>;

    fn deserialize<D>(self, deserializer: D) -> Result<Self::Value, D::Error>
    where
        D: Deserializer<'de>,
    {
        // Keys may be of any kind, so the input says what it holds.
        deserializer.deserialize_any(self)
    }
}

impl<'de> Visitor<'de> for TagOrContentVisitor<'de> {
    type Value = TagOrContent<'de>;

    fn expecting(&self, formatter: &mut fmt::Formatter<'_>) -> fmt::Result {
        messages::a_tag_or_any_value(formatter, self.name)
    }

    fn visit_str<E: Error>(self, v: &str) -> Result<Self::Value, E> {
        if v == self.name {
            return Ok(TagOrContent::Tag);
        }
        Self::other(ContentVisitor::new().visit_str(v))
    }
    fn visit_borrowed_str<E: Error>(self, v: &'de str) -> Result<Self::Value, E> {
        if v == self.name {
            return Ok(TagOrContent::Tag);
        }
        Self::other(ContentVisitor::new().visit_borrowed_str(v))
    }
    fn visit_string<E: Error>(self, v: String) -> Result<Self::Value, E> {
        if v == self.name {
            return Ok(TagOrContent::Tag);
        }
        Self::other(ContentVisitor::new().visit_string(v))
    }
    fn visit_bytes<E: Error>(self, v: &[u8]) -> Result<Self::Value, E> {
        if v == self.name.as_bytes() {
            return Ok(TagOrContent::Tag);
        }
        Self::other(ContentVisitor::new().visit_bytes(v))
    }
    fn visit_borrowed_bytes<E: Error>(self, v: &'de [u8]) -> Result<Self::Value, E> {
        if v == self.name.as_bytes() {
            return Ok(TagOrContent::Tag);
        }
        Self::other(ContentVisitor::new().visit_borrowed_bytes(v))
    }
    fn visit_byte_buf<E: Error>(self, v: Vec<u8>) -> Result<Self::Value, E> {
        if v == self.name.as_bytes() {
            return Ok(TagOrContent::Tag);
        }
        Self::other(ContentVisitor::new().visit_byte_buf(v))
    }

    fn visit_bool<E: Error>(self, v: bool) -> Result<Self::Value, E> {
        Self::other(ContentVisitor::new().visit_bool(v))
    }
    fn visit_i8<E: Error>(self, v: i8) -> Result<Self::Value, E> {
        Self::other(ContentVisitor::new().visit_i8(v))
    }
    fn visit_i16<E: Error>(self, v: i16) -> Result<Self::Value, E> {
        Self::other(ContentVisitor::new().visit_i16(v))
    }
    fn visit_i32<E: Error>(self, v: i32) -> Result<Self::Value, E> {
        Self::other(ContentVisitor::new().visit_i32(v))
    }
    fn visit_i64<E: Error>(self, v: i64) -> Result<Self::Value, E> {
        Self::other(ContentVisitor::new().visit_i64(v))
    }
    fn visit_u8<E: Error>(self, v: u8) -> Result<Self::Value, E> {
        Self::other(ContentVisitor::new().visit_u8(v))
    }
    fn visit_u16<E: Error>(self, v: u16) -> Result<Self::Value, E> {
        Self::other(ContentVisitor::new().visit_u16(v))
    }
    fn visit_u32<E: Error>(self, v: u32) -> Result<Self::Value, E> {
        Self::other(ContentVisitor::new().visit_u32(v))
    }
    fn visit_u64<E: Error>(self, v: u64) -> Result<Self::Value, E> {
        Self::other(ContentVisitor::new().visit_u64(v))
    }
    fn visit_f32<E: Error>(self, v: f32) -> Result<Self::Value, E> {
        Self::other(ContentVisitor::new().visit_f32(v))
    }
    fn visit_f64<E: Error>(self, v: f64) -> Result<Self::Value, E> {
        Self::other(ContentVisitor::new().visit_f64(v))
    }
    fn visit_char<E: Error>(self, v: char) -> Result<Self::Value, E> {
        Self::other(ContentVisitor::new().visit_char(v))
    }
    fn visit_none<E: Error>(self) -> Result<Self::Value, E> {
        Self::other(ContentVisitor::new().visit_none())
    }
    fn visit_some<D>(self, deserializer: D) -> Result<Self::Value, D::Error>
    where
        D: Deserializer<'de>,
    {
        Self::other(ContentVisitor::new().visit_some(deserializer))
    }
    fn visit_unit<E: Error>(self) -> Result<Self::Value, E> {
        Self::other(ContentVisitor::new().visit_unit())
    }
    fn visit_newtype_struct<D>(self, deserializer: D) -> Result<Self::Value, D::Error>
    where
        D: Deserializer<'de>,
    {
        Self::other(ContentVisitor::new().visit_newtype_struct(deserializer))
    }
    fn visit_seq<A>(self, seq: A) -> Result<Self::Value, A::Error>
    where
        A: SeqAccess<'de>,
    {
        Self::other(ContentVisitor::new().visit_seq(seq))
    }
    fn visit_map<A>(self, map: A) -> Result<Self::Value, A::Error>
    where
        A: MapAccess<'de>,
    {
        Self::other(ContentVisitor::new().visit_map(map))
    }
    fn visit_enum<A>(self, data: A) -> Result<Self::Value, A::Error>
    where
        A: EnumAccess<'de>,
    {
        Self::other(ContentVisitor::new().visit_enum(data))
    }
}
