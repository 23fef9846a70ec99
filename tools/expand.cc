// wexom-expand FILE.rs: runs the derives named in each item's
// `#[derive(...)]` through the derive core and prints what they generate, or
// their compile errors as `FILE:LINE:COL: error: MESSAGE`.
//
// Items are found at the top level of the file and inside inline modules.
// Exits 1 when the file cannot be read or lexed or a derive reported errors.

#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "ffi/boundary.h"
#include "src/lib.h"
#include "syntax/cursor.h"
#include "syntax/lexer.h"
#include "syntax/lit.h"
#include "syntax/token.h"

namespace {

using namespace syntax;

enum class Derive { Serialize, Deserialize };

struct Item {
  TokenStream tokens;  // the item as the compiler hands it to a derive
  std::vector<Derive> derives;
};

bool is_attribute(const TokenStream& s, std::size_t i) {
  return i + 1 < s.size() && s[i].is_punct('#') && s[i + 1].group() != nullptr &&
         s[i + 1].group()->delimiter == Delimiter::Bracket;
}

// The derives of ours that a `derive(...)` attribute names, by the last
// segment of each path.
bool read_derive(const TokenStream& attr, std::vector<Derive>& derives) {
  if (attr.size() != 2 || !attr[0].is_ident("derive") || attr[1].group() == nullptr) return false;
  const TokenStream& list = attr[1].group()->stream;
  for (std::size_t i = 0; i < list.size(); ++i) {
    bool last_segment = i + 1 == list.size() || list[i + 1].is_punct(',');
    if (!last_segment) continue;
    if (list[i].is_ident("Serialize")) derives.push_back(Derive::Serialize);
    if (list[i].is_ident("Deserialize")) derives.push_back(Derive::Deserialize);
  }
  return true;
}

// Where the item starting at `i` ends: after the first `;` outside groups,
// or after the first brace group outside angle brackets, so that a block in
// the generics (`<const N: usize = {1}>`) is no body.
std::size_t item_end(const TokenStream& s, std::size_t i) {
  int angles = 0;
  for (; i < s.size(); ++i) {
    if (s[i].is_punct(';')) return i + 1;
    bool arrow = s[i].is_punct('>') && i > 0 && s[i - 1].is_punct('-') &&
                 s[i - 1].punct()->spacing == Spacing::Joint;
    if (s[i].is_punct('<')) ++angles;
    if (s[i].is_punct('>') && !arrow && angles > 0) --angles;
    const Group* g = s[i].group();
    if (g != nullptr && g->delimiter == Delimiter::Brace && angles == 0) return i + 1;
  }
  return s.size();
}

void collect_items(const TokenStream& s, std::vector<Item>& items) {
  std::size_t i = 0;
  while (i < s.size()) {
    Item item;
    while (is_attribute(s, i)) {
      if (!read_derive(s[i + 1].group()->stream, item.derives)) {
        item.tokens.push(s[i]);
        item.tokens.push(s[i + 1]);
      }
      i += 2;
    }
    std::size_t end = item_end(s, i);
    bool is_mod = false;
    for (std::size_t j = i; j < end; ++j) {
      if (s[j].is_ident("mod")) is_mod = true;
      item.tokens.push(s[j]);
    }
    if (is_mod && end > i && s[end - 1].group() != nullptr) {
      collect_items(s[end - 1].group()->stream, items);
    } else if (!item.derives.empty()) {
      items.push_back(std::move(item));
    }
    i = end > i ? end : i + 1;
  }
}

void newline(std::string& out, int indent) {
  while (!out.empty() && out.back() == ' ') out.pop_back();
  out += '\n';
  out.append(static_cast<std::size_t>(indent) * 4, ' ');
}

// Prints generated code a statement a line, blocks indented.
void pretty(const TokenStream& s, std::string& out, int indent) {
  for (const TokenTree& tree : s) {
    if (const Group* g = tree.group(); g != nullptr && g->delimiter == Delimiter::Brace) {
      out += "{";
      if (!g->stream.empty()) {
        newline(out, indent + 1);
        pretty(g->stream, out, indent + 1);
        newline(out, indent);
      }
      out += "} ";
      continue;
    }
    TokenStream one;
    one.push(tree);
    out += to_string(one);
    const Punct* p = tree.punct();
    if (p != nullptr && p->spacing == Spacing::Joint) continue;
    out += ' ';
    if (p != nullptr && p->ch == ';') newline(out, indent);
  }
}

// Prints the compile errors in `out` about `item`, if it holds any; returns
// how many. An error at the end of the input carries no position of its
// own; it is shown at the item's last token.
int report_errors(const std::string& file, const TokenStream& item, const TokenStream& out) {
  int errors = 0;
  for (std::size_t i = 0; i + 2 < out.size(); i += 3) {
    const Group* g = out[i + 2].group();
    if (!out[i].is_ident("compile_error") || g == nullptr || g->stream.size() != 1) break;
    const Literal* message = g->stream[0].literal();
    Span at = out[i].span();
    if (at.line == 0 && !item.empty()) at = item[item.size() - 1].span();
    std::cout << file << ':' << at.line << ':' << at.column
              << ": error: " << (message ? decode_str(message->text).value_or(message->text) : "")
              << '\n';
    ++errors;
  }
  return errors;
}

bool read_file(const std::string& path, std::string& text) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream buffer;
  buffer << in.rdbuf();
  text = buffer.str();
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: wexom-expand FILE.rs\n";
    return 2;
  }
  std::string file = argv[1];
  std::string text;
  if (!read_file(file, text)) {
    std::cerr << file << ": cannot read the file\n";
    return 1;
  }
  // The compiler skips a byte-order mark at the start of a file.
  if (text.rfind("\xEF\xBB\xBF", 0) == 0) text.erase(0, 3);
  Lexed lexed = lex(text);
  if (lexed.error) {
    std::cout << file << ':' << lexed.error->start.line << ':' << lexed.error->start.column
              << ": error: " << lexed.error->message << '\n';
    return 1;
  }
  std::vector<Item> items;
  collect_items(lexed.tokens, items);
  int errors = 0;
  for (const Item& item : items) {
    for (Derive derive : item.derives) {
      TokenStream out;
      std::optional<std::string> panic;
      try {
        out = derive == Derive::Serialize ? derive_serialize(item.tokens) : derive_deserialize(item.tokens);
        // What the compiler would receive through the C interface.
        regroup_fragments(out);
      } catch (const std::exception& e) {
        panic = e.what();
      } catch (const ParseFailure& failure) {
        panic = ffi::escaped_parse_failure_message(failure.error);
      }
      if (panic) {
        std::cout << file << ": error: the derive panicked: " << *panic << '\n';
        ++errors;
        continue;
      }
      int found = report_errors(file, item.tokens, out);
      errors += found;
      if (found == 0) {
        std::string code;
        pretty(out, code, 0);
        std::cout << code << '\n';
      }
    }
  }
  return errors == 0 ? 0 : 1;
}
