// The error context of one derive. Every problem in the user's input is
// recorded here as a value, located at the tokens it concerns, and reading
// goes on, so that one derive reports every problem of the definition at
// once. The driver checks the context exactly once; an unchecked context is a
// bug in the driver and ends the derive.
#pragma once

#include <exception>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "syntax/error.h"
#include "syntax/optional.h"
#include "syntax/quote.h"  // to_tokens of the token trees themselves
#include "syntax/token.h"

namespace internals {

class Ctxt {
 public:
  Ctxt();
  static Ctxt new_() { return Ctxt(); }

  // Ends the derive with "forgot to check for errors" when the context was
  // never checked, unless the derive is already ending with a failure: then
  // that first failure is the one reported.
  ~Ctxt() noexcept(false);

  Ctxt(const Ctxt&) = delete;
  Ctxt& operator=(const Ctxt&) = delete;

  // Records `message` at the tokens `thing` prints: from its first token to
  // its last, the call site when it prints none. Recording goes through a
  // shared reference because every setting holder of a reader keeps one.
  template <class Thing>
  void error_spanned_by(const Thing& thing, std::string_view message) const {
    syntax::TokenStream tokens;
    to_tokens(thing, tokens);
    record(tokens, std::string(message));
  }
  // The same with the display text of another error as the message.
  template <class Thing>
  void error_spanned_by(const Thing& thing, const syntax::Error& error) const {
    error_spanned_by(thing, std::string_view(error.message));
  }
  // A token stream is handed over rather than printed again.
  void error_spanned_by(syntax::TokenStream tokens, std::string_view message) const {
    record(tokens, std::string(message));
  }

  // An error that carries its own spans, such as a parse failure, as it is.
  void error_at(syntax::Error error) const;

  // Consumes the context: the recorded errors in recording order, never
  // sorted or merged; an empty list means the input is fine.
  std::vector<syntax::Error> check() &&;

 private:
  void record(const syntax::TokenStream& tokens, std::string message) const;

  // Present from creation until the check.
  mutable syntax::Optional<std::vector<syntax::Error>> errors_;
  // Failures already in flight when the context was made; more at
  // destruction means the derive is ending with one.
  int uncaught_at_creation_;
};

}  // namespace internals
