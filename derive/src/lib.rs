#![doc = include_str!("reference.md")]

// This crate is only the bridge to the compiler: it hands the annotated item
// to the derive core, written in C++ and compiled by the build script, and
// gives the core's answer back to the compiler.

extern crate proc_macro;

mod bridge;

use proc_macro::TokenStream;

/// Derives the runtime's `Serialize` trait for a struct or enum.
///
/// The helper attribute `#[wexom(...)]` configures it on the type, its
/// variants and its fields; the [crate documentation](crate) lists every key
/// and the shape each item is written in.
#[proc_macro_derive(Serialize, attributes(wexom))]
pub fn derive_serialize(input: TokenStream) -> TokenStream {
    bridge::run(bridge::Derive::Serialize, input)
}

/// Derives the runtime's `Deserialize<'de>` trait for a struct or enum.
///
/// The helper attribute `#[wexom(...)]` configures it on the type, its
/// variants and its fields; the [crate documentation](crate) lists every key,
/// what each item accepts, and how fields borrow from the input.
#[proc_macro_derive(Deserialize, attributes(wexom))]
pub fn derive_deserialize(input: TokenStream) -> TokenStream {
    bridge::run(bridge::Derive::Deserialize, input)
}
