// Items of every shape the compiler may hand the derives. Each must go
// through the bridge and the core and compile: a parse the core refused
// would surface here as a compile error. `Deserialize` is derived on the
// shapes whose form it generates.
#![allow(dead_code, non_camel_case_types)]

use std::borrow::Cow;
use std::collections::BTreeMap;
use std::fmt::Debug;
use std::marker::PhantomData;
use wexom_derive::{Deserialize, Serialize};

/// A unit struct with a doc comment.
#[derive(Serialize, Deserialize)]
struct Unit;

#[derive(Serialize, Deserialize)]
struct UnitWhere
where
    u8: Copy;

#[derive(Serialize)]
struct Newtype(u32);

#[derive(Serialize)]
pub(crate) struct Tuple(pub i8, String, Vec<(u8, char)>, pub (u8, u16));

#[derive(Serialize)]
struct TupleWhere<T>(T)
where
    T: Default;

#[derive(Serialize)]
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

#[derive(Serialize)]
struct EveryType<'a, T: ?Sized + 'a, U = u8, const M: bool = false> {
    path: ::std::vec::Vec<Option<BTreeMap<String, (u8,)>>>,
    qualified: <Vec<U> as IntoIterator>::Item,
    reference: &'a mut &'a T,
    pointers: (*const u8, *mut [U; 2 + 1]),
    slice: &'a [u16],
    unit: (),
    parenthesised: (u8),
    bare_fn: for<'b> unsafe extern "C" fn(x: &'b u8, _: u8) -> &'b u8,
    never: PhantomData<fn() -> !>,
    object: Box<dyn for<'b> Fn(&'b U) -> U + Send + 'a>,
    object_paren: &'a (dyn Debug + Sync),
    block_length: [u8; { 1 + 2 }],
    const_arg: Arr<{ 3 }>,
    negative: Sign<-1>,
    assoc: Box<dyn Iterator<Item = u8> + 'a>,
}

struct Arr<const N: usize>;
struct Sign<const N: i8>;

#[derive(Serialize)]
struct r#Raw {
    r#type: u8,
    r#match: Option<Box<r#Raw>>,
}

const fn two<A, B>() -> u8 {
    2
}

#[derive(Serialize)]
#[repr(u8)]
enum Shapes<T: Default = ()> {
    /// A unit variant.
    #[allow(unused)]
    Unit = 1,
    Tuple(#[allow(unused)] T, u8) = two::<u8, u16>(),
    Struct { x: i32, y: i32 } = 300u16 as u8,
    Last = u8::MAX,
}

#[derive(Serialize)]
enum Empty {}

macro_rules! declare {
    ($(#[$meta:meta])* $vis:vis struct $name:ident<$lt:lifetime> { $field:ident: $ty:ty = $value:expr }) => {
        $(#[$meta])*
        #[derive(Serialize)]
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
        #[derive(Serialize)]
        $vis struct $name($vis u8);
    };
}
visibility!(pub, PubVis);
visibility!(, NoVis);

macro_rules! bounded {
    ($bound:path, $lt:lifetime, $ty:ty) => {
        #[derive(Serialize)]
        struct Bounded<$lt, T: $bound>
        where
            T: $bound + $lt,
        {
            field: &$lt $ty,
            other: Cow<$lt, T>,
        }
    };
}
bounded!(Clone, 'q, str);

macro_rules! discriminants {
    ($e:expr, $l:literal, $t:tt) => {
        #[derive(Serialize)]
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
        #[derive(Serialize)]
        $item
    };
}
whole!(allow(unused); struct Whole { x: u8 });

#[test]
fn every_item_compiles_through_the_bridge() {
    let _ = (Unit, Newtype(1), Tuple(0, String::new(), Vec::new(), (1, 2)));
    let _ = FromMacro { field: vec![1], array: [0; 3], borrowed: "" };
    let _ = Shapes::<u8>::Struct { x: 1, y: 2 };
}
