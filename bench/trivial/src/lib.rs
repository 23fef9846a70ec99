//! `Serialize` and `Deserialize` derives that parse the item with syn and
//! emit an empty inherent impl: the least any syn-based derive does.

extern crate proc_macro;

use proc_macro::TokenStream;
use quote::quote;
use syn::{parse_macro_input, DeriveInput};

#[proc_macro_derive(Serialize, attributes(wexom))]
pub fn derive_serialize(input: TokenStream) -> TokenStream {
    empty_impl(input)
}

#[proc_macro_derive(Deserialize, attributes(wexom))]
pub fn derive_deserialize(input: TokenStream) -> TokenStream {
    empty_impl(input)
}

fn empty_impl(input: TokenStream) -> TokenStream {
    let input = parse_macro_input!(input as DeriveInput);
    let name = &input.ident;
    let (impl_generics, ty_generics, where_clause) = input.generics.split_for_impl();
    let out: proc_macro2::TokenStream = quote! {
        impl #impl_generics #name #ty_generics #where_clause {}
    };
    out.into()
}
