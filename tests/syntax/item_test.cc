/*
 * Tests parse_item, which turns a token stream into a struct, enum or union definition, together
 * with the printing of the result. The main property is that printing returns the input token for
 * token, spans and invisible groups included; expect_round_trip checks it for a long list of
 * definitions and for streams with macro fragments. with_groups builds such streams out of
 * placeholders, and shown makes their delimiters visible after regroup_fragments has replaced some
 * of them. Further tests cover node contents, error messages with positions, and the nesting limit
 * that has to refuse deep input before the stack runs out.
 */
#include "syntax/item.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "syntax/lexer.h"
#include "syntax/parse.h"
#include "syntax/spanned.h"

namespace syntax {
namespace {

// The 1 becomes the id in the spans, which sets lexed tokens apart from the groups that
// with_groups gives ids from 90 up.
TokenStream lexed(const std::string& text) {
  Lexed l = lex(text, 1);
  EXPECT_TRUE(l.ok()) << text << ": " << (l.error ? l.error->message : "");
  return l.tokens;
}

// Replaces every identifier `__gN` by an invisible group of `groups[N]`, the
// way a `macro_rules!` fragment reaches a derive.
TokenStream with_groups(const TokenStream& s, const std::vector<TokenStream>& groups) {
  TokenStream out;
  for (const TokenTree& t : s) {
    // `rfind("__g", 0) == 0` tests for the prefix at position 0. The digits start at index 3, so
    // `__g2` picks groups[2] and gets the span 92; a number with no group makes at() throw instead
    // of reading past the end.
    if (const Ident* i = t.ident(); i != nullptr && i->name.rfind("__g", 0) == 0) {
      std::size_t n = std::stoul(i->name.substr(3));
      out.push(Group{Delimiter::None, groups.at(n), Span{90 + static_cast<std::uint32_t>(n)}});
    } else if (const Group* g = t.group()) {
      // The group is rebuilt around its converted content with the same delimiter and span, so
      // placeholders are found at any depth. The fragments put in are not searched themselves.
      out.push(Group{g->delimiter, with_groups(g->stream, groups), g->span});
    } else {
      out.push(t);
    }
  }
  return out;
}

// A group's own span comes before those of its content, so the lists of two equal streams line up
// entry by entry.
void spans(const TokenStream& s, std::vector<Span>& out) {
  for (const TokenTree& t : s) {
    out.push_back(t.span());
    if (const Group* g = t.group()) spans(g->stream, out);
  }
}

void expect_round_trip(const TokenStream& input, const std::string& label) {
  Parsed<Item> item = parse_item(input);
  // A failed ASSERT leaves this helper but not the calling test, so one refused definition does
  // not hide the results of those after it.
  ASSERT_TRUE(item.ok()) << label << "\n  error: " << item.error().message << " at column "
                         << item.error().start.column;
  TokenStream printed;
  to_tokens(item.value(), printed);
  // The text gives a readable message on failure, while the comparison of streams and the one of
  // spans catch differences that text does not show, such as a changed position.
  EXPECT_EQ(to_string(printed), to_string(input)) << label;
  EXPECT_EQ(printed, input) << label;
  std::vector<Span> a, b;
  spans(input, a);
  spans(printed, b);
  EXPECT_EQ(a, b) << label;
}

TEST(Item, RealWorldDefinitionsPrintBackIdentically) {
  // Several definitions sit on the edge of the grammar. `pub(crate)` is a visibility, but in `pub
  // (A, B)` the parentheses are the field's type; `union` can be a keyword or a name, as in `union
  // union { union: u8 }`; and the where clause comes after the fields of a tuple struct, but
  // before those in braces.
  const char* items[] = {
      "struct Unit;",
      "pub struct Empty {}",
      "struct EmptyTuple();",
      "struct Tuple(u8, pub String, pub(crate) Vec<u8>,);",
      "struct TupleTypeNotVisibility(pub (A, B), pub (crate::A, crate::B));",
      "pub(crate) struct A; ",
      "pub(self) struct A;",
      "pub(super) struct A(pub(super) u8, pub(self) u8);",
      "pub(in crate::a::b) struct A { pub(in super::super) x: u8 }",
      "/// A point.\n/** Block doc. */\n#[derive(Debug, Clone)]\n#[wexom(rename_all = \"camelCase\")]\n"
      "pub struct Point { /// X.\n #[wexom(rename = \"X\")] pub x: f64, #[wexom(default, skip)] y: f64, }",
      "struct r#type { r#fn: u8, r#match: r#type }",
      "struct S<'a, 'b: 'a + 'static, T: ?Sized + Clone + 'a, U = Vec<T>, const N: usize = 3> "
      "where T: for<'c> Fn(&'c str) -> &'c str, [T; N]: Default, 'b: 'a, "
      "{ a: &'a T, b: [u8; N], c: *const T, d: *mut (), e: &'b mut [U] }",
      "struct Params<#[may_dangle] 'a, #[cfg(x)] T: 'a, #[cfg(y)] const N: u8>(&'a [T; N as usize]);",
      "struct ConstDefaults<const A: usize = { 1 + 2 }, const B: i32 = -1, const C: bool = true>;",
      "struct BoundKinds<T: (Clone) + for<'a> Tr<'a> + 'static, U: ?Sized + Tr<X = u8, Y: Copy>>(T, U);",
      "struct W<T>(T) where T: Copy;",
      "struct W<T> where T: Copy;",
      "struct W<T> where {}",
      "struct W<T> where T: Copy, {}",
      "struct Types { a: <T as Iterator>::Item, b: ::std::vec::Vec<T>, "
      "c: Box<dyn Fn(A, B) -> C + Send + 'static>, d: impl Iterator<Item = u8> + use<'a>, "
      "e: &&T, f: [[u8; 4]; 2], g: (T,), h: (), i: (T), j: _, k: !, l: m!(x, y), "
      "n: Option<fn()>, o: HashMap<K, V, S>, p: Foo<'a, T, 3, { N + 1 }, -1, 'x'>, "
      "q: dyn Iterator<Item: Clone>, r: Foo<Assoc<'a> = T>, s: for<'a> fn(&'a u8) -> &'a u8, "
      "t: unsafe extern \"C\" fn(x: u8, _: i32, ...) -> u8, u: extern fn(), "
      "v: dyn for<'a> Tr<'a>, w: [u8; 4 * core::mem::size_of::<T>()], x: Box<[T]>, "
      "y: Cow<'a, str>, z: PhantomData<fn() -> T>, aa: <Vec<T> as IntoIterator>::IntoIter, "
      "ab: &'a (dyn Tr + Send), ac: *const *mut u8, ad: Vec<Vec<Vec<u8>>>, "
      "ae: <T>::Assoc, af: Self, ag: crate::a::B, ah: super::C<T>, ai: Fn() -> (), "
      "aj: vec![1], ak: Option<&'static str> }",
      "#[repr(u8)] enum Discriminants { A = 1, B = f::<A, B>() as u8, C = 1 << 2, D = -3, "
      "E = { 4 }, F = X::Y as u8, G = x as T<A, B>, H = (1 + 2) * 3, I = b'a' as u8, "
      "J = if X { 1 } else { 2 }, K = [1, 2][0], L = S { x: 1 }.x, M = m!(), }",
      "/// An enum.\n#[derive(Serialize)]\npub enum E<'de, T: 'de> where T: Clone {\n"
      "  /// Unit.\n  #[wexom(rename = \"a\")] A,\n  B(T, #[wexom(skip)] u8),\n"
      "  C { x: T, #[wexom(default)] y: Option<T> },\n  D(),\n  F {},\n  #[doc(hidden)] G = 7\n}",
      "enum Empty {}",
      "enum Vis { pub A, pub(crate) B(u8) }",
      "union U<T: Copy> { a: T, b: ManuallyDrop<String>, }",
      "pub union U where T: Copy { a: u32 }",
      "struct Lit { a: [u8; 0x10], b: [u8; 1_000usize] }",
      "struct CStr { a: [u8; c\"x\".count_bytes()] }",
      "#![inner] struct InnerAttrDoesNotCrash;",
      "struct union;",
      "union union { union: u8 }",
      "enum r#enum { r#struct, r#union(r#union) }",
      "struct S<T>(T,) where T: Copy,;",
      "struct S<'a>(&'a str) where Self: 'a;",
      "struct S<const N: usize>([u8; N]);",
      "struct S(#[a] pub u8, #[b] u8);",
      "struct S { pub r#type: u8, pub(crate) async_: u8 }",
  };
  for (const char* text : items) expect_round_trip(lexed(text), text);
}

TEST(Item, InvisibleGroupsFromMacroFragments) {
  struct Case {
    const char* text;
    std::vector<const char*> groups;
  };
  // The empty fragment in `__g0 struct S;` is what `$vis` gives when no visibility was written. It
  // has no tokens but must still be printed as a group, or the streams would differ.
  const Case cases[] = {
      // `$vis struct $name { $(#[$m])* f: $t }`
      {"__g0 struct S { #[__g1] f: __g2, pub g: __g3 }", {"pub(crate)", "wexom(rename = \"x\")", "Vec<u8>", "u8"}},
      {"__g0 struct S;", {""}},
      {"__g0 struct S(__g1 u8, __g2);", {"pub", "", "(A, B)"}},
      {"__g0", {"#[derive(Debug)] struct S(u8);"}},
      {"struct __g0 { __g1: u8 }", {"S", "x"}},
      {"enum E { __g0 = __g1, B = __g2 as u8 }", {"A", "1 + 2", "X::Y"}},
      {"struct S<T> where __g0: Clone { a: &'static __g1 }", {"Vec<T>", "str"}},
      // `$lt:lifetime` and `$p:path` as parameters, bounds and arguments.
      {"struct S<__g0, 'b: __g1, T: __g2> where T: __g3 { a: &__g4 T, b: Cow<__g5, str> }",
       {"'a", "'a", "Clone", "Into<u8>", "'a", "'b"}},
  };
  for (const Case& c : cases) {
    std::vector<TokenStream> groups;
    for (const char* g : c.groups) groups.push_back(lexed(g));
    expect_round_trip(with_groups(lexed(c.text), groups), c.text);
  }
  // A whole item inside two invisible groups.
  TokenStream inner;
  // Both wrappers have to be opened to find the item and put back, each with its own span, when it
  // is printed.
  inner.push(Group{Delimiter::None, lexed("struct S;"), Span{5}});
  TokenStream outer;
  outer.push(Group{Delimiter::None, inner, Span{6}});
  expect_round_trip(outer, "nested groups");
}

// The stream with invisible groups shown as `«...»` and groups at the call
// site marked `@`, so a test sees which delimiters the output has.
std::string shown(const TokenStream& s) {
  std::string out;
  TokenStream run;  // trees between groups, printed together to keep joint spacing
  // Prints the trees gathered so far and empties run, so that the text lands in front of the group
  // that follows. Without pending trees it adds nothing, not even a space.
  auto flush = [&] {
    if (run.empty()) return;
    out += (out.empty() ? "" : " ") + to_string(run);
    run = TokenStream();
  };
  for (const TokenTree& t : s) {
    const Group* g = t.group();
    if (g == nullptr) {
      run.push(t);
      continue;
    }
    flush();
    // The delimiter's numeric value is the index into both tables, so their order has to follow
    // the enumerators: parentheses, braces, brackets, none.
    static const char* const kOpen[] = {"(", "{", "[", "«"};
    static const char* const kClose[] = {")", "}", "]", "»"};
    auto d = static_cast<std::size_t>(g->delimiter);
    out += out.empty() ? "" : " ";
    // In the test below, `@` marks groups whose delimiters were put in by regroup_fragments;
    // groups from the source keep the span they were written with.
    if (g->span == Span::call_site()) out += '@';
    out += kOpen[d] + shown(g->stream) + kClose[d];
  }
  flush();
  return out;
}

TEST(Item, TypeAndExpressionFragmentsTakeDelimitersInGeneratedCode) {
  struct Case {
    const char* text;
    std::vector<const char*> groups;
    const char* generated;
  };
  // The fragment `{ 1 + 2 }` gets a second pair of braces, since it is wrapped as a whole. The
  // type in `Box<__g0>` stays in its invisible group because the angle brackets already bound it,
  // whereas the same type behind `&'static` needs parentheses.
  const Case cases[] = {
      // `[u8; $e * 2]` with `$e = 1 + 2` is 6 long, not 5.
      {"struct P { a: [u8; __g0 * 2] }", {"1 + 2"}, "struct P {a : [u8 ; @(1 + 2) * 2]}"},
      // Const arguments take braces; a path alone stays a (type) fragment.
      {"struct P(Arr<__g0>, Arr<__g1>, Arr<__g2>, Arr<__g3>);", {"1 + 2", "3", "{ 1 + 2 }", "N"},
       "struct P (Arr < @{1 + 2} >, Arr < @{3} >, Arr < @{{1 + 2}} >, Arr < «N» >) ;"},
      {"struct P<const N: usize = __g0>;", {"1 + 2"}, "struct P < const N : usize = @{1 + 2} >;"},
      // `&'static $t` with `$t = dyn A + Send` is no ambiguous `+`.
      {"struct P { a: &'static __g0, b: Box<__g0> }", {"dyn A + Send"},
       "struct P {a : & 'static @(dyn A + Send) , b : Box < «dyn A + Send» >}"},
      {"enum E { A = __g0 }", {"1 << 2"}, "enum E {A = @(1 << 2)}"},
      // Every other fragment stays as it came.
      {"__g0 struct S<__g1> where T: __g2 { #[__g3] __g4: u8 }", {"pub", "'a", "Clone", "doc = \"x\"", "f"},
       "«pub» struct S < «'a» > where T : «Clone» {# [«doc = \"x\"»] «f» : u8}"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    std::vector<TokenStream> groups;
    for (const char* g : c.groups) groups.push_back(lexed(g));
    TokenStream input = with_groups(lexed(c.text), groups);
    expect_round_trip(input, c.text);  // inside the core, printing is exact
    Parsed<Item> item = parse_item(input);
    ASSERT_TRUE(item.ok());
    TokenStream printed;
    to_tokens(item.value(), printed);
    // This changes the printed stream in place, as a separate step after printing, so the item
    // itself still prints the invisible groups.
    regroup_fragments(printed);
    EXPECT_EQ(shown(printed), c.generated);
  }
}

TEST(Item, ErrorSpansOfAFieldEndingInAFragmentAreTheFragments) {
  TokenStream input = with_groups(lexed("struct P { a: &'static __g0, b: [u8; __g1] }"), {lexed("dyn A"), lexed("N")});
  Parsed<Item> item = parse_item(input);
  ASSERT_TRUE(item.ok());
  const Punctuated<Field>& fields = item.value().as_struct()->fields.fields;
  // A fragment counts as one token here: the last span is that of the whole group, 90, not that of
  // the `A` inside it.
  EXPECT_EQ(last_span(fields.items[0]), Span{90});
  EXPECT_EQ(first_span(fields.items[0].ty), (Span{1, 1, 15}));
  EXPECT_EQ(last_span(fields.items[0].ty), Span{90});
  EXPECT_EQ(last_span(fields.items[1]), (Span{1, 1, 33}));  // the brackets, the user's own
}

TEST(Item, NodesHoldWhatWasWritten) {
  TokenStream s = lexed(
      "#[a] pub struct S<T>(pub T, u8) where T: Copy;");
  Parsed<Item> parsed = parse_item(s);
  ASSERT_TRUE(parsed.ok());
  const Item& item = parsed.value();
  EXPECT_EQ(item.kind(), ItemKind::Struct);
  EXPECT_EQ(item.attrs.size(), 1u);
  EXPECT_EQ(item.vis.kind, VisKind::Public);
  EXPECT_EQ(item.keyword.name, "struct");
  EXPECT_EQ(item.ident.name, "S");
  EXPECT_EQ(item.generics.params.size(), 1u);
  // The where clause is written behind the tuple fields but is stored with the generics, so
  // printing has to bring it back to its place.
  ASSERT_TRUE(item.generics.where_clause.has_value());
  const Fields& fields = item.as_struct()->fields;
  EXPECT_EQ(fields.kind, FieldsKind::Unnamed);
  ASSERT_EQ(fields.fields.size(), 2u);
  EXPECT_EQ(fields.fields[0].vis.kind, VisKind::Public);
  EXPECT_FALSE(fields.fields[0].ident.has_value());
  // The field list is a node of its own: it prints as its group.
  EXPECT_EQ(first_span(fields), (Span{1, 1, 21}));
  EXPECT_EQ(last_span(fields), (Span{1, 1, 21}));
  EXPECT_EQ(first_span(item), (Span{1, 1, 1}));
  EXPECT_EQ(last_span(item), (Span{1, 1, 46}));
  // A node without tokens has no position of its own, so the call site stands in.
  EXPECT_EQ(first_span(Fields{}), Span::call_site());

  TokenStream e = lexed("enum E { #[x] A(u8) = 1, B { b: u8 }, C }");
  Parsed<Item> en = parse_item(e);
  ASSERT_TRUE(en.ok());
  const DataEnum& data = *en.value().as_enum();
  ASSERT_EQ(data.variants.size(), 3u);
  EXPECT_EQ(data.variants[0].fields.kind, FieldsKind::Unnamed);
  EXPECT_TRUE(data.variants[0].discriminant.has_value());
  // A variant reaches from its attribute to its discriminant: the `#` is in column 10 and the `1`
  // in column 23.
  EXPECT_EQ(first_span(data.variants[0]).column, 10u);
  EXPECT_EQ(last_span(data.variants[0]).column, 23u);
  EXPECT_EQ(data.variants[1].fields.kind, FieldsKind::Named);
  EXPECT_EQ(data.variants[1].fields.fields[0].ident->name, "b");
  EXPECT_EQ(data.variants[2].fields.kind, FieldsKind::Unit);
}

struct BadItem {
  const char* text;
  const char* message;
  unsigned column;  // of the token the error points at; 0 for the call site
};

TEST(Item, RefusesWhatIsNoStructEnumOrUnion) {
  // A lone `union` is refused at the word itself, since it can also be a plain name and needs more
  // behind it to be a keyword. A lone `struct` is accepted as the keyword and lacks its name, so
  // that error lies at the end of input.
  const BadItem cases[] = {
      {"", "expected one of `struct`, `enum`, `union`", 0},
      {"fn f() {}", "expected one of `struct`, `enum`, `union`", 1},
      {"#[x] #[y] 42", "expected one of `struct`, `enum`, `union`", 11},
      {"pub(crate) impl X {}", "expected one of `struct`, `enum`, `union`", 12},
      {"union", "expected one of `struct`, `enum`, `union`", 1},
      {"struct", "expected identifier", 0},
      {"struct fn;", "expected identifier", 8},
      {"struct S", "expected one of `(`, `;`, `where`, `{`", 0},
      {"struct S = 1;", "expected one of `(`, `;`, `where`, `{`", 10},
      {"struct S {} struct T;", "unexpected token", 13},
      {"struct S;;", "unexpected token", 10},
      {"struct S(u8)", "expected `;`", 0},
      {"struct S(u8) {}", "expected `;`", 14},
      {"struct S<T> where T: X", "expected one of `;`, `{`", 0},
      {"struct S { a u8 }", "expected `:`", 14},
      {"struct S { a: u8 b: u8 }", "expected `,`", 18},
      {"struct S { fn: u8 }", "expected identifier", 12},
      {"struct S(u8 u8);", "expected `,`", 13},
      {"enum E { A B }", "expected `,`", 12},
      {"enum E { A = }", "unexpected end of input", 0},
      {"enum E;", "expected `{`", 7},
      {"union U(u8);", "expected `{`", 8},
      {"struct S { #[x] }", "expected identifier", 0},
      {"struct S { # x: u8 }", "expected square brackets", 14},
  };
  for (const BadItem& c : cases) {
    TokenStream s = lexed(c.text);
    Parsed<Item> item = parse_item(s);
    ASSERT_FALSE(item.ok()) << c.text;
    EXPECT_EQ(item.error().message, c.message) << c.text;
    EXPECT_EQ(item.error().start, item.error().end) << c.text;
    if (c.column == 0) {
      // End of input: the call site at the top level, else the closing
      // group's span.
      EXPECT_TRUE(item.error().start == Span::call_site() || item.error().start.id == 1) << c.text;
    } else {
      EXPECT_EQ(item.error().start.column, c.column) << c.text;
    }
  }
}

std::string repeated(const std::string& text, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += text;
  return out;
}

// One level of source costs one unit of the limit, as deep as the compiler
// goes; long left-nested chains count each link and are refused, not a
// stack overflow (in parsing or in destroying what was built).
TEST(Item, NestingIsCountedOnceALevel) {
  struct Case {
    std::string text;
    bool ok;
  };
  // Each builder repeats one construct n times. With n = 2 they give `((1))`, `[[u8; 1]; 1]`,
  // `Vec<Vec<u8>>`, `f()()`, `1 + 1 + 1`, `x.f().f()` and `1 as u8 as u8`. The first three nest in
  // the source; the others are flat there but build a tree that grows deeper to the left with each
  // link.
  auto parens = [](int n) { return "struct S([u8; " + repeated("(", n) + "1" + repeated(")", n) + "]);"; };
  auto arrays = [](int n) { return "struct S(" + repeated("[", n) + "u8" + repeated("; 1]", n) + ");"; };
  auto generics = [](int n) { return "struct S(" + repeated("Vec<", n) + "u8" + repeated(">", n) + ");"; };
  auto calls = [](int n) { return "struct S([u8; f" + repeated("()", n) + "]);"; };
  auto sums = [](int n) { return "struct S(Arr<{ 1" + repeated(" + 1", n) + " }>);"; };
  auto methods = [](int n) { return "struct S([u8; x" + repeated(".f()", n) + "]);"; };
  auto casts = [](int n) { return "struct S([u8; 1" + repeated(" as u8", n) + "]);"; };
  // The accepted depths stay at 250 or below and the refused ones start at 300, so the exact limit
  // is not fixed here.
  const Case cases[] = {
      {parens(250), true},     {arrays(250), true},
      {generics(200), true},   {generics(300), false}, {calls(200), true},     {calls(75000), false},
      {sums(200), true},       {sums(130000), false},  {methods(40000), false}, {casts(40000), false},
  };
  for (const Case& c : cases) {
    Parsed<Item> item = parse_item(lexed(c.text));
    // The label is cut to 60 characters because the text of sums(130000) alone is more than half a
    // million long.
    EXPECT_EQ(item.ok(), c.ok) << c.text.substr(0, 60);
    // error() is read just when parsing failed, so a case accepted by mistake is reported above
    // without touching an error that is not there.
    if (!c.ok && !item.ok()) {
      EXPECT_EQ(item.error().message, "nesting is too deep");
    }
  }
}

TEST(Item, DeepNestingIsAnErrorNotACrash) {
  // Groups within groups, deeper than the parser goes.
  TokenStream ty = lexed("u8");
  // The stream is wrapped from the inside out: each round puts what exists so far into a new pair
  // of parentheses. The groups are built by hand, so the lexer plays no part in the refusal.
  for (int i = 0; i < 300; ++i) {
    TokenStream wrap;
    wrap.push(Group{Delimiter::Parenthesis, ty, Span{}});
    ty = std::move(wrap);
  }
  TokenStream s = lexed("struct S");
  s.push(Group{Delimiter::Parenthesis, ty, Span{}});
  s.push(Punct{';', Spacing::Alone, Span{}});
  Parsed<Item> item = parse_item(s);
  ASSERT_FALSE(item.ok());
  EXPECT_EQ(item.error().message, "nesting is too deep");

  // Types within types without groups: `&&&...u8`.
  std::string refs = "struct S(";
  // The space keeps the signs apart, so each is a single `&` and not half of a `&&`.
  for (int i = 0; i < 5000; ++i) refs += "& ";
  refs += "u8);";
  Parsed<Item> deep = parse_item(lexed(refs));
  ASSERT_FALSE(deep.ok());
  EXPECT_EQ(deep.error().message, "nesting is too deep");

  // Invisible groups around the item.
  TokenStream nested = lexed("struct S;");
  for (int i = 0; i < 300; ++i) {
    TokenStream wrap;
    wrap.push(Group{Delimiter::None, nested, Span{}});
    nested = std::move(wrap);
  }
  // Just the refusal is checked here, not the message. These groups add no syntax of their own,
  // yet opening them counts towards the limit.
  EXPECT_FALSE(parse_item(nested).ok());
}

}  // namespace
}  // namespace syntax
