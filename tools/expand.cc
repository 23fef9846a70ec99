// wexom-expand FILE.rs: runs the derives named in each item's
// `#[derive(...)]` through the derive core and prints what they generate, or
// their compile errors as `FILE:LINE:COL: error: MESSAGE`. The usage text
// below says the rest.

#include <algorithm>
#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "ffi/boundary.h"
#include "src/lib.h"
#include "syntax/cursor.h"
#include "syntax/lexer.h"
#include "syntax/lit.h"
#include "syntax/token.h"
#include "tools/rustfmt.h"

namespace {

using namespace syntax;

enum class Derive { Serialize, Deserialize };

struct Item {
  TokenStream tokens;  // the item as the compiler hands it to a derive
  std::vector<Derive> derives;
};

constexpr std::string_view kUsage =
    "usage: wexom-expand [--tokens] FILE.rs\n"
    "\n"
    "Runs the Serialize and Deserialize derives named in each item's\n"
    "#[derive(...)] and prints the code they generate, or their compile\n"
    "errors as FILE:LINE:COL: error: MESSAGE.\n"
    "\n"
    "Items are found at the top level of the file and inside inline modules.\n"
    "Items inside macro_rules! bodies are not expanded: they are not items\n"
    "until the macro is called.\n"
    "\n"
    "The code is formatted by rustfmt (edition 2015) when it is on the PATH;\n"
    "without it, or when it fails, the code is printed token by token.\n"
    "\n"
    "options:\n"
    "  --tokens    print the code token by token, exactly as generated\n"
    "  -h, --help  print this text\n"
    "\n"
    "Exits 1 when the file cannot be read or lexed or a derive reported\n"
    "errors, 2 on a usage error.\n";

bool is_attribute(const TokenStream& s, std::size_t i) {
  return i + 1 < s.size() && s[i].is_punct('#') && s[i + 1].group() != nullptr &&
         s[i + 1].group()->delimiter == Delimiter::Bracket;
}

// `#![...]`: an attribute of the enclosing file or module, not of the item
// that follows it.
bool is_inner_attribute(const TokenStream& s, std::size_t i) {
  return i + 2 < s.size() && s[i].is_punct('#') && s[i + 1].is_punct('!') &&
         s[i + 2].group() != nullptr && s[i + 2].group()->delimiter == Delimiter::Bracket;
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
    if (is_inner_attribute(s, i)) {
      i += 3;
      continue;
    }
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

// The compile errors in `out` about `item`, if it holds any, as the lines
// to print. An error at the end of the input carries no position of its
// own; it is shown at the item's last token.
std::vector<std::string> compile_errors(const std::string& file, const TokenStream& item,
                                        const TokenStream& out) {
  std::vector<std::string> errors;
  for (std::size_t i = 0; i + 2 < out.size(); i += 3) {
    const Group* g = out[i + 2].group();
    if (!out[i].is_ident("compile_error") || g == nullptr || g->stream.size() != 1) break;
    const Literal* message = g->stream[0].literal();
    Span at = out[i].span();
    if (at.line == 0 && !item.empty()) at = item[item.size() - 1].span();
    std::ostringstream line;
    line << file << ':' << at.line << ':' << at.column
         << ": error: " << (message ? decode_str(message->text).value_or(message->text) : "");
    errors.push_back(line.str());
  }
  return errors;
}

// What one derive made of an item: its code, or the lines of its errors.
struct Expansion {
  TokenStream code;
  std::vector<std::string> errors;
};

Expansion expand(const std::string& file, const Item& item, Derive derive) {
  Expansion result;
  try {
    result.code = derive == Derive::Serialize ? derive_serialize(item.tokens) : derive_deserialize(item.tokens);
    // What the compiler would receive through the C interface.
    regroup_fragments(result.code);
  } catch (const std::exception& e) {
    result.errors.push_back(file + ": error: the derive panicked: " + e.what());
  } catch (const ParseFailure& failure) {
    result.errors.push_back(file + ": error: the derive panicked: " +
                            ffi::escaped_parse_failure_message(failure.error));
  }
  if (result.errors.empty()) result.errors = compile_errors(file, item.tokens, result.code);
  return result;
}

std::string print_code(const TokenStream& code, bool tokens_only) {
  std::string text;
  pretty(code, text, 0);
  if (tokens_only) return text;
  return rustfmt(text).value_or(text);
}

struct Options {
  bool tokens_only = false;
  std::string file;
};

// The options and the file, or the exit status when there is nothing to
// expand: 0 after the usage text was asked for, 2 after a usage error.
std::optional<int> parse_args(int argc, char** argv, Options& options) {
  std::vector<std::string_view> files;
  for (int i = 1; i < argc; ++i) {
    std::string_view arg = argv[i];
    if (arg == "-h" || arg == "--help") {
      std::cout << kUsage;
      return 0;
    }
    if (arg == "--tokens") {
      options.tokens_only = true;
    } else if (arg.starts_with('-')) {
      std::cerr << "wexom-expand: unknown option `" << arg << "`\n\n" << kUsage;
      return 2;
    } else {
      files.push_back(arg);
    }
  }
  if (files.size() != 1) {
    std::cerr << kUsage;
    return 2;
  }
  options.file = files[0];
  return std::nullopt;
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
  Options options;
  if (std::optional<int> status = parse_args(argc, argv, options)) return *status;
  const std::string& file = options.file;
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
    // Both derives parse the same item, so they mostly report the same
    // errors: each is shown once.
    std::vector<std::string> shown;
    for (Derive derive : item.derives) {
      Expansion expansion = expand(file, item, derive);
      for (const std::string& error : expansion.errors) {
        if (std::find(shown.begin(), shown.end(), error) != shown.end()) continue;
        shown.push_back(error);
        std::cout << error << '\n';
        ++errors;
      }
      if (expansion.errors.empty()) std::cout << print_code(expansion.code, options.tokens_only) << '\n';
    }
  }
  return errors == 0 ? 0 : 1;
}
