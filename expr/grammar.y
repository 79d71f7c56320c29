%{
#include "expr/expression.h"
#include "expr/scanner.h"

#include <cstring>
#include <string>

// The skeleton defines yypcontext_expected_tokens for error messages that list what the parser
// expected; these name the token it stopped at instead.
#pragma GCC diagnostic ignored "-Wunused-function"

// The stacks hold 200 entries and do not grow: deeper formulas are refused as an overflow.
#define YYINITDEPTH 200
#define YYMAXDEPTH 200

namespace vantrelo {
namespace {

// The skeleton's wording for a full stack is not the one users see.
const char *map_message(const char *message) {
    if (std::strcmp(message, "memory exhausted") == 0) return "parser stack overflow";
    return message;
}

void tell(const message_sink &messages, const std::string &line) {
    if (messages)
        messages("ERREUR: " + line + "\n");
}

std::string at_column(int column) { return " at column " + std::to_string(column); }

// The stacks are full: the last token read is where the parse stopped.
void yyerror(const message_sink &messages, parse_outcome &outcome, parse_error &error,
             const char *message) {
    outcome = parse_outcome::stack_overflow;
    error = {message, token_column};
    tell(messages, message);
}

int formula_yylex(Node *value, const message_sink &messages);

// Appends a node built from its kind, children and (for leaves) the token's payload; returns its position.
int append_node(char kind, int left, int right, const Node *payload = nullptr) {
    Node node;
    node.kind = kind;
    node.index = static_cast<int>(parse_nodes.size());
    node.left = left;
    node.right = right;
    if (payload != nullptr && kind == 'V') std::memcpy(node.name, payload->name, sizeof node.name);
    if (payload != nullptr && kind == 'r') {
        node.value = payload->value;
        node.rounding = payload->rounding;
    }
    parse_nodes.push_back(node);
    return node.index;
}

} // namespace
} // namespace vantrelo

using vantrelo::append_node;
using vantrelo::yyerror;
using vantrelo::formula_yylex;

#define YY_(Msgid) vantrelo::map_message(Msgid)
%}

%define api.prefix {formula_yy}
%define api.pure full
%define api.value.type {vantrelo::Node}
%define parse.error custom
%parse-param {const vantrelo::message_sink &messages}
%parse-param {vantrelo::parse_outcome &outcome}
%parse-param {vantrelo::parse_error &error}
%lex-param {const vantrelo::message_sink &messages}

%token FUNCTION 258
%token VARIABLE 259
%token NUMBER 260
%token UNEXPECTED 262
%token TOO_LARGE 263
%left '+' '-'
%left '*' '/'
%left '^'
%left UMINUS 261

%%

formula
    : %empty
    | expr ';'
    ;

expr
    : VARIABLE              { $$.index = append_node('V', -1, -1, &$1); }
    | NUMBER                { $$.index = append_node('r', -1, -1, &$1); }
    | expr '^' expr         { $$.index = append_node('P', $1.index, $3.index); }
    | expr '+' expr         { $$.index = append_node('+', $1.index, $3.index); }
    | expr '-' expr         { $$.index = append_node('-', $1.index, $3.index); }
    | expr '*' expr         { $$.index = append_node('*', $1.index, $3.index); }
    | expr '/' expr         { $$.index = append_node('/', $1.index, $3.index); }
    | '-' expr %prec UMINUS { $$.index = append_node('N', $2.index, -1); }
    | FUNCTION '(' expr ')' { $$.index = append_node($1.kind, $3.index, -1); }
    | '(' expr ')'          { $$ = $2; }
    ;

%%

// The skeleton declares this one outside any namespace. The parse fails at its lookahead, the
// scanner's last token. A token that no rule takes says why itself; the line of a plain syntax
// error keeps the wording that callers have always read.
static int yyreport_syntax_error(const yypcontext_t *context,
                                 const vantrelo::message_sink &messages,
                                 vantrelo::parse_outcome &outcome, vantrelo::parse_error &error) {
    using namespace vantrelo;
    error.column = token_column;
    switch (yypcontext_token(context)) {
    case YYSYMBOL_UNEXPECTED:
        outcome = parse_outcome::unexpected_character;
        error.message = "unexpected character \"" + token_shown + "\"" + at_column(token_column);
        tell(messages, error.message);
        break;
    case YYSYMBOL_TOO_LARGE:
        outcome = parse_outcome::number_too_large;
        error.message = "number \"" + token_shown + "\" is too large" + at_column(token_column);
        tell(messages, error.message);
        break;
    default:
        outcome = parse_outcome::syntax_error;
        error.message = "syntax error" + at_column(token_column);
        tell(messages, "syntax error");
    }
    return 0;
}

namespace vantrelo {
namespace {

// The parser's lookahead value is a copy of the scanner's token value.
int formula_yylex(Node *value, const message_sink &messages) {
    const int token = next_token(messages);
    *value = token_value;
    return token;
}

} // namespace

parse_outcome parse(parse_error &error, const message_sink &messages) {
    parse_outcome outcome = parse_outcome::accepted;
    formula_yyparse(messages, outcome, error);
    return outcome;
}

} // namespace vantrelo
