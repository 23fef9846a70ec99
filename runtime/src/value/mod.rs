//! A self-describing value tree that records the data model exactly, with a
//! serializer that builds it and a deserializer that reads it back.
//!
//! It is the format this crate's own tests (and tests of generated code)
//! run through: [`to_value`] shows which serializer calls a value makes,
//! [`from_value`] feeds a value to a `Deserialize` type, handing strings
//! and bytes over as borrowed from the tree, and [`from_value_owned`] does
//! the same with every string and byte array handed over as owned, so both
//! paths of a visitor are exercised. `Display` prints a readable text form.

mod de;
mod drop;
mod error;
mod ser;
mod text;

pub use self::de::ValueDeserializer;
pub use self::error::Error;
pub use self::ser::ValueSerializer;

use crate::de::{Deserialize, Unexpected};
use crate::Serialize;

/// One value of the data model, as a serializer was told it.
///
/// Names are the `&'static str` of the type definitions; `index` is a
/// variant's position in its enum. Compound values hold exactly the
/// elements written: the serializer refuses to finish one whose declared
/// length differs from what was written, so the length is the count.
///
/// Dropping and printing a value do not recurse, so that a deeply nested
/// value is safe to drop and print. Because `Value` implements `Drop`, a
/// pattern cannot move a part out of it: match on a reference instead.
/// Reading a value back refuses nesting deeper than a few hundred levels
/// with "recursion limit exceeded".
#[derive(Clone, Debug, PartialEq)]
pub enum Value {
    /// `serialize_bool`.
    Bool(bool),
    /// `serialize_i8`.
    I8(i8),
    /// `serialize_i16`.
    I16(i16),
    /// `serialize_i32`.
    I32(i32),
    /// `serialize_i64`.
    I64(i64),
    /// `serialize_u8`.
    U8(u8),
    /// `serialize_u16`.
    U16(u16),
    /// `serialize_u32`.
    U32(u32),
    /// `serialize_u64`.
    U64(u64),
    /// `serialize_f32`.
    F32(f32),
    /// `serialize_f64`.
    F64(f64),
    /// `serialize_char`.
    Char(char),
    /// `serialize_str`.
    Str(String),
    /// `serialize_bytes`.
    Bytes(Vec<u8>),
    /// `serialize_none`.
    None,
    /// `serialize_some`, holding the value.
    Some(Box<Value>),
    /// `serialize_unit`.
    Unit,
    /// `serialize_unit_struct`, holding the struct's name.
    UnitStruct(&'static str),
    /// `serialize_unit_variant`.
    UnitVariant {
        /// The enum's name.
        name: &'static str,
        /// The variant's position in its enum.
        index: u32,
        /// The variant's name.
        variant: &'static str,
    },
    /// `serialize_newtype_struct`: the struct's name and the value.
    NewtypeStruct(&'static str, Box<Value>),
    /// `serialize_newtype_variant`.
    NewtypeVariant {
        /// The enum's name.
        name: &'static str,
        /// The variant's position in its enum.
        index: u32,
        /// The variant's name.
        variant: &'static str,
        /// The value the variant holds.
        value: Box<Value>,
    },
    /// `serialize_seq`, holding the elements.
    Seq(Vec<Value>),
    /// `serialize_tuple`, holding the elements.
    Tuple(Vec<Value>),
    /// `serialize_tuple_struct`: the struct's name and the fields.
    TupleStruct(&'static str, Vec<Value>),
    /// `serialize_tuple_variant`.
    TupleVariant {
        /// The enum's name.
        name: &'static str,
        /// The variant's position in its enum.
        index: u32,
        /// The variant's name.
        variant: &'static str,
        /// The fields in order.
        fields: Vec<Value>,
    },
    /// `serialize_map`: the entries in the order written; a repeated key is
    /// kept.
    Map(Vec<(Value, Value)>),
    /// `serialize_struct`: the fields in the order written, and the keys
    /// passed to `skip_field`.
    Struct {
        /// The struct's name.
        name: &'static str,
        /// The fields written, each with its key, in order.
        fields: Vec<(&'static str, Value)>,
        /// The keys passed to `skip_field`, in order.
        skipped: Vec<&'static str>,
    },
    /// `serialize_struct_variant`, with the fields as in [`Value::Struct`].
    StructVariant {
        /// The enum's name.
        name: &'static str,
        /// The variant's position in its enum.
        index: u32,
        /// The variant's name.
        variant: &'static str,
        /// The fields written, each with its key, in order.
        fields: Vec<(&'static str, Value)>,
        /// The keys passed to `skip_field`, in order.
        skipped: Vec<&'static str>,
    },
}

impl Value {
    /// A string value.
    pub fn str(text: &str) -> Value {
        Value::Str(text.to_owned())
    }

    /// What an error message calls this value.
    pub fn unexpected(&self) -> Unexpected<'_> {
        match self {
            Value::Bool(b) => Unexpected::Bool(*b),
            Value::I8(n) => Unexpected::Signed(i64::from(*n)),
            Value::I16(n) => Unexpected::Signed(i64::from(*n)),
            Value::I32(n) => Unexpected::Signed(i64::from(*n)),
            Value::I64(n) => Unexpected::Signed(*n),
            Value::U8(n) => Unexpected::Unsigned(u64::from(*n)),
            Value::U16(n) => Unexpected::Unsigned(u64::from(*n)),
            Value::U32(n) => Unexpected::Unsigned(u64::from(*n)),
            Value::U64(n) => Unexpected::Unsigned(*n),
            Value::F32(x) => Unexpected::Float(f64::from(*x)),
            Value::F64(x) => Unexpected::Float(*x),
            Value::Char(c) => Unexpected::Char(*c),
            Value::Str(s) => Unexpected::Str(s),
            Value::Bytes(b) => Unexpected::Bytes(b),
            Value::None | Value::Some(_) => Unexpected::Option,
            Value::Unit | Value::UnitStruct(_) => Unexpected::Unit,
            Value::UnitVariant { .. } => Unexpected::UnitVariant,
            Value::NewtypeStruct(..) => Unexpected::NewtypeStruct,
            Value::NewtypeVariant { .. } => Unexpected::NewtypeVariant,
            Value::Seq(_) | Value::Tuple(_) | Value::TupleStruct(..) => Unexpected::Seq,
            Value::TupleVariant { .. } => Unexpected::TupleVariant,
            Value::Map(_) | Value::Struct { .. } => Unexpected::Map,
            Value::StructVariant { .. } => Unexpected::StructVariant,
        }
    }
}

/// Serializes `value` into a [`Value`].
pub fn to_value<T>(value: &T) -> Result<Value, Error>
where
    T: ?Sized + Serialize,
{
    value.serialize(ValueSerializer)
}

/// Deserializes a `T` from `value`, handing strings and bytes over as
/// borrowed from it (`visit_borrowed_str`, `visit_borrowed_bytes`).
pub fn from_value<'de, T>(value: &'de Value) -> Result<T, Error>
where
    T: Deserialize<'de>,
{
    T::deserialize(ValueDeserializer::borrowed(value))
}

/// Deserializes a `T` from `value`, handing every string and byte array
/// over as owned (`visit_string`, `visit_byte_buf`), as a format that
/// decodes into fresh buffers does. A type that must borrow fails.
pub fn from_value_owned<'de, T>(value: &'de Value) -> Result<T, Error>
where
    T: Deserialize<'de>,
{
    T::deserialize(ValueDeserializer::owned(value))
}
