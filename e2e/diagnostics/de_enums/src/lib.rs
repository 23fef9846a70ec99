#![allow(dead_code)]
use wexom_derive::Deserialize;

pub struct Opaque;

#[derive(Deserialize)]
pub enum External {
    Ok(u8),
    Newtype(Opaque),
}

#[derive(Deserialize)]
#[wexom(untagged)]
pub enum Untagged {
    Ok(u8),
    Newtype(Opaque),
}

#[derive(Deserialize)]
#[wexom(tag = "t")]
pub enum Internal {
    Newtype(Opaque),
}

#[derive(Deserialize)]
#[wexom(tag = "t", content = "c")]
pub enum Adjacent {
    Newtype(Opaque),
}

