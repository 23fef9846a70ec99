//! The standard messages built by the provided constructors of `de::Error`.

use wexom::de::{Error as _, Unexpected};
use wexom::value::Error;

#[test]
fn constructors_build_the_runtime_texts() {
    let cases = [
        (
            Error::unknown_field("z", &[]),
            "unknown field `z`, there are no fields",
        ),
        (
            Error::unknown_field("z", &["a"]),
            "unknown field `z`, expected `a`",
        ),
        (
            Error::unknown_field("z", &["a", "b", "c"]),
            "unknown field `z`, expected one of `a`, `b`, `c`",
        ),
        (
            Error::unknown_variant("V", &[]),
            "unknown variant `V`, there are no variants",
        ),
        (
            Error::unknown_variant("V", &["A"]),
            "unknown variant `V`, expected `A`",
        ),
        (
            Error::unknown_variant("V", &["A", "B"]),
            "unknown variant `V`, expected one of `A`, `B`",
        ),
        (Error::missing_field("x"), "missing field `x`"),
        (Error::duplicate_field("x"), "duplicate field `x`"),
        (
            Error::invalid_length(1, &"a pair"),
            "invalid length 1, expected a pair",
        ),
        (
            Error::invalid_value(Unexpected::Signed(-1), &"a count"),
            "invalid value: integer `-1`, expected a count",
        ),
        (
            Error::invalid_type(Unexpected::Other("a mystery"), &"a clue"),
            "invalid type: a mystery, expected a clue",
        ),
    ];
    for (err, text) in cases {
        assert_eq!(err.message(), text);
    }
}

#[test]
fn every_unexpected_input_is_named() {
    let cases = [
        (Unexpected::Bool(false), "boolean `false`"),
        (Unexpected::Unsigned(3), "integer `3`"),
        (Unexpected::Signed(-3), "integer `-3`"),
        (Unexpected::Float(2.0), "floating point `2.0`"),
        (Unexpected::Float(f64::INFINITY), "floating point `inf`"),
        (Unexpected::Char('\n'), "character `\n`"),
        (Unexpected::Str("q\""), "string \"q\\\"\""),
        (Unexpected::Bytes(b"b"), "byte array"),
        (Unexpected::Unit, "unit value"),
        (Unexpected::Option, "Option value"),
        (Unexpected::NewtypeStruct, "newtype struct"),
        (Unexpected::Seq, "sequence"),
        (Unexpected::Map, "map"),
        (Unexpected::Enum, "enum"),
        (Unexpected::UnitVariant, "unit variant"),
        (Unexpected::NewtypeVariant, "newtype variant"),
        (Unexpected::TupleVariant, "tuple variant"),
        (Unexpected::StructVariant, "struct variant"),
        (Unexpected::Other("x"), "x"),
    ];
    for (unexpected, text) in cases {
        assert_eq!(unexpected.to_string(), text);
    }
}
