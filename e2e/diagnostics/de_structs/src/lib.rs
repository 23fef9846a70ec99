#![allow(dead_code)]
use wexom_derive::Deserialize;

pub struct Opaque;

#[derive(Deserialize)]
pub struct Braced {
    ok: u8,
    opaque: Opaque,
}

#[derive(Deserialize)]
pub struct Tuple(u8, Opaque);

#[derive(Deserialize)]
pub struct Newtype(Opaque);

#[derive(Deserialize)]
pub struct NoDefault {
    ok: u8,
    #[wexom(default)]
    opaque: Opaque,
}

#[derive(Deserialize)]
pub struct Flattened {
    ok: u8,
    #[wexom(flatten)]
    opaque: Opaque,
}
