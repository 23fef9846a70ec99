// Tuple and newtype structs derive `Deserialize` and read their fields from
// a sequence in order: skipped positions and defaults fill in, a short
// sequence reports its length, and a long one is refused by the format. The
// crate denies every warning, so generated code that warns fails the build.
#![deny(warnings)]

use wexom::value::{from_value, from_value_owned, to_value, Value};
use wexom::Deserializer;
use wexom_derive::{Deserialize, Serialize};

fn message<T: std::fmt::Debug>(result: Result<T, wexom::value::Error>) -> String {
    result.unwrap_err().message().to_string()
}

fn seq(elements: Vec<Value>) -> Value {
    Value::Seq(elements)
}

fn seven() -> u8 {
    7
}

fn halved<'de, D: Deserializer<'de>>(deserializer: D) -> Result<u8, D::Error> {
    let n: u16 = wexom::Deserialize::deserialize(deserializer)?;
    Ok((n / 2) as u8)
}

#[derive(Serialize, Deserialize, Debug, PartialEq)]
struct Pair(u8, String);

#[derive(Deserialize, Debug, PartialEq)]
struct Skips(u8, #[wexom(skip_deserializing)] u16, String);

#[derive(Deserialize, Debug, PartialEq)]
struct Defaults(u8, #[wexom(default)] u16, #[wexom(default = "seven")] u8);

#[derive(Deserialize, Debug, PartialEq)]
struct Halves(#[wexom(deserialize_with = "halved")] u8, u8);

#[derive(Deserialize, Debug, PartialEq)]
struct Empty();

#[derive(Serialize, Deserialize, Debug, PartialEq)]
struct Generic<T, U>(T, U);

#[derive(Serialize, Deserialize, Debug, PartialEq)]
struct Meters(f64);

#[derive(Deserialize, Debug, PartialEq)]
struct HalfMeters(#[wexom(deserialize_with = "halved")] u8);

// A newtype struct reads its one field from a newtype value even when the
// field is skipped; only the sequence form leaves it to its default.
#[derive(Deserialize, Debug, PartialEq)]
struct Kept(#[wexom(skip_deserializing)] u8);

#[derive(Deserialize, Debug, PartialEq)]
struct Wrapper<T>(T);

#[derive(Deserialize, Debug, PartialEq)]
struct Borrows<'a>(&'a str, u8);

#[derive(Deserialize, Debug, PartialEq)]
#[wexom(rename = "Renamed")]
struct Original(u8, u8);

#[test]
fn tuple_structs_round_trip_through_the_sequence_form() {
    let pair = Pair(3, "three".to_owned());
    let value = to_value(&pair).unwrap();
    assert_eq!(
        value,
        Value::TupleStruct("Pair", vec![Value::U8(3), Value::str("three")])
    );
    assert_eq!(from_value::<Pair>(&value), Ok(Pair(3, "three".to_owned())));
    assert_eq!(
        from_value_owned::<Pair>(&value),
        Ok(Pair(3, "three".to_owned()))
    );
    assert_eq!(
        from_value::<Pair>(&seq(vec![Value::U8(3), Value::str("three")])),
        Ok(pair)
    );

    let generic = Generic(1u16, vec!['x']);
    assert_eq!(
        from_value::<Generic<u16, Vec<char>>>(&to_value(&generic).unwrap()),
        Ok(generic)
    );
    assert_eq!(from_value::<Empty>(&seq(vec![])), Ok(Empty()));
    assert_eq!(
        from_value::<Original>(&seq(vec![Value::U8(1), Value::U8(2)])),
        Ok(Original(1, 2))
    );
}

#[test]
fn skipped_positions_and_defaults_fill_in() {
    // a skipped field takes no element: the second element is the string
    assert_eq!(
        from_value::<Skips>(&seq(vec![Value::U8(1), Value::str("x")])),
        Ok(Skips(1, 0, "x".to_owned()))
    );
    // a field with a default of its own takes it once the sequence has ended
    assert_eq!(
        from_value::<Defaults>(&seq(vec![Value::U8(1)])),
        Ok(Defaults(1, 0, 7))
    );
    assert_eq!(
        from_value::<Defaults>(&seq(vec![Value::U8(1), Value::U16(2), Value::U8(3)])),
        Ok(Defaults(1, 2, 3))
    );
    assert_eq!(
        from_value::<Halves>(&seq(vec![Value::U16(300), Value::U8(5)])),
        Ok(Halves(150, 5))
    );
}

#[test]
fn length_errors() {
    let cases: Vec<(String, &str)> = vec![
        (
            message(from_value::<Pair>(&seq(vec![Value::U8(1)]))),
            "invalid length 1, expected tuple struct Pair with 2 elements",
        ),
        (
            message(from_value::<Pair>(&seq(vec![]))),
            "invalid length 0, expected tuple struct Pair with 2 elements",
        ),
        // the skipped field counts in the hint, not in the text
        (
            message(from_value::<Skips>(&seq(vec![Value::U8(1)]))),
            "invalid length 1, expected tuple struct Skips with 2 elements",
        ),
        (
            message(from_value::<Defaults>(&seq(vec![]))),
            "invalid length 0, expected tuple struct Defaults with 3 elements",
        ),
        (
            message(from_value::<Meters>(&seq(vec![]))),
            "invalid length 0, expected tuple struct Meters with 1 element",
        ),
        // the expecting text names the Rust type, not the renamed one
        (
            message(from_value::<Original>(&seq(vec![]))),
            "invalid length 0, expected tuple struct Original with 2 elements",
        ),
    ];
    for (actual, expected) in cases {
        assert_eq!(actual, expected);
    }
    // elements nobody read are refused by the format
    let long = message(from_value::<Pair>(&seq(vec![
        Value::U8(1),
        Value::str("x"),
        Value::U8(2),
    ])));
    assert!(long.starts_with("invalid length 3, expected "), "{}", long);
    assert_eq!(
        message(from_value::<Pair>(&Value::U8(1))),
        "invalid type: integer `1`, expected tuple struct Pair"
    );
}

#[test]
fn newtype_structs_read_a_newtype_value_or_a_sequence() {
    let meters = Meters(1.5);
    let value = to_value(&meters).unwrap();
    assert_eq!(
        value,
        Value::NewtypeStruct("Meters", Box::new(Value::F64(1.5)))
    );
    assert_eq!(from_value::<Meters>(&value), Ok(Meters(1.5)));
    assert_eq!(
        from_value::<Meters>(&seq(vec![Value::F64(2.5)])),
        Ok(Meters(2.5))
    );

    let halves = Value::NewtypeStruct("HalfMeters", Box::new(Value::U16(10)));
    assert_eq!(from_value::<HalfMeters>(&halves), Ok(HalfMeters(5)));
    assert_eq!(
        from_value::<HalfMeters>(&seq(vec![Value::U16(8)])),
        Ok(HalfMeters(4))
    );

    assert_eq!(
        from_value::<Kept>(&Value::NewtypeStruct("Kept", Box::new(Value::U8(5)))),
        Ok(Kept(5))
    );
    assert_eq!(from_value::<Kept>(&seq(vec![])), Ok(Kept(0)));

    let wrapped = Value::NewtypeStruct("Wrapper", Box::new(Value::str("w")));
    assert_eq!(
        from_value::<Wrapper<String>>(&wrapped),
        Ok(Wrapper("w".to_owned()))
    );
}

#[test]
fn borrowed_fields_borrow_from_the_input() {
    let value = seq(vec![Value::str("text"), Value::U8(1)]);
    let borrowed: Borrows<'_> = from_value(&value).unwrap();
    assert_eq!(borrowed, Borrows("text", 1));
    assert!(from_value_owned::<Borrows<'_>>(&value).is_err());
}
