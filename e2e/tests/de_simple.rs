// The Deserialize forms that read a value without a visitor of their own
// (transparent, `from`) or with the smallest one (unit structs), and the
// generics, lifetimes and remote form around them, through the runtime's
// value format.
#![allow(dead_code)]

use std::marker::PhantomData;

use std::fmt::Debug;

use wexom::value::{from_value, from_value_owned, to_value, Value, ValueDeserializer, ValueSerializer};
use wexom::{Deserialize as _, Deserializer};
use wexom_derive::{Deserialize, Serialize};

fn message<T: Debug>(result: Result<T, wexom::value::Error>) -> String {
    result.unwrap_err().message().to_string()
}

#[derive(Serialize, Deserialize, Debug, PartialEq)]
struct Unit;

#[derive(Serialize, Deserialize, Debug, PartialEq)]
#[wexom(rename = "nil")]
struct Nothing;

#[test]
fn unit_structs_accept_a_unit_value() {
    assert_eq!(from_value::<Unit>(&Value::UnitStruct("Unit")), Ok(Unit));
    assert_eq!(from_value::<Unit>(&Value::Unit), Ok(Unit));
    assert_eq!(from_value::<Nothing>(&Value::UnitStruct("nil")), Ok(Nothing));
    // the expecting text names the Rust type, not the renamed one
    assert_eq!(
        message(from_value::<Nothing>(&Value::U8(1))),
        "invalid type: integer `1`, expected unit struct Nothing"
    );
}

#[derive(Serialize, Deserialize, Debug, PartialEq)]
#[wexom(transparent)]
struct Meters(u64);

#[derive(Serialize, Deserialize, Debug, PartialEq)]
#[wexom(transparent)]
struct Name<T> {
    value: T,
    #[wexom(skip)]
    hits: u32,
    #[wexom(skip_serializing, default = "seven")]
    start: u32,
    marker: PhantomData<T>,
}

fn seven() -> u32 {
    7
}

fn doubled<'de, D: Deserializer<'de>>(deserializer: D) -> Result<u32, D::Error> {
    u32::deserialize(deserializer).map(|n| n * 2)
}

#[derive(Deserialize, Debug, PartialEq)]
#[wexom(transparent)]
struct Doubled(#[wexom(deserialize_with = "doubled")] u32);

#[test]
fn transparent_structs_read_their_one_field() {
    assert_eq!(from_value::<Meters>(&Value::U64(5)), Ok(Meters(5)));
    assert_eq!(
        from_value::<Name<String>>(&Value::str("ann")),
        Ok(Name { value: "ann".to_string(), hits: 0, start: 7, marker: PhantomData })
    );
    assert_eq!(from_value::<Doubled>(&Value::U32(21)), Ok(Doubled(42)));
    // the field's errors pass through unchanged
    assert_eq!(message(from_value::<Meters>(&Value::str("x"))), "invalid type: string \"x\", expected an integer of type u64");
}

#[derive(Serialize, Deserialize, Debug, PartialEq, Clone)]
#[wexom(from = "i32", into = "i32")]
struct Temperature {
    celsius: i32,
}

impl From<Temperature> for i32 {
    fn from(t: Temperature) -> Self {
        t.celsius
    }
}

impl From<i32> for Temperature {
    fn from(celsius: i32) -> Self {
        Temperature { celsius }
    }
}

#[derive(Deserialize, Debug, PartialEq)]
#[wexom(from = "Option<u8>")]
enum Level {
    Low,
    High,
}

impl From<Option<u8>> for Level {
    fn from(n: Option<u8>) -> Self {
        if n.unwrap_or(0) > 5 { Level::High } else { Level::Low }
    }
}

#[test]
fn from_reads_the_other_type_and_converts() {
    assert_eq!(from_value::<Temperature>(&Value::I32(-3)), Ok(Temperature { celsius: -3 }));
    assert_eq!(from_value::<Level>(&Value::Some(Box::new(Value::U8(9)))), Ok(Level::High));
    assert_eq!(from_value::<Level>(&Value::None), Ok(Level::Low));
    assert_eq!(message(from_value::<Temperature>(&Value::Bool(true))), "invalid type: boolean `true`, expected an integer of type i32");
}

trait Scale {
    fn scale(&self) -> u64;
}

impl Scale for u8 {
    fn scale(&self) -> u64 {
        u64::from(*self) * 10
    }
}

// The container bound replaces the inferred one.
#[derive(Deserialize, Debug, PartialEq)]
#[wexom(transparent, bound(deserialize = "T: Scale + wexom::Deserialize<'de>"))]
struct Scaled<T> {
    inner: T,
}

impl<T: Scale> Scaled<T> {
    fn value(&self) -> u64 {
        self.inner.scale()
    }
}

#[derive(Serialize, Deserialize, Debug, PartialEq)]
#[wexom(transparent)]
struct Listed<T, U = u8> {
    items: Vec<T>,
    #[wexom(skip)]
    extra: U,
}

#[test]
fn generic_containers_with_inferred_and_given_bounds() {
    let scaled: Scaled<u8> = from_value(&Value::U8(4)).unwrap();
    assert_eq!(scaled.value(), 40);
    assert_eq!(
        from_value::<Listed<char>>(&Value::Seq(vec![Value::Char('a'), Value::Char('b')])),
        Ok(Listed { items: vec!['a', 'b'], extra: 0 })
    );
}

#[derive(Serialize, Deserialize, Debug, PartialEq)]
#[wexom(transparent)]
struct Borrowed<'a> {
    text: &'a str,
}

#[derive(Deserialize, Debug, PartialEq)]
#[wexom(transparent)]
struct Label(&'static str);

#[test]
fn borrowed_and_static_lifetimes() {
    let value = Value::str("borrowed");
    let read: Borrowed = from_value(&value).unwrap();
    assert_eq!(read.text, "borrowed");
    let Value::Str(text) = &value else { unreachable!() };
    assert!(std::ptr::eq(read.text, text.as_str()));
    assert_eq!(
        message(from_value_owned::<Borrowed>(&value)),
        "invalid type: string \"borrowed\", expected a borrowed string"
    );

    // `Deserialize<'static>` only: the input must live for ever.
    let forever: &'static Value = Box::leak(Box::new(Value::str("label")));
    assert_eq!(from_value::<Label>(forever), Ok(Label("label")));
}

mod other {
    #[derive(Debug)]
    pub struct Duration {
        pub secs: u64,
    }
    #[derive(Debug)]
    pub struct Marker;
}

#[derive(Serialize, Deserialize)]
#[wexom(remote = "other::Duration", transparent)]
struct DurationDef {
    secs: u64,
}

#[derive(Deserialize)]
#[wexom(remote = "other::Marker")]
pub(crate) struct MarkerDef;

#[test]
fn remote_containers_build_the_remote_type() {
    let duration: other::Duration = DurationDef::deserialize(ValueDeserializer::borrowed(&Value::U64(90))).unwrap();
    assert_eq!(duration.secs, 90);
    let other::Marker = MarkerDef::deserialize(ValueDeserializer::borrowed(&Value::Unit)).unwrap();
    assert_eq!(
        message(MarkerDef::deserialize(ValueDeserializer::borrowed(&Value::U8(0)))),
        "invalid type: integer `0`, expected unit struct Marker"
    );
}

// What the derived `Serialize` writes, the derived `Deserialize` reads back,
// from borrowed and from owned input.
fn round_trip<T>(value: T)
where
    T: wexom::Serialize + for<'de> wexom::Deserialize<'de> + PartialEq + Debug,
{
    let tree = to_value(&value).unwrap();
    assert_eq!(from_value::<T>(&tree).as_ref(), Ok(&value), "{}", tree);
    assert_eq!(from_value_owned::<T>(&tree).as_ref(), Ok(&value), "{}", tree);
}

#[test]
fn round_trips_through_the_derived_serialize() {
    round_trip(Unit);
    round_trip(Nothing);
    round_trip(Meters(12));
    round_trip(Name { value: 'x', hits: 0, start: 7, marker: PhantomData });
    round_trip(Listed::<String> { items: vec!["a".to_string()], extra: 0 });
    round_trip(Temperature { celsius: 21 });

    let tree = to_value(&Borrowed { text: "kept" }).unwrap();
    assert_eq!(from_value::<Borrowed>(&tree), Ok(Borrowed { text: "kept" }));

    let tree = DurationDef::serialize(&other::Duration { secs: 3 }, ValueSerializer).unwrap();
    assert_eq!(DurationDef::deserialize(ValueDeserializer::borrowed(&tree)).unwrap().secs, 3);
}
