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
    Bool(bool),
    I8(i8),
    I16(i16),
    I32(i32),
    I64(i64),
    U8(u8),
    U16(u16),
    U32(u32),
    U64(u64),
    F32(f32),
    F64(f64),
    Char(char),
    Str(String),
    Bytes(Vec<u8>),
    None,
    Some(Box<Value>),
    Unit,
    UnitStruct(&'static str),
    UnitVariant {
        name: &'static str,
        index: u32,
        variant: &'static str,
    },
    NewtypeStruct(&'static str, Box<Value>),
    NewtypeVariant {
        name: &'static str,
        index: u32,
        variant: &'static str,
        value: Box<Value>,
    },
    Seq(Vec<Value>),
    Tuple(Vec<Value>),
    TupleStruct(&'static str, Vec<Value>),
    TupleVariant {
        name: &'static str,
        index: u32,
        variant: &'static str,
        fields: Vec<Value>,
    },
    /// Entries in the order written; a repeated key is kept.
    Map(Vec<(Value, Value)>),
    /// Fields in the order written, and the keys passed to `skip_field`.
    Struct {
        name: &'static str,
        fields: Vec<(&'static str, Value)>,
        skipped: Vec<&'static str>,
    },
    StructVariant {
        name: &'static str,
        index: u32,
        variant: &'static str,
        fields: Vec<(&'static str, Value)>,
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
