// Enums in each of the four representations derive `Serialize`; every
// variant shape comes out of the value format with its names, indices,
// lengths and tag entries. The crate denies every warning, so generated
// code that warns fails the build.
#![deny(warnings)]

use std::collections::BTreeMap;
use std::marker::PhantomData;

use wexom::value::{to_value, Value};
use wexom::Serializer;
use wexom_derive::Serialize;

fn s(text: &str) -> Value {
    Value::str(text)
}

fn u8v(n: u8) -> Value {
    Value::U8(n)
}

fn entries(fields: Vec<(&'static str, Value)>) -> Value {
    Value::Map(fields.into_iter().map(|(k, v)| (s(k), v)).collect())
}

fn strukt(name: &'static str, fields: Vec<(&'static str, Value)>) -> Value {
    Value::Struct { name, fields, skipped: vec![] }
}

fn is_zero(n: &u8) -> bool {
    *n == 0
}

fn doubled<S: Serializer>(n: &u8, serializer: S) -> Result<S::Ok, S::Error> {
    serializer.serialize_u16(u16::from(*n) * 2)
}

fn pair_sum<S: Serializer>(a: &u8, b: &u8, serializer: S) -> Result<S::Ok, S::Error> {
    serializer.serialize_u16(u16::from(*a) + u16::from(*b))
}

fn nothing<S: Serializer>(serializer: S) -> Result<S::Ok, S::Error> {
    serializer.serialize_str("nothing")
}

#[derive(Serialize)]
struct Inner {
    a: u8,
}

#[derive(Serialize)]
#[wexom(rename_all = "snake_case")]
enum External {
    Unit,
    Newtype(u8),
    Tuple(u8, #[wexom(skip_serializing)] u8, #[wexom(skip_serializing_if = "is_zero")] u8),
    EmptyTuple(),
    #[wexom(rename_all = "UPPERCASE")]
    Struct {
        a: u8,
        #[wexom(skip_serializing_if = "is_zero")]
        b: u8,
    },
    #[wexom(skip_serializing)]
    #[allow(dead_code)]
    Hidden(u8),
    #[wexom(rename = "Last")]
    Renamed,
    WithField(#[wexom(serialize_with = "doubled")] u8),
    #[wexom(serialize_with = "pair_sum")]
    WithVariant(u8, u8),
    #[wexom(serialize_with = "nothing")]
    WithUnit,
    Flat {
        id: u8,
        #[wexom(flatten)]
        inner: Inner,
    },
    // The local map type holds the skipped field without naming it.
    FlatSkipping {
        #[wexom(skip_serializing)]
        hidden: u8,
        #[wexom(flatten)]
        inner: Inner,
    },
}

#[derive(Serialize)]
#[wexom(tag = "type")]
enum Internal {
    Unit,
    Newtype(Inner),
    Struct {
        a: u8,
        #[wexom(skip_serializing)]
        #[allow(dead_code)]
        b: u8,
    },
    #[wexom(rename = "flat")]
    Flat {
        #[wexom(flatten)]
        extra: BTreeMap<&'static str, u8>,
    },
    #[wexom(serialize_with = "nothing")]
    WithUnit,
    #[wexom(skip_serializing)]
    #[allow(dead_code)]
    Hidden,
}

#[derive(Serialize)]
#[wexom(tag = "t", content = "c")]
enum Adjacent<T> {
    Unit,
    Newtype(T),
    Tuple(T, u8),
    EmptyTuple(),
    Struct {
        x: T,
    },
    EmptyStruct {},
    #[wexom(serialize_with = "nothing")]
    WithUnit,
    #[wexom(serialize_with = "pair_sum")]
    WithVariant(u8, u8),
    Flat {
        #[wexom(flatten)]
        inner: Inner,
    },
    // The content types hold the skipped fields without naming them.
    Skipping {
        #[wexom(skip_serializing)]
        hidden: u8,
        x: T,
    },
    FlatSkipping {
        #[wexom(skip_serializing)]
        hidden: u8,
        #[wexom(flatten)]
        inner: Inner,
    },
    WithField(#[wexom(serialize_with = "doubled")] u8),
    Maybe {
        #[wexom(skip_serializing_if = "is_zero")]
        n: u8,
    },
    #[wexom(skip_serializing)]
    #[allow(dead_code)]
    Hidden(u8),
}

#[derive(Serialize)]
#[wexom(untagged)]
enum Untagged {
    Unit,
    Newtype(u8),
    Tuple(u8, u8),
    EmptyTuple(),
    Struct { a: u8 },
    Flat {
        #[wexom(flatten)]
        inner: Inner,
    },
    #[wexom(serialize_with = "pair_sum")]
    WithVariant(u8, u8),
    WithField(#[wexom(serialize_with = "doubled")] u8),
    Maybe(#[wexom(skip_serializing_if = "is_zero")] u8, u8),
    #[wexom(skip_serializing)]
    #[allow(dead_code)]
    Hidden { a: u8 },
}

// Implements nothing of the runtime.
struct NotSer;

// `T` needs `Serialize`; `U` lives only in a skipped variant and `V` only
// in `PhantomData`.
#[derive(Serialize)]
enum Generic<'a, T, U, V> {
    A(&'a T),
    #[wexom(skip_serializing)]
    #[allow(dead_code)]
    B(U),
    C(PhantomData<V>),
}

mod other {
    pub enum Shape {
        Dot,
        Line(u32),
        Box { w: u32, h: u32 },
    }
}

#[derive(Serialize)]
#[wexom(remote = "other::Shape")]
enum ShapeDef {
    Dot,
    Line(u32),
    Box { w: u32, h: u32 },
}

#[derive(Serialize)]
struct Drawing {
    #[wexom(with = "ShapeDef")]
    shape: other::Shape,
}

fn unit_variant(name: &'static str, index: u32, variant: &'static str) -> Value {
    Value::UnitVariant { name, index, variant }
}

#[test]
fn externally_tagged() {
    let cases = vec![
        (External::Unit, unit_variant("External", 0, "unit")),
        (
            External::Newtype(1),
            Value::NewtypeVariant { name: "External", index: 1, variant: "newtype", value: Box::new(u8v(1)) },
        ),
        (
            External::Tuple(1, 2, 3),
            Value::TupleVariant { name: "External", index: 2, variant: "tuple", fields: vec![u8v(1), u8v(3)] },
        ),
        (
            External::Tuple(1, 2, 0),
            Value::TupleVariant { name: "External", index: 2, variant: "tuple", fields: vec![u8v(1)] },
        ),
        (
            External::EmptyTuple(),
            Value::TupleVariant { name: "External", index: 3, variant: "empty_tuple", fields: vec![] },
        ),
        (
            External::Struct { a: 1, b: 0 },
            Value::StructVariant {
                name: "External",
                index: 4,
                variant: "struct",
                fields: vec![("A", u8v(1))],
                skipped: vec!["B"],
            },
        ),
        (External::Renamed, unit_variant("External", 6, "Last")),
        (
            External::WithField(3),
            Value::NewtypeVariant {
                name: "External",
                index: 7,
                variant: "with_field",
                value: Box::new(Value::U16(6)),
            },
        ),
        (
            External::WithVariant(3, 4),
            Value::NewtypeVariant {
                name: "External",
                index: 8,
                variant: "with_variant",
                value: Box::new(Value::U16(7)),
            },
        ),
        (
            External::WithUnit,
            Value::NewtypeVariant { name: "External", index: 9, variant: "with_unit", value: Box::new(s("nothing")) },
        ),
        (
            External::Flat { id: 1, inner: Inner { a: 2 } },
            Value::NewtypeVariant {
                name: "External",
                index: 10,
                variant: "flat",
                value: Box::new(entries(vec![("id", u8v(1)), ("a", u8v(2))])),
            },
        ),
        (
            External::FlatSkipping { hidden: 1, inner: Inner { a: 2 } },
            Value::NewtypeVariant {
                name: "External",
                index: 11,
                variant: "flat_skipping",
                value: Box::new(entries(vec![("a", u8v(2))])),
            },
        ),
    ];
    for (value, expected) in cases {
        assert_eq!(to_value(&value).unwrap(), expected);
    }
}

#[test]
fn a_skipped_variant_is_an_error_at_run_time() {
    let err = to_value(&External::Hidden(1)).unwrap_err();
    assert_eq!(err.message(), "the enum variant External::Hidden cannot be serialized");
    let err = to_value(&Internal::Hidden).unwrap_err();
    assert_eq!(err.message(), "the enum variant Internal::Hidden cannot be serialized");
    let err = to_value(&Adjacent::<u8>::Hidden(1)).unwrap_err();
    assert_eq!(err.message(), "the enum variant Adjacent::Hidden cannot be serialized");
    let err = to_value(&Untagged::Hidden { a: 1 }).unwrap_err();
    assert_eq!(err.message(), "the enum variant Untagged::Hidden cannot be serialized");
}

#[test]
fn internally_tagged() {
    let cases = vec![
        (Internal::Unit, strukt("Internal", vec![("type", s("Unit"))])),
        (Internal::Newtype(Inner { a: 1 }), strukt("Inner", vec![("type", s("Newtype")), ("a", u8v(1))])),
        (Internal::Struct { a: 1, b: 2 }, strukt("Internal", vec![("type", s("Struct")), ("a", u8v(1))])),
        (
            Internal::Flat { extra: BTreeMap::from([("k", 5)]) },
            entries(vec![("type", s("flat")), ("k", u8v(5))]),
        ),
    ];
    for (value, expected) in cases {
        assert_eq!(to_value(&value).unwrap(), expected);
    }
    // A tag cannot go into a string.
    assert!(to_value(&Internal::WithUnit).is_err());
}

#[test]
fn adjacently_tagged() {
    let cases = vec![
        (Adjacent::Unit, strukt("Adjacent", vec![("t", s("Unit"))])),
        (Adjacent::Newtype(1u8), strukt("Adjacent", vec![("t", s("Newtype")), ("c", u8v(1))])),
        (
            Adjacent::Tuple(1u8, 2),
            strukt("Adjacent", vec![("t", s("Tuple")), ("c", Value::Tuple(vec![u8v(1), u8v(2)]))]),
        ),
        (Adjacent::EmptyTuple(), strukt("Adjacent", vec![("t", s("EmptyTuple")), ("c", Value::Tuple(vec![]))])),
        (
            Adjacent::Struct { x: 1u8 },
            strukt("Adjacent", vec![("t", s("Struct")), ("c", strukt("Struct", vec![("x", u8v(1))]))]),
        ),
        (
            Adjacent::EmptyStruct {},
            strukt("Adjacent", vec![("t", s("EmptyStruct")), ("c", strukt("EmptyStruct", vec![]))]),
        ),
        (Adjacent::WithUnit, strukt("Adjacent", vec![("t", s("WithUnit")), ("c", s("nothing"))])),
        (Adjacent::WithVariant(1, 2), strukt("Adjacent", vec![("t", s("WithVariant")), ("c", Value::U16(3))])),
        (
            Adjacent::Flat { inner: Inner { a: 4 } },
            strukt("Adjacent", vec![("t", s("Flat")), ("c", entries(vec![("a", u8v(4))]))]),
        ),
        (
            Adjacent::Skipping { hidden: 1, x: 2u8 },
            strukt("Adjacent", vec![("t", s("Skipping")), ("c", strukt("Skipping", vec![("x", u8v(2))]))]),
        ),
        (
            Adjacent::FlatSkipping { hidden: 1, inner: Inner { a: 4 } },
            strukt("Adjacent", vec![("t", s("FlatSkipping")), ("c", entries(vec![("a", u8v(4))]))]),
        ),
        (Adjacent::WithField(3), strukt("Adjacent", vec![("t", s("WithField")), ("c", Value::U16(6))])),
        (
            Adjacent::Maybe { n: 0 },
            strukt(
                "Adjacent",
                vec![("t", s("Maybe")), ("c", Value::Struct { name: "Maybe", fields: vec![], skipped: vec!["n"] })],
            ),
        ),
    ];
    for (value, expected) in cases {
        assert_eq!(to_value(&value).unwrap(), expected);
    }
}

#[test]
fn untagged() {
    let cases = vec![
        (Untagged::Unit, Value::Unit),
        (Untagged::Newtype(1), u8v(1)),
        (Untagged::Tuple(1, 2), Value::Tuple(vec![u8v(1), u8v(2)])),
        (Untagged::EmptyTuple(), Value::Tuple(vec![])),
        (Untagged::Struct { a: 1 }, strukt("Untagged", vec![("a", u8v(1))])),
        (Untagged::Flat { inner: Inner { a: 2 } }, entries(vec![("a", u8v(2))])),
        (Untagged::WithVariant(1, 2), Value::U16(3)),
        (Untagged::WithField(3), Value::U16(6)),
        (Untagged::Maybe(0, 2), Value::Tuple(vec![u8v(2)])),
        (Untagged::Maybe(1, 2), Value::Tuple(vec![u8v(1), u8v(2)])),
    ];
    for (value, expected) in cases {
        assert_eq!(to_value(&value).unwrap(), expected);
    }
}

#[test]
fn generic_and_remote_enums() {
    let value: Generic<u8, NotSer, NotSer> = Generic::A(&7);
    assert_eq!(
        to_value(&value).unwrap(),
        Value::NewtypeVariant { name: "Generic", index: 0, variant: "A", value: Box::new(u8v(7)) },
    );
    let value: Generic<u8, NotSer, NotSer> = Generic::C(PhantomData);
    assert_eq!(
        to_value(&value).unwrap(),
        Value::NewtypeVariant {
            name: "Generic",
            index: 2,
            variant: "C",
            value: Box::new(Value::UnitStruct("PhantomData")),
        },
    );
    let drawings = [
        (other::Shape::Dot, unit_variant("ShapeDef", 0, "Dot")),
        (
            other::Shape::Line(3),
            Value::NewtypeVariant { name: "ShapeDef", index: 1, variant: "Line", value: Box::new(Value::U32(3)) },
        ),
        (
            other::Shape::Box { w: 1, h: 2 },
            Value::StructVariant {
                name: "ShapeDef",
                index: 2,
                variant: "Box",
                fields: vec![("w", Value::U32(1)), ("h", Value::U32(2))],
                skipped: vec![],
            },
        ),
    ];
    for (shape, expected) in drawings {
        assert_eq!(to_value(&Drawing { shape }).unwrap(), strukt("Drawing", vec![("shape", expected)]));
    }
}

// A `serialize_with` function takes a reference to the field's own type.
#[allow(clippy::ptr_arg)]
fn entry_count<T, S: Serializer>(items: &Vec<T>, serializer: S) -> Result<S::Ok, S::Error> {
    serializer.serialize_u64(items.len() as u64)
}

// `Self` in a field type names the item, also where the generated code
// copies the type into a local wrapper of its own (adjacently tagged content,
// a struct variant with a flattened field, a `serialize_with` wrapper).
#[derive(Serialize)]
#[wexom(tag = "t", content = "c")]
enum Tree<T> {
    Leaf(T),
    Branch(Vec<Self>, Vec<Self>),
    Named { kids: Vec<Self> },
    #[wexom(serialize_with = "entry_count")]
    Counted(Vec<Self>),
}

#[derive(Serialize)]
enum Nested {
    End,
    Flat {
        kids: Vec<Self>,
        #[wexom(flatten)]
        rest: BTreeMap<String, Box<Self>>,
    },
    Counted(#[wexom(serialize_with = "entry_count")] Vec<Self>, u8),
}

#[test]
fn self_in_field_types_is_the_item() {
    let leaf = |n: u8| strukt("Tree", vec![("t", s("Leaf")), ("c", u8v(n))]);
    let tree = Tree::Branch(vec![Tree::Leaf(1u8)], vec![Tree::Named { kids: vec![Tree::Leaf(2)] }]);
    let named = strukt("Tree", vec![("t", s("Named")), ("c", strukt("Named", vec![("kids", Value::Seq(vec![leaf(2)]))]))]);
    let content = Value::Tuple(vec![Value::Seq(vec![leaf(1)]), Value::Seq(vec![named])]);
    assert_eq!(to_value(&tree).unwrap(), strukt("Tree", vec![("t", s("Branch")), ("c", content)]));
    let counted = Tree::Counted(vec![Tree::Leaf(1u8), Tree::Leaf(2)]);
    assert_eq!(to_value(&counted).unwrap(), strukt("Tree", vec![("t", s("Counted")), ("c", Value::U64(2))]));

    let rest = BTreeMap::from([("next".to_string(), Box::new(Nested::End))]);
    let flat = Nested::Flat { kids: vec![Nested::End], rest };
    let end = unit_variant("Nested", 0, "End");
    assert_eq!(
        to_value(&flat).unwrap(),
        Value::NewtypeVariant {
            name: "Nested",
            index: 1,
            variant: "Flat",
            value: Box::new(entries(vec![("kids", Value::Seq(vec![end.clone()])), ("next", end)])),
        },
    );
    assert_eq!(
        to_value(&Nested::Counted(vec![Nested::End], 7)).unwrap(),
        Value::TupleVariant { name: "Nested", index: 2, variant: "Counted", fields: vec![Value::U64(1), u8v(7)] },
    );
}
