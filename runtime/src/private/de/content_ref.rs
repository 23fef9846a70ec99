//! Deserializing from a buffered value that is only looked at, so that it
//! can be tried again with another type.

use std::marker::PhantomData;
use std::slice;

use crate::de::{
    DeserializeSeed, Deserializer, EnumAccess, Error, Expected, MapAccess, SeqAccess, Unexpected,
    VariantAccess, Visitor,
};
use crate::messages;

use super::content::{wrong_variant_shape, Content};
use super::length::{end_of_map, end_of_seq};

/// A deserializer over a borrowed [`Content`]. It deserializes for the
/// content's own lifetime `'de`, not for the borrow `'a`: strings the input
/// lent are still visited as borrowed for `'de`, while strings the buffer
/// owns are visited as transient (`visit_str`, `visit_bytes`).
pub struct ContentRefDeserializer<'a, 'de, E> {
    content: &'a Content<'de>,
    error: PhantomData<E>,
}

impl<'a, 'de, E> ContentRefDeserializer<'a, 'de, E> {
    pub fn new(content: &'a Content<'de>) -> Self {
        ContentRefDeserializer {
            content,
            error: PhantomData,
        }
    }
}

impl<'a, 'de, E: Error> ContentRefDeserializer<'a, 'de, E> {
    fn invalid_type(&self, exp: &dyn Expected) -> E {
        E::invalid_type(self.content.unexpected(), exp)
    }
}

fn visit_seq<'a, 'de, V, E>(elements: &'a [Content<'de>], visitor: V) -> Result<V::Value, E>
where
    V: Visitor<'de>,
    E: Error,
{
    let mut seq = SeqRefDeserializer::<E> {
        iter: elements.iter(),
        read: 0,
        error: PhantomData,
    };
    let value = visitor.visit_seq(&mut seq)?;
    end_of_seq(seq.read, seq.iter.len())?;
    Ok(value)
}

fn visit_map<'a, 'de, V, E>(
    entries: &'a [(Content<'de>, Content<'de>)],
    visitor: V,
) -> Result<V::Value, E>
where
    V: Visitor<'de>,
    E: Error,
{
    let mut map = MapRefDeserializer::<E> {
        iter: entries.iter(),
        value: None,
        read: 0,
        error: PhantomData,
    };
    let value = visitor.visit_map(&mut map)?;
    end_of_map(map.read, map.iter.len() + usize::from(map.value.is_some()))?;
    Ok(value)
}

/// As for the consuming deserializer: unit, or the empty map a tagged
/// newtype variant holding unit leaves behind.
fn is_unit_like(content: &Content<'_>) -> bool {
    match content {
        Content::Unit => true,
        Content::Map(entries) => entries.is_empty(),
        _ => false,
    }
}

impl<'a, 'de, E: Error> Deserializer<'de> for ContentRefDeserializer<'a, 'de, E> {
    type Error = E;

    fn deserialize_any<V>(self, visitor: V) -> Result<V::Value, E>
    where
        V: Visitor<'de>,
    {
        match *self.content {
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
            Content::String(ref v) => visitor.visit_str(v),
            Content::Str(v) => visitor.visit_borrowed_str(v),
            Content::ByteBuf(ref v) => visitor.visit_bytes(v),
            Content::Bytes(v) => visitor.visit_borrowed_bytes(v),
            Content::None => visitor.visit_none(),
            Content::Some(ref v) => visitor.visit_some(ContentRefDeserializer::new(v)),
            Content::Unit => visitor.visit_unit(),
            Content::Newtype(ref v) => visitor.visit_newtype_struct(ContentRefDeserializer::new(v)),
            Content::Seq(ref v) => visit_seq(v, visitor),
            Content::Map(ref v) => visit_map(v, visitor),
        }
    }

    fn deserialize_option<V>(self, visitor: V) -> Result<V::Value, E>
    where
        V: Visitor<'de>,
    {
        match *self.content {
            Content::None | Content::Unit => visitor.visit_none(),
            Content::Some(ref v) => visitor.visit_some(ContentRefDeserializer::new(v)),
            _ => visitor.visit_some(self),
        }
    }

    fn deserialize_unit<V>(self, visitor: V) -> Result<V::Value, E>
    where
        V: Visitor<'de>,
    {
        if is_unit_like(self.content) {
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
        match *self.content {
            Content::Newtype(ref v) => visitor.visit_newtype_struct(ContentRefDeserializer::new(v)),
            _ => visitor.visit_newtype_struct(self),
        }
    }

    fn deserialize_seq<V>(self, visitor: V) -> Result<V::Value, E>
    where
        V: Visitor<'de>,
    {
        match *self.content {
            Content::Seq(ref v) => visit_seq(v, visitor),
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
        match *self.content {
            Content::Map(ref v) => visit_map(v, visitor),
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
        match *self.content {
            Content::Map(ref v) => visit_map(v, visitor),
            Content::Seq(ref v) => visit_seq(v, visitor),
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
        let (variant, value) = match *self.content {
            Content::Map(ref entries) => match entries.as_slice() {
                [(variant, value)] => (variant, Some(value)),
                _ => return Err(E::invalid_value(Unexpected::Map, &messages::SINGLE_KEY_MAP)),
            },
            Content::String(_) | Content::Str(_) => (self.content, None),
            ref other => {
                return Err(E::invalid_type(
                    other.unexpected(),
                    &messages::STRING_OR_MAP,
                ))
            }
        };
        visitor.visit_enum(EnumRefDeserializer::<E> {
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
        visitor.visit_unit()
    }
}

struct SeqRefDeserializer<'a, 'de, E> {
    iter: slice::Iter<'a, Content<'de>>,
    read: usize,
    error: PhantomData<E>,
}

impl<'a, 'b, 'de, E: Error> SeqAccess<'de> for &'b mut SeqRefDeserializer<'a, 'de, E> {
    type Error = E;

    fn next_element_seed<T>(&mut self, seed: T) -> Result<Option<T::Value>, E>
    where
        T: DeserializeSeed<'de>,
    {
        match self.iter.next() {
            Some(element) => {
                self.read += 1;
                seed.deserialize(ContentRefDeserializer::new(element))
                    .map(Some)
            }
            None => Ok(None),
        }
    }

    fn size_hint(&self) -> Option<usize> {
        Some(self.iter.len())
    }
}

struct MapRefDeserializer<'a, 'de, E> {
    iter: slice::Iter<'a, (Content<'de>, Content<'de>)>,
    value: Option<&'a Content<'de>>,
    read: usize,
    error: PhantomData<E>,
}

impl<'a, 'b, 'de, E: Error> MapAccess<'de> for &'b mut MapRefDeserializer<'a, 'de, E> {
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
                seed.deserialize(ContentRefDeserializer::new(key)).map(Some)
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
                seed.deserialize(ContentRefDeserializer::new(value))
            }
            None => Err(E::custom(messages::VALUE_READ_BEFORE_KEY)),
        }
    }

    fn size_hint(&self) -> Option<usize> {
        Some(self.iter.len())
    }
}

struct EnumRefDeserializer<'a, 'de, E> {
    variant: &'a Content<'de>,
    value: Option<&'a Content<'de>>,
    error: PhantomData<E>,
}

impl<'a, 'de, E: Error> EnumAccess<'de> for EnumRefDeserializer<'a, 'de, E> {
    type Error = E;
    type Variant = VariantRefDeserializer<'a, 'de, E>;

    fn variant_seed<V>(self, seed: V) -> Result<(V::Value, Self::Variant), E>
    where
        V: DeserializeSeed<'de>,
    {
        let variant = seed.deserialize(ContentRefDeserializer::new(self.variant))?;
        let access = VariantRefDeserializer {
            value: self.value,
            error: PhantomData,
        };
        Ok((variant, access))
    }
}

struct VariantRefDeserializer<'a, 'de, E> {
    value: Option<&'a Content<'de>>,
    error: PhantomData<E>,
}

impl<'a, 'de, E: Error> VariantAccess<'de> for VariantRefDeserializer<'a, 'de, E> {
    type Error = E;

    fn unit_variant(self) -> Result<(), E> {
        match self.value {
            None | Some(Content::Unit) => Ok(()),
            Some(other) => Err(wrong_variant_shape(Some(other), messages::UNIT_VARIANT)),
        }
    }

    fn newtype_variant_seed<T>(self, seed: T) -> Result<T::Value, E>
    where
        T: DeserializeSeed<'de>,
    {
        match self.value {
            Some(value) => seed.deserialize(ContentRefDeserializer::new(value)),
            None => Err(wrong_variant_shape(None, messages::NEWTYPE_VARIANT)),
        }
    }

    fn tuple_variant<V>(self, _len: usize, visitor: V) -> Result<V::Value, E>
    where
        V: Visitor<'de>,
    {
        match self.value {
            Some(Content::Seq(v)) => visit_seq(v, visitor),
            Some(other) => Err(wrong_variant_shape(Some(other), messages::TUPLE_VARIANT)),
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
            Some(other) => Err(wrong_variant_shape(Some(other), messages::STRUCT_VARIANT)),
            None => Err(wrong_variant_shape(None, messages::STRUCT_VARIANT)),
        }
    }
}
