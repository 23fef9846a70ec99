//! The small helpers named by generated code: the catch-all identifier
//! deserializer, the value of a missing field, and borrowed `Cow` fields.

use std::borrow::Cow;
use std::fmt;

use wexom::de::Visitor;
use wexom::private::de::{
    borrow_cow_bytes, borrow_cow_str, missing_field, Content, ContentRefDeserializer,
    IdentifierDeserializer,
};
use wexom::value::{from_value, from_value_owned, to_value, Error, Value, ValueDeserializer};
use wexom::{Deserialize, Deserializer};

/// `#[field_identifier] enum Key { Name, Other(String) }`, whose visitor
/// methods are written the way generated code writes them.
#[derive(Debug, PartialEq)]
enum Key {
    Name,
    Other(String),
}

struct KeyVisitor;

impl<'de> Visitor<'de> for KeyVisitor {
    type Value = Key;
    fn expecting(&self, formatter: &mut fmt::Formatter<'_>) -> fmt::Result {
        formatter.write_str("field identifier")
    }
    fn visit_str<E: wexom::de::Error>(self, __value: &str) -> Result<Self::Value, E> {
        match __value {
            "name" => Ok(Key::Name),
            _ => Result::map(
                Deserialize::deserialize(IdentifierDeserializer::from(__value)),
                Key::Other,
            ),
        }
    }
    fn visit_bytes<E: wexom::de::Error>(self, __value: &[u8]) -> Result<Self::Value, E> {
        match __value {
            b"name" => Ok(Key::Name),
            _ => Result::map(
                Deserialize::deserialize(IdentifierDeserializer::from(__value)),
                Key::Other,
            ),
        }
    }
}

impl<'de> Deserialize<'de> for Key {
    fn deserialize<D: Deserializer<'de>>(deserializer: D) -> Result<Self, D::Error> {
        deserializer.deserialize_identifier(KeyVisitor)
    }
}

#[test]
fn unmatched_identifiers_reach_the_catch_all_variant() {
    let cases = vec![
        (Value::str("name"), Key::Name),
        (Value::str("color"), Key::Other("color".into())),
        (Value::Bytes(b"name".to_vec()), Key::Name),
    ];
    for (input, expected) in cases {
        assert_eq!(from_value::<Key>(&input).unwrap(), expected, "{}", input);
        assert_eq!(
            from_value_owned::<Key>(&input).unwrap(),
            expected,
            "{}",
            input
        );
    }
    // Bytes reach the field's own deserialization as bytes.
    assert_eq!(
        from_value::<Key>(&Value::Bytes(b"color".to_vec())).unwrap(),
        Key::Other("color".into())
    );
    assert!(from_value::<Key>(&Value::Bytes(vec![0xff])).is_err());
}

fn absent<'de, T: Deserialize<'de>>() -> Result<T, Error> {
    missing_field("count")
}

#[test]
fn a_missing_field_is_none_when_optional_and_an_error_otherwise() {
    assert_eq!(absent::<Option<u8>>(), Ok(None));
    assert_eq!(absent::<Option<Vec<String>>>(), Ok(None));
    for error in [
        absent::<u8>().map(|_| ()),
        absent::<String>().map(|_| ()),
        absent::<Vec<u8>>().map(|_| ()),
        absent::<()>(),
    ] {
        assert_eq!(error.unwrap_err().message(), "missing field `count`");
    }
}

fn cow_str<'de>(deserializer: ValueDeserializer<'de>) -> Result<Cow<'de, str>, Error> {
    borrow_cow_str(deserializer)
}

#[test]
fn cow_strings_borrow_when_the_input_lends() {
    let text = Value::str("lent");
    assert!(matches!(
        cow_str(ValueDeserializer::borrowed(&text)),
        Ok(Cow::Borrowed("lent"))
    ));
    assert!(matches!(cow_str(ValueDeserializer::owned(&text)), Ok(Cow::Owned(s)) if s == "lent"));
    assert_eq!(
        cow_str(ValueDeserializer::borrowed(&Value::U8(1)))
            .unwrap_err()
            .message(),
        "invalid type: integer `1`, expected a string"
    );

    // Through a buffer: borrowed text stays borrowed, owned text is copied.
    let lent = Content::Str("lent");
    let owned = Content::String("kept".into());
    let via = |content| borrow_cow_str(ContentRefDeserializer::<Error>::new(content));
    assert!(matches!(via(&lent), Ok(Cow::Borrowed("lent"))));
    assert!(matches!(via(&owned), Ok(Cow::Owned(s)) if s == "kept"));
}

#[test]
fn cow_bytes_borrow_when_the_input_lends() {
    let bytes = Value::Bytes(vec![1, 2]);
    let read = |d| borrow_cow_bytes::<ValueDeserializer>(d);
    assert!(matches!(
        read(ValueDeserializer::borrowed(&bytes)),
        Ok(Cow::Borrowed(&[1, 2]))
    ));
    assert!(matches!(read(ValueDeserializer::owned(&bytes)), Ok(Cow::Owned(b)) if b == [1, 2]));

    let text = Value::str("ab");
    assert!(matches!(
        read(ValueDeserializer::borrowed(&text)),
        Ok(Cow::Borrowed(b"ab"))
    ));

    // A byte slice serializes as a sequence of its bytes; it reads back.
    let written = to_value(&Cow::<[u8]>::Borrowed(&[7, 8])).unwrap();
    assert!(
        matches!(read(ValueDeserializer::borrowed(&written)), Ok(Cow::Owned(b)) if b == [7, 8])
    );

    let error = read(ValueDeserializer::borrowed(&Value::Bool(true))).unwrap_err();
    assert_eq!(
        error.message(),
        "invalid type: boolean `true`, expected a byte array"
    );
}
