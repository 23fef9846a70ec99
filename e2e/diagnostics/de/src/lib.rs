#![allow(dead_code)]

use wexom_derive::Deserialize;

// Nothing can be built into a struct without a size.
#[derive(Deserialize)]
struct Sized_ {
    len: u8,
    data: [u8],
}

// The same when the slice comes as a `ty` fragment.
macro_rules! tail {
    ($tail:ty) => {
        #[derive(Deserialize)]
        struct Tail {
            len: u8,
            data: $tail,
        }
    };
}
tail!([u8]);

// The implementation declares its own `'de`.
#[derive(Deserialize)]
#[wexom(transparent)]
struct Borrows<'de> {
    text: &'de str,
}

// Both, in this order, after the front end's own message.
#[derive(Deserialize)]
#[wexom(unknown)]
struct Both<'de> {
    text: &'de str,
    rest: [u8],
}

// With a `'static` borrow the implementation is for `'static` and declares
// no `'de`.
#[derive(Deserialize)]
#[wexom(transparent)]
struct Fine<'de> {
    text: &'de str,
    #[wexom(default)]
    label: &'static str,
}

// A container default bounds the item's own type, which a const parameter
// cannot stand in.
#[derive(Deserialize)]
#[wexom(transparent, default)]
struct Sized<const N: usize> {
    a: [u8; N],
}
