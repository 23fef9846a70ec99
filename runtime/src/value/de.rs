//! The deserializer that reads a [`Value`] back.

use std::slice;

use super::{Error, Value};
use crate::de::{
    self, DeserializeSeed, Deserializer as _, EnumAccess, Error as _, Expected, MapAccess,
    SeqAccess, Unexpected, VariantAccess, Visitor,
};
use crate::depth::deeper;
use crate::messages::{self, Consumed, ELEMENT, ENTRY};

/// How strings and byte arrays are handed to visitors.
#[derive(Clone, Copy, Debug, PartialEq, Eq)]
enum Mode {
    /// As borrowed from the tree: `visit_borrowed_str`, `visit_borrowed_bytes`.
    Borrowed,
    /// As owned copies: `visit_string`, `visit_byte_buf`.
    Owned,
}

/// What a deserializer stands on: a value of the tree, or a part of a
/// value that has no `Value` of its own (a field name, the fields of a
/// tuple or struct variant).
#[derive(Clone, Copy, Debug)]
enum Node<'de> {
    Value(&'de Value),
    Name(&'static str),
    Elements(&'de [Value]),
    Fields(&'de [(&'static str, Value)]),
}

impl<'de> Node<'de> {
    fn unexpected(self) -> Unexpected<'de> {
        match self {
            Node::Value(value) => value.unexpected(),
            Node::Name(name) => Unexpected::Str(name),
            Node::Elements(_) => Unexpected::Seq,
            Node::Fields(_) => Unexpected::Map,
        }
    }
}

/// Reads one [`Value`]; see [`from_value`](super::from_value) and
/// [`from_value_owned`](super::from_value_owned).
#[derive(Clone, Copy, Debug)]
pub struct ValueDeserializer<'de> {
    node: Node<'de>,
    mode: Mode,
    /// How deeply `node` is nested in the value read.
    depth: usize,
}

impl<'de> ValueDeserializer<'de> {
    /// Hands strings and bytes over as borrowed from `value`.
    pub fn borrowed(value: &'de Value) -> Self {
        ValueDeserializer {
            node: Node::Value(value),
            mode: Mode::Borrowed,
            depth: 0,
        }
    }

    /// Hands strings and bytes over as owned copies.
    pub fn owned(value: &'de Value) -> Self {
        ValueDeserializer {
            node: Node::Value(value),
            mode: Mode::Owned,
            depth: 0,
        }
    }

    /// A deserializer for `node`, a part of this one's value.
    fn inner(&self, node: Node<'de>) -> Result<Self, Error> {
        Ok(ValueDeserializer {
            node,
            mode: self.mode,
            depth: deeper(self.depth)?,
        })
    }

    fn visit_str<V: Visitor<'de>>(&self, text: &'de str, visitor: V) -> Result<V::Value, Error> {
        match self.mode {
            Mode::Borrowed => visitor.visit_borrowed_str(text),
            Mode::Owned => visitor.visit_string(text.to_owned()),
        }
    }

    fn visit_bytes<V: Visitor<'de>>(
        &self,
        bytes: &'de [u8],
        visitor: V,
    ) -> Result<V::Value, Error> {
        match self.mode {
            Mode::Borrowed => visitor.visit_borrowed_bytes(bytes),
            Mode::Owned => visitor.visit_byte_buf(bytes.to_vec()),
        }
    }

    fn visit_seq<V: Visitor<'de>>(
        &self,
        elements: &'de [Value],
        visitor: V,
    ) -> Result<V::Value, Error> {
        let mut access = ValueSeqAccess {
            elements: elements.iter(),
            mode: self.mode,
            depth: deeper(self.depth)?,
        };
        let value = visitor.visit_seq(&mut access)?;
        access.finish(elements.len())?;
        Ok(value)
    }

    fn visit_map<V: Visitor<'de>>(
        &self,
        entries: Entries<'de>,
        visitor: V,
    ) -> Result<V::Value, Error> {
        let total = entries.len();
        let mut access = ValueMapAccess {
            entries,
            pending: None,
            mode: self.mode,
            depth: deeper(self.depth)?,
        };
        let value = visitor.visit_map(&mut access)?;
        access.finish(total)?;
        Ok(value)
    }

    /// A variant read without a hint: a map from its name to its content.
    fn visit_single_entry<V: Visitor<'de>>(
        &self,
        key: &'static str,
        value: Node<'de>,
        visitor: V,
    ) -> Result<V::Value, Error> {
        let entries = Entries::Single(Some((Node::Name(key), value)));
        self.visit_map(entries, visitor)
    }

    /// An externally tagged variant given as a variant of the tree, a
    /// string (a unit variant) or a map with one entry.
    fn visit_enum<V: Visitor<'de>>(&self, visitor: V) -> Result<V::Value, Error> {
        let (tag, content) = match self.node {
            Node::Value(Value::UnitVariant { variant, .. }) => (Node::Name(variant), Content::Unit),
            Node::Value(Value::NewtypeVariant { variant, value, .. }) => {
                (Node::Name(variant), Content::Newtype(value))
            }
            Node::Value(Value::TupleVariant {
                variant, fields, ..
            }) => (Node::Name(variant), Content::Tuple(fields)),
            Node::Value(Value::StructVariant {
                variant, fields, ..
            }) => (Node::Name(variant), Content::Struct(fields)),
            Node::Value(Value::Str(_)) | Node::Name(_) => (self.node, Content::Unit),
            Node::Value(Value::Map(entries)) => match entries.as_slice() {
                [(key, value)] => (Node::Value(key), Content::Any(Node::Value(value))),
                _ => {
                    return Err(Error::invalid_value(
                        Unexpected::Map,
                        &messages::SINGLE_KEY_MAP,
                    ));
                }
            },
            _ => return self.deserialize_any(visitor),
        };
        visitor.visit_enum(ValueEnumAccess {
            tag,
            content,
            mode: self.mode,
            depth: deeper(self.depth)?,
        })
    }
}

impl<'de> de::Deserializer<'de> for ValueDeserializer<'de> {
    type Error = Error;

    fn deserialize_any<V: Visitor<'de>>(self, visitor: V) -> Result<V::Value, Error> {
        let value = match self.node {
            Node::Value(value) => value,
            Node::Name(name) => return self.visit_str(name, visitor),
            Node::Elements(elements) => return self.visit_seq(elements, visitor),
            Node::Fields(fields) => return self.visit_map(Entries::Fields(fields.iter()), visitor),
        };
        match value {
            Value::Bool(v) => visitor.visit_bool(*v),
            Value::I8(v) => visitor.visit_i8(*v),
            Value::I16(v) => visitor.visit_i16(*v),
            Value::I32(v) => visitor.visit_i32(*v),
            Value::I64(v) => visitor.visit_i64(*v),
            Value::U8(v) => visitor.visit_u8(*v),
            Value::U16(v) => visitor.visit_u16(*v),
            Value::U32(v) => visitor.visit_u32(*v),
            Value::U64(v) => visitor.visit_u64(*v),
            Value::F32(v) => visitor.visit_f32(*v),
            Value::F64(v) => visitor.visit_f64(*v),
            Value::Char(v) => visitor.visit_char(*v),
            Value::Str(text) => self.visit_str(text, visitor),
            Value::Bytes(bytes) => self.visit_bytes(bytes, visitor),
            Value::None => visitor.visit_none(),
            Value::Some(inner) => visitor.visit_some(self.inner(Node::Value(inner))?),
            Value::Unit | Value::UnitStruct(_) => visitor.visit_unit(),
            Value::NewtypeStruct(_, inner) => {
                visitor.visit_newtype_struct(self.inner(Node::Value(inner))?)
            }
            Value::Seq(elements) | Value::Tuple(elements) | Value::TupleStruct(_, elements) => {
                self.visit_seq(elements, visitor)
            }
            Value::Map(entries) => self.visit_map(Entries::Map(entries.iter()), visitor),
            Value::Struct { fields, .. } => self.visit_map(Entries::Fields(fields.iter()), visitor),
            // Read without a hint, a variant is what a self-describing text
            // format makes of it: its name, or a map from its name to its
            // content.
            Value::UnitVariant { variant, .. } => self.visit_str(variant, visitor),
            Value::NewtypeVariant { variant, value, .. } => {
                self.visit_single_entry(variant, Node::Value(value), visitor)
            }
            Value::TupleVariant {
                variant, fields, ..
            } => self.visit_single_entry(variant, Node::Elements(fields), visitor),
            Value::StructVariant {
                variant, fields, ..
            } => self.visit_single_entry(variant, Node::Fields(fields), visitor),
        }
    }

    fn deserialize_enum<V: Visitor<'de>>(
        self,
        _name: &'static str,
        _variants: &'static [&'static str],
        visitor: V,
    ) -> Result<V::Value, Error> {
        self.visit_enum(visitor)
    }
}

struct ValueSeqAccess<'de> {
    elements: slice::Iter<'de, Value>,
    mode: Mode,
    /// The depth of the elements.
    depth: usize,
}

impl<'de> ValueSeqAccess<'de> {
    /// Elements the visitor left unread are an error, not silently dropped.
    fn finish(self, total: usize) -> Result<(), Error> {
        let left = self.elements.len();
        if left == 0 {
            return Ok(());
        }
        let read = Consumed {
            count: total - left,
            unit: ELEMENT,
            within: messages::IN_SEQUENCE,
        };
        Err(Error::invalid_length(total, &read))
    }
}

impl<'de> SeqAccess<'de> for ValueSeqAccess<'de> {
    type Error = Error;

    fn next_element_seed<T: DeserializeSeed<'de>>(
        &mut self,
        seed: T,
    ) -> Result<Option<T::Value>, Error> {
        match self.elements.next() {
            Some(value) => {
                let deserializer = ValueDeserializer {
                    node: Node::Value(value),
                    mode: self.mode,
                    depth: self.depth,
                };
                seed.deserialize(deserializer).map(Some)
            }
            None => Ok(None),
        }
    }

    fn size_hint(&self) -> Option<usize> {
        Some(self.elements.len())
    }
}

/// The entries of a map, of a struct (keyed by field name) or the one entry
/// of a variant read as a map.
enum Entries<'de> {
    Map(slice::Iter<'de, (Value, Value)>),
    Fields(slice::Iter<'de, (&'static str, Value)>),
    Single(Option<(Node<'de>, Node<'de>)>),
}

impl<'de> Entries<'de> {
    fn next(&mut self) -> Option<(Node<'de>, Node<'de>)> {
        match self {
            Entries::Map(iter) => iter.next().map(|(k, v)| (Node::Value(k), Node::Value(v))),
            Entries::Fields(iter) => iter.next().map(|(k, v)| (Node::Name(k), Node::Value(v))),
            Entries::Single(entry) => entry.take(),
        }
    }

    fn len(&self) -> usize {
        match self {
            Entries::Map(iter) => iter.len(),
            Entries::Fields(iter) => iter.len(),
            Entries::Single(entry) => usize::from(entry.is_some()),
        }
    }
}

struct ValueMapAccess<'de> {
    entries: Entries<'de>,
    /// The value of the key just read.
    pending: Option<Node<'de>>,
    mode: Mode,
    /// The depth of the keys and values.
    depth: usize,
}

impl<'de> ValueMapAccess<'de> {
    /// Entries the visitor left unread (a value whose key was read counts
    /// as unread) are an error, not silently dropped.
    fn finish(self, total: usize) -> Result<(), Error> {
        let left = self.entries.len() + usize::from(self.pending.is_some());
        if left == 0 {
            return Ok(());
        }
        let read = Consumed {
            count: total - left,
            unit: ENTRY,
            within: messages::IN_MAP,
        };
        Err(Error::invalid_length(total, &read))
    }
}

impl<'de> MapAccess<'de> for ValueMapAccess<'de> {
    type Error = Error;

    fn next_key_seed<K: DeserializeSeed<'de>>(
        &mut self,
        seed: K,
    ) -> Result<Option<K::Value>, Error> {
        if self.pending.is_some() {
            return Err(Error::custom(messages::KEY_READ_BEFORE_VALUE));
        }
        let Some((key, value)) = self.entries.next() else {
            return Ok(None);
        };
        self.pending = Some(value);
        seed.deserialize(ValueDeserializer {
            node: key,
            mode: self.mode,
            depth: self.depth,
        })
        .map(Some)
    }

    fn next_value_seed<V: DeserializeSeed<'de>>(&mut self, seed: V) -> Result<V::Value, Error> {
        let Some(value) = self.pending.take() else {
            return Err(Error::custom(messages::VALUE_READ_BEFORE_KEY));
        };
        seed.deserialize(ValueDeserializer {
            node: value,
            mode: self.mode,
            depth: self.depth,
        })
    }

    fn size_hint(&self) -> Option<usize> {
        Some(self.entries.len())
    }
}

/// What a variant carries: known from a variant of the tree, or left to
/// the reader when the variant came as a map entry.
#[derive(Clone, Copy)]
enum Content<'de> {
    Unit,
    Newtype(&'de Value),
    Tuple(&'de [Value]),
    Struct(&'de [(&'static str, Value)]),
    Any(Node<'de>),
}

impl<'de> Content<'de> {
    fn unexpected(self) -> Unexpected<'de> {
        match self {
            Content::Unit => Unexpected::UnitVariant,
            Content::Newtype(_) => Unexpected::NewtypeVariant,
            Content::Tuple(_) => Unexpected::TupleVariant,
            Content::Struct(_) => Unexpected::StructVariant,
            Content::Any(node) => node.unexpected(),
        }
    }

    fn mismatch(self, expected: &dyn Expected) -> Error {
        Error::invalid_type(self.unexpected(), expected)
    }
}

struct ValueEnumAccess<'de> {
    tag: Node<'de>,
    content: Content<'de>,
    mode: Mode,
    /// The depth of the tag and the content.
    depth: usize,
}

impl<'de> EnumAccess<'de> for ValueEnumAccess<'de> {
    type Error = Error;
    type Variant = ValueVariantAccess<'de>;

    fn variant_seed<V: DeserializeSeed<'de>>(
        self,
        seed: V,
    ) -> Result<(V::Value, Self::Variant), Error> {
        let tag = seed.deserialize(ValueDeserializer {
            node: self.tag,
            mode: self.mode,
            depth: self.depth,
        })?;
        Ok((
            tag,
            ValueVariantAccess {
                content: self.content,
                mode: self.mode,
                depth: self.depth,
            },
        ))
    }
}

struct ValueVariantAccess<'de> {
    content: Content<'de>,
    mode: Mode,
    /// The depth of the content.
    depth: usize,
}

impl<'de> ValueVariantAccess<'de> {
    fn at(&self, node: Node<'de>) -> ValueDeserializer<'de> {
        ValueDeserializer {
            node,
            mode: self.mode,
            depth: self.depth,
        }
    }
}

impl<'de> VariantAccess<'de> for ValueVariantAccess<'de> {
    type Error = Error;

    fn unit_variant(self) -> Result<(), Error> {
        match self.content {
            Content::Unit | Content::Any(Node::Value(Value::Unit)) => Ok(()),
            other => Err(other.mismatch(&messages::UNIT_VARIANT)),
        }
    }

    fn newtype_variant_seed<T: DeserializeSeed<'de>>(self, seed: T) -> Result<T::Value, Error> {
        match self.content {
            Content::Newtype(value) => seed.deserialize(self.at(Node::Value(value))),
            Content::Any(node) => seed.deserialize(self.at(node)),
            // A self-describing format cannot tell a struct variant from a
            // newtype variant holding a map, and derived code reads every
            // struct variant of an enum with flattened fields as the latter:
            // the fields are handed over as that map.
            Content::Struct(entries) => seed.deserialize(self.at(Node::Fields(entries))),
            other => Err(other.mismatch(&messages::NEWTYPE_VARIANT)),
        }
    }

    fn tuple_variant<V: Visitor<'de>>(self, len: usize, visitor: V) -> Result<V::Value, Error> {
        match self.content {
            Content::Tuple(fields) => self
                .at(Node::Elements(fields))
                .deserialize_tuple(len, visitor),
            Content::Any(node) => self.at(node).deserialize_tuple(len, visitor),
            other => Err(other.mismatch(&messages::TUPLE_VARIANT)),
        }
    }

    fn struct_variant<V: Visitor<'de>>(
        self,
        fields: &'static [&'static str],
        visitor: V,
    ) -> Result<V::Value, Error> {
        match self.content {
            Content::Struct(entries) => self
                .at(Node::Fields(entries))
                .deserialize_struct("", fields, visitor),
            Content::Any(node) => self.at(node).deserialize_struct("", fields, visitor),
            other => Err(other.mismatch(&messages::STRUCT_VARIANT)),
        }
    }
}
