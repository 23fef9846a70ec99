/*
 * Checks which nodes the default Visitor walk reaches and in what order. Small visitors override
 * the hooks for paths and lifetimes, note what they meet and call the base method to descend
 * further. The notes are then joined with spaces and compared with one expected string.
 */
#include "syntax/visit.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/syntax/syntax_test_util.h"

namespace syntax {
namespace {

using testing::compact;
using testing::lex_ok;
using testing::parse_all;

Type type_of(const char* text) {
  TokenStream tokens = lex_ok(text);
  return parse_all(tokens, [](Cursor& c) { return parse_type(c); });
}

// Records every path and lifetime met, in order.
class Recorder : public Visitor {
 public:
  std::vector<std::string> paths;
  std::vector<std::string> lifetimes;

  // Noting the path before calling the base puts an outer path ahead of those in its arguments;
  // without the base call the inner ones would not be met.
  void visit_path(const Path& path) override {
    paths.push_back(compact(path));
    Visitor::visit_path(path);
  }
  void visit_lifetime(const Lifetime& lifetime) override {
    lifetimes.push_back(lifetime.to_string());
    Visitor::visit_lifetime(lifetime);
  }
};

std::string joined(const std::vector<std::string>& items) {
  std::string out;
  for (const std::string& s : items) out += (out.empty() ? "" : " ") + s;
  return out;
}

TEST(VisitWalk, ReachesEveryPathAndLifetime) {
  struct Case {
    const char* type;
    const char* paths;
    const char* lifetimes;
  };
  // In "<T as Trait<'b>>::X" the self type comes first, then trait and member as one path. A
  // lifetime bound by `for` is met at its declaration and at each use, hence "'x 'x". Macro
  // contents stay unvisited, and a method name such as `f` is no path, though its type argument G
  // is.
  const Case cases[] = {
      {"HashMap<&'b str, Vec<&'a [u8]>>", "HashMap<&'bstr,Vec<&'a[u8]>> str Vec<&'a[u8]> u8", "'b 'a"},
      {"<T as Trait<'b>>::X", "T Trait<'b>::X", "'b"},
      {"Iterator<Item = A, B: Bound<C> + 'a>", "Iterator<Item=A,B:Bound<C>+'a> A Bound<C> C", "'a"},
      {"Fn(A) -> B", "Fn(A)->B A B", ""},
      {"[T; N + size_of::<U>()]", "T N size_of::<U> U", ""},
      {"[u8; { x as W }]", "u8 x W", ""},
      {"*const (P, Q)", "P Q", ""},
      {"for<'x> fn(&'x A) -> R", "A R", "'x 'x"},
      {"Box<dyn for<'x> Tr<'x> + 'y>", "Box<dynfor<'x>Tr<'x>+'y> Tr<'x>", "'x 'x 'y"},
      {"impl A + use<'z, T>", "A", "'z"},
      {"m!(T)", "", ""},
      {"Vec<m!(T)>", "Vec<m!(T)>", ""},
      {"[u8; m!(T)]", "u8", ""},
      {"Arr<{ a.f::<G>(h) }>", "Arr<{a.f::<G>(h)}> a G h", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    Recorder r;
    r.visit_type(type_of(c.type));
    EXPECT_EQ(joined(r.paths), c.paths);
    EXPECT_EQ(joined(r.lifetimes), c.lifetimes);
  }
}

// Stops at `PhantomData` and records the one-segment paths met elsewhere.
class Params : public Visitor {
 public:
  std::vector<std::string> found;

  void visit_path(const Path& path) override {
    // Returning without the base call cuts off the whole subtree, so U, V and W go unseen. Testing
    // the last segment also catches the qualified spelling.
    if (path.segments.back().ident == "PhantomData") return;
    // Vec<...> yields no plain identifier and is not noted, but its arguments are still walked.
    if (const Ident* i = path.get_ident()) found.push_back(i->name);
    Visitor::visit_path(path);
  }
};

TEST(VisitWalk, AVisitorCanStopAtAPath) {
  Params p;
  p.visit_type(type_of("(T, std::marker::PhantomData<U>, Vec<PhantomData<(V, W)>>, X)"));
  EXPECT_EQ(joined(p.found), "T X");
}

TEST(VisitWalk, GenericsAndWherePredicates) {
  TokenStream tokens = lex_ok("<'a: 'b, T: Tr<A> = D, const N: S = { M }> where for<'c> &'c T: W, 'd: 'e");
  Cursor c(tokens);
  Generics g = parse_generics(c);
  // The where clause is read separately from the same cursor, which parse_generics leaves at
  // `where`, and must be attached before the walk.
  g.where_clause = parse_where_clause(c);
  Recorder r;
  r.visit_generics(g);
  // Declared names such as T and N are not paths; the T here comes from the where predicate.
  EXPECT_EQ(joined(r.paths), "Tr<A> A D S M T W");
  EXPECT_EQ(joined(r.lifetimes), "'a 'b 'c 'c 'd 'e");
}

}  // namespace
}  // namespace syntax
