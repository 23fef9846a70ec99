//! The readable text form of values.

use wexom::value::Value;

#[test]
fn every_kind_of_value_has_a_distinct_text() {
    let cases = [
        (Value::Bool(false), "false"),
        (Value::I8(-1), "-1i8"),
        (Value::U64(7), "7u64"),
        (Value::F32(1.0), "1.0f32"),
        (Value::F64(f64::NAN), "NaNf64"),
        (Value::Char('\''), r"'\''"),
        (Value::str("line\n"), r#""line\n""#),
        (Value::Bytes(b"a\x00\xff".to_vec()), r#"b"a\x00\xff""#),
        (Value::None, "None"),
        (Value::Some(Box::new(Value::Unit)), "Some(())"),
        (Value::Seq(vec![]), "[]"),
        (Value::Seq(vec![Value::U8(1), Value::U8(2)]), "[1u8, 2u8]"),
        (Value::Unit, "()"),
        (Value::Tuple(vec![]), "(,)"),
        (Value::UnitStruct("T"), "T"),
        (Value::TupleStruct("T", vec![]), "T()"),
        (Value::Tuple(vec![Value::U8(1)]), "(1u8,)"),
        (Value::TupleStruct("T", vec![Value::U8(1)]), "T(1u8,)"),
        (Value::NewtypeStruct("T", Box::new(Value::U8(1))), "T(1u8)"),
        (
            Value::TupleVariant {
                name: "E",
                index: 0,
                variant: "V",
                fields: vec![],
            },
            "E::V()",
        ),
        (
            Value::NewtypeVariant {
                name: "E",
                index: 1,
                variant: "N",
                value: Box::new(Value::Unit),
            },
            "E::N(())",
        ),
        (Value::Map(vec![]), "{}"),
        (Value::Map(vec![(Value::U8(1), Value::None)]), "{1u8: None}"),
        (
            Value::Struct {
                name: "S",
                fields: vec![],
                skipped: vec![],
            },
            "S {}",
        ),
        (
            Value::Struct {
                name: "S",
                fields: vec![],
                skipped: vec!["a", "b"],
            },
            "S {} skipping a, b",
        ),
        (
            Value::StructVariant {
                name: "E",
                index: 2,
                variant: "S",
                fields: vec![("a", Value::Seq(vec![Value::Unit]))],
                skipped: vec![],
            },
            "E::S { a: [()] }",
        ),
    ];
    let mut seen = std::collections::BTreeMap::new();
    for (value, text) in cases {
        assert_eq!(value.to_string(), text, "{:?}", value);
        if let Some(other) = seen.insert(text, value.clone()) {
            panic!("{:?} and {:?} both print as {}", other, value, text);
        }
    }
}
