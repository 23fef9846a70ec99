#[wexom(rename = "Outer", rename_all = "kebab-case", deny_unknown_fields, default = "Self::new")]
#[wexom(bound(serialize = "T: Clone", deserialize = "T: Default"), crate = "::wexom", remote = "Self")]
pub struct Settings<'a, 'b: 'a, T> {
    #[wexom(rename(serialize = "s", deserialize = "d"), alias = "other", alias = "x")]
    renamed: u8,
    #[wexom(default, skip_serializing_if = "Option::is_none", getter = "Settings::get")]
    optional: Option<T>,
    #[wexom(with = "module::path", bound = "T: Copy")]
    with_path: T,
    #[wexom(serialize_with = "<T as Trait>::ser::<u8>", deserialize_with = "de::f")]
    functions: T,
    #[wexom(borrow = "'a + 'b")]
    text: std::borrow::Cow<'a, str>,
    #[wexom(borrow)]
    bytes: Cow<'b, [u8]>,
    implicit: &'a str,
    #[wexom(flatten)]
    rest: std::collections::BTreeMap<String, T>,
    #[wexom(skip)]
    skipped: PhantomData<&'b T>,
}
