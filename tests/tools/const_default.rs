// A block in the generics is no body.
#[derive(Serialize)]
struct A<const N: usize = {1}> { f: u8 }

#[derive(Serialize)]
struct B<F: Fn() -> u8>(F);
