//! Hand-written `Serialize` impls in the exact form that derived code
//! takes: serializer methods and state traits called in fully qualified
//! form through the `_wexom` alias, string literals passed as `&str`
//! values, and errors passed on through a local early-return macro (spelt
//! `r#try` because these tests are edition 2021 code, where `try` is
//! reserved). The results are checked through the value format.

// Derived impls stand inside a named constant, which this lint flags, and
// are written as the derive writes them, not as a person would.
#![allow(non_local_definitions)]
#![allow(clippy::useless_attribute, clippy::identity_op)]
#![allow(clippy::redundant_static_lifetimes, clippy::manual_unwrap_or_default)]

use wexom::value::{to_value, Value};

fn is_zero(n: &u8) -> bool {
    *n == 0
}

struct Point {
    x: i32,
    hidden: u8,
    count: u8,
}

struct Pair(u8, #[allow(dead_code)] u8, String);

struct Meters(f64);

struct Marker;

#[allow(dead_code)]
enum Shape {
    Empty,
    Circle(f64),
    Pair(u8, u8),
    Rect { w: u32, h: u32 },
    Hidden(u8),
}

struct Tagged;

#[allow(non_upper_case_globals, unused_attributes, unused_qualifications)]
const _IMPL_SERIALIZE_FOR_Point: () = {
    #[allow(unknown_lints)]
    #[allow(rust_2018_idioms)]
    extern crate wexom as _wexom;
    #[allow(unused_macros)]
    macro_rules! r#try {
        ($__expr:expr) => {
            match $__expr {
                _wexom::export::Ok(__val) => __val,
                _wexom::export::Err(__err) => {
                    return _wexom::export::Err(__err);
                }
            }
        };
    }
    // `hidden` is never serialized; `count` is left out when zero.
    #[automatically_derived]
    impl _wexom::Serialize for Point {
        fn serialize<__S>(&self, __serializer: __S) -> _wexom::export::Result<__S::Ok, __S::Error>
        where
            __S: _wexom::Serializer,
        {
            let _ = self.hidden;
            let mut __wexom_state = r#try!(_wexom::Serializer::serialize_struct(
                __serializer,
                "Point",
                false as usize + 1 + if is_zero(&self.count) { 0 } else { 1 },
            ));
            r#try!(_wexom::ser::SerializeStruct::serialize_field(
                &mut __wexom_state,
                "x",
                &self.x
            ));
            if !is_zero(&self.count) {
                r#try!(_wexom::ser::SerializeStruct::serialize_field(
                    &mut __wexom_state,
                    "count",
                    &self.count
                ));
            } else {
                r#try!(_wexom::ser::SerializeStruct::skip_field(
                    &mut __wexom_state,
                    "count"
                ));
            }
            _wexom::ser::SerializeStruct::end(__wexom_state)
        }
    }
};

#[allow(non_upper_case_globals, unused_attributes, unused_qualifications)]
const _IMPL_SERIALIZE_FOR_Pair: () = {
    #[allow(unknown_lints)]
    #[allow(rust_2018_idioms)]
    extern crate wexom as _wexom;
    #[allow(unused_macros)]
    macro_rules! r#try {
        ($__expr:expr) => {
            match $__expr {
                _wexom::export::Ok(__val) => __val,
                _wexom::export::Err(__err) => {
                    return _wexom::export::Err(__err);
                }
            }
        };
    }
    // Field 1 is skipped; the others keep their positions.
    #[automatically_derived]
    impl _wexom::Serialize for Pair {
        fn serialize<__S>(&self, __serializer: __S) -> _wexom::export::Result<__S::Ok, __S::Error>
        where
            __S: _wexom::Serializer,
        {
            let mut __wexom_state = r#try!(_wexom::Serializer::serialize_tuple_struct(
                __serializer,
                "Pair",
                0 + 1 + 1
            ));
            r#try!(_wexom::ser::SerializeTupleStruct::serialize_field(
                &mut __wexom_state,
                &self.0
            ));
            r#try!(_wexom::ser::SerializeTupleStruct::serialize_field(
                &mut __wexom_state,
                &self.2
            ));
            _wexom::ser::SerializeTupleStruct::end(__wexom_state)
        }
    }
};

#[allow(non_upper_case_globals, unused_attributes, unused_qualifications)]
const _IMPL_SERIALIZE_FOR_Meters: () = {
    #[allow(unknown_lints)]
    #[allow(rust_2018_idioms)]
    extern crate wexom as _wexom;
    #[automatically_derived]
    impl _wexom::Serialize for Meters {
        fn serialize<__S>(&self, __serializer: __S) -> _wexom::export::Result<__S::Ok, __S::Error>
        where
            __S: _wexom::Serializer,
        {
            _wexom::Serializer::serialize_newtype_struct(__serializer, "Meters", &self.0)
        }
    }
};

#[allow(non_upper_case_globals, unused_attributes, unused_qualifications)]
const _IMPL_SERIALIZE_FOR_Marker: () = {
    #[allow(unknown_lints)]
    #[allow(rust_2018_idioms)]
    extern crate wexom as _wexom;
    #[automatically_derived]
    impl _wexom::Serialize for Marker {
        fn serialize<__S>(&self, __serializer: __S) -> _wexom::export::Result<__S::Ok, __S::Error>
        where
            __S: _wexom::Serializer,
        {
            _wexom::Serializer::serialize_unit_struct(__serializer, "Marker")
        }
    }
};

#[allow(non_upper_case_globals, unused_attributes, unused_qualifications)]
const _IMPL_SERIALIZE_FOR_Shape: () = {
    #[allow(unknown_lints)]
    #[allow(rust_2018_idioms)]
    extern crate wexom as _wexom;
    #[allow(unused_macros)]
    macro_rules! r#try {
        ($__expr:expr) => {
            match $__expr {
                _wexom::export::Ok(__val) => __val,
                _wexom::export::Err(__err) => {
                    return _wexom::export::Err(__err);
                }
            }
        };
    }
    #[automatically_derived]
    impl _wexom::Serialize for Shape {
        fn serialize<__S>(&self, __serializer: __S) -> _wexom::export::Result<__S::Ok, __S::Error>
        where
            __S: _wexom::Serializer,
        {
            match *self {
                Shape::Empty => {
                    _wexom::Serializer::serialize_unit_variant(__serializer, "Shape", 0u32, "Empty")
                }
                Shape::Circle(ref __field0) => _wexom::Serializer::serialize_newtype_variant(
                    __serializer,
                    "Shape",
                    1u32,
                    "Circle",
                    __field0,
                ),
                Shape::Pair(ref __field0, ref __field1) => {
                    let mut __wexom_state = r#try!(_wexom::Serializer::serialize_tuple_variant(
                        __serializer,
                        "Shape",
                        2u32,
                        "Pair",
                        0 + 1 + 1
                    ));
                    r#try!(_wexom::ser::SerializeTupleVariant::serialize_field(
                        &mut __wexom_state,
                        __field0
                    ));
                    r#try!(_wexom::ser::SerializeTupleVariant::serialize_field(
                        &mut __wexom_state,
                        __field1
                    ));
                    _wexom::ser::SerializeTupleVariant::end(__wexom_state)
                }
                Shape::Rect { ref w, ref h } => {
                    let mut __wexom_state = r#try!(_wexom::Serializer::serialize_struct_variant(
                        __serializer,
                        "Shape",
                        3u32,
                        "Rect",
                        0 + 1 + 1,
                    ));
                    r#try!(_wexom::ser::SerializeStructVariant::serialize_field(
                        &mut __wexom_state,
                        "w",
                        w
                    ));
                    r#try!(_wexom::ser::SerializeStructVariant::serialize_field(
                        &mut __wexom_state,
                        "h",
                        h
                    ));
                    _wexom::ser::SerializeStructVariant::end(__wexom_state)
                }
                Shape::Hidden(..) => _wexom::export::Err(_wexom::ser::Error::custom(
                    "the enum variant Shape::Hidden cannot be serialized",
                )),
            }
        }
    }
};

// A unit variant of an internally tagged enum, and a map-form body.
#[allow(non_upper_case_globals, unused_attributes, unused_qualifications)]
const _IMPL_SERIALIZE_FOR_Tagged: () = {
    #[allow(unknown_lints)]
    #[allow(rust_2018_idioms)]
    extern crate wexom as _wexom;
    #[allow(unused_macros)]
    macro_rules! r#try {
        ($__expr:expr) => {
            match $__expr {
                _wexom::export::Ok(__val) => __val,
                _wexom::export::Err(__err) => {
                    return _wexom::export::Err(__err);
                }
            }
        };
    }
    #[automatically_derived]
    impl _wexom::Serialize for Tagged {
        fn serialize<__S>(&self, __serializer: __S) -> _wexom::export::Result<__S::Ok, __S::Error>
        where
            __S: _wexom::Serializer,
        {
            let mut __wexom_state = r#try!(_wexom::Serializer::serialize_tuple(__serializer, 2));
            r#try!(_wexom::ser::SerializeTuple::serialize_element(
                &mut __wexom_state,
                &TaggedUnit
            ));
            r#try!(_wexom::ser::SerializeTuple::serialize_element(
                &mut __wexom_state,
                &TaggedMap
            ));
            _wexom::ser::SerializeTuple::end(__wexom_state)
        }
    }

    struct TaggedUnit;
    impl _wexom::Serialize for TaggedUnit {
        fn serialize<__S>(&self, __serializer: __S) -> _wexom::export::Result<__S::Ok, __S::Error>
        where
            __S: _wexom::Serializer,
        {
            let mut __struct = r#try!(_wexom::Serializer::serialize_struct(__serializer, "E", 1));
            r#try!(_wexom::ser::SerializeStruct::serialize_field(
                &mut __struct,
                "type",
                "A"
            ));
            _wexom::ser::SerializeStruct::end(__struct)
        }
    }

    struct TaggedMap;
    impl _wexom::Serialize for TaggedMap {
        fn serialize<__S>(&self, __serializer: __S) -> _wexom::export::Result<__S::Ok, __S::Error>
        where
            __S: _wexom::Serializer,
        {
            let mut __wexom_state = r#try!(_wexom::Serializer::serialize_map(
                __serializer,
                _wexom::export::None
            ));
            r#try!(_wexom::ser::SerializeMap::serialize_entry(
                &mut __wexom_state,
                "type",
                "B",
            ));
            r#try!(_wexom::ser::SerializeMap::serialize_entry(
                &mut __wexom_state,
                "n",
                &1u8
            ));
            _wexom::ser::SerializeMap::end(__wexom_state)
        }
    }
};

#[test]
fn struct_forms() {
    let point = Point {
        x: 1,
        hidden: 9,
        count: 2,
    };
    assert_eq!(
        to_value(&point).unwrap(),
        Value::Struct {
            name: "Point",
            fields: vec![("x", Value::I32(1)), ("count", Value::U8(2))],
            skipped: vec![],
        }
    );
    let zero = Point {
        x: 1,
        hidden: 9,
        count: 0,
    };
    assert_eq!(
        to_value(&zero).unwrap(),
        Value::Struct {
            name: "Point",
            fields: vec![("x", Value::I32(1))],
            skipped: vec!["count"]
        }
    );
    assert_eq!(
        to_value(&Pair(1, 2, "three".into())).unwrap(),
        Value::TupleStruct("Pair", vec![Value::U8(1), Value::str("three")])
    );
    assert_eq!(
        to_value(&Meters(2.5)).unwrap(),
        Value::NewtypeStruct("Meters", Box::new(Value::F64(2.5)))
    );
    assert_eq!(to_value(&Marker).unwrap(), Value::UnitStruct("Marker"));
}

#[test]
fn externally_tagged_variants() {
    let cases = [
        (
            Shape::Empty,
            Value::UnitVariant {
                name: "Shape",
                index: 0,
                variant: "Empty",
            },
        ),
        (
            Shape::Circle(1.5),
            Value::NewtypeVariant {
                name: "Shape",
                index: 1,
                variant: "Circle",
                value: Box::new(Value::F64(1.5)),
            },
        ),
        (
            Shape::Pair(1, 2),
            Value::TupleVariant {
                name: "Shape",
                index: 2,
                variant: "Pair",
                fields: vec![Value::U8(1), Value::U8(2)],
            },
        ),
        (
            Shape::Rect { w: 3, h: 4 },
            Value::StructVariant {
                name: "Shape",
                index: 3,
                variant: "Rect",
                fields: vec![("w", Value::U32(3)), ("h", Value::U32(4))],
                skipped: vec![],
            },
        ),
    ];
    for (shape, expected) in cases {
        assert_eq!(to_value(&shape).unwrap(), expected);
    }
    let err = to_value(&Shape::Hidden(0)).unwrap_err();
    assert_eq!(
        err.message(),
        "the enum variant Shape::Hidden cannot be serialized"
    );
}

#[test]
fn tagged_forms_pass_names_as_values() {
    assert_eq!(
        to_value(&Tagged).unwrap(),
        Value::Tuple(vec![
            Value::Struct {
                name: "E",
                fields: vec![("type", Value::str("A"))],
                skipped: vec![]
            },
            Value::Map(vec![
                (Value::str("type"), Value::str("B")),
                (Value::str("n"), Value::U8(1)),
            ]),
        ])
    );
}

#[test]
fn the_text_form_reads_like_the_definitions() {
    let cases = [
        (
            to_value(&Point {
                x: 1,
                hidden: 0,
                count: 0,
            })
            .unwrap(),
            "Point { x: 1i32 } skipping count",
        ),
        (
            to_value(&Pair(1, 2, "a\"b".into())).unwrap(),
            r#"Pair(1u8, "a\"b")"#,
        ),
        (to_value(&Meters(2.0)).unwrap(), "Meters(2.0f64)"),
        (to_value(&Marker).unwrap(), "Marker"),
        (to_value(&Shape::Empty).unwrap(), "Shape::Empty"),
        (
            to_value(&Shape::Pair(1, 2)).unwrap(),
            "Shape::Pair(1u8, 2u8)",
        ),
        (
            to_value(&Shape::Rect { w: 3, h: 4 }).unwrap(),
            "Shape::Rect { w: 3u32, h: 4u32 }",
        ),
        (
            to_value(&Tagged).unwrap(),
            r#"(E { type: "A" }, {"type": "B", "n": 1u8})"#,
        ),
    ];
    for (value, text) in cases {
        assert_eq!(value.to_string(), text);
    }
}
