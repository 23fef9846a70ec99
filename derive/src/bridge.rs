//! Token streams to and from the core's buffer format (ffi/buffer.h).
//!
//! Spans cannot cross into C++, so the input's spans are numbered in a table:
//! the buffer carries ids, the core hands the ids back on the tokens it
//! emits, and the answer is rebuilt here with the real spans (id 0 is the
//! call site). Runs of tokens that all have the call-site span come as text,
//! lexed by the compiler in one call each.

use proc_macro::{Delimiter, Group, Ident, Literal, Punct, Spacing, Span, TokenStream, TokenTree};
use std::ptr;
use std::slice;
use std::str::{self, FromStr};

pub enum Derive {
    Serialize = 0,
    Deserialize = 1,
}

const OK: u32 = 0;
const PANIC: u32 = 1;

// The kind of a run of trees that crosses as text.
const LEXED: u8 = 4;

extern "C" {
    fn wexom_derive(kind: u32, input: *const u8, input_len: usize, out: *mut *mut u8, out_len: *mut usize) -> u32;
    fn wexom_free(buffer: *mut u8, len: usize);
}

pub fn run(derive: Derive, input: TokenStream) -> TokenStream {
    let mut encoder = Encoder { out: Vec::new(), spans: Vec::new() };
    encoder.stream(input);
    let (status, answer) = call_core(derive as u32, &encoder.out);
    match status {
        OK => Decoder { input: &answer, pos: 0, spans: &encoder.spans, call_site: Span::call_site() }.finish(),
        PANIC => panic!("{}", String::from_utf8_lossy(&answer)),
        _ => panic!("the derive core ran out of memory"),
    }
}

fn call_core(kind: u32, input: &[u8]) -> (u32, Vec<u8>) {
    let mut out: *mut u8 = ptr::null_mut();
    let mut out_len: usize = 0;
    unsafe {
        let status = wexom_derive(kind, input.as_ptr(), input.len(), &mut out, &mut out_len);
        if out.is_null() {
            return (status, Vec::new());
        }
        let answer = slice::from_raw_parts(out, out_len).to_vec();
        wexom_free(out, out_len);
        (status, answer)
    }
}

struct Encoder {
    out: Vec<u8>,
    spans: Vec<Span>,
}

impl Encoder {
    fn stream(&mut self, stream: TokenStream) {
        let trees: Vec<TokenTree> = stream.into_iter().collect();
        self.u32(trees.len() as u32);
        for tree in trees {
            self.tree(tree);
        }
    }

    fn tree(&mut self, tree: TokenTree) {
        match tree {
            TokenTree::Group(group) => {
                self.out.push(0);
                self.out.push(match group.delimiter() {
                    Delimiter::Parenthesis => 0,
                    Delimiter::Brace => 1,
                    Delimiter::Bracket => 2,
                    Delimiter::None => 3,
                });
                self.span(group.span());
                self.stream(group.stream());
            }
            TokenTree::Ident(ident) => {
                let text = ident.to_string();
                self.out.push(1);
                let name = match text.strip_prefix("r#") {
                    Some(name) => {
                        self.out.push(1);
                        name
                    }
                    None => {
                        self.out.push(0);
                        &text[..]
                    }
                };
                self.span(ident.span());
                self.text(name);
            }
            TokenTree::Punct(punct) => {
                self.out.push(2);
                self.out.push(punct.as_char() as u8);
                self.out.push(match punct.spacing() {
                    Spacing::Alone => 0,
                    Spacing::Joint => 1,
                });
                self.span(punct.span());
            }
            TokenTree::Literal(literal) => {
                self.out.push(3);
                self.span(literal.span());
                self.text(&literal.to_string());
            }
        }
    }

    fn span(&mut self, span: Span) {
        self.spans.push(span);
        let id = self.spans.len() as u32;
        self.u32(id);
    }

    fn text(&mut self, text: &str) {
        self.u32(text.len() as u32);
        self.out.extend_from_slice(text.as_bytes());
    }

    fn u32(&mut self, value: u32) {
        self.out.extend_from_slice(&[value as u8, (value >> 8) as u8, (value >> 16) as u8, (value >> 24) as u8]);
    }
}

struct Decoder<'a> {
    input: &'a [u8],
    pos: usize,
    spans: &'a [Span],
    call_site: Span,
}

// The core only emits what it was given or what it made itself, so anything
// unreadable here is a broken invariant of the core, reported as a panic.
impl<'a> Decoder<'a> {
    fn finish(mut self) -> TokenStream {
        let stream = self.stream();
        if self.pos != self.input.len() {
            panic!("the derive core answered with trailing bytes");
        }
        stream
    }

    fn stream(&mut self) -> TokenStream {
        let count = self.u32();
        // Each element takes five bytes or more: a count the buffer cannot
        // hold reserves no more than it can.
        let mut trees = Vec::with_capacity((count as usize).min((self.input.len() - self.pos) / 5));
        let mut parts = Vec::new();
        // A counted loop rather than a range: no iterator calls in a debug
        // build.
        let mut left = count;
        while left > 0 {
            left -= 1;
            if self.pos < self.input.len() && self.input[self.pos] == LEXED {
                self.pos += 1;
                if !trees.is_empty() {
                    parts.push(std::mem::take(&mut trees).into_iter().collect::<TokenStream>());
                }
                parts.push(self.lexed());
            } else {
                trees.push(self.tree());
            }
        }
        if parts.is_empty() {
            return trees.into_iter().collect();
        }
        if !trees.is_empty() {
            parts.push(trees.into_iter().collect());
        }
        parts.into_iter().collect()
    }

    // The compiler gives every token lexed from a string the call-site span.
    fn lexed(&mut self) -> TokenStream {
        let text = self.text();
        match TokenStream::from_str(text) {
            Ok(stream) => stream,
            Err(_) => panic!("the derive core answered with text that does not lex: `{}`", text),
        }
    }

    fn tree(&mut self) -> TokenTree {
        match self.u8() {
            0 => {
                let delimiter = match self.u8() {
                    0 => Delimiter::Parenthesis,
                    1 => Delimiter::Brace,
                    2 => Delimiter::Bracket,
                    3 => Delimiter::None,
                    d => panic!("the derive core answered with delimiter {}", d),
                };
                let span = self.span();
                let mut group = Group::new(delimiter, self.stream());
                group.set_span(span);
                TokenTree::Group(group)
            }
            1 => {
                let raw = self.u8() != 0;
                let span = self.span();
                let name = self.text();
                TokenTree::Ident(if raw { Ident::new_raw(name, span) } else { Ident::new(name, span) })
            }
            2 => {
                let ch = self.u8() as char;
                let spacing = if self.u8() == 0 { Spacing::Alone } else { Spacing::Joint };
                let mut punct = Punct::new(ch, spacing);
                punct.set_span(self.span());
                TokenTree::Punct(punct)
            }
            3 => {
                let span = self.span();
                let text = self.text();
                let mut literal: Literal = match text.parse() {
                    Ok(literal) => literal,
                    Err(_) => panic!("the derive core answered with an invalid literal `{}`", text),
                };
                literal.set_span(span);
                TokenTree::Literal(literal)
            }
            kind => panic!("the derive core answered with token kind {}", kind),
        }
    }

    fn span(&mut self) -> Span {
        let id = self.u32() as usize;
        if id == 0 {
            return self.call_site;
        }
        match self.spans.get(id - 1) {
            Some(span) => *span,
            None => panic!("the derive core answered with unknown span id {}", id),
        }
    }

    fn text(&mut self) -> &'a str {
        let len = self.u32() as usize;
        let bytes = self.take(len);
        match str::from_utf8(bytes) {
            Ok(text) => text,
            Err(_) => panic!("the derive core answered with text that is not UTF-8"),
        }
    }

    // Element by element rather than through a subslice: the bridge is
    // built without optimisation in a debug build, where every call counts.
    fn u8(&mut self) -> u8 {
        let at = self.pos;
        if at >= self.input.len() {
            truncated();
        }
        self.pos = at + 1;
        self.input[at]
    }

    fn u32(&mut self) -> u32 {
        let at = self.pos;
        if self.input.len() - at < 4 {
            truncated();
        }
        self.pos += 4;
        // One read of four bytes rather than four indexings, each with its
        // bounds and overflow checks in a debug build.
        // SAFETY: the four bytes from `at` are within the input, as checked
        // above, and an array of bytes needs no alignment.
        let b = unsafe { *(self.input.as_ptr().wrapping_add(at) as *const [u8; 4]) };
        (b[0] as u32) | (b[1] as u32) << 8 | (b[2] as u32) << 16 | (b[3] as u32) << 24
    }

    fn take(&mut self, len: usize) -> &'a [u8] {
        if self.input.len() - self.pos < len {
            truncated();
        }
        let bytes = &self.input[self.pos..self.pos + len];
        self.pos += len;
        bytes
    }
}

fn truncated() -> ! {
    panic!("the derive core answered with a truncated buffer");
}
