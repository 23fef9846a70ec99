//! Token streams to and from the core's buffer format (ffi/buffer.h).
//!
//! Spans cannot cross into C++, so the input's spans are numbered in a table:
//! the buffer carries ids, the core hands the ids back on the tokens it
//! emits, and the answer is rebuilt here with the real spans (id 0 is the
//! call site). Runs of tokens that all have the call-site span come as text,
//! lexed by the compiler in one call each.

use proc_macro::{Delimiter, Group, Ident, Literal, Punct, Spacing, Span, TokenStream, TokenTree};
use std::fmt;
use std::ptr;
use std::slice;
use std::str::{self, FromStr};

pub enum Derive {
    Serialize = 0,
    Deserialize = 1,
}

const OK: u32 = 0;
const PANIC: u32 = 1;

// The kinds of trees in a head byte's low three bits (see ffi/buffer.h).
const KIND_BITS: u32 = 3;
const KIND_MASK: u8 = 7;
const GROUP: u8 = 0;
const IDENT: u8 = 1;
const PUNCT: u8 = 2;
const LITERAL: u8 = 3;
const LEXED: u8 = 4;
const END: u8 = 5;
const NAME: u8 = 6;
// Whole head bytes of the trees the decoder matches first.
const PUNCT_ALONE: u8 = PUNCT;
const PUNCT_JOINT: u8 = PUNCT | 1 << KIND_BITS;
const GROUP_PARENTHESIS: u8 = GROUP;
const GROUP_BRACE: u8 = GROUP | 1 << KIND_BITS;
const GROUP_BRACKET: u8 = GROUP | 2 << KIND_BITS;
const GROUP_NONE: u8 = GROUP | 3 << KIND_BITS;

extern "C" {
    fn wexom_derive(kind: u32, input: *const u8, input_len: usize, out: *mut *mut u8, out_len: *mut usize) -> u32;
    fn wexom_free(buffer: *mut u8, len: usize);
}

pub fn run(derive: Derive, input: TokenStream) -> TokenStream {
    // The call site first, as id 0, for the decoder's look-up.
    let mut encoder = Encoder { out: Vec::new().into_boxed_slice(), len: 0, spans: vec![Span::call_site()] };
    encoder.stream(input);
    let answer = Answer::call(derive as u32, &encoder.out[..encoder.len]);
    match answer.status {
        OK => {
            let spans = &encoder.spans;
            Decoder { rest: answer.bytes(), spans, names: Vec::new(), at_end: false }
                .finish()
        }
        PANIC => panic!("{}", String::from_utf8_lossy(answer.bytes())),
        _ => panic!("the derive core ran out of memory"),
    }
}

// The core's answer, read where the core wrote it and released when dropped,
// a panic's unwinding included.
struct Answer {
    status: u32,
    out: *mut u8,
    len: usize,
}

impl Answer {
    fn call(kind: u32, input: &[u8]) -> Answer {
        let mut answer = Answer { status: 0, out: ptr::null_mut(), len: 0 };
        answer.status = unsafe { wexom_derive(kind, input.as_ptr(), input.len(), &mut answer.out, &mut answer.len) };
        answer
    }

    fn bytes(&self) -> &[u8] {
        if self.out.is_null() {
            return &[];
        }
        // SAFETY: the core hands over `len` bytes at `out`, which stay ours
        // until `wexom_free`.
        unsafe { slice::from_raw_parts(self.out, self.len) }
    }
}

impl Drop for Answer {
    fn drop(&mut self) {
        if !self.out.is_null() {
            unsafe { wexom_free(self.out, self.len) };
        }
    }
}

struct Encoder {
    // The buffer, zeroed ahead of what is written: a byte is stored at `len`
    // by index, which costs fewer instructions unoptimised than `push` or
    // `extend_from_slice` and their checks of pointers. A boxed slice, which
    // is indexed and measured without a call, where a vector takes one.
    out: Box<[u8]>,
    len: usize,
    spans: Vec<Span>,
}

// The most a tree's head, span id and a byte after them take.
const HEAD_ROOM: usize = 16;

// Built without optimisation like the decoder: one call for a tree's head
// and span, plain indexing, no iterator adaptors.
impl Encoder {
    fn stream(&mut self, stream: TokenStream) {
        // The count of the trees, filled in after them.
        let count_at = self.len;
        self.byte(0);
        let mut count = 0;
        for tree in stream {
            count += 1;
            match tree {
                TokenTree::Group(group) => {
                    let delimiter = match group.delimiter() {
                        Delimiter::Parenthesis => 0,
                        Delimiter::Brace => 1,
                        Delimiter::Bracket => 2,
                        Delimiter::None => 3,
                    };
                    self.head(GROUP, delimiter, group.span());
                    self.stream(group.stream());
                }
                TokenTree::Ident(ident) => {
                    let head_at = self.len;
                    self.head(IDENT, 0, ident.span());
                    let at = self.print(&ident);
                    // A raw identifier prints as `r#` and its name: the name
                    // crosses, with a mark in the head.
                    let len = self.len;
                    let out = &mut *self.out;
                    if len - at > 2 && out[at] == b'r' && out[at + 1] == b'#' {
                        out[head_at] |= 1 << KIND_BITS;
                        out.copy_within(at + 2..len, at);
                        self.len = len - 2;
                    }
                    self.seal(at);
                }
                TokenTree::Punct(punct) => {
                    let spacing = match punct.spacing() {
                        Spacing::Alone => 0,
                        Spacing::Joint => 1,
                    };
                    self.head(PUNCT, spacing, punct.span());
                    // The head left room for it.
                    let at = self.len;
                    self.out[at] = punct.as_char() as u8;
                    self.len = at + 1;
                }
                TokenTree::Literal(literal) => {
                    self.head(LITERAL, 0, literal.span());
                    let at = self.print(&literal);
                    self.seal(at);
                }
            }
        }
        self.out[count_at] = if count < 255 { count as u8 } else { 255 };
        self.byte(END);
    }

    // Room for `n` more bytes: checked where they are written, without a
    // call.
    fn grow(&mut self, n: usize) {
        // `vec!` of zeros allocates them zeroed, in one call.
        let mut bigger = vec![0; 2 * self.out.len() + n].into_boxed_slice();
        let len = self.len;
        bigger[..len].copy_from_slice(&self.out[..len]);
        self.out = bigger;
    }

    fn byte(&mut self, byte: u8) {
        if self.out.len() - self.len < 1 {
            self.grow(1);
        }
        let at = self.len;
        self.out[at] = byte;
        self.len = at + 1;
    }

    // The head byte, then the span's id: most are below 128, one byte. With
    // room for one more byte after them.
    fn head(&mut self, kind: u8, extra: u8, span: Span) {
        let id = self.spans.len();
        self.spans.push(span);
        if self.out.len() - self.len < HEAD_ROOM {
            self.grow(HEAD_ROOM);
        }
        let at = self.len;
        let out = &mut *self.out;
        out[at] = kind | extra << KIND_BITS;
        if id < 0x80 {
            out[at + 1] = id as u8;
            self.len = at + 2;
        } else {
            self.len = at + 1;
            self.varint(id);
        }
    }

    // Prints a token's text straight into the buffer, after a byte kept for
    // its length (the head left room for it); where the text starts.
    fn print(&mut self, token: &dyn fmt::Display) -> usize {
        let at = self.len + 1;
        self.len = at;
        // `fmt::write` itself, without the generic layers of `write!` that
        // are built unoptimised here.
        if fmt::write(self, format_args!("{}", token)).is_err() {
            panic!("a token that does not print");
        }
        at
    }

    // The length of the text printed from `at` on, in the byte kept before
    // it: nearly every text is shorter than 128 bytes; a longer one moves up
    // to make room for a longer length.
    fn seal(&mut self, at: usize) {
        let len = self.len - at;
        if len < 0x80 {
            self.out[at - 1] = len as u8;
            return;
        }
        let text = self.out[at..self.len].to_vec();
        self.len = at - 1;
        self.varint(len);
        self.bytes(&text);
    }

    // With room for them: a varint takes at most ten bytes.
    fn varint(&mut self, mut value: usize) {
        if self.out.len() - self.len < 10 {
            self.grow(10);
        }
        let out = &mut *self.out;
        let mut at = self.len;
        while value >= 0x80 {
            out[at] = value as u8 | 0x80;
            at += 1;
            value >>= 7;
        }
        out[at] = value as u8;
        self.len = at + 1;
    }

    // Byte by byte: the texts are short, and `copy_from_slice` checks its
    // pointers in calls.
    fn bytes(&mut self, bytes: &[u8]) {
        let n = bytes.len();
        if self.out.len() - self.len < n {
            self.grow(n);
        }
        let out = &mut *self.out;
        let mut at = self.len;
        let mut i = 0;
        while i < n {
            out[at] = bytes[i];
            at += 1;
            i += 1;
        }
        self.len = at;
    }
}

// Where `print` writes: the buffer itself, without a string in between.
impl fmt::Write for Encoder {
    fn write_str(&mut self, text: &str) -> fmt::Result {
        self.bytes(text.as_bytes());
        Ok(())
    }
}

struct Decoder<'a> {
    // The bytes not read yet: read through slice patterns, which cost no
    // call and no bounds check of their own unoptimised, where an index
    // costs a check and a position costs its stores and overflow checks.
    rest: &'a [u8],
    // The input's spans by id, the call site first as id 0.
    spans: &'a [Span],
    // Each identifier made from a text, not raw, in the order met: a name
    // that comes again is copied from here.
    names: Vec<Ident>,
    // Whether the trees last handed to the compiler ended at their stream's
    // end rather than at a lexed run.
    at_end: bool,
}

// The core only emits what it was given or what it made itself, so anything
// unreadable here is a broken invariant of the core, reported as a panic.
//
// The bridge is built without optimisation in a debug build, where every
// call and every bounds check counts: bytes are read by slice patterns, and
// the trees go straight from the buffer into the compiler's `from_iter`.
impl<'a> Decoder<'a> {
    fn finish(mut self) -> TokenStream {
        let stream = self.stream();
        if !self.rest.is_empty() {
            panic!("the derive core answered with trailing bytes");
        }
        stream
    }

    // The compiler lexes each run of call-site trees in one call; the
    // stream is the runs and the trees between them, each appended to what
    // comes before it, which the compiler extends in place. Where no tree
    // comes (the count is exact below its cap), `from_iter` and `extend`
    // are not called at all.
    fn stream(&mut self) -> TokenStream {
        let count = self.count();
        // Whether no tree came before the first run: that run is then the
        // stream so far, taken without asking the compiler and without
        // `extend`'s generic code. (`is_empty` would ask the compiler.)
        let mut empty = count == 0;
        let mut stream = if empty {
            self.stop();
            TokenStream::new()
        } else {
            Trees { decoder: self, count }.collect()
        };
        while !self.at_end {
            let run = self.lexed();
            if empty {
                stream = run;
                empty = false;
            } else {
                stream.extend(Run(Some(run)));
            }
            let count = self.count();
            if count == 0 {
                self.stop();
            } else {
                stream.extend(Trees { decoder: self, count });
            }
        }
        stream
    }

    // The head that ends trees counted as none: a lexed run or the stream's
    // end.
    fn stop(&mut self) {
        let kind;
        match *self.rest {
            [head, ref rest @ ..] => {
                kind = head & KIND_MASK;
                self.rest = rest;
            }
            [] => truncated(),
        }
        if kind != LEXED && kind != END {
            panic!("the derive core answered with more trees than it counted");
        }
        self.at_end = kind == END;
    }

    // How many trees come before the next lexed run or the stream's end,
    // for the compiler to make room for at once. Inlined: read for every
    // stream and after every run.
    #[inline(always)]
    fn count(&mut self) -> usize {
        match *self.rest {
            [count, ref rest @ ..] => {
                self.rest = rest;
                count as usize
            }
            [] => truncated(),
        }
    }

    // The compiler gives every token lexed from a string the call-site span.
    fn lexed(&mut self) -> TokenStream {
        let len;
        match *self.rest {
            // Byte by byte: `u32::from_le_bytes` is one more call unoptimised.
            [a, b, c, d, ref rest @ ..] => {
                len = a as usize | (b as usize) << 8 | (c as usize) << 16 | (d as usize) << 24;
                self.rest = rest;
            }
            _ => truncated(),
        }
        let text = self.str(len);
        match TokenStream::from_str(text) {
            Ok(stream) => stream,
            Err(_) => panic!("the derive core answered with text that does not lex: `{}`", text),
        }
    }

    // Hands the trees up to the stream's end or its next lexed run to
    // `take`, one by one, each straight into the compiler's closure. The
    // trees met most, a punct, a name, an identifier and a group with a
    // one-byte span id (and place or length), are each matched whole by one
    // slice pattern here: one test of the length, one of each byte, no
    // position to keep. The stops come next; anything else (a raw
    // identifier, a literal, a longer id) goes through `tree`.
    fn trees<F: FnMut(TokenTree)>(&mut self, take: &mut F) {
        loop {
            match *self.rest {
                [head @ PUNCT_ALONE, id @ ..=0x7f, ch, ref rest @ ..]
                | [head @ PUNCT_JOINT, id @ ..=0x7f, ch, ref rest @ ..] => {
                    self.rest = rest;
                    let spacing = if head == PUNCT_ALONE { Spacing::Alone } else { Spacing::Joint };
                    // Made with the call-site span, which most of them keep.
                    let mut punct = Punct::new(ch as char, spacing);
                    if id != 0 {
                        punct.set_span(self.span(id as usize));
                    }
                    take(TokenTree::Punct(punct));
                }
                [NAME, id @ ..=0x7f, n @ ..=0x7f, ref rest @ ..] => {
                    self.rest = rest;
                    take(TokenTree::Ident(self.name(n as usize, self.span(id as usize))));
                }
                [IDENT, id @ ..=0x7f, len @ ..=0x7f, ref rest @ ..] => {
                    self.rest = rest;
                    let ident = Ident::new(self.str(len as usize), self.span(id as usize));
                    self.names.push(ident.clone());
                    take(TokenTree::Ident(ident));
                }
                [head @ GROUP_PARENTHESIS, id @ ..=0x7f, ref rest @ ..]
                | [head @ GROUP_BRACE, id @ ..=0x7f, ref rest @ ..]
                | [head @ GROUP_BRACKET, id @ ..=0x7f, ref rest @ ..]
                | [head @ GROUP_NONE, id @ ..=0x7f, ref rest @ ..] => {
                    self.rest = rest;
                    let delimiter = match head {
                        GROUP_PARENTHESIS => Delimiter::Parenthesis,
                        GROUP_BRACE => Delimiter::Brace,
                        GROUP_BRACKET => Delimiter::Bracket,
                        _ => Delimiter::None,
                    };
                    let mut group = Group::new(delimiter, self.stream());
                    if id != 0 {
                        group.set_span(self.span(id as usize));
                    }
                    take(TokenTree::Group(group));
                }
                [END, ref rest @ ..] => {
                    self.rest = rest;
                    self.at_end = true;
                    return;
                }
                [LEXED, ref rest @ ..] => {
                    self.rest = rest;
                    self.at_end = false;
                    return;
                }
                _ => {
                    if !self.tree(take) {
                        return;
                    }
                }
            }
        }
    }

    // Reads the next tree of the stream, of any kind and with ids of any
    // length, and hands it to `take`; false at the stream's end or at a
    // lexed run, which `at_end` tells apart.
    fn tree<F: FnMut(TokenTree)>(&mut self, take: &mut F) -> bool {
        let head;
        let mut rest;
        match *self.rest {
            [byte, ref after @ ..] => {
                head = byte;
                rest = after;
            }
            [] => truncated(),
        }
        let kind = head & KIND_MASK;
        if kind == LEXED || kind == END {
            self.rest = rest;
            self.at_end = kind == END;
            return false;
        }
        let id;
        match *rest {
            [byte, ref after @ ..] if byte < 0x80 => {
                id = byte as usize;
                rest = after;
            }
            _ => {
                self.rest = rest;
                id = self.varint();
                rest = self.rest;
            }
        }
        let span = self.span(id);
        match kind {
            NAME => {
                let n;
                match *rest {
                    [byte, ref after @ ..] if byte < 0x80 => {
                        n = byte as usize;
                        self.rest = after;
                    }
                    _ => {
                        self.rest = rest;
                        n = self.varint();
                    }
                }
                take(TokenTree::Ident(self.name(n, span)));
            }
            PUNCT => {
                let ch;
                match *rest {
                    [byte, ref after @ ..] => {
                        ch = byte;
                        self.rest = after;
                    }
                    [] => truncated(),
                }
                let spacing = if head >> KIND_BITS == 0 { Spacing::Alone } else { Spacing::Joint };
                // Made with the call-site span, which most of them keep.
                let mut punct = Punct::new(ch as char, spacing);
                if id != 0 {
                    punct.set_span(span);
                }
                take(TokenTree::Punct(punct));
            }
            GROUP => {
                let delimiter = match head >> KIND_BITS {
                    0 => Delimiter::Parenthesis,
                    1 => Delimiter::Brace,
                    2 => Delimiter::Bracket,
                    3 => Delimiter::None,
                    d => panic!("the derive core answered with delimiter {}", d),
                };
                self.rest = rest;
                let mut group = Group::new(delimiter, self.stream());
                if id != 0 {
                    group.set_span(span);
                }
                take(TokenTree::Group(group));
            }
            IDENT => {
                self.rest = rest;
                let name = self.text();
                if head >> KIND_BITS != 0 {
                    take(TokenTree::Ident(Ident::new_raw(name, span)));
                } else {
                    let ident = Ident::new(name, span);
                    self.names.push(ident.clone());
                    take(TokenTree::Ident(ident));
                }
            }
            LITERAL => {
                self.rest = rest;
                let text = self.text();
                let mut literal: Literal = match text.parse() {
                    Ok(literal) => literal,
                    Err(_) => panic!("the derive core answered with an invalid literal `{}`", text),
                };
                literal.set_span(span);
                take(TokenTree::Literal(literal));
            }
            _ => panic!("the derive core answered with token kind {}", kind),
        }
        true
    }

    #[inline(always)]
    fn span(&self, id: usize) -> Span {
        let spans = self.spans;
        if id >= spans.len() {
            panic!("the derive core answered with unknown span id {}", id);
        }
        spans[id]
    }

    // A copy of the n-th identifier made from a text, with `span`.
    #[inline(always)]
    fn name(&self, n: usize, span: Span) -> Ident {
        // One call, where `&self.names[..]` is a chain of them.
        let names = self.names.as_slice();
        if n >= names.len() {
            panic!("the derive core answered with unknown name {}", n);
        }
        let mut ident = names[n].clone();
        ident.set_span(span);
        ident
    }

    // A text's length, then the text.
    fn text(&mut self) -> &'a str {
        let len;
        match *self.rest {
            [byte, ref rest @ ..] if byte < 0x80 => {
                len = byte as usize;
                self.rest = rest;
            }
            _ => len = self.varint(),
        }
        self.str(len)
    }

    fn varint(&mut self) -> usize {
        let mut rest = self.rest;
        let mut value = 0;
        let mut shift = 0;
        loop {
            let byte;
            match *rest {
                [first, ref after @ ..] => {
                    byte = first;
                    rest = after;
                }
                [] => truncated(),
            }
            value |= ((byte & 0x7f) as usize) << shift;
            if byte < 0x80 {
                self.rest = rest;
                return value;
            }
            shift += 7;
            if shift > 28 {
                panic!("the derive core answered with an integer out of range");
            }
        }
    }

    fn str(&mut self, len: usize) -> &'a str {
        let rest = self.rest;
        if rest.len() < len {
            truncated();
        }
        self.rest = &rest[len..];
        match str::from_utf8(&rest[..len]) {
            Ok(text) => text,
            Err(_) => panic!("the derive core answered with text that is not UTF-8"),
        }
    }
}

// A lexed run for `extend`, which takes it with less generic code than
// through `Option`'s iterator.
struct Run(Option<TokenStream>);

impl Iterator for Run {
    type Item = TokenStream;

    fn next(&mut self) -> Option<TokenStream> {
        self.0.take()
    }

    fn size_hint(&self) -> (usize, Option<usize>) {
        (1, Some(1))
    }

    fn for_each<F: FnMut(TokenStream)>(self, mut f: F) {
        if let Some(run) = self.0 {
            f(run);
        }
    }
}

// The trees of a stream up to its end or its next lexed run, handed to the
// compiler's `from_iter` as they are read: no vector of our own in between.
struct Trees<'d, 'a: 'd> {
    decoder: &'d mut Decoder<'a>,
    // At least this many.
    count: usize,
}

impl<'d, 'a> Iterator for Trees<'d, 'a> {
    type Item = TokenTree;

    fn next(&mut self) -> Option<TokenTree> {
        let mut next = None;
        self.decoder.tree(&mut |tree| next = Some(tree));
        next
    }

    fn size_hint(&self) -> (usize, Option<usize>) {
        (self.count, None)
    }

    // The compiler's `from_iter` and `extend` take the trees through
    // `for_each`: one loop in `trees`, each tree handed straight to their
    // closure.
    fn for_each<F: FnMut(TokenTree)>(self, mut f: F) {
        self.decoder.trees(&mut f);
    }
}

fn truncated() -> ! {
    panic!("the derive core answered with a truncated buffer");
}
