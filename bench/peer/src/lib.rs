//! `Serialize` and `Deserialize` derives that parse the item with syn and
//! answer with wexom_derive's expansion of it, kept as text.
//!
//! A corpus type is named by its shape and number (`S12`, `EA7`); the text
//! of its shape has the number marked (`MARK`), and the derive writes the
//! type's own number there.

extern crate proc_macro;
extern crate syn;

use proc_macro::TokenStream;
use std::str::FromStr;
use syn::DeriveInput;

// Defines `MARK`, `SERIALIZE` and `DESERIALIZE`: (shape, text) pairs.
include!(env!("WEXOM_PEER_TEMPLATES"));

#[proc_macro_derive(Serialize, attributes(wexom))]
pub fn derive_serialize(input: TokenStream) -> TokenStream {
    same_output(input, SERIALIZE)
}

#[proc_macro_derive(Deserialize, attributes(wexom))]
pub fn derive_deserialize(input: TokenStream) -> TokenStream {
    same_output(input, DESERIALIZE)
}

fn same_output(input: TokenStream, texts: &[(&str, &str)]) -> TokenStream {
    let input: DeriveInput = match syn::parse(input) {
        Ok(input) => input,
        Err(error) => return error.to_compile_error().into(),
    };
    let name = input.ident.to_string();
    let shape = name.trim_end_matches(|c: char| c.is_ascii_digit());
    let number = &name[shape.len()..];
    let text = match texts.iter().find(|entry| entry.0 == shape) {
        Some(entry) => entry.1,
        None => panic!("bench_peer_derive has no text for the shape `{}`", shape),
    };
    TokenStream::from_str(&text.replace(MARK, number)).unwrap()
}
