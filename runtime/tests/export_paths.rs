//! Each standard item under the path that derived code spells.

// Written as derived code writes them.
#![allow(clippy::single_match, clippy::vec_init_then_push)]

extern crate wexom as _wexom;

#[test]
fn standard_items_keep_their_meaning() {
    match _wexom::export::None::<Vec<u8>> {
        _wexom::export::Some(_) => unreachable!(),
        _wexom::export::None => {}
    }
    let some: _wexom::export::Option<u8> = _wexom::export::Some(2);
    assert!(_wexom::export::Option::is_some(&some));
    assert_eq!(_wexom::export::Option::map(some, |n| n + 1), Some(3));

    let ok: _wexom::export::Result<u8, ()> = _wexom::export::Ok(1);
    assert_eq!(_wexom::export::Result::map(ok, u16::from), Ok(1u16));
    assert_eq!(_wexom::export::Err::<u8, u8>(4), Err(4));

    let wide: u32 = _wexom::export::Into::<u32>::into(7u8);
    let from: u64 = _wexom::export::From::from(wide);
    assert_eq!(from, 7);
    let text = _wexom::export::ToString::to_string("s");
    assert_eq!(_wexom::export::Clone::clone(&text), "s");
    let zero: u8 = _wexom::export::Default::default();
    assert_eq!(zero, 0);
    let marker: _wexom::export::PhantomData<str> = _wexom::export::PhantomData::<str>;
    let _ = marker;
    let mut items = _wexom::export::Vec::<_wexom::export::Option<(u8, u8)>>::new();
    items.push(None);
    assert_eq!(items.len(), 1);

    assert_eq!(_wexom::export::from_utf8_lossy(b"ok"), "ok");
    assert_eq!(_wexom::export::from_utf8_lossy(b"a\xffb"), "a\u{fffd}b");
}

#[test]
fn formatter_paths_fit_an_expecting_method() {
    struct Expecting;
    impl std::fmt::Display for Expecting {
        fn fmt(&self, __formatter: &mut _wexom::export::Formatter) -> _wexom::export::fmt::Result {
            _wexom::export::Formatter::write_str(__formatter, "struct S")
        }
    }
    assert_eq!(Expecting.to_string(), "struct S");
}
