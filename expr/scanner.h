// The formula scanner: one per thread, each with its input and its last token of its own.
#pragma once

#include "expr/expression.h"

#include <string>

namespace vantrelo {

// Token codes handed to the parser; single characters stand for themselves.
enum token_code : int {
    token_end = 0,
    token_function = 258,
    token_variable = 259,
    token_number = 260,
};

// The semantic value of this thread's last token: only the member that belongs to the token is
// written.
extern thread_local Node token_value;

// Installs a private copy of text as this thread's input, dropping whatever was left of the
// previous one.
void scan_text(const std::string &text);
// The next token code, 0 at and after the end of the input. The characters that no token takes
// are skipped, each sent to skipped as itself.
int next_token(const message_sink &skipped = {});

} // namespace vantrelo
