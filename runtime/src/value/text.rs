//! The readable text form of a [`Value`], for examples and failure messages.
//!
//! It reads like JSON with the data model's distinctions kept: numbers
//! carry their type (`7u8`), structs and variants their names
//! (`Point { x: 1i32, y: 2i32 }`, `Shape::Circle(1.5f64)`), tuples are in
//! parentheses (the empty one as `(,)`, unit being `()`) and sequences in
//! brackets, and the keys of skipped fields
//! follow their struct (`S { a: 1u8 } skipping b`).

use std::fmt::{self, Display, Formatter};

use super::Value;

impl Display for Value {
    fn fmt(&self, f: &mut Formatter<'_>) -> fmt::Result {
        match self {
            Value::Bool(v) => write!(f, "{}", v),
            Value::I8(v) => write!(f, "{}i8", v),
            Value::I16(v) => write!(f, "{}i16", v),
            Value::I32(v) => write!(f, "{}i32", v),
            Value::I64(v) => write!(f, "{}i64", v),
            Value::U8(v) => write!(f, "{}u8", v),
            Value::U16(v) => write!(f, "{}u16", v),
            Value::U32(v) => write!(f, "{}u32", v),
            Value::U64(v) => write!(f, "{}u64", v),
            Value::F32(v) => write!(f, "{:?}f32", v),
            Value::F64(v) => write!(f, "{:?}f64", v),
            Value::Char(v) => write!(f, "{:?}", v),
            Value::Str(v) => write!(f, "{:?}", v),
            Value::Bytes(v) => write!(f, "b\"{}\"", v.escape_ascii()),
            Value::None => f.write_str("None"),
            Value::Some(v) => write!(f, "Some({})", v),
            Value::Unit => f.write_str("()"),
            Value::UnitStruct(name) => f.write_str(name),
            Value::UnitVariant { name, variant, .. } => write!(f, "{}::{}", name, variant),
            Value::NewtypeStruct(name, v) => write!(f, "{}({})", name, v),
            Value::NewtypeVariant {
                name,
                variant,
                value,
                ..
            } => {
                write!(f, "{}::{}({})", name, variant, value)
            }
            Value::Seq(items) => write!(f, "[{}]", List(items)),
            Value::Tuple(items) => write_tuple(f, "", items),
            Value::TupleStruct(name, items) => write_tuple(f, name, items),
            Value::TupleVariant {
                name,
                variant,
                fields,
                ..
            } => write_tuple(f, &format!("{}::{}", name, variant), fields),
            Value::Map(entries) => write_map(f, entries),
            Value::Struct {
                name,
                fields,
                skipped,
            } => write_struct(f, name, fields, skipped),
            Value::StructVariant {
                name,
                variant,
                fields,
                skipped,
                ..
            } => write_struct(f, &format!("{}::{}", name, variant), fields, skipped),
        }
    }
}

/// Items separated by ", ".
struct List<'a>(&'a [Value]);

impl Display for List<'_> {
    fn fmt(&self, f: &mut Formatter<'_>) -> fmt::Result {
        for (i, item) in self.0.iter().enumerate() {
            if i > 0 {
                f.write_str(", ")?;
            }
            write!(f, "{}", item)?;
        }
        Ok(())
    }
}

/// A one-element tuple keeps its trailing comma, so that `S(1u8,)` (a tuple
/// struct) reads differently from `S(1u8)` (a newtype struct), and the empty
/// tuple is `(,)`, so that it reads differently from unit `()`.
fn write_tuple(f: &mut Formatter<'_>, name: &str, items: &[Value]) -> fmt::Result {
    let comma = match items.len() {
        0 if name.is_empty() => ",",
        1 => ",",
        _ => "",
    };
    write!(f, "{}({}{})", name, List(items), comma)
}

fn write_map(f: &mut Formatter<'_>, entries: &[(Value, Value)]) -> fmt::Result {
    f.write_str("{")?;
    for (i, (key, value)) in entries.iter().enumerate() {
        if i > 0 {
            f.write_str(", ")?;
        }
        write!(f, "{}: {}", key, value)?;
    }
    f.write_str("}")
}

fn write_struct(
    f: &mut Formatter<'_>,
    name: &str,
    fields: &[(&'static str, Value)],
    skipped: &[&'static str],
) -> fmt::Result {
    f.write_str(name)?;
    if fields.is_empty() {
        f.write_str(" {}")?;
    } else {
        f.write_str(" { ")?;
        for (i, (key, value)) in fields.iter().enumerate() {
            if i > 0 {
                f.write_str(", ")?;
            }
            write!(f, "{}: {}", key, value)?;
        }
        f.write_str(" }")?;
    }
    if !skipped.is_empty() {
        write!(f, " skipping {}", skipped.join(", "))?;
    }
    Ok(())
}
