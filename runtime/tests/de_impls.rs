//! What the standard `Deserialize` impls accept and refuse.

use std::borrow::Cow;
use std::collections::BTreeMap;
use std::fmt::Debug;

use wexom::value::{from_value, from_value_owned, Value};
use wexom::Deserialize;

fn read<'de, T: Deserialize<'de>>(value: &'de Value) -> Result<T, String> {
    from_value::<T>(value).map_err(|e| e.to_string())
}

fn refused<'de, T: Deserialize<'de> + Debug>(value: &'de Value) -> String {
    match from_value::<T>(value) {
        Ok(v) => panic!("{} was accepted as {:?}", value, v),
        Err(e) => e.to_string(),
    }
}

#[test]
fn integers_accept_every_integer_visit_within_range() {
    assert_eq!(read::<u8>(&Value::U64(255)), Ok(255));
    assert_eq!(read::<u8>(&Value::I8(0)), Ok(0));
    assert_eq!(read::<i8>(&Value::U16(127)), Ok(127));
    assert_eq!(read::<i8>(&Value::I64(-128)), Ok(-128));
    assert_eq!(read::<u64>(&Value::I32(5)), Ok(5));
    assert_eq!(read::<i64>(&Value::U64(i64::MAX as u64)), Ok(i64::MAX));
    assert_eq!(read::<u16>(&Value::U32(65535)), Ok(65535));
    assert_eq!(read::<usize>(&Value::U8(9)), Ok(9));
    assert_eq!(read::<isize>(&Value::I16(-9)), Ok(-9));
}

#[test]
fn integers_out_of_range_are_invalid_values() {
    type Read = fn(&Value) -> String;
    let cases: &[(Value, Read, &str)] = &[
        (
            Value::U16(256),
            |v| refused::<u8>(v),
            "invalid value: integer `256`, expected an integer of type u8",
        ),
        (
            Value::I8(-1),
            |v| refused::<u8>(v),
            "invalid value: integer `-1`, expected an integer of type u8",
        ),
        (
            Value::U8(128),
            |v| refused::<i8>(v),
            "invalid value: integer `128`, expected an integer of type i8",
        ),
        (
            Value::I32(-129),
            |v| refused::<i8>(v),
            "invalid value: integer `-129`, expected an integer of type i8",
        ),
        (
            Value::I64(-1),
            |v| refused::<u64>(v),
            "invalid value: integer `-1`, expected an integer of type u64",
        ),
        (
            Value::U64(u64::MAX),
            |v| refused::<i64>(v),
            "invalid value: integer `18446744073709551615`, expected an integer of type i64",
        ),
        (
            Value::U64(1 << 32),
            |v| refused::<u32>(v),
            "invalid value: integer `4294967296`, expected an integer of type u32",
        ),
        (
            Value::I64(i64::from(i32::MIN) - 1),
            |v| refused::<i32>(v),
            "invalid value: integer `-2147483649`, expected an integer of type i32",
        ),
    ];
    for (value, read, expected) in cases {
        assert_eq!(read(value), *expected, "{}", value);
    }
}

#[test]
fn integers_refuse_other_kinds() {
    assert_eq!(
        refused::<u8>(&Value::F64(1.0)),
        "invalid type: floating point `1.0`, expected an integer of type u8"
    );
    assert_eq!(
        refused::<i32>(&Value::str("1")),
        "invalid type: string \"1\", expected an integer of type i32"
    );
    assert_eq!(
        refused::<u8>(&Value::Bool(false)),
        "invalid type: boolean `false`, expected an integer of type u8"
    );
}

#[test]
fn floats_take_any_number() {
    assert_eq!(read::<f64>(&Value::F32(0.5)), Ok(0.5));
    assert_eq!(read::<f32>(&Value::F64(0.25)), Ok(0.25));
    assert_eq!(read::<f64>(&Value::I8(-3)), Ok(-3.0));
    assert_eq!(read::<f32>(&Value::U64(7)), Ok(7.0));
    assert_eq!(
        refused::<f64>(&Value::Unit),
        "invalid type: unit value, expected a number of type f64"
    );
}

#[test]
fn chars_take_a_one_character_string() {
    assert_eq!(read::<char>(&Value::str("é")), Ok('é'));
    assert_eq!(
        refused::<char>(&Value::str("ab")),
        "invalid value: string \"ab\", expected a character"
    );
    assert_eq!(
        refused::<char>(&Value::str("")),
        "invalid value: string \"\", expected a character"
    );
}

#[test]
fn strings_borrow_only_from_borrowing_input() {
    let value = Value::str("shared");
    let borrowed: &str = from_value(&value).unwrap();
    assert!(
        std::ptr::eq(borrowed, value_text(&value)),
        "not borrowed from the tree"
    );

    let err = from_value_owned::<&str>(&value).unwrap_err();
    assert_eq!(
        err.to_string(),
        "invalid type: string \"shared\", expected a borrowed string"
    );
    assert_eq!(from_value_owned::<String>(&value).unwrap(), "shared");

    // Cow never borrows by itself; borrowing it is asked for per field.
    assert!(matches!(
        from_value::<Cow<'_, str>>(&value).unwrap(),
        Cow::Owned(_)
    ));
}

fn value_text(value: &Value) -> &str {
    match value {
        Value::Str(s) => s,
        _ => unreachable!(),
    }
}

#[test]
fn byte_arrays_and_text() {
    let bytes = Value::Bytes(b"ok".to_vec());
    assert_eq!(read::<&[u8]>(&bytes), Ok(&b"ok"[..]));
    assert_eq!(read::<&str>(&bytes), Ok("ok"));
    assert_eq!(read::<String>(&bytes), Ok("ok".to_string()));
    assert_eq!(from_value_owned::<String>(&bytes).unwrap(), "ok");
    assert_eq!(read::<&[u8]>(&Value::str("s")), Ok(&b"s"[..]));

    let invalid = Value::Bytes(vec![0xff]);
    assert_eq!(
        refused::<String>(&invalid),
        "invalid value: byte array, expected a string"
    );
    assert_eq!(
        from_value_owned::<String>(&invalid)
            .unwrap_err()
            .to_string(),
        "invalid value: byte array, expected a string"
    );
    assert_eq!(
        refused::<&str>(&invalid),
        "invalid value: byte array, expected a borrowed string"
    );
    assert_eq!(
        from_value_owned::<&[u8]>(&bytes).unwrap_err().to_string(),
        "invalid type: byte array, expected a borrowed byte array"
    );
}

#[test]
fn options_units_and_phantoms_need_their_own_shapes() {
    assert_eq!(
        refused::<Option<u8>>(&Value::U8(1)),
        "invalid type: integer `1`, expected an option"
    );
    assert_eq!(
        refused::<()>(&Value::None),
        "invalid type: Option value, expected unit"
    );
    assert_eq!(read::<()>(&Value::UnitStruct("Marker")), Ok(()));
    assert_eq!(
        refused::<std::marker::PhantomData<u8>>(&Value::U8(0)),
        "invalid type: integer `0`, expected unit"
    );
}

#[test]
fn fixed_lengths_report_the_missing_position() {
    let two = Value::Tuple(vec![Value::U8(1), Value::U8(2)]);
    assert_eq!(
        refused::<[u8; 3]>(&two),
        "invalid length 2, expected an array of length 3"
    );
    assert_eq!(
        refused::<(u8, u8, u8)>(&two),
        "invalid length 2, expected a tuple of size 3"
    );
    // Too many is the deserializer's leftover check.
    assert_eq!(
        refused::<(u8,)>(&two),
        "invalid length 2, expected 1 element in sequence"
    );
    assert_eq!(
        refused::<[u8; 0]>(&two),
        "invalid length 2, expected 0 elements in sequence"
    );
}

#[test]
fn collections_report_the_element_that_failed() {
    let seq = Value::Seq(vec![Value::U8(1), Value::str("x")]);
    assert_eq!(
        refused::<Vec<u8>>(&seq),
        "invalid type: string \"x\", expected an integer of type u8"
    );
    assert_eq!(
        refused::<Vec<u8>>(&Value::Map(vec![])),
        "invalid type: map, expected a sequence"
    );
    assert_eq!(
        refused::<BTreeMap<u8, u8>>(&Value::Seq(vec![])),
        "invalid type: sequence, expected a map"
    );
}

#[test]
fn maps_keep_the_last_of_repeated_keys() {
    let map = Value::Map(vec![
        (Value::str("k"), Value::U8(1)),
        (Value::str("k"), Value::U8(2)),
    ]);
    let read: BTreeMap<String, u8> = from_value(&map).unwrap();
    assert_eq!(read, BTreeMap::from([("k".to_string(), 2)]));
}

#[test]
fn structs_read_as_maps_and_as_sequences() {
    let fields = Value::Struct {
        name: "S",
        fields: vec![("a", Value::U8(1)), ("b", Value::U8(2))],
        skipped: vec![],
    };
    let as_map: BTreeMap<&str, u8> = from_value(&fields).unwrap();
    assert_eq!(as_map, BTreeMap::from([("a", 1), ("b", 2)]));
    let owned: BTreeMap<String, u8> = from_value_owned(&fields).unwrap();
    assert_eq!(owned.len(), 2);

    let tuple_struct = Value::TupleStruct("T", vec![Value::U8(1), Value::U8(2)]);
    assert_eq!(read::<Vec<u8>>(&tuple_struct), Ok(vec![1, 2]));
}

#[test]
fn ignored_any_walks_through_everything() {
    use wexom::de::IgnoredAny;
    let nested = Value::Seq(vec![
        Value::Map(vec![(Value::U8(1), Value::Some(Box::new(Value::str("x"))))]),
        Value::StructVariant {
            name: "E",
            index: 2,
            variant: "S",
            fields: vec![("f", Value::Tuple(vec![Value::Unit, Value::Bytes(vec![1])]))],
            skipped: vec![],
        },
        Value::NewtypeStruct("N", Box::new(Value::F32(1.0))),
        Value::UnitVariant {
            name: "E",
            index: 0,
            variant: "A",
        },
        Value::Char('c'),
    ]);
    assert_eq!(read::<IgnoredAny>(&nested), Ok(IgnoredAny));
    assert_eq!(from_value_owned::<IgnoredAny>(&nested).unwrap(), IgnoredAny);
}
