// Structs of every shape derive `Serialize`, and each value comes out of the
// value format as the serializer was told it: names, lengths, keys in
// order and skipped keys. The crate denies every warning, so generated code
// that warns fails the build.
#![deny(warnings)]

use std::collections::BTreeMap;
use std::fmt::{self, Display};
use std::marker::PhantomData;

use wexom::value::{to_value, Error, Value};
use wexom::{Serialize, Serializer};
use wexom_derive::Serialize;

fn s(text: &str) -> Value {
    Value::str(text)
}

fn strukt(name: &'static str, fields: Vec<(&'static str, Value)>, skipped: Vec<&'static str>) -> Value {
    Value::Struct { name, fields, skipped }
}

fn is_zero(n: &u8) -> bool {
    *n == 0
}

fn as_upper<S: Serializer>(text: &str, serializer: S) -> Result<S::Ok, S::Error> {
    serializer.serialize_str(&text.to_uppercase())
}

mod doubled {
    use wexom::Serializer;

    pub fn serialize<S: Serializer>(n: &u8, serializer: S) -> Result<S::Ok, S::Error> {
        serializer.serialize_u16(u16::from(*n) * 2)
    }
}

#[derive(Serialize)]
struct Unit;

#[derive(Serialize)]
struct Meters(f64);

// A newtype struct writes its one field whatever the field's skip settings.
#[derive(Serialize)]
struct Kept(#[wexom(skip_serializing)] u8);

#[derive(Serialize)]
struct Triple(#[wexom(skip_serializing)] #[allow(dead_code)] u8, u16, #[wexom(skip_serializing_if = "is_zero")] u8);

#[derive(Serialize)]
struct EmptyTuple();

#[derive(Serialize)]
struct EmptyBraced {}

#[derive(Serialize)]
#[wexom(rename = "Pt")]
struct Point {
    #[wexom(rename = "xx")]
    x: i32,
    y: i32,
}

#[derive(Serialize)]
#[wexom(rename_all = "camelCase")]
struct Config {
    max_size: u32,
    #[wexom(rename = "MIN")]
    min_size: u32,
}

#[derive(Serialize)]
struct Optional {
    always: u8,
    #[wexom(skip_serializing_if = "Option::is_none")]
    maybe: Option<u8>,
    #[wexom(skip_serializing)]
    #[allow(dead_code)]
    never: u8,
}

#[derive(Serialize)]
struct With {
    #[wexom(serialize_with = "as_upper")]
    name: String,
    #[wexom(with = "doubled")]
    n: u8,
    // The predicate sees the plain field, the serializer the wrapper.
    #[wexom(with = "doubled", skip_serializing_if = "is_zero")]
    m: u8,
}

#[derive(Serialize)]
struct WithTuple(#[wexom(with = "doubled")] u8, #[wexom(serialize_with = "as_upper")] String);

#[derive(Serialize)]
struct WithNewtype(#[wexom(with = "doubled")] u8);

#[derive(Serialize)]
struct Inner {
    a: u8,
    #[wexom(skip_serializing_if = "is_zero")]
    b: u8,
}

#[derive(Serialize)]
struct Flat {
    id: u8,
    #[wexom(flatten)]
    inner: Inner,
    #[wexom(flatten)]
    extra: BTreeMap<String, u8>,
}

#[derive(Serialize)]
#[wexom(tag = "type")]
struct Tagged {
    a: u8,
}

#[derive(Serialize)]
#[wexom(tag = "kind", rename = "T")]
struct TaggedEmpty {}

#[derive(Serialize)]
#[wexom(tag = "type")]
struct TaggedFlat {
    #[wexom(flatten)]
    inner: Inner,
}

#[derive(Serialize)]
#[wexom(transparent)]
struct Transparent<T> {
    value: u8,
    #[wexom(skip)]
    marker: PhantomData<T>,
}

#[derive(Serialize)]
#[wexom(transparent)]
struct TransparentWith(#[wexom(serialize_with = "as_upper")] String);

#[derive(Serialize, Clone)]
#[wexom(into = "u32")]
struct Id(u8);

impl From<Id> for u32 {
    fn from(id: Id) -> u32 {
        u32::from(id.0) + 1000
    }
}

// Implements nothing of the runtime.
#[derive(Clone)]
struct NotSer;

impl Display for NotSer {
    fn fmt(&self, f: &mut fmt::Formatter<'_>) -> fmt::Result {
        f.write_str("not ser")
    }
}

fn shown<T: Display, S: Serializer>(value: &T, serializer: S) -> Result<S::Ok, S::Error> {
    serializer.serialize_str(&value.to_string())
}

// Serializable when its parameter can be shown; the derive cannot know.
struct Shown<T>(T);

impl<T: Display> Serialize for Shown<T> {
    fn serialize<S: Serializer>(&self, serializer: S) -> Result<S::Ok, S::Error> {
        shown(&self.0, serializer)
    }
}

// Serializable for any parameter.
struct Anything<T>(PhantomData<T>);

impl<T> Serialize for Anything<T> {
    fn serialize<S: Serializer>(&self, serializer: S) -> Result<S::Ok, S::Error> {
        serializer.serialize_unit()
    }
}

// Only `T` is bounded: `U` is skipped, `V` goes through a function, `W`
// only stands in `PhantomData`.
#[derive(Serialize)]
struct Inferred<T, U, V: Display, W> {
    t: Vec<T>,
    #[wexom(skip_serializing)]
    #[allow(dead_code)]
    u: U,
    #[wexom(serialize_with = "shown")]
    v: V,
    w: PhantomData<W>,
}

#[derive(Serialize)]
#[wexom(bound = "T: Display")]
struct Bounded<T> {
    t: Shown<T>,
}

// An empty bound adds nothing and turns inference off.
#[derive(Serialize)]
#[wexom(bound = "")]
struct Unbounded<T> {
    t: Anything<T>,
}

#[derive(Serialize)]
struct FieldBound<T, U> {
    #[wexom(bound = "T: Display")]
    t: Shown<T>,
    u: U,
}

#[derive(Serialize)]
struct Borrowed<'a, 'b: 'a, T: 'a> {
    name: &'a str,
    items: &'b [T],
}

mod runtime {
    pub use wexom as rt;
}

#[derive(Serialize)]
#[wexom(crate = "crate::runtime::rt")]
struct OwnCrate {
    a: u8,
}

mod other {
    pub struct Span {
        start: u32,
        pub len: u32,
    }

    impl Span {
        pub fn new(start: u32, len: u32) -> Span {
            Span { start, len }
        }

        pub fn start(&self) -> u32 {
            self.start
        }
    }

    pub struct Wrapped(pub u8);

    pub struct Pair<T> {
        pub first: T,
        pub second: T,
    }
}

#[derive(Serialize)]
#[wexom(remote = "other::Span")]
struct SpanDef {
    #[wexom(getter = "other::Span::start")]
    start: u32,
    len: u32,
}

#[derive(Serialize)]
#[wexom(remote = "other::Wrapped")]
struct WrappedDef(u8);

#[derive(Serialize)]
#[wexom(remote = "other::Pair")]
pub struct PairDef<T> {
    first: T,
    second: T,
}

#[derive(Serialize)]
struct UsesRemote {
    #[wexom(with = "SpanDef")]
    span: other::Span,
    #[wexom(with = "WrappedDef")]
    wrapped: other::Wrapped,
    #[wexom(with = "PairDef")]
    pair: other::Pair<Option<u8>>,
}

fn failing<S: Serializer>(_: &u8, _: S) -> Result<S::Ok, S::Error> {
    Err(wexom::ser::Error::custom("the field refused"))
}

#[derive(Serialize)]
struct Failing {
    a: u8,
    #[wexom(serialize_with = "failing")]
    b: u8,
}

#[allow(non_camel_case_types)]
#[derive(Serialize)]
struct r#Raw {
    r#type: u8,
}

trait Tr {
    fn id(&self) -> u8;
}

impl Serialize for dyn Tr + Send {
    fn serialize<S: Serializer>(&self, serializer: S) -> Result<S::Ok, S::Error> {
        serializer.serialize_u8(self.id())
    }
}

struct One;

impl Tr for One {
    fn id(&self) -> u8 {
        1
    }
}

static ONE: One = One;

fn sum<S: Serializer>(array: &[u8; 6], serializer: S) -> Result<S::Ok, S::Error> {
    serializer.serialize_u8(array.iter().sum())
}

fn object_id<S: Serializer>(object: &&'static (dyn Tr + Send), serializer: S) -> Result<S::Ok, S::Error> {
    serializer.serialize_u16(u16::from(object.id()))
}

// Fields typed by macro fragments: the expression and the type must keep
// their grouping when the derive prints them into the wrappers.
macro_rules! made {
    ($e:expr, $t:ty) => {
        #[derive(Serialize)]
        struct Made {
            array: [u8; $e * 2],
            object: &'static $t,
        }

        #[derive(Serialize)]
        struct MadeWith {
            #[wexom(serialize_with = "sum")]
            array: [u8; $e * 2],
            #[wexom(serialize_with = "object_id")]
            object: &'static $t,
        }
    };
}

made!(1 + 2, dyn Tr + Send);

#[test]
fn unit_newtype_and_tuple_structs() {
    let cases = vec![
        (to_value(&Unit), Value::UnitStruct("Unit")),
        (to_value(&Meters(1.5)), Value::NewtypeStruct("Meters", Box::new(Value::F64(1.5)))),
        (to_value(&Kept(3)), Value::NewtypeStruct("Kept", Box::new(Value::U8(3)))),
        (to_value(&Triple(1, 2, 3)), Value::TupleStruct("Triple", vec![Value::U16(2), Value::U8(3)])),
        (to_value(&Triple(1, 2, 0)), Value::TupleStruct("Triple", vec![Value::U16(2)])),
        (to_value(&EmptyTuple()), Value::TupleStruct("EmptyTuple", vec![])),
        (to_value(&EmptyBraced {}), strukt("EmptyBraced", vec![], vec![])),
    ];
    for (got, expected) in cases {
        assert_eq!(got.unwrap(), expected);
    }
}

#[test]
fn braced_structs_with_names_and_skips() {
    let cases = vec![
        (
            to_value(&Point { x: 1, y: 2 }),
            strukt("Pt", vec![("xx", Value::I32(1)), ("y", Value::I32(2))], vec![]),
        ),
        (
            to_value(&Config { max_size: 1, min_size: 2 }),
            strukt("Config", vec![("maxSize", Value::U32(1)), ("MIN", Value::U32(2))], vec![]),
        ),
        (
            to_value(&Optional { always: 1, maybe: Some(2), never: 3 }),
            strukt("Optional", vec![("always", Value::U8(1)), ("maybe", Value::Some(Box::new(Value::U8(2))))], vec![]),
        ),
        (
            to_value(&Optional { always: 1, maybe: None, never: 3 }),
            strukt("Optional", vec![("always", Value::U8(1))], vec!["maybe"]),
        ),
        (to_value(&r#Raw { r#type: 7 }), strukt("Raw", vec![("type", Value::U8(7))], vec![])),
    ];
    for (got, expected) in cases {
        assert_eq!(got.unwrap(), expected);
    }
}

#[test]
fn serialize_with_and_with() {
    let with = With { name: "ab".to_owned(), n: 4, m: 5 };
    assert_eq!(
        to_value(&with).unwrap(),
        strukt("With", vec![("name", s("AB")), ("n", Value::U16(8)), ("m", Value::U16(10))], vec![]),
    );
    let with = With { name: "ab".to_owned(), n: 4, m: 0 };
    assert_eq!(
        to_value(&with).unwrap(),
        strukt("With", vec![("name", s("AB")), ("n", Value::U16(8))], vec!["m"]),
    );
    assert_eq!(
        to_value(&WithTuple(3, "x".to_owned())).unwrap(),
        Value::TupleStruct("WithTuple", vec![Value::U16(6), s("X")]),
    );
    assert_eq!(
        to_value(&WithNewtype(3)).unwrap(),
        Value::NewtypeStruct("WithNewtype", Box::new(Value::U16(6))),
    );
}

#[test]
fn flattened_fields_make_a_map() {
    let mut extra = BTreeMap::new();
    extra.insert("z".to_owned(), 9);
    let flat = Flat { id: 1, inner: Inner { a: 2, b: 0 }, extra };
    assert_eq!(
        to_value(&flat).unwrap(),
        Value::Map(vec![(s("id"), Value::U8(1)), (s("a"), Value::U8(2)), (s("z"), Value::U8(9))]),
    );
}

#[test]
fn internally_tagged_structs_lead_with_the_tag() {
    assert_eq!(
        to_value(&Tagged { a: 1 }).unwrap(),
        strukt("Tagged", vec![("type", s("Tagged")), ("a", Value::U8(1))], vec![]),
    );
    assert_eq!(to_value(&TaggedEmpty {}).unwrap(), strukt("T", vec![("kind", s("T"))], vec![]));
    assert_eq!(
        to_value(&TaggedFlat { inner: Inner { a: 1, b: 2 } }).unwrap(),
        Value::Map(vec![(s("type"), s("TaggedFlat")), (s("a"), Value::U8(1)), (s("b"), Value::U8(2))]),
    );
}

#[test]
fn transparent_and_into() {
    let transparent = Transparent::<NotSer> { value: 4, marker: PhantomData };
    assert_eq!(to_value(&transparent).unwrap(), Value::U8(4));
    assert_eq!(to_value(&TransparentWith("a".to_owned())).unwrap(), s("A"));
    assert_eq!(to_value(&Id(7)).unwrap(), Value::U32(1007));
}

#[test]
fn generic_bounds_inferred_given_and_turned_off() {
    let inferred = Inferred { t: vec![1u8], u: NotSer, v: NotSer, w: PhantomData::<NotSer> };
    assert_eq!(
        to_value(&inferred).unwrap(),
        strukt("Inferred", vec![("t", Value::Seq(vec![Value::U8(1)])), ("v", s("not ser")), ("w", Value::UnitStruct("PhantomData"))], vec![]),
    );
    assert_eq!(
        to_value(&Bounded { t: Shown(NotSer) }).unwrap(),
        strukt("Bounded", vec![("t", s("not ser"))], vec![]),
    );
    assert_eq!(
        to_value(&Unbounded::<NotSer> { t: Anything(PhantomData) }).unwrap(),
        strukt("Unbounded", vec![("t", Value::Unit)], vec![]),
    );
    assert_eq!(
        to_value(&FieldBound { t: Shown(NotSer), u: 1u8 }).unwrap(),
        strukt("FieldBound", vec![("t", s("not ser")), ("u", Value::U8(1))], vec![]),
    );
    let items = [1u8, 2];
    assert_eq!(
        to_value(&Borrowed { name: "n", items: &items }).unwrap(),
        strukt("Borrowed", vec![("name", s("n")), ("items", Value::Seq(vec![Value::U8(1), Value::U8(2)]))], vec![]),
    );
}

#[test]
fn runtime_through_the_crate_setting() {
    assert_eq!(to_value(&OwnCrate { a: 1 }).unwrap(), strukt("OwnCrate", vec![("a", Value::U8(1))], vec![]));
}

#[test]
fn remote_types_through_their_local_copies() {
    let pair = other::Pair { first: None, second: Some(6) };
    let uses = UsesRemote { span: other::Span::new(3, 4), wrapped: other::Wrapped(5), pair };
    assert_eq!(
        to_value(&uses).unwrap(),
        strukt(
            "UsesRemote",
            vec![
                ("span", strukt("SpanDef", vec![("start", Value::U32(3)), ("len", Value::U32(4))], vec![])),
                ("wrapped", Value::NewtypeStruct("WrappedDef", Box::new(Value::U8(5)))),
                ("pair", strukt("PairDef", vec![("first", Value::None), ("second", Value::Some(Box::new(Value::U8(6))))], vec![])),
            ],
            vec![],
        ),
    );
}

#[test]
fn an_error_from_a_field_comes_back_unchanged() {
    let err: Error = to_value(&Failing { a: 1, b: 2 }).unwrap_err();
    assert_eq!(err.message(), "the field refused");
}

#[test]
fn fields_typed_by_macro_fragments() {
    let made = Made { array: [1, 2, 3, 4, 5, 6], object: &ONE };
    let array = Value::Tuple((1..=6).map(Value::U8).collect());
    assert_eq!(to_value(&made).unwrap(), strukt("Made", vec![("array", array), ("object", Value::U8(1))], vec![]));
    let made = MadeWith { array: [1, 2, 3, 4, 5, 6], object: &ONE };
    assert_eq!(
        to_value(&made).unwrap(),
        strukt("MadeWith", vec![("array", Value::U8(21)), ("object", Value::U16(1))], vec![]),
    );
}
