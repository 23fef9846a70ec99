// Enums marked `field_identifier` or `variant_identifier`: the generated
// `deserialize` reads an identifier (a name, its bytes, or a position) and
// maps it to one of the enum's own variants.
#![allow(dead_code)]

use wexom::value::{from_value, from_value_owned, Value, ValueDeserializer};
use wexom_derive::Deserialize;

#[derive(Deserialize, Debug, PartialEq)]
#[wexom(field_identifier, rename_all = "snake_case")]
enum Key {
    First,
    #[wexom(alias = "2nd", alias = "zweite")]
    Second,
    #[wexom(skip_deserializing)]
    Hidden,
    #[wexom(rename = "q\"\\é")]
    Odd,
}

#[derive(Deserialize, Debug, PartialEq)]
#[wexom(variant_identifier)]
enum Kind {
    Circle,
    Square,
}

#[derive(Deserialize, Debug, PartialEq)]
#[wexom(field_identifier)]
enum WithOther {
    A,
    #[wexom(other)]
    Other,
}

#[derive(Deserialize, Debug, PartialEq)]
#[wexom(field_identifier)]
enum WithName<'a> {
    A,
    Named(&'a str),
}

#[derive(Deserialize, Debug, PartialEq)]
#[wexom(field_identifier)]
enum Owned {
    A,
    Unknown(String),
}

#[derive(Deserialize, Debug, PartialEq)]
#[wexom(field_identifier)]
enum NoFields {}

fn read<'de, T: wexom::Deserialize<'de>>(value: &'de Value) -> Result<T, String> {
    from_value(value).map_err(|e| e.message().to_string())
}

#[test]
fn names_aliases_and_bytes() {
    let cases: &[(Value, Key)] = &[
        (Value::str("first"), Key::First),
        (Value::str("second"), Key::Second),
        (Value::str("2nd"), Key::Second),
        (Value::str("zweite"), Key::Second),
        // a skipped variant is still an identifier of the user's enum
        (Value::str("hidden"), Key::Hidden),
        (Value::str("q\"\\é"), Key::Odd),
        (Value::Bytes(b"first".to_vec()), Key::First),
        (Value::Bytes("q\"\\é".as_bytes().to_vec()), Key::Odd),
    ];
    for (value, key) in cases {
        assert_eq!(read::<Key>(value).as_ref(), Ok(key), "{:?}", value);
        assert_eq!(from_value_owned::<Key>(value).as_ref(), Ok(key), "{:?}", value);
    }
    assert_eq!(read::<Kind>(&Value::str("Square")), Ok(Kind::Square));
}

// Positions count entries, whatever names each has.
#[test]
fn indices_are_entry_positions() {
    assert_eq!(read::<Key>(&Value::U64(0)), Ok(Key::First));
    assert_eq!(read::<Key>(&Value::U64(1)), Ok(Key::Second));
    assert_eq!(read::<Key>(&Value::U64(2)), Ok(Key::Hidden));
    assert_eq!(read::<Key>(&Value::U8(3)), Ok(Key::Odd));
    assert_eq!(
        read::<Key>(&Value::U64(4)),
        Err("invalid value: integer `4`, expected field index 0 <= i < 4".to_string())
    );
    assert_eq!(
        read::<Kind>(&Value::U64(9)),
        Err("invalid value: integer `9`, expected variant index 0 <= i < 2".to_string())
    );
    // an index never reaches the catch-all
    assert_eq!(
        read::<WithOther>(&Value::U64(1)),
        Err("invalid value: integer `1`, expected field index 0 <= i < 1".to_string())
    );
}

#[test]
fn unknown_names() {
    assert_eq!(
        read::<Key>(&Value::str("third")),
        Err("unknown field `third`, expected one of `first`, `second`, `hidden`, `q\"\\é`".to_string())
    );
    assert_eq!(
        read::<Key>(&Value::Bytes(b"th\xffrd".to_vec())),
        Err("unknown field `th\u{fffd}rd`, expected one of `first`, `second`, `hidden`, `q\"\\é`".to_string())
    );
    assert_eq!(
        read::<Kind>(&Value::str("Triangle")),
        Err("unknown variant `Triangle`, expected one of `Circle`, `Square`".to_string())
    );
    assert_eq!(read::<NoFields>(&Value::str("a")), Err("unknown field `a`, there are no fields".to_string()));
    assert_eq!(
        read::<Kind>(&Value::Bool(true)),
        Err("invalid type: boolean `true`, expected variant identifier".to_string())
    );
}

#[test]
fn catch_all_variants() {
    assert_eq!(read::<WithOther>(&Value::str("A")), Ok(WithOther::A));
    assert_eq!(read::<WithOther>(&Value::str("zzz")), Ok(WithOther::Other));
    // the catch-all's own name reaches it through the fallthrough
    assert_eq!(read::<WithOther>(&Value::str("Other")), Ok(WithOther::Other));
    assert_eq!(read::<WithOther>(&Value::Bytes(vec![0xff])), Ok(WithOther::Other));

    assert_eq!(read::<Owned>(&Value::str("A")), Ok(Owned::A));
    assert_eq!(read::<Owned>(&Value::str("zzz")), Ok(Owned::Unknown("zzz".to_string())));
    assert_eq!(read::<Owned>(&Value::Bytes(b"raw".to_vec())), Ok(Owned::Unknown("raw".to_string())));
    assert_eq!(from_value_owned::<Owned>(&Value::str("o")), Ok(Owned::Unknown("o".to_string())));
    assert_eq!(read::<WithName>(&Value::str("A")), Ok(WithName::A));
}

// The visitor frame takes the enum's generics, `'static` when a catch-all
// borrows for ever, and the remote path; each must compile and read.
#[derive(Deserialize, Debug, PartialEq)]
#[wexom(field_identifier)]
enum Generic<T> {
    A,
    Rest(T),
}

#[derive(Deserialize, Debug, PartialEq)]
#[wexom(field_identifier)]
enum Forever {
    A,
    Rest(&'static str),
}

mod elsewhere {
    #[derive(Debug, PartialEq)]
    pub enum Shape {
        Circle,
        Square,
    }
}

#[derive(Deserialize)]
#[wexom(variant_identifier, remote = "elsewhere::Shape")]
enum ShapeDef {
    Circle,
    Square,
}

#[test]
fn generic_static_and_remote_frames() {
    assert_eq!(read::<Generic<u8>>(&Value::str("A")), Ok(Generic::A));
    assert_eq!(read::<Generic<String>>(&Value::str("b")), Ok(Generic::Rest("b".to_string())));
    assert_eq!(
        read::<Generic<u8>>(&Value::str("b")),
        Err("invalid type: string \"b\", expected an integer of type u8".to_string())
    );

    let forever: &'static Value = Box::leak(Box::new(Value::str("A")));
    assert_eq!(from_value::<Forever>(forever), Ok(Forever::A));

    let read_shape = |value: &Value| ShapeDef::deserialize(ValueDeserializer::borrowed(value));
    assert_eq!(read_shape(&Value::str("Square")).unwrap(), elsewhere::Shape::Square);
    assert_eq!(read_shape(&Value::U64(0)).unwrap(), elsewhere::Shape::Circle);
    assert_eq!(
        read_shape(&Value::str("Oval")).unwrap_err().message(),
        "unknown variant `Oval`, expected one of `Circle`, `Square`"
    );
}
