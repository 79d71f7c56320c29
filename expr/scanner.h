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
    // Tokens that no rule of the grammar takes, so that the parse fails at them: a character
    // outside the syntax, and a number that no double holds.
    token_unexpected = 262,
    token_too_large = 263,
};

// The semantic value of this thread's last token: only the member that belongs to the token is
// written, and nothing for token_unexpected and token_too_large.
extern thread_local Node token_value;
// Where this thread's last token begins: its column, counting the characters of the input from 1
// (a UTF-8 sequence, a line end or an invalid byte is one character). At the end of the input, one
// past its last character.
extern thread_local int token_column;
// How this thread's last token_unexpected or token_too_large reads in a message: the character
// as typed, or "\xNN" for a control character or a byte that begins no UTF-8 character; the
// number as typed, cut to 32 characters and "..." when longer. Other tokens leave it as it is.
extern thread_local std::string token_shown;

// Installs a private copy of text as this thread's input, dropping whatever was left of the
// previous one; columns count from its start.
void scan_text(const std::string &text);
// The next token code, 0 at and after the end of the input. Blanks (space, tab, carriage return,
// line feed) separate tokens and are skipped, each sent to skipped as itself.
int next_token(const message_sink &skipped = {});

} // namespace vantrelo
