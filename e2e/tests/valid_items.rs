// Items of every shape the compiler may hand the derives. Each must go
// through the bridge and the core and compile.
#![allow(dead_code)]

use std::borrow::Cow;
use std::marker::PhantomData;
use wexom_derive::{Deserialize, Serialize};

/// A unit struct with a doc comment.
#[derive(Serialize, Deserialize)]
struct Unit;

#[derive(Serialize, Deserialize)]
struct Newtype(u32);

#[derive(Serialize, Deserialize)]
pub(crate) struct Tuple(pub i8, String, Vec<(u8, char)>);

#[derive(Serialize, Deserialize)]
struct Braced<'a, 'b: 'a, T, const N: usize>
where
    T: Clone + 'a,
{
    /// Documented field.
    pub name: &'a str,
    cow: Cow<'b, str>,
    values: [T; N],
    marker: PhantomData<fn() -> T>,
}

#[derive(Serialize, Deserialize)]
struct r#Raw {
    r#type: u8,
    r#match: Option<Box<r#Raw>>,
}

#[derive(Serialize, Deserialize)]
#[repr(u8)]
enum Shapes<T: Default = ()> {
    Unit = 1,
    Tuple(T, u8) = 2,
    Struct { x: i32, y: i32 } = u8::MAX,
}

macro_rules! declare {
    ($name:ident, $ty:ty) => {
        #[derive(Serialize, Deserialize)]
        struct $name {
            field: $ty,
        }
    };
}

declare!(FromMacro, Vec<u8>);

#[test]
fn every_item_compiles_through_the_bridge() {
    let _ = (Unit, Newtype(1), Tuple(0, String::new(), Vec::new()));
    let _ = FromMacro { field: vec![1] };
    let _ = Shapes::<u8>::Struct { x: 1, y: 2 };
}
