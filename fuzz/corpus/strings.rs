#[doc = "a\n\t\u{1F600}\x41\
  b"] #[doc = br##"x"#y"##] #[x = c"c"] #[y = 'c'] #[z = 1.5e3f64] struct S;