//! The deserializing half of the data model.
//!
//! A [`Deserialize`] type asks a [`Deserializer`] for the shape it expects
//! (`deserialize_struct`, `deserialize_seq`, ...) and hands it a
//! [`Visitor`]. The deserializer calls back the one `visit_*` method that
//! matches what the input actually holds; compound input is read through
//! [`SeqAccess`], [`MapAccess`] and [`EnumAccess`]. The lifetime `'de` is
//! that of the input: data visited through `visit_borrowed_*` lives that
//! long and may be kept without copying.

mod error;
mod expected;
mod ignored_any;
mod impls;
mod seed;
mod visitor;

pub use self::error::Error;
pub use self::expected::{Expected, Unexpected};
pub use self::ignored_any::IgnoredAny;
pub use self::visitor::Visitor;

/// A value that can be built from the input of any [`Deserializer`].
pub trait Deserialize<'de>: Sized {
    /// Reads one value of this type from `deserializer`.
    fn deserialize<D>(deserializer: D) -> Result<Self, D::Error>
    where
        D: Deserializer<'de>;
}

/// A value that can be deserialized from input of any lifetime, so it
/// borrows nothing from it.
pub trait DeserializeOwned: for<'de> Deserialize<'de> {}

impl<T> DeserializeOwned for T where T: for<'de> Deserialize<'de> {}

/// Stateful deserialization: like [`Deserialize`], but carried by a value
/// that the deserialization can use (and consumes).
pub trait DeserializeSeed<'de>: Sized {
    /// What the seed produces.
    type Value;
    /// Reads the value from `deserializer`.
    fn deserialize<D>(self, deserializer: D) -> Result<Self::Value, D::Error>
    where
        D: Deserializer<'de>;
}

/// A data format that values are read from.
///
/// Each method is a hint of what the caller expects; the deserializer
/// answers by calling one method of the visitor, which need not be the one
/// hinted at. Only `deserialize_any` is required: every other method
/// defaults to it, which is right for formats that describe their own data.
/// Formats that do not must override the hints they depend on.
pub trait Deserializer<'de>: Sized {
    /// What a failed deserialization reports.
    type Error: Error;

    /// Lets the input decide what it is.
    fn deserialize_any<V>(self, visitor: V) -> Result<V::Value, Self::Error>
    where
        V: Visitor<'de>;

    /// A `bool`.
    fn deserialize_bool<V>(self, visitor: V) -> Result<V::Value, Self::Error>
    where
        V: Visitor<'de>,
    {
        self.deserialize_any(visitor)
    }
    /// A `i8`.
    fn deserialize_i8<V>(self, visitor: V) -> Result<V::Value, Self::Error>
    where
        V: Visitor<'de>,
    {
        self.deserialize_any(visitor)
    }
    /// A `i16`.
    fn deserialize_i16<V>(self, visitor: V) -> Result<V::Value, Self::Error>
    where
        V: Visitor<'de>,
    {
        self.deserialize_any(visitor)
    }
    /// A `i32`.
    fn deserialize_i32<V>(self, visitor: V) -> Result<V::Value, Self::Error>
    where
        V: Visitor<'de>,
    {
        self.deserialize_any(visitor)
    }
    /// A `i64`.
    fn deserialize_i64<V>(self, visitor: V) -> Result<V::Value, Self::Error>
    where
        V: Visitor<'de>,
    {
        self.deserialize_any(visitor)
    }
    /// A `u8`.
    fn deserialize_u8<V>(self, visitor: V) -> Result<V::Value, Self::Error>
    where
        V: Visitor<'de>,
    {
        self.deserialize_any(visitor)
    }
    /// A `u16`.
    fn deserialize_u16<V>(self, visitor: V) -> Result<V::Value, Self::Error>
    where
        V: Visitor<'de>,
    {
        self.deserialize_any(visitor)
    }
    /// A `u32`.
    fn deserialize_u32<V>(self, visitor: V) -> Result<V::Value, Self::Error>
    where
        V: Visitor<'de>,
    {
        self.deserialize_any(visitor)
    }
    /// A `u64`.
    fn deserialize_u64<V>(self, visitor: V) -> Result<V::Value, Self::Error>
    where
        V: Visitor<'de>,
    {
        self.deserialize_any(visitor)
    }
    /// A `f32`.
    fn deserialize_f32<V>(self, visitor: V) -> Result<V::Value, Self::Error>
    where
        V: Visitor<'de>,
    {
        self.deserialize_any(visitor)
    }
    /// A `f64`.
    fn deserialize_f64<V>(self, visitor: V) -> Result<V::Value, Self::Error>
    where
        V: Visitor<'de>,
    {
        self.deserialize_any(visitor)
    }
    /// A `char`.
    fn deserialize_char<V>(self, visitor: V) -> Result<V::Value, Self::Error>
    where
        V: Visitor<'de>,
    {
        self.deserialize_any(visitor)
    }
    /// A string the visitor may borrow or copy.
    fn deserialize_str<V>(self, visitor: V) -> Result<V::Value, Self::Error>
    where
        V: Visitor<'de>,
    {
        self.deserialize_any(visitor)
    }
    /// A string the visitor wants to own.
    fn deserialize_string<V>(self, visitor: V) -> Result<V::Value, Self::Error>
    where
        V: Visitor<'de>,
    {
        self.deserialize_any(visitor)
    }
    /// Bytes the visitor may borrow or copy.
    fn deserialize_bytes<V>(self, visitor: V) -> Result<V::Value, Self::Error>
    where
        V: Visitor<'de>,
    {
        self.deserialize_any(visitor)
    }
    /// Bytes the visitor wants to own.
    fn deserialize_byte_buf<V>(self, visitor: V) -> Result<V::Value, Self::Error>
    where
        V: Visitor<'de>,
    {
        self.deserialize_any(visitor)
    }
    /// An optional value: answered with `visit_none` or `visit_some`.
    fn deserialize_option<V>(self, visitor: V) -> Result<V::Value, Self::Error>
    where
        V: Visitor<'de>,
    {
        self.deserialize_any(visitor)
    }
    /// The unit value `()`.
    fn deserialize_unit<V>(self, visitor: V) -> Result<V::Value, Self::Error>
    where
        V: Visitor<'de>,
    {
        self.deserialize_any(visitor)
    }
    /// A unit struct named `name`.
    fn deserialize_unit_struct<V>(
        self,
        name: &'static str,
        visitor: V,
    ) -> Result<V::Value, Self::Error>
    where
        V: Visitor<'de>,
    {
        let _ = name;
        self.deserialize_any(visitor)
    }
    /// A newtype struct named `name`: formats that keep the wrapper answer
    /// with `visit_newtype_struct`.
    fn deserialize_newtype_struct<V>(
        self,
        name: &'static str,
        visitor: V,
    ) -> Result<V::Value, Self::Error>
    where
        V: Visitor<'de>,
    {
        let _ = name;
        self.deserialize_any(visitor)
    }
    /// A sequence of any length.
    fn deserialize_seq<V>(self, visitor: V) -> Result<V::Value, Self::Error>
    where
        V: Visitor<'de>,
    {
        self.deserialize_any(visitor)
    }
    /// A tuple of `len` elements.
    fn deserialize_tuple<V>(self, len: usize, visitor: V) -> Result<V::Value, Self::Error>
    where
        V: Visitor<'de>,
    {
        let _ = len;
        self.deserialize_any(visitor)
    }
    /// A tuple struct named `name` with `len` fields.
    fn deserialize_tuple_struct<V>(
        self,
        name: &'static str,
        len: usize,
        visitor: V,
    ) -> Result<V::Value, Self::Error>
    where
        V: Visitor<'de>,
    {
        let _ = (name, len);
        self.deserialize_any(visitor)
    }
    /// A map.
    fn deserialize_map<V>(self, visitor: V) -> Result<V::Value, Self::Error>
    where
        V: Visitor<'de>,
    {
        self.deserialize_any(visitor)
    }
    /// A struct named `name` whose fields are `fields`.
    fn deserialize_struct<V>(
        self,
        name: &'static str,
        fields: &'static [&'static str],
        visitor: V,
    ) -> Result<V::Value, Self::Error>
    where
        V: Visitor<'de>,
    {
        let _ = (name, fields);
        self.deserialize_any(visitor)
    }
    /// An enum named `name` with the variants `variants`: answered with
    /// `visit_enum` by formats that know enums.
    fn deserialize_enum<V>(
        self,
        name: &'static str,
        variants: &'static [&'static str],
        visitor: V,
    ) -> Result<V::Value, Self::Error>
    where
        V: Visitor<'de>,
    {
        let _ = (name, variants);
        self.deserialize_any(visitor)
    }
    /// The name or index of a struct field or an enum variant.
    fn deserialize_identifier<V>(self, visitor: V) -> Result<V::Value, Self::Error>
    where
        V: Visitor<'de>,
    {
        self.deserialize_any(visitor)
    }
    /// A value the caller will throw away.
    fn deserialize_ignored_any<V>(self, visitor: V) -> Result<V::Value, Self::Error>
    where
        V: Visitor<'de>,
    {
        self.deserialize_any(visitor)
    }
}

/// The elements of a sequence, read one at a time.
pub trait SeqAccess<'de> {
    /// The error of the deserializer reading the sequence.
    type Error: Error;

    /// The next element, or `None` at the end of the sequence.
    fn next_element_seed<T>(&mut self, seed: T) -> Result<Option<T::Value>, Self::Error>
    where
        T: DeserializeSeed<'de>;

    /// The next element, or `None` at the end of the sequence.
    fn next_element<T>(&mut self) -> Result<Option<T>, Self::Error>
    where
        T: Deserialize<'de>,
    {
        self.next_element_seed(std::marker::PhantomData)
    }

    /// The number of elements left, when known.
    fn size_hint(&self) -> Option<usize> {
        None
    }
}

// A visitor may be handed a borrowed access, so that the deserializer can
// still check what the visitor left unread once it returns.
impl<'de, A> SeqAccess<'de> for &mut A
where
    A: ?Sized + SeqAccess<'de>,
{
    type Error = A::Error;

    fn next_element_seed<T>(&mut self, seed: T) -> Result<Option<T::Value>, Self::Error>
    where
        T: DeserializeSeed<'de>,
    {
        (**self).next_element_seed(seed)
    }

    fn size_hint(&self) -> Option<usize> {
        (**self).size_hint()
    }
}

/// The entries of a map, read as a key followed by its value.
pub trait MapAccess<'de> {
    /// The error of the deserializer reading the map.
    type Error: Error;

    /// The next key, or `None` at the end of the map.
    fn next_key_seed<K>(&mut self, seed: K) -> Result<Option<K::Value>, Self::Error>
    where
        K: DeserializeSeed<'de>;

    /// The value of the key just read. Calling it without a pending key is
    /// an error of the caller, which implementations report as an error.
    fn next_value_seed<V>(&mut self, seed: V) -> Result<V::Value, Self::Error>
    where
        V: DeserializeSeed<'de>;

    /// The next key, or `None` at the end of the map.
    fn next_key<K>(&mut self) -> Result<Option<K>, Self::Error>
    where
        K: Deserialize<'de>,
    {
        self.next_key_seed(std::marker::PhantomData)
    }

    /// The value of the key just read.
    fn next_value<V>(&mut self) -> Result<V, Self::Error>
    where
        V: Deserialize<'de>,
    {
        self.next_value_seed(std::marker::PhantomData)
    }

    /// The next key and its value, or `None` at the end of the map.
    fn next_entry<K, V>(&mut self) -> Result<Option<(K, V)>, Self::Error>
    where
        K: Deserialize<'de>,
        V: Deserialize<'de>,
    {
        match self.next_key()? {
            Some(key) => Ok(Some((key, self.next_value()?))),
            None => Ok(None),
        }
    }

    /// The number of entries left, when known.
    fn size_hint(&self) -> Option<usize> {
        None
    }
}

impl<'de, A> MapAccess<'de> for &mut A
where
    A: ?Sized + MapAccess<'de>,
{
    type Error = A::Error;

    fn next_key_seed<K>(&mut self, seed: K) -> Result<Option<K::Value>, Self::Error>
    where
        K: DeserializeSeed<'de>,
    {
        (**self).next_key_seed(seed)
    }

    fn next_value_seed<V>(&mut self, seed: V) -> Result<V::Value, Self::Error>
    where
        V: DeserializeSeed<'de>,
    {
        (**self).next_value_seed(seed)
    }

    fn size_hint(&self) -> Option<usize> {
        (**self).size_hint()
    }
}

/// An enum value in the input: first its variant identifier, then, through
/// [`VariantAccess`], the variant's content.
pub trait EnumAccess<'de>: Sized {
    /// The error of the deserializer reading the enum.
    type Error: Error;
    /// What reads the content of the variant once it is identified.
    type Variant: VariantAccess<'de, Error = Self::Error>;

    /// Reads the variant identifier.
    fn variant_seed<V>(self, seed: V) -> Result<(V::Value, Self::Variant), Self::Error>
    where
        V: DeserializeSeed<'de>;

    /// Reads the variant identifier.
    fn variant<V>(self) -> Result<(V, Self::Variant), Self::Error>
    where
        V: Deserialize<'de>,
    {
        self.variant_seed(std::marker::PhantomData)
    }
}

/// The content of the variant chosen through [`EnumAccess`]; the caller
/// says which shape of variant it expects.
pub trait VariantAccess<'de>: Sized {
    /// The error of the deserializer reading the enum.
    type Error: Error;

    /// The variant carries nothing.
    fn unit_variant(self) -> Result<(), Self::Error>;

    /// The variant carries one value.
    fn newtype_variant_seed<T>(self, seed: T) -> Result<T::Value, Self::Error>
    where
        T: DeserializeSeed<'de>;

    /// The variant carries one value.
    fn newtype_variant<T>(self) -> Result<T, Self::Error>
    where
        T: Deserialize<'de>,
    {
        self.newtype_variant_seed(std::marker::PhantomData)
    }

    /// The variant carries `len` positional fields, visited as a sequence.
    fn tuple_variant<V>(self, len: usize, visitor: V) -> Result<V::Value, Self::Error>
    where
        V: Visitor<'de>;

    /// The variant carries the named `fields`, visited as a map or sequence.
    fn struct_variant<V>(
        self,
        fields: &'static [&'static str],
        visitor: V,
    ) -> Result<V::Value, Self::Error>
    where
        V: Visitor<'de>;
}
