//! Serving flattened fields from the entries that the enclosing struct did
//! not recognise.

use std::marker::PhantomData;
use std::slice;

use crate::de::{DeserializeSeed, Deserializer, Error, MapAccess, Visitor};

use super::content::Content;
use super::content_de::{ContentDeserializer, EnumDeserializer};

type Entry<'de> = Option<(Content<'de>, Content<'de>)>;

/// A deserializer over the entries collected for the flattened fields of a
/// struct, in input order. Every entry it hands out is taken (left `None`),
/// so that what remains afterwards is what no flattened field used.
///
/// A struct request takes only the entries whose keys are the listed field
/// names; map and any requests take every remaining entry; an option is
/// always `Some`; an enum takes the first entry whose key names one of its
/// variants. Unit takes nothing. Anything else cannot be flattened.
pub struct FlatMapDeserializer<'a, 'de: 'a, E>(pub &'a mut Vec<Entry<'de>>, pub PhantomData<E>);

fn not_flattenable<E: Error>() -> E {
    E::custom("can only flatten structs and maps")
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
        visitor.visit_some(self)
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
        visitor.visit_map(FlatMapAccess::<E> {
            iter: self.0.iter_mut(),
            fields: None,
            value: None,
            error: PhantomData,
        })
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
        visitor.visit_map(FlatMapAccess::<E> {
            iter: self.0.iter_mut(),
            fields: Some(fields),
            value: None,
            error: PhantomData,
        })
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
            None => Err(E::custom(format_args!(
                "no variant of enum {} found in flattened data",
                name
            ))),
        }
    }

    fn deserialize_ignored_any<V>(self, visitor: V) -> Result<V::Value, E>
    where
        V: Visitor<'de>,
    {
        visitor.visit_unit()
    }
}

fn key_is_one_of(entry: &Entry<'_>, names: &[&str]) -> bool {
    match entry {
        Some((key, _)) => key.as_str().is_some_and(|key| names.contains(&key)),
        None => false,
    }
}

/// The entries handed to one flattened field: all remaining ones, or only
/// those whose keys are in `fields`.
struct FlatMapAccess<'a, 'de: 'a, E> {
    iter: slice::IterMut<'a, Entry<'de>>,
    fields: Option<&'static [&'static str]>,
    value: Option<Content<'de>>,
    error: PhantomData<E>,
}

impl<'a, 'de, E: Error> FlatMapAccess<'a, 'de, E> {
    fn wanted(&self, entry: &Entry<'de>) -> bool {
        match self.fields {
            Some(fields) => key_is_one_of(entry, fields),
            None => entry.is_some(),
        }
    }
}

impl<'a, 'de, E: Error> MapAccess<'de> for FlatMapAccess<'a, 'de, E> {
    type Error = E;

    fn next_key_seed<K>(&mut self, seed: K) -> Result<Option<K::Value>, E>
    where
        K: DeserializeSeed<'de>,
    {
        while let Some(entry) = self.iter.next() {
            if !self.wanted(entry) {
                continue;
            }
            if let Some((key, value)) = entry.take() {
                self.value = Some(value);
                return seed.deserialize(ContentDeserializer::new(key)).map(Some);
            }
        }
        Ok(None)
    }

    fn next_value_seed<V>(&mut self, seed: V) -> Result<V::Value, E>
    where
        V: DeserializeSeed<'de>,
    {
        match self.value.take() {
            Some(value) => seed.deserialize(ContentDeserializer::new(value)),
            None => Err(E::custom("map value requested before its key")),
        }
    }
}
