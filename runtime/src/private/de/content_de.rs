//! Deserializing from a buffered value that is consumed in the process.

use std::marker::PhantomData;
use std::vec;

use crate::de::{
    DeserializeSeed, Deserializer, EnumAccess, Error, MapAccess, SeqAccess, Unexpected,
    VariantAccess, Visitor,
};
use crate::messages;

use super::content::{wrong_variant_shape, Content};
use super::length::{end_of_map, end_of_seq};

/// A deserializer over a [`Content`] taken by value: strings and bytes the
/// buffer owns are handed over (`visit_string`, `visit_byte_buf`), borrowed
/// ones stay borrowed for `'de`.
pub struct ContentDeserializer<'de, E> {
    content: Content<'de>,
    error: PhantomData<E>,
}

impl<'de, E> ContentDeserializer<'de, E> {
    pub fn new(content: Content<'de>) -> Self {
        ContentDeserializer {
            content,
            error: PhantomData,
        }
    }
}

impl<'de, E: Error> ContentDeserializer<'de, E> {
    fn invalid_type(self, exp: &dyn crate::de::Expected) -> E {
        E::invalid_type(self.content.unexpected(), exp)
    }
}

fn visit_seq<'de, V, E>(elements: Vec<Content<'de>>, visitor: V) -> Result<V::Value, E>
where
    V: Visitor<'de>,
    E: Error,
{
    let mut seq = SeqDeserializer::<E> {
        iter: elements.into_iter(),
        read: 0,
        error: PhantomData,
    };
    let value = visitor.visit_seq(&mut seq)?;
    end_of_seq(seq.read, seq.iter.len())?;
    Ok(value)
}

fn visit_map<'de, V, E>(
    entries: Vec<(Content<'de>, Content<'de>)>,
    visitor: V,
) -> Result<V::Value, E>
where
    V: Visitor<'de>,
    E: Error,
{
    let mut map = MapDeserializer::<E> {
        iter: entries.into_iter(),
        value: None,
        read: 0,
        error: PhantomData,
    };
    let value = visitor.visit_map(&mut map)?;
    end_of_map(map.read, map.iter.len() + usize::from(map.value.is_some()))?;
    Ok(value)
}

/// Whether a unit request accepts this content: unit itself, or the empty
/// map that a tagged newtype variant holding unit leaves once its tag entry
/// is taken out.
fn is_unit_like(content: &Content<'_>) -> bool {
    match content {
        Content::Unit => true,
        Content::Map(entries) => entries.is_empty(),
        _ => false,
    }
}

impl<'de, E: Error> Deserializer<'de> for ContentDeserializer<'de, E> {
    type Error = E;

    fn deserialize_any<V>(self, visitor: V) -> Result<V::Value, E>
    where
        V: Visitor<'de>,
    {
        match self.content {
            Content::Bool(v) => visitor.visit_bool(v),
            Content::U8(v) => visitor.visit_u8(v),
            Content::U16(v) => visitor.visit_u16(v),
            Content::U32(v) => visitor.visit_u32(v),
            Content::U64(v) => visitor.visit_u64(v),
            Content::I8(v) => visitor.visit_i8(v),
            Content::I16(v) => visitor.visit_i16(v),
            Content::I32(v) => visitor.visit_i32(v),
            Content::I64(v) => visitor.visit_i64(v),
            Content::F32(v) => visitor.visit_f32(v),
            Content::F64(v) => visitor.visit_f64(v),
            Content::Char(v) => visitor.visit_char(v),
            Content::String(v) => visitor.visit_string(v),
            Content::Str(v) => visitor.visit_borrowed_str(v),
            Content::ByteBuf(v) => visitor.visit_byte_buf(v),
            Content::Bytes(v) => visitor.visit_borrowed_bytes(v),
            Content::None => visitor.visit_none(),
            Content::Some(v) => visitor.visit_some(ContentDeserializer::new(*v)),
            Content::Unit => visitor.visit_unit(),
            Content::Newtype(v) => visitor.visit_newtype_struct(ContentDeserializer::new(*v)),
            Content::Seq(v) => visit_seq(v, visitor),
            Content::Map(v) => visit_map(v, visitor),
        }
    }

    fn deserialize_option<V>(self, visitor: V) -> Result<V::Value, E>
    where
        V: Visitor<'de>,
    {
        match self.content {
            Content::None | Content::Unit => visitor.visit_none(),
            Content::Some(v) => visitor.visit_some(ContentDeserializer::new(*v)),
            _ => visitor.visit_some(self),
        }
    }

    fn deserialize_unit<V>(self, visitor: V) -> Result<V::Value, E>
    where
        V: Visitor<'de>,
    {
        if is_unit_like(&self.content) {
            return visitor.visit_unit();
        }
        Err(self.invalid_type(&visitor))
    }

    fn deserialize_unit_struct<V>(self, _name: &'static str, visitor: V) -> Result<V::Value, E>
    where
        V: Visitor<'de>,
    {
        self.deserialize_unit(visitor)
    }

    fn deserialize_newtype_struct<V>(self, _name: &'static str, visitor: V) -> Result<V::Value, E>
    where
        V: Visitor<'de>,
    {
        match self.content {
            Content::Newtype(v) => visitor.visit_newtype_struct(ContentDeserializer::new(*v)),
            _ => visitor.visit_newtype_struct(self),
        }
    }

    fn deserialize_seq<V>(self, visitor: V) -> Result<V::Value, E>
    where
        V: Visitor<'de>,
    {
        match self.content {
            Content::Seq(v) => visit_seq(v, visitor),
            _ => Err(self.invalid_type(&visitor)),
        }
    }

    fn deserialize_tuple<V>(self, _len: usize, visitor: V) -> Result<V::Value, E>
    where
        V: Visitor<'de>,
    {
        self.deserialize_seq(visitor)
    }

    fn deserialize_tuple_struct<V>(
        self,
        _name: &'static str,
        _len: usize,
        visitor: V,
    ) -> Result<V::Value, E>
    where
        V: Visitor<'de>,
    {
        self.deserialize_seq(visitor)
    }

    fn deserialize_map<V>(self, visitor: V) -> Result<V::Value, E>
    where
        V: Visitor<'de>,
    {
        match self.content {
            Content::Map(v) => visit_map(v, visitor),
            _ => Err(self.invalid_type(&visitor)),
        }
    }

    fn deserialize_struct<V>(
        self,
        _name: &'static str,
        _fields: &'static [&'static str],
        visitor: V,
    ) -> Result<V::Value, E>
    where
        V: Visitor<'de>,
    {
        match self.content {
            Content::Map(v) => visit_map(v, visitor),
            Content::Seq(v) => visit_seq(v, visitor),
            _ => Err(self.invalid_type(&visitor)),
        }
    }

    fn deserialize_enum<V>(
        self,
        _name: &'static str,
        _variants: &'static [&'static str],
        visitor: V,
    ) -> Result<V::Value, E>
    where
        V: Visitor<'de>,
    {
        let (variant, value) = match self.content {
            Content::Map(entries) => {
                let mut entries = entries.into_iter();
                match (entries.next(), entries.next()) {
                    (Some((variant, value)), None) => (variant, Some(value)),
                    _ => return Err(E::invalid_value(Unexpected::Map, &messages::SINGLE_KEY_MAP)),
                }
            }
            variant @ (Content::String(_) | Content::Str(_)) => (variant, None),
            other => {
                return Err(E::invalid_type(
                    other.unexpected(),
                    &messages::STRING_OR_MAP,
                ))
            }
        };
        visitor.visit_enum(EnumDeserializer {
            variant,
            value,
            error: PhantomData,
        })
    }

    fn deserialize_identifier<V>(self, visitor: V) -> Result<V::Value, E>
    where
        V: Visitor<'de>,
    {
        self.deserialize_any(visitor)
    }

    fn deserialize_ignored_any<V>(self, visitor: V) -> Result<V::Value, E>
    where
        V: Visitor<'de>,
    {
        drop(self);
        visitor.visit_unit()
    }
}

struct SeqDeserializer<'de, E> {
    iter: vec::IntoIter<Content<'de>>,
    read: usize,
    error: PhantomData<E>,
}

impl<'de, E: Error> SeqAccess<'de> for &mut SeqDeserializer<'de, E> {
    type Error = E;

    fn next_element_seed<T>(&mut self, seed: T) -> Result<Option<T::Value>, E>
    where
        T: DeserializeSeed<'de>,
    {
        match self.iter.next() {
            Some(element) => {
                self.read += 1;
                seed.deserialize(ContentDeserializer::new(element))
                    .map(Some)
            }
            None => Ok(None),
        }
    }

    fn size_hint(&self) -> Option<usize> {
        Some(self.iter.len())
    }
}

struct MapDeserializer<'de, E> {
    iter: vec::IntoIter<(Content<'de>, Content<'de>)>,
    value: Option<Content<'de>>,
    read: usize,
    error: PhantomData<E>,
}

impl<'de, E: Error> MapAccess<'de> for &mut MapDeserializer<'de, E> {
    type Error = E;

    fn next_key_seed<K>(&mut self, seed: K) -> Result<Option<K::Value>, E>
    where
        K: DeserializeSeed<'de>,
    {
        // A second key would silently drop the pending value.
        if self.value.is_some() {
            return Err(E::custom(messages::KEY_READ_BEFORE_VALUE));
        }
        match self.iter.next() {
            Some((key, value)) => {
                self.value = Some(value);
                seed.deserialize(ContentDeserializer::new(key)).map(Some)
            }
            None => Ok(None),
        }
    }

    fn next_value_seed<V>(&mut self, seed: V) -> Result<V::Value, E>
    where
        V: DeserializeSeed<'de>,
    {
        match self.value.take() {
            Some(value) => {
                self.read += 1;
                seed.deserialize(ContentDeserializer::new(value))
            }
            None => Err(E::custom(messages::VALUE_READ_BEFORE_KEY)),
        }
    }

    fn size_hint(&self) -> Option<usize> {
        Some(self.iter.len())
    }
}

/// An enum read from a buffer: the variant identifier and, unless the
/// variant was given as a bare string, its content.
pub(crate) struct EnumDeserializer<'de, E> {
    variant: Content<'de>,
    value: Option<Content<'de>>,
    error: PhantomData<E>,
}

impl<'de, E> EnumDeserializer<'de, E> {
    pub(crate) fn new(variant: Content<'de>, value: Option<Content<'de>>) -> Self {
        EnumDeserializer {
            variant,
            value,
            error: PhantomData,
        }
    }
}

impl<'de, E: Error> EnumAccess<'de> for EnumDeserializer<'de, E> {
    type Error = E;
    type Variant = VariantDeserializer<'de, E>;

    fn variant_seed<V>(self, seed: V) -> Result<(V::Value, Self::Variant), E>
    where
        V: DeserializeSeed<'de>,
    {
        let variant = seed.deserialize(ContentDeserializer::new(self.variant))?;
        let access = VariantDeserializer {
            value: self.value,
            error: PhantomData,
        };
        Ok((variant, access))
    }
}

pub(crate) struct VariantDeserializer<'de, E> {
    value: Option<Content<'de>>,
    error: PhantomData<E>,
}

impl<'de, E: Error> VariantAccess<'de> for VariantDeserializer<'de, E> {
    type Error = E;

    fn unit_variant(self) -> Result<(), E> {
        match self.value {
            None | Some(Content::Unit) => Ok(()),
            Some(other) => Err(wrong_variant_shape(Some(&other), messages::UNIT_VARIANT)),
        }
    }

    fn newtype_variant_seed<T>(self, seed: T) -> Result<T::Value, E>
    where
        T: DeserializeSeed<'de>,
    {
        match self.value {
            Some(value) => seed.deserialize(ContentDeserializer::new(value)),
            None => Err(wrong_variant_shape(None, messages::NEWTYPE_VARIANT)),
        }
    }

    fn tuple_variant<V>(self, _len: usize, visitor: V) -> Result<V::Value, E>
    where
        V: Visitor<'de>,
    {
        match self.value {
            Some(Content::Seq(v)) => visit_seq(v, visitor),
            Some(other) => Err(wrong_variant_shape(Some(&other), messages::TUPLE_VARIANT)),
            None => Err(wrong_variant_shape(None, messages::TUPLE_VARIANT)),
        }
    }

    fn struct_variant<V>(self, _fields: &'static [&'static str], visitor: V) -> Result<V::Value, E>
    where
        V: Visitor<'de>,
    {
        match self.value {
            Some(Content::Map(v)) => visit_map(v, visitor),
            Some(Content::Seq(v)) => visit_seq(v, visitor),
            Some(other) => Err(wrong_variant_shape(Some(&other), messages::STRUCT_VARIANT)),
            None => Err(wrong_variant_shape(None, messages::STRUCT_VARIANT)),
        }
    }
}
