//! The value of one collected entry, read by a flattened field.

use std::marker::PhantomData;

use crate::de::{Deserializer, Error, Visitor};
use crate::messages;

use super::content_de::ContentDeserializer;
use super::flat_map::Entry;

/// Deserializes the value of the entry in `slot` and takes the entry, so
/// that it counts as used. A struct's read as `IgnoredAny` (what it does
/// with a key that is not its own) leaves the entry in place for the next
/// flattened field, when `keep_if_ignored` is set.
pub(crate) struct FlatValueDeserializer<'s, 'de: 's, E> {
    slot: &'s mut Entry<'de>,
    keep_if_ignored: bool,
    error: PhantomData<E>,
}

impl<'s, 'de, E: Error> FlatValueDeserializer<'s, 'de, E> {
    pub(crate) fn new(slot: &'s mut Entry<'de>, keep_if_ignored: bool) -> Self {
        FlatValueDeserializer {
            slot,
            keep_if_ignored,
            error: PhantomData,
        }
    }

    /// Takes the entry and hands out a deserializer of its value.
    fn take(self) -> Result<ContentDeserializer<'de, E>, E> {
        match self.slot.take() {
            Some((_, value)) => Ok(ContentDeserializer::new(value)),
            None => Err(E::custom(messages::VALUE_READ_BEFORE_KEY)),
        }
    }
}

macro_rules! forward {
    ($($method:ident($($arg:ident: $ty:ty),*))*) => {
        $(
            fn $method<V>(self, $($arg: $ty,)* visitor: V) -> Result<V::Value, E>
            where
                V: Visitor<'de>,
            {
                self.take()?.$method($($arg,)* visitor)
            }
        )*
    };
}

impl<'s, 'de, E: Error> Deserializer<'de> for FlatValueDeserializer<'s, 'de, E> {
    type Error = E;

    forward! {
        deserialize_any() deserialize_bool() deserialize_i8() deserialize_i16()
        deserialize_i32() deserialize_i64() deserialize_u8() deserialize_u16()
        deserialize_u32() deserialize_u64() deserialize_f32() deserialize_f64()
        deserialize_char() deserialize_str() deserialize_string() deserialize_bytes()
        deserialize_byte_buf() deserialize_option() deserialize_unit()
        deserialize_unit_struct(name: &'static str)
        deserialize_newtype_struct(name: &'static str)
        deserialize_seq() deserialize_tuple(len: usize)
        deserialize_tuple_struct(name: &'static str, len: usize)
        deserialize_map()
        deserialize_struct(name: &'static str, fields: &'static [&'static str])
        deserialize_enum(name: &'static str, variants: &'static [&'static str])
        deserialize_identifier()
    }

    fn deserialize_ignored_any<V>(self, visitor: V) -> Result<V::Value, E>
    where
        V: Visitor<'de>,
    {
        if !self.keep_if_ignored {
            self.take()?;
        }
        visitor.visit_unit()
    }
}
