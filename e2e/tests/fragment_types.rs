// Field types that reach the derives through `macro_rules!` fragments. The
// compiler hands a `$t:ty` to the derive inside an invisible group; the user
// wrote `&'a str`, not the group, so a type given as a fragment must derive
// exactly as the same type written in the struct: it borrows, picks the
// borrowing `Cow` function, is allowed beside a transparent field and gets
// its inferred bound.
#![deny(warnings)]

use std::borrow::Cow;
use std::marker::PhantomData;

use wexom::value::{from_value, from_value_owned, to_value, Value};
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

// A `PhantomData` field from a fragment is not a candidate for the
// transparent field.
macro_rules! transparent {
    ($marker:ty) => {
        #[derive(Serialize, Deserialize, Debug, PartialEq)]
        #[wexom(transparent)]
        struct Tagged<T> {
            value: u8,
            marker: $marker,
        }
    };
}
transparent!(PhantomData<T>);

#[test]
fn fragment_phantom_data_stands_beside_a_transparent_field() {
    let tagged = Tagged::<String> {
        value: 5,
        marker: PhantomData,
    };
    assert_eq!(to_value(&tagged), Ok(Value::U8(5)));
    assert_eq!(from_value::<Tagged<String>>(&Value::U8(5)), Ok(tagged));
}

trait Kind {
    type Id;
}

struct Users;

impl Kind for Users {
    type Id = u32;
}

// A field of type `K::Id` needs the bound on `K::Id`, not on `K`, which
// `Users` could not meet.
macro_rules! keyed {
    ($id:ty) => {
        #[derive(Serialize, Deserialize)]
        struct Keyed<K: Kind> {
            id: $id,
        }
    };
}
keyed!(K::Id);

#[test]
fn fragment_associated_type_gets_its_bound() {
    let value = to_value(&Keyed::<Users> { id: 7 }).unwrap();
    assert_eq!(value, fields("Keyed", vec![("id", Value::U32(7))]));
    assert_eq!(
        from_value::<Keyed<Users>>(&value).map(|keyed| keyed.id),
        Ok(7)
    );
}
