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

struct parse_case {
    std::string text;
    std::string nodes;
    std::string output;
    parse_outcome outcome;
};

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
    {"", "", syntax_error, parse_outcome::syntax_error},
    {"x+", "0 V x", syntax_error, parse_outcome::syntax_error},
    {"x+y)", "0 V x; 1 V y; 2 + (0, 1)", syntax_error, parse_outcome::syntax_error},
    {"2x", "0 r 2", syntax_error, parse_outcome::syntax_error},
    {"sin x", "", std::string(" ") + syntax_error, parse_outcome::syntax_error},
    {"log(x)", "0 V log", syntax_error, parse_outcome::syntax_error},
    {"x;", "0 V x", syntax_error, parse_outcome::syntax_error},
    {"sin(x,y)", "0 V x", ",ERREUR: syntax error\n", parse_outcome::syntax_error},
    {nested_parentheses(196), "0 V x", "", parse_outcome::accepted},
    {nested_parentheses(197), "0 V x", stack_overflow, parse_outcome::stack_overflow},
    {repeated("-", 197) + "x", negations_of_x(197), "", parse_outcome::accepted},
    {repeated("-", 198) + "x", "", stack_overflow, parse_outcome::stack_overflow},
};

TEST(Parser, NodeSequencesMessagesAndOutcomes) {
    for (const parse_case &row : parse_cases) {
        SCOPED_TRACE(row.text.substr(0, 40));
        const parsed p = parse_capturing(row.text);
        EXPECT_EQ(node_text(p.e.nodes), row.nodes);
        EXPECT_EQ(p.output, row.output);
        EXPECT_EQ(p.e.outcome, row.outcome);
        EXPECT_EQ(p.e.text, row.text) << "the text is kept as typed";
    }
}

// Each skipped character is one message, each error another, in the order they arise.
TEST(Parser, MessagesArriveOneByOneInOrder) {
    std::vector<std::string> messages;
    const message_sink sink = [&messages](std::string_view m) { messages.emplace_back(m); };
    const expression e("x =,+", sink);
    EXPECT_EQ(messages, (std::vector<std::string>{" ", "=", ",", syntax_error}));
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
    expression again;
    again.text = nested_parentheses(197);
    again.parse_text();
    const std::string out = testing::internal::GetCapturedStdout();
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(e.outcome, parse_outcome::syntax_error);
    EXPECT_EQ(again.outcome, parse_outcome::stack_overflow);
    EXPECT_EQ(out, "");
    EXPECT_EQ(err, "");
}

TEST(Parser, ConstantsKeepTheirValue) {
    const parsed p = parse_capturing("2,5e-1*x");
    ASSERT_EQ(p.e.nodes.size(), 3u);
    EXPECT_EQ(p.e.nodes[0].value, 0.25);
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
