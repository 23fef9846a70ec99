#include "syntax/quote.h"

#include <stdexcept>
#include <string>
#include <vector>

#include "syntax/lexer.h"
#include "syntax/one_of.h"
#include "syntax/optional.h"

namespace syntax {

const Arg::Ops Arg::string_ops = {&print_string, nullptr, nullptr, nullptr};
const Arg::Ops Arg::bool_ops = {&print_bool, nullptr, nullptr, nullptr};

void Arg::print_string(const Arg& arg, TokenStream& out) {
  out.push(Literal::string(std::string_view(static_cast<const char*>(arg.value_), arg.length_)));
}

void Arg::print_bool(const Arg& arg, TokenStream& out) {
  out.push(Ident{arg.length_ != 0 ? "true" : "false", Span::call_site()});
}

void Arg::print_list(const Arg&, TokenStream&) {
  throw std::logic_error("a list was interpolated where tokens were expected");
}

void Arg::print(TokenStream& out) const {
  if (spent_) throw std::logic_error("a binding handed over as an rvalue was expanded twice");
  ops_->print(*this, out);
}

void Arg::move_into(TokenStream& out) const {
  if (spent_) throw std::logic_error("a binding handed over as an rvalue was expanded twice");
  spent_ = true;
  ops_->move(*this, out);
}

struct Hole {
  std::string name;
  // The name's only use in the template, outside any repetition: its value
  // can be moved into the output.
  bool sole = false;
};

struct Repetition {
  std::vector<Template::Node> body;
  Optional<Punct> separator;
  std::size_t trees;  // the body's trees at the top, each hole counted once
};

// Trees of the template itself, one after another: copied into the output
// in one go.
struct TreeRun {
  TokenStream trees;
};

struct TemplateGroup {
  Delimiter delimiter;
  std::vector<Template::Node> body;
  std::size_t trees;  // the body's trees at the top, each hole counted once
  // The body's trees, permanent, when it has some and no hole at any
  // depth: a call-site expansion shares them instead of copying them again.
  // Owned.
  TokenStream* fixed;
};

struct Template::Node {
  OneOf<TreeRun, Hole, Repetition, TemplateGroup> kind;
};

namespace {

[[noreturn]] void bad_template(const std::string& why) {
  throw std::logic_error("malformed template: " + why);
}

std::vector<Template::Node> parse_nodes(const TokenStream& stream);

// How many trees the nodes make at their own level, holes and repetitions
// counted as one: what an expansion reserves.
std::size_t template_trees(const std::vector<Template::Node>& nodes) {
  std::size_t n = 0;
  for (const Template::Node& node : nodes) {
    const TreeRun* run = get_if<TreeRun>(&node.kind);
    n += run != nullptr ? run->trees.size() : 1;
  }
  return n;
}

void push_template_tree(std::vector<Template::Node>& nodes, const TokenTree& tree) {
  if (nodes.empty() || !holds_alternative<TreeRun>(nodes.back().kind)) nodes.push_back({TreeRun{}});
  get<TreeRun>(nodes.back().kind).trees.push(tree);
}

// `#( ... )` followed by `*` or by one separator and `*`; returns how many
// trees after the group belong to the repetition, or 0 when it is none.
std::size_t repetition_suffix(const TokenStream& s, std::size_t after) {
  if (after < s.size() && s[after].is_punct('*')) return 1;
  if (after + 1 < s.size() && s[after].punct() != nullptr && s[after + 1].is_punct('*')) return 2;
  return 0;
}

std::vector<Template::Node> parse_nodes(const TokenStream& s) {
  std::vector<Template::Node> nodes;
  for (std::size_t i = 0; i < s.size(); ++i) {
    const TokenTree& tree = s[i];
    if (tree.is_punct('#') && i + 1 < s.size()) {
      const TokenTree& next = s[i + 1];
      if (const Ident* name = next.ident(); name != nullptr && !name->raw) {
        nodes.push_back({Hole{name->name}});
        ++i;
        continue;
      }
      const Group* group = next.group();
      if (group != nullptr && group->delimiter == Delimiter::Parenthesis) {
        if (std::size_t suffix = repetition_suffix(s, i + 2)) {
          Repetition rep{parse_nodes(group->stream), std::nullopt, 0};
          rep.trees = template_trees(rep.body);
          if (suffix == 2) rep.separator = *s[i + 2].punct();
          nodes.push_back({std::move(rep)});
          i += 1 + suffix;
          continue;
        }
      }
    }
    if (const Group* group = tree.group()) {
      std::vector<Template::Node> body = parse_nodes(group->stream);
      std::size_t trees = template_trees(body);
      nodes.push_back({TemplateGroup{group->delimiter, std::move(body), trees, nullptr}});
    } else {
      push_template_tree(nodes, tree);
    }
  }
  return nodes;
}

class Expander {
 public:
  Expander(Bindings bindings, Span span) : bindings_(bindings), span_(span) {}

  void expand(const std::vector<Template::Node>& nodes, TokenStream& out) {
    for (const Template::Node& node : nodes) emit_node(node, out);
  }

  // Expands `nodes` into the empty `out`, with room made at once for their
  // own trees, each hole counted once (`trees`). The room is made after a
  // leading hole, whose stream `out` may take over whole, and only when
  // more nodes follow it.
  void expand_into(const std::vector<Template::Node>& nodes, std::size_t trees, TokenStream& out) {
    auto node = nodes.begin();
    if (node != nodes.end() && holds_alternative<Hole>(node->kind)) emit_node(*node++, out);
    if (node != nodes.end()) out.reserve(trees);
    for (; node != nodes.end(); ++node) emit_node(*node, out);
  }

 private:
  // The kinds tested in turn, inline: no call through `visit` per node.
  void emit_node(const Template::Node& node, TokenStream& out) {
    if (const auto* run = get_if<TreeRun>(&node.kind)) {
      emit(*run, out);
    } else if (const auto* hole = get_if<Hole>(&node.kind)) {
      emit(*hole, out);
    } else if (const auto* group = get_if<TemplateGroup>(&node.kind)) {
      emit(*group, out);
    } else {
      emit(*get_if<Repetition>(&node.kind), out);
    }
  }

  // The template's own trees have the call-site span already.
  void emit(const TreeRun& run, TokenStream& out) {
    std::size_t at = out.size();
    out.append(run.trees.begin(), run.trees.end());
    if (span_ == Span::call_site() || at == out.size()) return;
    // The trees are unshared by the first `tree_mut` and stay so.
    TokenTree* tree = &out.tree_mut(at);
    for (TokenTree* end = tree + (out.size() - at); tree != end; ++tree) tree->set_span(span_);
  }

  void emit(const TemplateGroup& group, TokenStream& out) {
    if (group.fixed != nullptr && span_ == Span::call_site()) {
      out.push(Group{group.delimiter, *group.fixed, span_});
      return;
    }
    TokenStream inner;
    expand_into(group.body, group.trees, inner);
    out.push(Group{group.delimiter, std::move(inner), span_});
  }

  void emit(const Hole& hole, TokenStream& out) {
    // A sole use is outside every repetition: the binding itself.
    const Arg& bound = lookup(hole.name);
    if (hole.sole && bound.handed_over()) {
      bound.move_into(out);
      return;
    }
    current(bound).print(out);
  }

  void emit(const Repetition& rep, TokenStream& out) {
    Optional<std::size_t> count;
    count_lists(rep.body, count);
    if (!count) bad_template("a repetition uses no list");
    // Room for the elements at once: the body's trees for each, a hole
    // counted once, and a tree more for its separator.
    out.reserve(out.size() + *count * (rep.trees + 1));
    for (std::size_t i = 0; i < *count; ++i) {
      if (i > 0 && rep.separator) {
        // Lexed before the `*`, the separator reads as Joint; between
        // elements it stands alone.
        Punct sep = *rep.separator;
        sep.spacing = Spacing::Alone;
        sep.span = span_;
        out.push(sep);
      }
      indices_.push_back(i);
      expand(rep.body, out);
      indices_.pop_back();
    }
  }

  const Arg& lookup(const std::string& name) const {
    for (const Binding& b : bindings_) {
      if (b.name == name) return b.value;
    }
    throw std::logic_error("template variable `#" + name + "` has no binding");
  }

  // The value a name stands for at the current repetition depth: a list is
  // indexed by each enclosing repetition in turn, until it is no list.
  Arg current(const Arg& arg) const {
    Arg a = arg;
    for (std::size_t depth = 0; depth < indices_.size() && a.is_list(); ++depth) {
      a = a.item(indices_[depth]);
    }
    return a;
  }

  // The length of the lists that the names in `nodes` stand for at the next
  // depth; they must all agree.
  void count_lists(const std::vector<Template::Node>& nodes, Optional<std::size_t>& count) const {
    for (const Template::Node& node : nodes) {
      if (const Hole* hole = get_if<Hole>(&node.kind)) {
        Arg arg = current(lookup(hole->name));
        if (!arg.is_list()) continue;
        if (count && *count != arg.size()) {
          throw std::logic_error("repetition over lists of different lengths at `#" + hole->name + "`");
        }
        count = arg.size();
      } else if (const auto* group = get_if<TemplateGroup>(&node.kind)) {
        count_lists(group->body, count);
      } else if (const auto* rep = get_if<Repetition>(&node.kind)) {
        // Names of a nested repetition are lists of lists: at this depth
        // they count like any other list.
        count_lists(rep->body, count);
      }
    }
  }

  Bindings bindings_;
  Span span_;
  // For each enclosing repetition, the element being printed.
  std::vector<std::size_t> indices_;
};

// How often a template uses each name: a few names, so a list.
struct NameUses {
  std::string name;
  int uses = 0;
};

int& uses_of(std::vector<NameUses>& uses, const std::string& name) {
  for (NameUses& entry : uses) {
    if (entry.name == name) return entry.uses;
  }
  uses.push_back({name, 0});
  return uses.back().uses;
}

void count_template_uses(const std::vector<Template::Node>& nodes, std::vector<NameUses>& uses) {
  for (const Template::Node& node : nodes) {
    if (const Hole* hole = get_if<Hole>(&node.kind)) {
      ++uses_of(uses, hole->name);
    } else if (const auto* group = get_if<TemplateGroup>(&node.kind)) {
      count_template_uses(group->body, uses);
    } else if (const auto* rep = get_if<Repetition>(&node.kind)) {
      // Printed once per element: never a sole use.
      count_template_uses(rep->body, uses);
      count_template_uses(rep->body, uses);
    }
  }
}

void mark_sole_uses(std::vector<Template::Node>& nodes, std::vector<NameUses>& uses) {
  for (Template::Node& node : nodes) {
    if (Hole* hole = get_if<Hole>(&node.kind)) {
      hole->sole = uses_of(uses, hole->name) == 1;
    } else if (auto* group = get_if<TemplateGroup>(&node.kind)) {
      mark_sole_uses(group->body, uses);
    }
  }
}

// Whether the nodes stand for their own trees alone, holes nowhere.
bool template_fixed(const std::vector<Template::Node>& nodes) {
  for (const Template::Node& node : nodes) {
    if (holds_alternative<TreeRun>(node.kind)) continue;
    const auto* group = get_if<TemplateGroup>(&node.kind);
    if (group == nullptr || (group->fixed == nullptr && !group->body.empty())) return false;
  }
  return true;
}

// The trees of the nodes, made permanent, when they have some and no hole.
TokenStream* fixed_trees(const std::vector<Template::Node>& nodes) {
  if (!template_fixed(nodes)) return nullptr;
  TokenStream trees;
  trees.reserve(template_trees(nodes));
  Expander({}, Span::call_site()).expand(nodes, trees);
  if (trees.empty()) return nullptr;
  trees.make_permanent();
  return new TokenStream(std::move(trees));
}

void drop_fixed(TokenStream* trees) {
  if (trees == nullptr) return;
  trees->drop_permanent();
  delete trees;
}

// Calls `f` with every group of the nodes, in repetitions too, innermost
// first or outermost first. A group's kept trees share those of the groups
// within it: they are made innermost first and freed outermost first.
enum class GroupOrder { InnermostFirst, OutermostFirst };

template <class F>
void each_template_group(std::vector<Template::Node>& nodes, GroupOrder order, const F& f) {
  for (Template::Node& node : nodes) {
    if (auto* rep = get_if<Repetition>(&node.kind)) {
      each_template_group(rep->body, order, f);
    } else if (auto* group = get_if<TemplateGroup>(&node.kind)) {
      if (order == GroupOrder::OutermostFirst) f(*group);
      each_template_group(group->body, order, f);
      if (order == GroupOrder::InnermostFirst) f(*group);
    }
  }
}

}  // namespace

Template::Template(std::string_view text) {
  Lexed lexed = lex(text);
  if (lexed.error) bad_template(lexed.error->message);
  respan(lexed.tokens, Span::call_site());
  std::vector<Node> nodes = parse_nodes(lexed.tokens);
  trees_ = template_trees(nodes);
  std::vector<NameUses> uses;
  count_template_uses(nodes, uses);
  mark_sole_uses(nodes, uses);
  each_template_group(nodes, GroupOrder::InnermostFirst,
                      [](TemplateGroup& group) { group.fixed = fixed_trees(group.body); });
  fixed_ = fixed_trees(nodes);
  nodes_ = new std::vector<Node>(std::move(nodes));
}

Template::~Template() {
  drop_fixed(fixed_);
  each_template_group(*nodes_, GroupOrder::OutermostFirst,
                      [](TemplateGroup& group) { drop_fixed(group.fixed); });
  delete nodes_;
}

TokenStream Template::expand(Bindings bindings, Span span) const {
  TokenStream out;
  expand_onto(out, bindings, span);
  return out;
}

namespace {

// Room left over in an expansion's own stream: the stream is often handed
// to another template whose leading hole takes it over and appends a tree
// or two, a call's arguments or a `;`, which then need no new block.
constexpr std::size_t expansion_slack = 2;

}  // namespace

// One body for both ways to expand: the expander is compiled once. Room is
// made only in an empty stream: one with trees grows as it goes.
void Template::expand_onto(TokenStream& out, Bindings bindings, Span span) const {
  if (fixed_ != nullptr && span == Span::call_site()) {
    out.extend(*fixed_);
    return;
  }
  Expander(bindings, span).expand_into(*nodes_, out.empty() ? trees_ + expansion_slack : 0, out);
}

}  // namespace syntax
