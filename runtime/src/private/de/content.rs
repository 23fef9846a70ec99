//! The buffered form of any input value.

use std::fmt;

use crate::capacity::cautious;
use crate::de::{
    Deserialize, DeserializeSeed, Deserializer, Error, MapAccess, SeqAccess, Unexpected, Visitor,
};
use crate::depth::deeper;
use crate::messages;

/// One input value, read ahead so that it can be deserialized later, as
/// often as needed. Strings and bytes that the input lent are kept borrowed
/// (`Str`, `Bytes`); others are copied (`String`, `ByteBuf`). Maps keep their
/// entries in input order, repeated keys included.
///
/// Any value nested no deeper than a few hundred levels can be held:
/// buffering deeper input stops with "recursion limit exceeded", so that
/// hostile input cannot overflow the stack.
#[derive(Clone, Debug, PartialEq)]
pub enum Content<'de> {
    Bool(bool),
    U8(u8),
    U16(u16),
    U32(u32),
    U64(u64),
    I8(i8),
    I16(i16),
    I32(i32),
    I64(i64),
    F32(f32),
    F64(f64),
    Char(char),
    String(String),
    Str(&'de str),
    ByteBuf(Vec<u8>),
    Bytes(&'de [u8]),
    None,
    Some(Box<Content<'de>>),
    Unit,
    Newtype(Box<Content<'de>>),
    Seq(Vec<Content<'de>>),
    Map(Vec<(Content<'de>, Content<'de>)>),
}

impl<'de> Content<'de> {
    /// The text of a string value; `None` for every other kind, bytes
    /// included.
    pub fn as_str(&self) -> Option<&str> {
        match self {
            Content::String(s) => Some(s),
            Content::Str(s) => Some(s),
            _ => None,
        }
    }

    /// How the value is named in an invalid-type message.
    pub fn unexpected(&self) -> Unexpected<'_> {
        match *self {
            Content::Bool(b) => Unexpected::Bool(b),
            Content::U8(n) => Unexpected::Unsigned(u64::from(n)),
            Content::U16(n) => Unexpected::Unsigned(u64::from(n)),
            Content::U32(n) => Unexpected::Unsigned(u64::from(n)),
            Content::U64(n) => Unexpected::Unsigned(n),
            Content::I8(n) => Unexpected::Signed(i64::from(n)),
            Content::I16(n) => Unexpected::Signed(i64::from(n)),
            Content::I32(n) => Unexpected::Signed(i64::from(n)),
            Content::I64(n) => Unexpected::Signed(n),
            Content::F32(x) => Unexpected::Float(f64::from(x)),
            Content::F64(x) => Unexpected::Float(x),
            Content::Char(c) => Unexpected::Char(c),
            Content::String(ref s) => Unexpected::Str(s),
            Content::Str(s) => Unexpected::Str(s),
            Content::ByteBuf(ref b) => Unexpected::Bytes(b),
            Content::Bytes(b) => Unexpected::Bytes(b),
            Content::None | Content::Some(_) => Unexpected::Option,
            Content::Unit => Unexpected::Unit,
            Content::Newtype(_) => Unexpected::NewtypeStruct,
            Content::Seq(_) => Unexpected::Seq,
            Content::Map(_) => Unexpected::Map,
        }
    }
}

/// The error of a buffered variant read in another shape than it has:
/// `found` is its content, `None` for a unit variant.
pub(crate) fn wrong_variant_shape<E: Error>(
    found: Option<&Content<'_>>,
    expected: &'static str,
) -> E {
    let unexp = match found {
        Some(content) => content.unexpected(),
        None => Unexpected::UnitVariant,
    };
    E::invalid_type(unexp, &expected)
}

impl<'de> Deserialize<'de> for Content<'de> {
    fn deserialize<D>(deserializer: D) -> Result<Self, D::Error>
    where
        D: Deserializer<'de>,
    {
        deserializer.deserialize_any(ContentVisitor::new())
    }
}

/// The visitor that buffers whatever it is given, counting how deeply it
/// has nested so that it can refuse input nested beyond the limit.
pub struct ContentVisitor<'de> {
    depth: usize,
    lifetime: std::marker::PhantomData<Content<'de>>,
}

impl<'de> ContentVisitor<'de> {
    pub fn new() -> Self {
        Self::at(0)
    }

    fn at(depth: usize) -> Self {
        ContentVisitor {
            depth,
            lifetime: std::marker::PhantomData,
        }
    }
}

/// Buffers one element, key or value of a compound value, at the depth it
/// holds.
struct ContentSeed<'de>(usize, std::marker::PhantomData<Content<'de>>);

impl<'de> ContentSeed<'de> {
    fn at(depth: usize) -> Self {
        ContentSeed(depth, std::marker::PhantomData)
    }
}

impl<'de> DeserializeSeed<'de> for ContentSeed<'de> {
    type Value = Content<'de>;

    fn deserialize<D>(self, deserializer: D) -> Result<Self::Value, D::Error>
    where
        D: Deserializer<'de>,
    {
        deserializer.deserialize_any(ContentVisitor::at(self.0))
    }
}

impl<'de> Default for ContentVisitor<'de> {
    fn default() -> Self {
        Self::new()
    }
}

impl<'de> Visitor<'de> for ContentVisitor<'de> {
    type Value = Content<'de>;

    fn expecting(&self, formatter: &mut fmt::Formatter<'_>) -> fmt::Result {
        formatter.write_str(messages::ANYTHING)
    }

    fn visit_bool<E: Error>(self, v: bool) -> Result<Self::Value, E> {
        Ok(Content::Bool(v))
    }
    fn visit_i8<E: Error>(self, v: i8) -> Result<Self::Value, E> {
        Ok(Content::I8(v))
    }
    fn visit_i16<E: Error>(self, v: i16) -> Result<Self::Value, E> {
        Ok(Content::I16(v))
    }
    fn visit_i32<E: Error>(self, v: i32) -> Result<Self::Value, E> {
        Ok(Content::I32(v))
    }
    fn visit_i64<E: Error>(self, v: i64) -> Result<Self::Value, E> {
        Ok(Content::I64(v))
    }
    fn visit_u8<E: Error>(self, v: u8) -> Result<Self::Value, E> {
        Ok(Content::U8(v))
    }
    fn visit_u16<E: Error>(self, v: u16) -> Result<Self::Value, E> {
        Ok(Content::U16(v))
    }
    fn visit_u32<E: Error>(self, v: u32) -> Result<Self::Value, E> {
        Ok(Content::U32(v))
    }
    fn visit_u64<E: Error>(self, v: u64) -> Result<Self::Value, E> {
        Ok(Content::U64(v))
    }
    fn visit_f32<E: Error>(self, v: f32) -> Result<Self::Value, E> {
        Ok(Content::F32(v))
    }
    fn visit_f64<E: Error>(self, v: f64) -> Result<Self::Value, E> {
        Ok(Content::F64(v))
    }
    fn visit_char<E: Error>(self, v: char) -> Result<Self::Value, E> {
        Ok(Content::Char(v))
    }
    fn visit_str<E: Error>(self, v: &str) -> Result<Self::Value, E> {
        Ok(Content::String(v.to_owned()))
    }
    fn visit_borrowed_str<E: Error>(self, v: &'de str) -> Result<Self::Value, E> {
        Ok(Content::Str(v))
    }
    fn visit_string<E: Error>(self, v: String) -> Result<Self::Value, E> {
        Ok(Content::String(v))
    }
    fn visit_bytes<E: Error>(self, v: &[u8]) -> Result<Self::Value, E> {
        Ok(Content::ByteBuf(v.to_vec()))
    }
    fn visit_borrowed_bytes<E: Error>(self, v: &'de [u8]) -> Result<Self::Value, E> {
        Ok(Content::Bytes(v))
    }
    fn visit_byte_buf<E: Error>(self, v: Vec<u8>) -> Result<Self::Value, E> {
        Ok(Content::ByteBuf(v))
    }
    fn visit_none<E: Error>(self) -> Result<Self::Value, E> {
        Ok(Content::None)
    }
    fn visit_some<D>(self, deserializer: D) -> Result<Self::Value, D::Error>
    where
        D: Deserializer<'de>,
    {
        let inner = ContentSeed::at(deeper::<D::Error>(self.depth)?);
        inner
            .deserialize(deserializer)
            .map(|v| Content::Some(Box::new(v)))
    }
    fn visit_unit<E: Error>(self) -> Result<Self::Value, E> {
        Ok(Content::Unit)
    }
    fn visit_newtype_struct<D>(self, deserializer: D) -> Result<Self::Value, D::Error>
    where
        D: Deserializer<'de>,
    {
        let inner = ContentSeed::at(deeper::<D::Error>(self.depth)?);
        inner
            .deserialize(deserializer)
            .map(|v| Content::Newtype(Box::new(v)))
    }
    fn visit_seq<A>(self, mut seq: A) -> Result<Self::Value, A::Error>
    where
        A: SeqAccess<'de>,
    {
        let depth = deeper::<A::Error>(self.depth)?;
        let mut elements = Vec::with_capacity(cautious(seq.size_hint()));
        while let Some(element) = seq.next_element_seed(ContentSeed::at(depth))? {
            elements.push(element);
        }
        Ok(Content::Seq(elements))
    }
    fn visit_map<A>(self, mut map: A) -> Result<Self::Value, A::Error>
    where
        A: MapAccess<'de>,
    {
        let depth = deeper::<A::Error>(self.depth)?;
        let mut entries = Vec::with_capacity(cautious(map.size_hint()));
        while let Some(key) = map.next_key_seed(ContentSeed::at(depth))? {
            let value = map.next_value_seed(ContentSeed::at(depth))?;
            entries.push((key, value));
        }
        Ok(Content::Map(entries))
    }
}
