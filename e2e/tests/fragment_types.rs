// Field types that reach the derives through `macro_rules!` fragments. The
// compiler hands a `$t:ty` to the derive inside an invisible group; the user
// wrote `&'a str`, not the group, so a type given as a fragment must derive
// exactly as the same type written in the struct: it borrows and picks the
// borrowing `Cow` function.
#![deny(warnings)]

use std::borrow::Cow;

use wexom::value::{from_value, from_value_owned, Value};
use wexom_derive::{Deserialize, Serialize};

fn fields(name: &'static str, entries: Vec<(&'static str, Value)>) -> Value {
    Value::Struct {
        name,
        fields: entries,
        skipped: vec![],
    }
}

// Each struct has one field, so that every type borrows on its own.
macro_rules! whole {
    ($name:ident, $ty:ty) => {
        #[derive(Serialize, Deserialize, Debug, PartialEq)]
        struct $name<'a> {
            field: $ty,
        }
    };
    ($name:ident, borrow $ty:ty) => {
        #[derive(Serialize, Deserialize, Debug, PartialEq)]
        struct $name<'a> {
            #[wexom(borrow)]
            field: $ty,
        }
    };
}
whole!(Text, &'a str);
whole!(MaybeText, Option<&'a str>);
whole!(Bytes, &'a [u8]);
whole!(CowText, borrow Cow<'a, str>);

// Only the inner types as fragments, around what the struct writes itself.
macro_rules! inner {
    ($str:ty, $reference:ty, $bytes:ty) => {
        #[derive(Serialize, Deserialize, Debug, PartialEq)]
        struct RefText<'a> {
            field: &'a $str,
        }

        #[derive(Serialize, Deserialize, Debug, PartialEq)]
        struct MaybeBytes<'a> {
            field: Option<$reference>,
        }

        #[derive(Serialize, Deserialize, Debug, PartialEq)]
        struct CowBytes<'a> {
            #[wexom(borrow)]
            field: Cow<'a, $bytes>,
        }
    };
}
inner!(str, &'a [u8], [u8]);

#[test]
fn fragment_types_borrow_from_the_input() {
    let text = fields("One", vec![("field", Value::str("t"))]);
    let bytes = fields("One", vec![("field", Value::Bytes(b"b".to_vec()))]);
    let some = |value: &Value| fields("One", vec![("field", Value::Some(Box::new(value.clone())))]);
    let (some_text, some_bytes) = (some(&Value::str("t")), some(&Value::Bytes(b"b".to_vec())));

    assert_eq!(from_value(&text), Ok(Text { field: "t" }));
    assert_eq!(from_value(&some_text), Ok(MaybeText { field: Some("t") }));
    assert_eq!(from_value(&bytes), Ok(Bytes { field: b"b" }));
    assert_eq!(from_value(&text), Ok(RefText { field: "t" }));
    assert_eq!(
        from_value(&some_bytes),
        Ok(MaybeBytes { field: Some(b"b") })
    );
    // Read owned, none of them can borrow.
    assert!(from_value_owned::<Text<'_>>(&text).is_err());
    assert!(from_value_owned::<MaybeText<'_>>(&some_text).is_err());
    assert!(from_value_owned::<Bytes<'_>>(&bytes).is_err());
    assert!(from_value_owned::<RefText<'_>>(&text).is_err());
    assert!(from_value_owned::<MaybeBytes<'_>>(&some_bytes).is_err());

    let cow: CowText<'_> = from_value(&text).unwrap();
    assert!(matches!(cow.field, Cow::Borrowed("t")));
    let cow: CowBytes<'_> = from_value(&bytes).unwrap();
    assert!(matches!(cow.field, Cow::Borrowed(b"b")));
}
