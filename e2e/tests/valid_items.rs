// Items of many shapes the compiler may hand the derives, written the way
// a user's crate would: every field the generated code serializes or
// deserializes has the trait, and types without it stand inside
// `PhantomData`. Each item goes through the bridge and the core, and its
// impls must compile. (The parser meets every other shape in its own tests.)
#![allow(dead_code, non_camel_case_types, unused_parens, unused_braces, clippy::type_complexity)]

use std::borrow::Cow;
use std::collections::BTreeMap;
use std::fmt::Debug;
use std::marker::PhantomData;
use wexom::value::{from_value, to_value, Value};
use wexom_derive::{Deserialize, Serialize};

/// A unit struct with a doc comment.
#[derive(Serialize, Deserialize)]
struct Unit;

#[derive(Serialize, Deserialize)]
struct UnitWhere
where
    u8: Copy;

#[derive(Serialize, Deserialize)]
struct Newtype(u32);

#[derive(Serialize, Deserialize)]
pub(crate) struct Tuple(pub i8, String, Vec<(u8, char)>, pub (u8, u16));

#[derive(Serialize, Deserialize)]
struct TupleWhere<T>(T)
where
    T: Default;

#[derive(Serialize, Deserialize)]
struct Braced<'a, 'b: 'a, T, const N: usize>
where
    T: Clone + 'a,
    for<'c> &'c T: Debug,
{
    /// Documented field.
    pub name: &'a str,
    pub(self) cow: Cow<'b, str>,
    pub(in crate) values: [T; N],
    marker: PhantomData<unsafe extern "C" fn(&'a u8, ...) -> T>,
}

// Stand-ins for the serializable types a user's crate would define.
macro_rules! unit_impl {
    ($($ty:ty = $value:expr),*) => {$(
        impl wexom::Serialize for $ty {
            fn serialize<S: wexom::Serializer>(&self, serializer: S) -> Result<S::Ok, S::Error> {
                serializer.serialize_unit()
            }
        }
        impl<'de> wexom::Deserialize<'de> for $ty {
            fn deserialize<D: wexom::Deserializer<'de>>(deserializer: D) -> Result<Self, D::Error> {
                <() as wexom::Deserialize>::deserialize(deserializer).map(|()| $value)
            }
        }
    )*};
}

#[derive(Serialize, Deserialize)]
struct EveryType<'a, T: ?Sized + 'a, U = u8, const M: bool = false> {
    path: ::std::vec::Vec<Option<BTreeMap<String, (u8,)>>>,
    qualified: <Vec<U> as IntoIterator>::Item,
    reference: PhantomData<&'a mut &'a T>,
    pointers: PhantomData<(*const u8, *mut [U; 2 + 1])>,
    slice: &'a [u8],
    unit: (),
    parenthesised: (u8),
    bare_fn: PhantomData<for<'b> unsafe extern "C" fn(x: &'b u8, _: u8) -> &'b u8>,
    never: PhantomData<fn() -> !>,
    object: PhantomData<Box<dyn for<'b> Fn(&'b U) -> U + Send + 'a>>,
    object_paren: PhantomData<&'a (dyn Debug + Sync)>,
    block_length: [u8; { 1 + 2 }],
    const_arg: Arr<{ 3 }>,
    negative: Sign<-1>,
    assoc: PhantomData<Box<dyn Iterator<Item = u8> + 'a>>,
}

struct Arr<const N: usize>;
struct Sign<const N: i8>;
unit_impl!(Arr<3> = Arr, Sign<-1> = Sign);

#[derive(Serialize, Deserialize)]
struct r#Raw {
    r#type: u8,
    r#match: Option<Box<r#Raw>>,
}

// The parameters exist for the turbofish in a discriminant below.
#[allow(clippy::extra_unused_type_parameters)]
const fn two<A, B>() -> u8 {
    2
}

#[derive(Serialize, Deserialize)]
#[repr(u8)]
enum Shapes<T: Default = ()> {
    /// A unit variant.
    #[allow(unused)]
    Unit = 1,
    Tuple(#[allow(unused)] T, u8) = two::<u8, u16>(),
    Struct { x: i32, y: i32 } = 300u16 as u8,
    Last = u8::MAX,
}

#[derive(Serialize, Deserialize)]
enum Empty {}

macro_rules! declare {
    ($(#[$meta:meta])* $vis:vis struct $name:ident<$lt:lifetime> { $field:ident: $ty:ty = $value:expr }) => {
        $(#[$meta])*
        #[derive(Serialize, Deserialize)]
        $vis struct $name<$lt> {
            $field: $ty,
            array: [u8; $value],
            borrowed: &$lt str,
        }
    };
}

declare!(#[doc = "from a macro"] pub struct FromMacro<'x> { field: Vec<u8> = 2 + 1 });

macro_rules! visibility {
    ($vis:vis, $name:ident) => {
        #[derive(Serialize, Deserialize)]
        $vis struct $name($vis u8);
    };
}
visibility!(pub, PubVis);
visibility!(, NoVis);

macro_rules! bounded {
    ($bound:path, $lt:lifetime, $ty:ty) => {
        #[derive(Serialize, Deserialize)]
        struct Bounded<$lt, T: $bound>
        where
            T: $bound + $lt,
        {
            // `borrow` written on a reference to a `ty` fragment (`str`),
            // which would borrow without it too.
            #[wexom(borrow)]
            field: &$lt $ty,
            other: Cow<$lt, T>,
        }
    };
}
bounded!(Clone, 'q, str);

macro_rules! discriminants {
    ($e:expr, $l:literal, $t:tt) => {
        #[derive(Serialize, Deserialize)]
        #[repr(u8)]
        enum Discriminants {
            X = $e,
            Y = $l,
            Z([u8; $t]) = $t,
        }
    };
}
discriminants!(1 + 1, 7, 3);

macro_rules! whole {
    ($meta:meta; $item:item) => {
        #[$meta]
        #[derive(Serialize, Deserialize)]
        $item
    };
}
whole!(allow(unused); struct Whole { x: u8 });

// Tokens whose text takes more than one byte for its length where the
// bridge hands the item to the core: an identifier and a string literal of
// 128 bytes or more.
#[derive(Serialize, Deserialize, Debug, PartialEq)]
struct LongTokens {
    #[wexom(rename = "a key long enough that its length takes more than one byte where the bridge hands the item to the core of the derive, and then some")]
    renamed: u8,
    a_field_name_long_enough_that_its_length_takes_more_than_one_byte_where_the_bridge_hands_the_item_to_the_core_of_the_derive_and_more: u8,
}

// Settings handed in as `meta` fragments, each inside `#[wexom(...)]`.
macro_rules! settings {
    ($($container:meta),*; $field:meta) => {
        #[derive(Serialize, Deserialize)]
        #[wexom($($container),*)]
        enum Settings {
            First {
                #[wexom($field)]
                inner_value: u8,
            },
        }
    };
}
settings!(tag = "kind", rename_all = "lowercase"; rename = "v");

fn text<T: wexom::Serialize>(value: &T) -> String {
    to_value(value).unwrap().to_string()
}

#[test]
fn every_item_compiles_through_the_bridge() {
    assert_eq!(text(&Unit), "Unit");
    assert_eq!(text(&Newtype(1)), "Newtype(1u32)");
    assert_eq!(text(&Tuple(0, String::new(), Vec::new(), (1, 2))), r#"Tuple(0i8, "", [], (1u8, 2u16))"#);
    let from_macro = FromMacro { field: vec![1], array: [0; 3], borrowed: "" };
    assert_eq!(text(&from_macro), r#"FromMacro { field: [1u8], array: (0u8, 0u8, 0u8), borrowed: "" }"#);
    assert_eq!(text(&r#Raw { r#type: 1, r#match: None }), "Raw { type: 1u8, match: None }");
    assert_eq!(text(&Shapes::<u8>::Struct { x: 1, y: 2 }), "Shapes::Struct { x: 1i32, y: 2i32 }");
    assert_eq!(text(&Discriminants::Z([1, 2, 3])), "Discriminants::Z((1u8, 2u8, 3u8))");
    assert_eq!(text(&Settings::First { inner_value: 1 }), r#"Settings { kind: "first", v: 1u8 }"#);
}

#[test]
fn long_tokens_cross_the_bridge_whole() {
    let value = LongTokens { renamed: 1, a_field_name_long_enough_that_its_length_takes_more_than_one_byte_where_the_bridge_hands_the_item_to_the_core_of_the_derive_and_more: 2 };
    let tree = to_value(&value).unwrap();
    let fields = vec![("a key long enough that its length takes more than one byte where the bridge hands the item to the core of the derive, and then some", Value::U8(1)), ("a_field_name_long_enough_that_its_length_takes_more_than_one_byte_where_the_bridge_hands_the_item_to_the_core_of_the_derive_and_more", Value::U8(2))];
    assert_eq!(tree, Value::Struct { name: "LongTokens", fields, skipped: vec![] });
    assert_eq!(from_value::<LongTokens>(&tree).unwrap(), value);
}
