//! The provided bodies of `Visitor`: which visit the narrow ones forward
//! to, and the invalid-type error of a visit the visitor does not accept.

use std::fmt;

use wexom::de::{Error as _, Visitor};
use wexom::value::Error;

/// Accepts only the wide visits and says which one it received.
struct Wide;

impl<'de> Visitor<'de> for Wide {
    type Value = String;

    fn expecting(&self, formatter: &mut fmt::Formatter<'_>) -> fmt::Result {
        formatter.write_str("a wide value")
    }

    fn visit_i64<E: wexom::de::Error>(self, v: i64) -> Result<String, E> {
        Ok(format!("i64 {}", v))
    }

    fn visit_u64<E: wexom::de::Error>(self, v: u64) -> Result<String, E> {
        Ok(format!("u64 {}", v))
    }

    fn visit_f64<E: wexom::de::Error>(self, v: f64) -> Result<String, E> {
        Ok(format!("f64 {}", v))
    }

    fn visit_str<E: wexom::de::Error>(self, v: &str) -> Result<String, E> {
        Ok(format!("str {}", v))
    }

    fn visit_bytes<E: wexom::de::Error>(self, v: &[u8]) -> Result<String, E> {
        Ok(format!("bytes {:?}", v))
    }
}

type Visit = fn() -> Result<String, Error>;

#[test]
fn narrow_visits_forward_to_the_wide_ones() {
    let cases: &[(&str, Visit, &str)] = &[
        ("visit_i8", || Wide.visit_i8(-8), "i64 -8"),
        ("visit_i16", || Wide.visit_i16(-16), "i64 -16"),
        ("visit_i32", || Wide.visit_i32(-32), "i64 -32"),
        ("visit_u8", || Wide.visit_u8(8), "u64 8"),
        ("visit_u16", || Wide.visit_u16(16), "u64 16"),
        ("visit_u32", || Wide.visit_u32(32), "u64 32"),
        ("visit_f32", || Wide.visit_f32(0.5), "f64 0.5"),
        ("visit_char", || Wide.visit_char('ß'), "str ß"),
        (
            "visit_borrowed_str",
            || Wide.visit_borrowed_str("b"),
            "str b",
        ),
        (
            "visit_string",
            || Wide.visit_string("s".to_string()),
            "str s",
        ),
        (
            "visit_borrowed_bytes",
            || Wide.visit_borrowed_bytes(b"b"),
            "bytes [98]",
        ),
        (
            "visit_byte_buf",
            || Wide.visit_byte_buf(vec![1]),
            "bytes [1]",
        ),
    ];
    for (name, visit, expected) in cases {
        assert_eq!(visit().unwrap(), *expected, "{}", name);
    }
}

#[test]
fn unaccepted_visits_name_the_input_and_the_expectation() {
    let cases: &[(&str, Visit, &str)] = &[
        (
            "visit_bool",
            || Wide.visit_bool(true),
            "invalid type: boolean `true`, expected a wide value",
        ),
        (
            "visit_none",
            || Wide.visit_none(),
            "invalid type: Option value, expected a wide value",
        ),
        (
            "visit_unit",
            || Wide.visit_unit(),
            "invalid type: unit value, expected a wide value",
        ),
    ];
    for (name, visit, expected) in cases {
        assert_eq!(visit().unwrap_err().message(), *expected, "{}", name);
    }
}

/// Implements nothing but `expecting`, so each visit reports its own kind.
struct Nothing;

impl<'de> Visitor<'de> for Nothing {
    type Value = ();

    fn expecting(&self, formatter: &mut fmt::Formatter<'_>) -> fmt::Result {
        formatter.write_str("nothing")
    }
}

type Refuse = fn() -> Result<(), Error>;

#[test]
fn default_errors_describe_each_kind_of_input() {
    let cases: &[(Refuse, &str)] = &[
        (|| Nothing.visit_i8(-1), "integer `-1`"),
        (|| Nothing.visit_u32(7), "integer `7`"),
        (|| Nothing.visit_f32(1.0), "floating point `1.0`"),
        (|| Nothing.visit_char('x'), "string \"x\""),
        (|| Nothing.visit_string("a\"b".into()), "string \"a\\\"b\""),
        (|| Nothing.visit_byte_buf(vec![0]), "byte array"),
    ];
    for (visit, unexpected) in cases {
        let expected = format!("invalid type: {}, expected nothing", unexpected);
        assert_eq!(visit().unwrap_err().message(), expected);
    }
}

#[test]
fn compound_visits_refuse_through_the_deserializer() {
    use wexom::value::{Value, ValueDeserializer};
    use wexom::Deserializer as _;

    let cases = [
        (Value::Seq(vec![]), "sequence"),
        (Value::Map(vec![]), "map"),
        (Value::Some(Box::new(Value::Unit)), "Option value"),
        (
            Value::NewtypeStruct("N", Box::new(Value::Unit)),
            "newtype struct",
        ),
    ];
    for (value, unexpected) in cases {
        let err = ValueDeserializer::borrowed(&value)
            .deserialize_any(Nothing)
            .unwrap_err();
        assert_eq!(
            err.message(),
            format!("invalid type: {}, expected nothing", unexpected)
        );
    }
    let variant = Value::UnitVariant {
        name: "E",
        index: 0,
        variant: "A",
    };
    let err = ValueDeserializer::borrowed(&variant)
        .deserialize_enum("E", &["A"], Nothing)
        .unwrap_err();
    assert_eq!(err, Error::custom("invalid type: enum, expected nothing"));
}
