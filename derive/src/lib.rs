//! `#[derive(Serialize)]` and `#[derive(Deserialize)]` with the helper
//! attribute `#[wexom(...)]`.
//!
//! This crate is only the bridge to the compiler: it hands the annotated
//! item to the derive core, written in C++ and compiled by the build script,
//! and gives the core's answer back to the compiler.

extern crate proc_macro;

mod bridge;

use proc_macro::TokenStream;

#[proc_macro_derive(Serialize, attributes(wexom))]
pub fn derive_serialize(input: TokenStream) -> TokenStream {
    bridge::run(bridge::Derive::Serialize, input)
}

#[proc_macro_derive(Deserialize, attributes(wexom))]
pub fn derive_deserialize(input: TokenStream) -> TokenStream {
    bridge::run(bridge::Derive::Deserialize, input)
}
