#include "expr/scanner.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <string_view>

namespace vantrelo {

namespace {

// The token stream of a text as "( N1 - V:y ) F:C ... ;", with the skipped characters.
struct scan_result {
    std::string tokens;
    std::string echoed;
};

scan_result scan_all(const std::string &text) {
    std::string echoed;
    const message_sink skipped = [&echoed](std::string_view c) {
        EXPECT_EQ(c.size(), 1u) << "one character at a time";
        echoed += c;
    };
    scan_text(text);
    std::ostringstream out;
    for (int token = next_token(skipped); token != token_end; token = next_token(skipped)) {
        if (out.tellp() > 0)
            out << ' ';
        switch (token) {
        case token_function:
            out << "F:" << token_value.kind;
            break;
        case token_variable:
            out << "V:" << token_value.name;
            break;
        case token_number:
            out << 'N' << token_value.value;
            break;
        default:
            out << static_cast<char>(token);
        }
    }
    const int after_end = next_token(skipped);
    EXPECT_EQ(after_end, token_end) << "the end of input keeps returning 0";
    return {out.str(), echoed};
}

struct scan_case {
    const char *text;
    const char *tokens;
    const char *echoed;
};

const scan_case scan_cases[] = {
    {"(1-y)*Cos(x)+1/2*x;", "( N1 - V:y ) * F:C ( V:x ) + N1 / N2 * V:x ;", ""},
    {"x-y*(x*cos(x)+sin(x));", "V:x - V:y * ( V:x * F:C ( V:x ) + F:S ( V:x ) ) ;", ""},
    {"x + y;", "V:x + V:y ;", "  "},
    {"x1", "V:x1", ""},
    {"x_1", "V:x N1", "_"},
    {"3,5e2", "N350", ""},
    {"2,5e-1 1e3 3,5", "N0.25 N1000 N3.5", "  "},
    {";", ";", ""},
    {"sinx cos2 sqrtx", "V:sinx V:cos2 V:sqrtx", "  "},
    {"sinh cosh sqrt sqr", "F:i F:h F:R F:2", "   "},
    {"Sinh COSH Tan ATAN exp Ln SQRT Sqr", "F:i F:h F:T F:A F:E F:L F:R F:2", "       "},
    {"sIN SqRt log", "V:sIN V:SqRt V:log", "  "},
    {"2e", "N2 V:e", ""},
    {"1.5", "N1 N5", "."},
    {"a=b,\t\n", "V:a V:b", "=,\t\n"},
    {"x^-y", "V:x ^ - V:y", ""},
    {"", "", ""},
};

TEST(Scanner, TokenStreams) {
    for (const scan_case &row : scan_cases) {
        SCOPED_TRACE(row.text);
        const scan_result result = scan_all(row.text);
        EXPECT_EQ(result.tokens, row.tokens);
        EXPECT_EQ(result.echoed, row.echoed);
    }
}

TEST(Scanner, EmbeddedNulIsEchoedAndSkipped) {
    const scan_result result = scan_all(std::string("x\0y", 3));
    EXPECT_EQ(result.tokens, "V:x V:y");
    EXPECT_EQ(result.echoed, std::string(1, '\0'));
}

TEST(Scanner, LongIdentifierIsCutToNineteenCharacters) {
    const scan_result result = scan_all("abcdefghijklmnopqrstuvwxyz");
    EXPECT_EQ(result.tokens, "V:abcdefghijklmnopqrs");
}

TEST(Scanner, NewTextReplacesUnreadInput) {
    scan_text("x+y");
    EXPECT_EQ(next_token(), token_variable);
    EXPECT_EQ(scan_all("z").tokens, "V:z");
}

TEST(Scanner, OnlyTheTokensMemberIsWritten) {
    scan_text("2 x");
    ASSERT_EQ(next_token(), token_number);
    ASSERT_EQ(next_token(), token_variable);
    EXPECT_EQ(token_value.value, 2.0) << "a variable leaves the earlier number in place";
}

} // namespace

} // namespace vantrelo
