//! The readable text form of a [`Value`], for examples and failure messages.
//!
//! It reads like JSON with the data model's distinctions kept: numbers
//! carry their type (`7u8`), structs and variants their names
//! (`Point { x: 1i32, y: 2i32 }`, `Shape::Circle(1.5f64)`), tuples are in
//! parentheses (the empty tuple as `(,)`, since `()` is unit) and sequences
//! in brackets, and the keys of skipped fields follow their struct
//! (`S { a: 1u8 } skipping b`).

use std::fmt::{self, Display, Formatter};

use super::Value;

/// What is left to write: a value, or a piece of punctuation or a name
/// around the values.
enum Piece<'a> {
    Value(&'a Value),
    Text(&'a str),
}

// A value is written from an explicit stack of pieces, not by recursion, so
// that a deeply nested value prints instead of overflowing the stack.
impl Display for Value {
    fn fmt(&self, f: &mut Formatter<'_>) -> fmt::Result {
        let mut stack = vec![Piece::Value(self)];
        while let Some(piece) = stack.pop() {
            match piece {
                Piece::Text(text) => f.write_str(text)?,
                Piece::Value(value) => {
                    let rest = write_head(f, value)?;
                    stack.extend(rest.into_iter().rev());
                }
            }
        }
        Ok(())
    }
}

/// Writes a scalar value whole, or the head of a compound one, and returns
/// the pieces that follow the head, in order.
fn write_head<'a>(f: &mut Formatter<'_>, value: &'a Value) -> Result<Vec<Piece<'a>>, fmt::Error> {
    match value {
        Value::Bool(v) => write!(f, "{}", v)?,
        Value::I8(v) => write!(f, "{}i8", v)?,
        Value::I16(v) => write!(f, "{}i16", v)?,
        Value::I32(v) => write!(f, "{}i32", v)?,
        Value::I64(v) => write!(f, "{}i64", v)?,
        Value::U8(v) => write!(f, "{}u8", v)?,
        Value::U16(v) => write!(f, "{}u16", v)?,
        Value::U32(v) => write!(f, "{}u32", v)?,
        Value::U64(v) => write!(f, "{}u64", v)?,
        Value::F32(v) => write!(f, "{:?}f32", v)?,
        Value::F64(v) => write!(f, "{:?}f64", v)?,
        Value::Char(v) => write!(f, "{:?}", v)?,
        Value::Str(v) => write!(f, "{:?}", v)?,
        Value::Bytes(v) => write!(f, "b\"{}\"", v.escape_ascii())?,
        Value::None => f.write_str("None")?,
        Value::Unit => f.write_str("()")?,
        Value::UnitStruct(name) => f.write_str(name)?,
        Value::UnitVariant { name, variant, .. } => write!(f, "{}::{}", name, variant)?,
        Value::Some(v) => {
            f.write_str("Some(")?;
            return Ok(vec![Piece::Value(v), Piece::Text(")")]);
        }
        Value::NewtypeStruct(name, v) => {
            write!(f, "{}(", name)?;
            return Ok(vec![Piece::Value(v), Piece::Text(")")]);
        }
        Value::NewtypeVariant {
            name,
            variant,
            value,
            ..
        } => {
            write!(f, "{}::{}(", name, variant)?;
            return Ok(vec![Piece::Value(value), Piece::Text(")")]);
        }
        Value::Seq(items) => {
            f.write_str("[")?;
            let mut rest = list(items);
            rest.push(Piece::Text("]"));
            return Ok(rest);
        }
        Value::Tuple(items) => return Ok(tuple(false, items)),
        Value::TupleStruct(name, items) => {
            f.write_str(name)?;
            return Ok(tuple(true, items));
        }
        Value::TupleVariant {
            name,
            variant,
            fields,
            ..
        } => {
            write!(f, "{}::{}", name, variant)?;
            return Ok(tuple(true, fields));
        }
        Value::Map(entries) => {
            f.write_str("{")?;
            let mut rest = Vec::with_capacity(entries.len() * 4 + 1);
            for (i, (key, value)) in entries.iter().enumerate() {
                if i > 0 {
                    rest.push(Piece::Text(", "));
                }
                rest.extend([Piece::Value(key), Piece::Text(": "), Piece::Value(value)]);
            }
            rest.push(Piece::Text("}"));
            return Ok(rest);
        }
        Value::Struct {
            name,
            fields,
            skipped,
        } => {
            f.write_str(name)?;
            return Ok(fields_and_skips(fields, skipped));
        }
        Value::StructVariant {
            name,
            variant,
            fields,
            skipped,
            ..
        } => {
            write!(f, "{}::{}", name, variant)?;
            return Ok(fields_and_skips(fields, skipped));
        }
    }
    Ok(Vec::new())
}

/// Items separated by ", ".
fn list(items: &[Value]) -> Vec<Piece<'_>> {
    let mut pieces = Vec::with_capacity(items.len() * 2 + 2);
    for (i, item) in items.iter().enumerate() {
        if i > 0 {
            pieces.push(Piece::Text(", "));
        }
        pieces.push(Piece::Value(item));
    }
    pieces
}

/// The parenthesised items of a tuple, after its name if it has one. A
/// one-element tuple keeps its trailing comma, so that `S(1u8,)` (a tuple
/// struct) reads differently from `S(1u8)` (a newtype struct), and the
/// nameless empty tuple is `(,)`, so that it reads differently from unit
/// `()`.
fn tuple(named: bool, items: &[Value]) -> Vec<Piece<'_>> {
    let mut pieces = vec![Piece::Text("(")];
    pieces.extend(list(items));
    match items.len() {
        0 if !named => pieces.push(Piece::Text(",")),
        1 => pieces.push(Piece::Text(",")),
        _ => {}
    }
    pieces.push(Piece::Text(")"));
    pieces
}

/// ` { key: value, ... }` (or ` {}`) after a struct's name, then
/// ` skipping a, b` when fields were skipped.
fn fields_and_skips<'a>(
    fields: &'a [(&'static str, Value)],
    skipped: &'a [&'static str],
) -> Vec<Piece<'a>> {
    let mut pieces = Vec::with_capacity(fields.len() * 4 + skipped.len() * 2 + 3);
    if fields.is_empty() {
        pieces.push(Piece::Text(" {}"));
    } else {
        pieces.push(Piece::Text(" { "));
        for (i, (key, value)) in fields.iter().enumerate() {
            if i > 0 {
                pieces.push(Piece::Text(", "));
            }
            pieces.extend([Piece::Text(key), Piece::Text(": "), Piece::Value(value)]);
        }
        pieces.push(Piece::Text(" }"));
    }
    for (i, key) in skipped.iter().enumerate() {
        pieces.push(Piece::Text(if i == 0 { " skipping " } else { ", " }));
        pieces.push(Piece::Text(key));
    }
    pieces
}
