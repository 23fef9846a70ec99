#[wexom(transparent, from = "Vec<u8>", into = "String", tag = "t")]
struct Transparent<T: ?Sized, const N: usize> {
    #[wexom(skip_deserializing)]
    a: [u8; N],
    marker: ::core::marker::PhantomData<T>,
    #[wexom(default, borrow, bound(serialize = "", deserialize = "T: Sized", serialize = "x"))]
    b: u32,
}
