#include "src/internals/ctxt.h"

#include "syntax/panic.h"

namespace internals {

Ctxt::Ctxt() : errors_(std::vector<syntax::Error>()), uncaught_at_creation_(std::uncaught_exceptions()) {}

Ctxt::~Ctxt() noexcept(false) {
  if (!errors_) return;
  // Throwing while another failure unwinds the stack would end the process;
  // the failure in flight is the one worth reporting.
  if (std::uncaught_exceptions() > uncaught_at_creation_) return;
  syntax::panic("forgot to check for errors");
}

void Ctxt::record(const syntax::TokenStream& tokens, std::string message) const {
  syntax::Span start = tokens.empty() ? syntax::Span::call_site() : tokens[0].span();
  syntax::Span end = tokens.size() <= 1 ? start : tokens[tokens.size() - 1].span();
  error_at(syntax::Error{std::move(message), start, end});
}

void Ctxt::error_at(syntax::Error error) const {
  if (!errors_) syntax::unreachable("error recorded after the context was checked");
  errors_->push_back(std::move(error));
}

std::vector<syntax::Error> Ctxt::check() && {
  if (!errors_) syntax::unreachable("context checked twice");
  std::vector<syntax::Error> errors = std::move(*errors_);
  errors_.reset();
  return errors;
}

}  // namespace internals
