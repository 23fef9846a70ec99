//! Serving flattened fields from the entries that the enclosing struct did
//! not recognise.

use std::marker::PhantomData;

use crate::de::{Deserializer, Error, Visitor};
use crate::messages;

use super::content::Content;
use super::content_de::EnumDeserializer;
use super::flat_access::{key_is_one_of, FlatMapAccess};

pub(crate) type Entry<'de> = Option<(Content<'de>, Content<'de>)>;

/// A deserializer over the entries collected for the flattened fields of a
/// struct, in input order. An entry that a field uses is taken (left
/// `None`), so that what remains afterwards is what no flattened field used.
///
/// A map (or any) request reads every remaining entry. A struct request
/// reads the entries whose keys are its listed field names first. The list
/// holds no aliases, so the struct is then asked about a key that no struct
/// can name: one that ignores it ignores unknown keys, and is offered every
/// other entry with a string key, of which it uses those it knows (its
/// aliases) and leaves the ones it reads as `IgnoredAny`. A struct that
/// refuses that key (one that denies unknown fields, or whose key type
/// wants a string) reads its fields' own names only, as it cannot tell its
/// aliases from the keys of later flattened fields before refusing one.
///
/// An option is `None` when reading its value used no entry and failed for
/// a missing field, and `Some` otherwise. An enum takes the first entry
/// whose key names one of its variants. Unit takes nothing. Anything else
/// cannot be flattened.
pub struct FlatMapDeserializer<'a, 'de: 'a, E>(pub &'a mut Vec<Entry<'de>>, pub PhantomData<E>);

fn not_flattenable<E: Error>() -> E {
    E::custom(messages::ONLY_STRUCTS_AND_MAPS)
}

macro_rules! refuse {
    ($($method:ident)*) => {
        $(
            fn $method<V>(self, _visitor: V) -> Result<V::Value, E>
            where
                V: Visitor<'de>,
            {
                Err(not_flattenable())
            }
        )*
    };
}

impl<'a, 'de, E: Error> Deserializer<'de> for FlatMapDeserializer<'a, 'de, E> {
    type Error = E;

    fn deserialize_any<V>(self, visitor: V) -> Result<V::Value, E>
    where
        V: Visitor<'de>,
    {
        self.deserialize_map(visitor)
    }

    refuse! {
        deserialize_bool deserialize_i8 deserialize_i16 deserialize_i32 deserialize_i64
        deserialize_u8 deserialize_u16 deserialize_u32 deserialize_u64
        deserialize_f32 deserialize_f64 deserialize_char
        deserialize_str deserialize_string deserialize_bytes deserialize_byte_buf
        deserialize_seq deserialize_identifier
    }

    fn deserialize_tuple<V>(self, _len: usize, _visitor: V) -> Result<V::Value, E>
    where
        V: Visitor<'de>,
    {
        Err(not_flattenable())
    }

    fn deserialize_tuple_struct<V>(
        self,
        _name: &'static str,
        _len: usize,
        _visitor: V,
    ) -> Result<V::Value, E>
    where
        V: Visitor<'de>,
    {
        Err(not_flattenable())
    }

    fn deserialize_option<V>(self, visitor: V) -> Result<V::Value, E>
    where
        V: Visitor<'de>,
    {
        visitor.__private_visit_flattened_option(self)
    }

    fn deserialize_unit<V>(self, visitor: V) -> Result<V::Value, E>
    where
        V: Visitor<'de>,
    {
        visitor.visit_unit()
    }

    fn deserialize_unit_struct<V>(self, _name: &'static str, visitor: V) -> Result<V::Value, E>
    where
        V: Visitor<'de>,
    {
        visitor.visit_unit()
    }

    fn deserialize_newtype_struct<V>(self, _name: &'static str, visitor: V) -> Result<V::Value, E>
    where
        V: Visitor<'de>,
    {
        visitor.visit_newtype_struct(self)
    }

    fn deserialize_map<V>(self, visitor: V) -> Result<V::Value, E>
    where
        V: Visitor<'de>,
    {
        visitor.visit_map(FlatMapAccess::<E>::for_map(self.0))
    }

    fn deserialize_struct<V>(
        self,
        _name: &'static str,
        fields: &'static [&'static str],
        visitor: V,
    ) -> Result<V::Value, E>
    where
        V: Visitor<'de>,
    {
        visitor.visit_map(FlatMapAccess::<E>::for_struct(self.0, fields))
    }

    fn deserialize_enum<V>(
        self,
        name: &'static str,
        variants: &'static [&'static str],
        visitor: V,
    ) -> Result<V::Value, E>
    where
        V: Visitor<'de>,
    {
        let found = self
            .0
            .iter_mut()
            .find(|entry| key_is_one_of(entry, variants))
            .and_then(Option::take);
        match found {
            Some((variant, value)) => {
                visitor.visit_enum(EnumDeserializer::new(variant, Some(value)))
            }
            None => Err(E::custom(messages::no_variant_in_flattened_data(name))),
        }
    }

    fn deserialize_ignored_any<V>(self, visitor: V) -> Result<V::Value, E>
    where
        V: Visitor<'de>,
    {
        visitor.visit_unit()
    }
}
