//! Token streams to and from the core's buffer format (ffi/buffer.h).
//!
//! Spans cannot cross into C++, so the input's spans are numbered in a table:
//! the buffer carries ids, the core hands the ids back on the tokens it
//! emits, and the answer is rebuilt here with the real spans (id 0 is the
//! call site). Runs of tokens that all have the call-site span come as text,
//! lexed by the compiler in one call each.

use proc_macro::{Delimiter, Group, Ident, Literal, Punct, Spacing, Span, TokenStream, TokenTree};
use std::fmt::{self, Write};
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

extern "C" {
    fn wexom_derive(kind: u32, input: *const u8, input_len: usize, out: *mut *mut u8, out_len: *mut usize) -> u32;
    fn wexom_free(buffer: *mut u8, len: usize);
}

pub fn run(derive: Derive, input: TokenStream) -> TokenStream {
    let mut encoder = Encoder { out: Vec::new(), spans: Vec::new() };
    encoder.stream(input);
    let answer = Answer::call(derive as u32, &encoder.out);
    match answer.status {
        OK => {
            let spans = &encoder.spans;
            Decoder { input: answer.bytes(), pos: 0, spans, names: Vec::new(), call_site: Span::call_site(), at_end: false }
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
    out: Vec<u8>,
    spans: Vec<Span>,
}

// Built without optimisation like the decoder: one call for a tree's head
// and span, plain indexing, no iterator adaptors. A vector is indexed as the
// slice `as_slice` gives, one call where its own `Index` is a chain of them.
impl Encoder {
    fn stream(&mut self, stream: TokenStream) {
        // The count of the trees, filled in after them.
        let count_at = self.out.len();
        self.out.push(0);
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
                    let head_at = self.out.len();
                    self.head(IDENT, 0, ident.span());
                    let at = self.print(&ident);
                    // A raw identifier prints as `r#` and its name: the name
                    // crosses, with a mark in the head.
                    let out = self.out.as_slice();
                    if out.len() - at > 2 && out[at] == b'r' && out[at + 1] == b'#' {
                        self.out[head_at] |= 1 << KIND_BITS;
                        self.out.drain(at..at + 2);
                    }
                    self.seal(at);
                }
                TokenTree::Punct(punct) => {
                    let spacing = match punct.spacing() {
                        Spacing::Alone => 0,
                        Spacing::Joint => 1,
                    };
                    self.head(PUNCT, spacing, punct.span());
                    self.out.push(punct.as_char() as u8);
                }
                TokenTree::Literal(literal) => {
                    self.head(LITERAL, 0, literal.span());
                    let at = self.print(&literal);
                    self.seal(at);
                }
            }
        }
        self.out.as_mut_slice()[count_at] = if count < 255 { count as u8 } else { 255 };
        self.out.push(END);
    }

    // The head byte, then the span's id: most are below 128, one byte.
    fn head(&mut self, kind: u8, extra: u8, span: Span) {
        self.out.push(kind | extra << KIND_BITS);
        self.spans.push(span);
        let id = self.spans.len();
        if id < 0x80 {
            self.out.push(id as u8);
        } else {
            varint(&mut self.out, id);
        }
    }

    // Prints a token's text straight into the buffer, after a byte kept for
    // its length; where the text starts.
    fn print(&mut self, token: &dyn fmt::Display) -> usize {
        self.out.push(0);
        let at = self.out.len();
        if write!(self, "{}", token).is_err() {
            panic!("a token that does not print");
        }
        at
    }

    // The length of the text printed from `at` on, in the byte kept before
    // it: nearly every text is shorter than 128 bytes; a longer one moves up
    // to make room for a longer length.
    fn seal(&mut self, at: usize) {
        let len = self.out.len() - at;
        if len < 0x80 {
            self.out.as_mut_slice()[at - 1] = len as u8;
            return;
        }
        let text = self.out.split_off(at);
        self.out.pop();
        varint(&mut self.out, len);
        self.out.extend_from_slice(&text);
    }
}

// Where `print` writes: the buffer itself, without a string in between.
impl fmt::Write for Encoder {
    fn write_str(&mut self, text: &str) -> fmt::Result {
        self.out.extend_from_slice(text.as_bytes());
        Ok(())
    }
}

fn varint(out: &mut Vec<u8>, mut value: usize) {
    while value >= 0x80 {
        out.push(value as u8 | 0x80);
        value >>= 7;
    }
    out.push(value as u8);
}

struct Decoder<'a> {
    input: &'a [u8],
    pos: usize,
    spans: &'a [Span],
    // Each identifier made from a text, not raw, in the order met: a name
    // that comes again is copied from here.
    names: Vec<Ident>,
    call_site: Span,
    // Whether the trees last handed to the compiler ended at their stream's
    // end rather than at a lexed run.
    at_end: bool,
}

// The core only emits what it was given or what it made itself, so anything
// unreadable here is a broken invariant of the core, reported as a panic.
//
// The bridge is built without optimisation in a debug build, where every
// call and every bounds check counts: bytes are read by plain indexing, and
// the trees go straight from the buffer into the compiler's `from_iter`.
impl<'a> Decoder<'a> {
    fn finish(mut self) -> TokenStream {
        let stream = self.stream();
        if self.pos != self.input.len() {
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
        let at = self.pos;
        if at >= self.input.len() {
            truncated();
        }
        let kind = self.input[at] & KIND_MASK;
        if kind != LEXED && kind != END {
            panic!("the derive core answered with more trees than it counted");
        }
        self.pos = at + 1;
        self.at_end = kind == END;
    }

    // How many trees come before the next lexed run or the stream's end,
    // for the compiler to make room for at once. Inlined: read for every
    // stream and after every run.
    #[inline(always)]
    fn count(&mut self) -> usize {
        let at = self.pos;
        if at >= self.input.len() {
            truncated();
        }
        self.pos = at + 1;
        self.input[at] as usize
    }

    // The compiler gives every token lexed from a string the call-site span.
    fn lexed(&mut self) -> TokenStream {
        let at = self.pos;
        if self.input.len() - at < 4 {
            truncated();
        }
        self.pos = at + 4;
        let input = self.input;
        // Byte by byte: `u32::from_le_bytes` is one more call unoptimised.
        let len = input[at] as usize | (input[at + 1] as usize) << 8
            | (input[at + 2] as usize) << 16 | (input[at + 3] as usize) << 24;
        let text = self.str(len);
        match TokenStream::from_str(text) {
            Ok(stream) => stream,
            Err(_) => panic!("the derive core answered with text that does not lex: `{}`", text),
        }
    }

    // Reads the next tree of the stream and hands it to `take`; false at the
    // stream's end or at a lexed run, which `at_end` tells apart. Every tree
    // has its span next: a span id below 128, nearly all of them, is read
    // here without another call. Inlined into the loop of `for_each`, so a
    // tree costs no call of its own and goes to the compiler unwrapped.
    #[inline(always)]
    fn tree<F: FnMut(TokenTree)>(&mut self, take: &mut F) -> bool {
        let input = self.input;
        let mut at = self.pos;
        if at >= input.len() {
            truncated();
        }
        let head = input[at];
        let kind = head & KIND_MASK;
        if kind == LEXED || kind == END {
            self.pos = at + 1;
            self.at_end = kind == END;
            return false;
        }
        at += 1;
        if at >= input.len() {
            truncated();
        }
        let mut id = input[at] as usize;
        if id < 0x80 {
            self.pos = at + 1;
        } else {
            self.pos = at;
            id = self.varint();
        }
        let span = if id == 0 {
            self.call_site
        } else if id <= self.spans.len() {
            self.spans[id - 1]
        } else {
            panic!("the derive core answered with unknown span id {}", id)
        };
        let extra = head >> KIND_BITS;
        match kind {
            NAME => {
                let n = self.short();
                // One call, where `&self.names[..]` is a chain of them.
                let names = self.names.as_slice();
                if n >= names.len() {
                    panic!("the derive core answered with unknown name {}", n);
                }
                let mut ident = names[n].clone();
                ident.set_span(span);
                take(TokenTree::Ident(ident));
            }
            PUNCT => {
                let at = self.pos;
                if at >= input.len() {
                    truncated();
                }
                self.pos = at + 1;
                let spacing = if extra == 0 { Spacing::Alone } else { Spacing::Joint };
                // Made with the call-site span, which most of them keep.
                let mut punct = Punct::new(input[at] as char, spacing);
                if id != 0 {
                    punct.set_span(span);
                }
                take(TokenTree::Punct(punct));
            }
            GROUP => {
                let delimiter = match extra {
                    0 => Delimiter::Parenthesis,
                    1 => Delimiter::Brace,
                    2 => Delimiter::Bracket,
                    3 => Delimiter::None,
                    d => panic!("the derive core answered with delimiter {}", d),
                };
                let mut group = Group::new(delimiter, self.stream());
                if id != 0 {
                    group.set_span(span);
                }
                take(TokenTree::Group(group));
            }
            IDENT => {
                let name = self.text();
                if extra != 0 {
                    take(TokenTree::Ident(Ident::new_raw(name, span)));
                } else {
                    let ident = Ident::new(name, span);
                    self.names.push(ident.clone());
                    take(TokenTree::Ident(ident));
                }
            }
            LITERAL => {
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

    // A name's place or a text's length: most are below 128, one byte, read
    // here without another call; inlined where it is read.
    #[inline(always)]
    fn short(&mut self) -> usize {
        let at = self.pos;
        if at < self.input.len() && self.input[at] < 0x80 {
            self.pos = at + 1;
            return self.input[at] as usize;
        }
        self.varint()
    }

    fn text(&mut self) -> &'a str {
        let len = self.short();
        self.str(len)
    }

    fn varint(&mut self) -> usize {
        let input = self.input;
        let mut at = self.pos;
        let mut value = 0;
        let mut shift = 0;
        loop {
            if at >= input.len() {
                truncated();
            }
            let byte = input[at];
            at += 1;
            value |= ((byte & 0x7f) as usize) << shift;
            if byte < 0x80 {
                self.pos = at;
                return value;
            }
            shift += 7;
            if shift > 28 {
                panic!("the derive core answered with an integer out of range");
            }
        }
    }

    fn str(&mut self, len: usize) -> &'a str {
        let at = self.pos;
        if self.input.len() - at < len {
            truncated();
        }
        self.pos = at + len;
        // A range index, checked above, costs fewer instructions unoptimised
        // than `slice::from_raw_parts`, whose debug checks are calls.
        let input = self.input;
        match str::from_utf8(&input[at..at + len]) {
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
    // `for_each`: one loop here, each tree handed straight to their closure.
    fn for_each<F: FnMut(TokenTree)>(self, mut f: F) {
        while self.decoder.tree(&mut f) {}
    }
}

fn truncated() -> ! {
    panic!("the derive core answered with a truncated buffer");
}
