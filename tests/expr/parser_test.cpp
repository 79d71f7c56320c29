#include "expr/expression.h"
#include "node_text.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace vantrelo {

namespace {

constexpr const char *syntax_error = "ERREUR: syntax error\n";
constexpr const char *stack_overflow = "ERREUR: parser stack overflow\n";

// The line the sink receives for an error that is told in full.
std::string told(const std::string &message) { return "ERREUR: " + message + "\n"; }

struct parse_case {
    std::string text;
    std::string nodes;
    std::string echoed; // the blanks skipped before the parse ended
    parse_outcome outcome;
    std::string message = "";
    int column = 0;
};

// What the sink receives after the blanks: a syntax error and a stack overflow keep the lines
// that callers have always read, the other errors are told in full.
std::string error_line(const parse_case &row) {
    switch (row.outcome) {
    case parse_outcome::accepted:
        return "";
    case parse_outcome::syntax_error:
        return syntax_error;
    case parse_outcome::stack_overflow:
        return stack_overflow;
    default:
        return told(row.message);
    }
}

struct parsed {
    expression e;
    std::string output;
};

parsed parse_capturing(const std::string &text) {
    std::string output;
    expression e(text, [&output](std::string_view message) { output += message; });
    return {e, output};
}

std::string repeated(const std::string &piece, int count) {
    std::string out;
    for (int i = 0; i < count; ++i)
        out += piece;
    return out;
}

std::string nested_parentheses(int depth) {
    return repeated("(", depth) + "x" + repeated(")", depth);
}

// The nodes of n unary minus signs before x: the variable, then one 'N' over the node before it.
std::string negations_of_x(int count) {
    std::string out = "0 V x";
    for (int i = 1; i <= count; ++i) {
        out += "; " + std::to_string(i) + " N (" + std::to_string(i - 1) + ")";
    }
    return out;
}

const parse_case parse_cases[] = {
    {"x", "0 V x", "", parse_outcome::accepted},
    {"x+y", "0 V x; 1 V y; 2 + (0, 1)", "", parse_outcome::accepted},
    {"x^2", "0 V x; 1 r 2; 2 P (0, 1)", "", parse_outcome::accepted},
    {"(x)", "0 V x", "", parse_outcome::accepted},
    {"(1-y)*Cos(x)+1/2*x",
     "0 r 1; 1 V y; 2 - (0, 1); 3 V x; 4 C (3); 5 * (2, 4); 6 r 1; 7 r 2; 8 / (6, 7); 9 V x; "
     "10 * (8, 9); 11 + (5, 10)",
     "", parse_outcome::accepted},
    {"x+y*z", "0 V x; 1 V y; 2 V z; 3 * (1, 2); 4 + (0, 3)", "", parse_outcome::accepted},
    {"a^b^c", "0 V a; 1 V b; 2 P (0, 1); 3 V c; 4 P (2, 3)", "", parse_outcome::accepted},
    {"-x^2", "0 V x; 1 N (0); 2 r 2; 3 P (1, 2)", "", parse_outcome::accepted},
    {"-x*y", "0 V x; 1 N (0); 2 V y; 3 * (1, 2)", "", parse_outcome::accepted},
    {"x^-2", "0 V x; 1 r 2; 2 N (1); 3 P (0, 2)", "", parse_outcome::accepted},
    {"x*-y", "0 V x; 1 V y; 2 N (1); 3 * (0, 2)", "", parse_outcome::accepted},
    {"x-y-z", "0 V x; 1 V y; 2 - (0, 1); 3 V z; 4 - (2, 3)", "", parse_outcome::accepted},
    {"sqrt(x) + tan(y)", "0 V x; 1 R (0); 2 V y; 3 T (2); 4 + (1, 3)", "  ",
     parse_outcome::accepted},
    {"x\t*\ty\r\n", "0 V x; 1 V y; 2 * (0, 1)", "\t\t\r\n", parse_outcome::accepted},
    // Both decimal points.
    {"1.5*x", "0 r 1.5; 1 V x; 2 * (0, 1)", "", parse_outcome::accepted},
    {"1,5*x", "0 r 1.5; 1 V x; 2 * (0, 1)", "", parse_outcome::accepted},
    {"x^2.5e1", "0 V x; 1 r 25; 2 P (0, 1)", "", parse_outcome::accepted},
    // Syntax errors: at the token the parser stopped at, or one past the end of the text.
    {"", "", "", parse_outcome::syntax_error, "syntax error at column 1", 1},
    {"x+", "0 V x", "", parse_outcome::syntax_error, "syntax error at column 3", 3},
    {"x+ ", "0 V x", " ", parse_outcome::syntax_error, "syntax error at column 4", 4},
    {"x+y)", "0 V x; 1 V y; 2 + (0, 1)", "", parse_outcome::syntax_error,
     "syntax error at column 4", 4},
    {"2x", "0 r 2", "", parse_outcome::syntax_error, "syntax error at column 2", 2},
    {"sin x", "", " ", parse_outcome::syntax_error, "syntax error at column 5", 5},
    {"log(x)", "0 V log", "", parse_outcome::syntax_error, "syntax error at column 4", 4},
    {"x;", "0 V x", "", parse_outcome::syntax_error, "syntax error at column 3", 3},
    {"sin(x,y)", "0 V x", "", parse_outcome::syntax_error, "syntax error at column 6", 6},
    // A point that no number holds is a token of its own: a number begins and ends with digits.
    {"1.5.2", "0 r 1.5", "", parse_outcome::syntax_error, "syntax error at column 4", 4},
    {"x.5", "0 V x", "", parse_outcome::syntax_error, "syntax error at column 2", 2},
    {".5", "", "", parse_outcome::syntax_error, "syntax error at column 1", 1},
    {"3.*x", "0 r 3", "", parse_outcome::syntax_error, "syntax error at column 2", 2},
    {"1,5,2", "0 r 1.5", "", parse_outcome::syntax_error, "syntax error at column 4", 4},
    // Characters outside the syntax: the first one ends the parse, named as typed.
    {"x²", "0 V x", "", parse_outcome::unexpected_character,
     "unexpected character \"²\" at column 2", 2},
    {"x = y", "0 V x", " ", parse_outcome::unexpected_character,
     "unexpected character \"=\" at column 3", 3},
    {"x_1", "0 V x", "", parse_outcome::unexpected_character,
     "unexpected character \"_\" at column 2", 2},
    {"\xf0\x9d\x91\xa5+y", "", "", parse_outcome::unexpected_character,
     "unexpected character \"\xf0\x9d\x91\xa5\" at column 1", 1},
    {"x+y)²", "0 V x; 1 V y; 2 + (0, 1)", "", parse_outcome::syntax_error,
     "syntax error at column 4", 4},
    // Bytes that begin no UTF-8 character, and control characters, as \xNN.
    {"x*\xff", "0 V x", "", parse_outcome::unexpected_character,
     "unexpected character \"\\xFF\" at column 3", 3},
    {"x*\xc3", "0 V x", "", parse_outcome::unexpected_character,
     "unexpected character \"\\xC3\" at column 3", 3},
    {"\xe2\x82", "", "", parse_outcome::unexpected_character,
     "unexpected character \"\\xE2\" at column 1", 1},
    {"\xc0\xb2", "", "", parse_outcome::unexpected_character,
     "unexpected character \"\\xC0\" at column 1", 1},
    {"\xed\xa0\x80", "", "", parse_outcome::unexpected_character,
     "unexpected character \"\\xED\" at column 1", 1},
    {std::string("x\0y", 3), "0 V x", "", parse_outcome::unexpected_character,
     "unexpected character \"\\x00\" at column 2", 2},
    {"x\f", "0 V x", "", parse_outcome::unexpected_character,
     "unexpected character \"\\x0C\" at column 2", 2},
    {"x\x7f", "0 V x", "", parse_outcome::unexpected_character,
     "unexpected character \"\\x7F\" at column 2", 2},
    // Constants that no double holds, named as typed; a long one is cut.
    {"1e999", "", "", parse_outcome::number_too_large, "number \"1e999\" is too large at column 1",
     1},
    {"x*1,8e308", "0 V x", "", parse_outcome::number_too_large,
     "number \"1,8e308\" is too large at column 3", 3},
    {std::string(400, '9'), "", "", parse_outcome::number_too_large,
     "number \"" + std::string(32, '9') + "...\" is too large at column 1", 1},
    {"1,7976931348623157e308", "0 r 1.79769e+308", "", parse_outcome::accepted},
    {nested_parentheses(196), "0 V x", "", parse_outcome::accepted},
    {nested_parentheses(197), "0 V x", "", parse_outcome::stack_overflow, "parser stack overflow",
     199},
    {repeated("-", 197) + "x", negations_of_x(197), "", parse_outcome::accepted},
    {repeated("-", 198) + "x", "", "", parse_outcome::stack_overflow, "parser stack overflow", 199},
};

TEST(Parser, NodeSequencesMessagesAndOutcomes) {
    for (const parse_case &row : parse_cases) {
        SCOPED_TRACE(row.text.substr(0, 40));
        const parsed p = parse_capturing(row.text);
        EXPECT_EQ(node_text(p.e.nodes), row.nodes);
        EXPECT_EQ(p.output, row.echoed + error_line(row));
        EXPECT_EQ(p.e.outcome, row.outcome);
        EXPECT_EQ(p.e.error.message, row.message);
        EXPECT_EQ(p.e.error.column, row.column);
        EXPECT_EQ(p.e.text, row.text) << "the text is kept as typed";
    }
}

// Each skipped blank is one message, each error another, in the order they arise.
TEST(Parser, MessagesArriveOneByOneInOrder) {
    std::vector<std::string> messages;
    const message_sink sink = [&messages](std::string_view m) { messages.emplace_back(m); };
    const expression e("x \t+\n", sink);
    EXPECT_EQ(messages, (std::vector<std::string>{" ", "\t", "\n", syntax_error}));
    messages.clear();
    const expression unexpected("x = y + 1", sink);
    EXPECT_EQ(messages,
              (std::vector<std::string>{" ", told("unexpected character \"=\" at column 3")}))
        << "nothing after the character that ends the parse";
    messages.clear();
    expression again;
    again.text = nested_parentheses(197);
    again.parse_text(sink);
    EXPECT_EQ(messages, std::vector<std::string>{stack_overflow});
}

// Without a sink the messages are dropped: the library writes nothing to the standard streams.
TEST(Parser, NothingIsPrintedWithoutASink) {
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    const expression e("sin x, y)");
    const expression unexpected("x²");
    const expression too_large("1e999");
    expression again;
    again.text = nested_parentheses(197);
    again.parse_text();
    const std::string out = testing::internal::GetCapturedStdout();
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(e.outcome, parse_outcome::syntax_error);
    EXPECT_EQ(unexpected.outcome, parse_outcome::unexpected_character);
    EXPECT_EQ(too_large.outcome, parse_outcome::number_too_large);
    EXPECT_EQ(again.outcome, parse_outcome::stack_overflow);
    EXPECT_EQ(out, "");
    EXPECT_EQ(err, "");
}

struct constant_case {
    const char *text;
    double value;
};

// Either decimal point; one too small for a double reads as the nearest, subnormal or 0.
const constant_case constant_cases[] = {
    {"2,5e-1", 0.25},   {"2.5e-1", 0.25}, {"1.1", 1.1},   {"0,1", 0.1},
    {"1e-310", 1e-310}, {"1e-400", 0.0},  {"0e999", 0.0}, {"4,9e-324", 4.9e-324},
};

TEST(Parser, ConstantsKeepTheirValue) {
    for (const constant_case &row : constant_cases) {
        SCOPED_TRACE(row.text);
        const parsed p = parse_capturing(row.text);
        EXPECT_EQ(p.e.outcome, parse_outcome::accepted);
        ASSERT_EQ(p.e.nodes.size(), 1u);
        EXPECT_EQ(p.e.nodes[0].value, row.value);
    }
}

// The error of the text parsed last: an accepted parse clears the one before.
TEST(Parser, ReparsingClearsTheError) {
    expression e("x+");
    ASSERT_EQ(e.error.column, 3);
    e.text = "x";
    e.parse_text();
    EXPECT_EQ(e.outcome, parse_outcome::accepted);
    EXPECT_EQ(e.error.message, "");
    EXPECT_EQ(e.error.column, 0);
}

TEST(Parser, ReparsingStartsFromAnEmptyWorkArea) {
    const parsed first = parse_capturing("x+y");
    const parsed second = parse_capturing("x");
    EXPECT_EQ(node_text(second.e.nodes), "0 V x");
    EXPECT_EQ(node_text(first.e.nodes), "0 V x; 1 V y; 2 + (0, 1)");
}

TEST(Parser, CopiesAreIndependent) {
    const expression original("x+y");
    expression copy = original;
    copy.nodes[0].kind = 'r';
    copy.nodes.pop_back();
    EXPECT_EQ(node_text(original.nodes), "0 V x; 1 V y; 2 + (0, 1)");
}

} // namespace

} // namespace vantrelo
