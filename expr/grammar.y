%{
#include "expr/expression.h"
#include "expr/scanner.h"

#include <cstring>
#include <string>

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

void yyerror(const message_sink &messages, const char *message) {
    if (messages)
        messages(std::string("ERREUR: ") + message + "\n");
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
    if (payload != nullptr && kind == 'r') node.value = payload->value;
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
%define parse.error simple
%parse-param {const vantrelo::message_sink &messages}
%lex-param {const vantrelo::message_sink &messages}

%token FUNCTION 258
%token VARIABLE 259
%token NUMBER 260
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

namespace vantrelo {
namespace {

// The parser's lookahead value is a copy of the scanner's token value.
int formula_yylex(Node *value, const message_sink &messages) {
    const int token = next_token(messages);
    *value = token_value;
    return token;
}

} // namespace

int parse(const message_sink &messages) { return formula_yyparse(messages); }

} // namespace vantrelo
