/*
 * Drives the scanner through its calling protocol: scan_text takes a text, then next_token is
 * called until it returns token_end. Only the token's code is returned; its details are left in
 * token_value, token_shown and token_column, so they are read before the next call. scan_all
 * flattens a whole text into one line of tagged tokens plus the skipped characters, which the
 * tables compare, while the column and member tests call next_token directly. The scanner keeps
 * its place between calls, so each test begins by giving it a text of its own.
 */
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
    // The sink appends to echoed by reference, so skipped characters collect across all the calls
    // below, in input order. Blanks reach it; unexpected characters do not, as they come back as
    // tokens.
    const message_sink skipped = [&echoed](std::string_view c) {
        EXPECT_EQ(c.size(), 1u) << "one character at a time";
        echoed += c;
    };
    scan_text(text);
    std::ostringstream out;
    for (int token = next_token(skipped); token != token_end; token = next_token(skipped)) {
        // The stream position is 0 only before the first token, so separators fall between tokens
        // and an empty text gives an empty string.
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
            // Default stream formatting decides the expected spelling: 3,5e2 is read as 350 and
            // appears as N350, while 1e308 appears as N1e+308.
            out << 'N' << token_value.value;
            break;
        case token_unexpected:
            out << "?:" << token_shown;
            break;
        case token_too_large:
            out << "!:" << token_shown;
            break;
        default:
            // The remaining tokens are the character's own code. Without the cast, the int would
            // be written as a number instead of a sign such as "(".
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

// A point or comma joins a number only between digits: "1.5.2" gives 1.5, a lone point, then 2,
// and "5." gives 5 and a point. Function names match whole words in certain spellings, so "sinx"
// and "sIN" are variables. A refused number is shown as written up to 32 characters, then "...".
const scan_case scan_cases[] = {
    {"(1-y)*Cos(x)+1/2*x;", "( N1 - V:y ) * F:C ( V:x ) + N1 / N2 * V:x ;", ""},
    {"x-y*(x*cos(x)+sin(x));", "V:x - V:y * ( V:x * F:C ( V:x ) + F:S ( V:x ) ) ;", ""},
    {"x + y;", "V:x + V:y ;", "  "},
    {"x1", "V:x1", ""},
    {"x_1", "V:x ?:_ N1", ""},
    {"3,5e2", "N350", ""},
    {"2,5e-1 1e3 3,5", "N0.25 N1000 N3.5", "  "},
    {";", ";", ""},
    {"sinx cos2 sqrtx", "V:sinx V:cos2 V:sqrtx", "  "},
    {"sinh cosh sqrt sqr", "F:i F:h F:R F:2", "   "},
    {"Sinh COSH Tan ATAN exp Ln SQRT Sqr", "F:i F:h F:T F:A F:E F:L F:R F:2", "       "},
    {"sIN SqRt log", "V:sIN V:SqRt V:log", "  "},
    {"2e", "N2 V:e", ""},
    {"1.5 3.5e2 2.5E-1", "N1.5 N350 N0.25", "  "},
    {"1.5.2 1,5,2", "N1.5 . N2 N1.5 , N2", " "},
    {"x.5 .5 5. 5.e1", "V:x . N5 . N5 N5 . N5 . V:e1", "   "},
    {"a=b,\t\r\n", "V:a ?:= V:b ,", "\t\r\n"},
    {"x^-y", "V:x ^ - V:y", ""},
    {"x\xc2\xb2 \xc3\xa9t\xc3\xa9", "V:x ?:\xc2\xb2 ?:\xc3\xa9 V:t ?:\xc3\xa9", " "},
    {"\xe2\x88\x9a\xf0\x9d\x91\xa5", "?:\xe2\x88\x9a ?:\xf0\x9d\x91\xa5", ""},
    {"\xff\x80\xc3x\xe2\x88", "?:\\xFF ?:\\x80 ?:\\xC3 V:x ?:\\xE2 ?:\\x88", ""},
    {"\xc1\xbf\xe0\x9f\xbf\xed\xa0\x80\xf4\x90\x80\x80",
     "?:\\xC1 ?:\\xBF ?:\\xE0 ?:\\x9F ?:\\xBF ?:\\xED ?:\\xA0 ?:\\x80 ?:\\xF4 ?:\\x90 ?:\\x80 "
     "?:\\x80",
     ""},
    {"\x01\x1b\x7f\v", "?:\\x01 ?:\\x1B ?:\\x7F ?:\\x0B", ""},
    {"1e999 1e308 1e-400", "!:1e999 N1e+308 N0", "  "},
    {"123456789012345678901234567890123e300", "!:12345678901234567890123456789012...", ""},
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

TEST(Scanner, EmbeddedNulIsUnexpected) {
    // The explicit length keeps the zero byte and the y after it; built from the bare literal, the
    // string would end after x.
    const scan_result result = scan_all(std::string("x\0y", 3));
    EXPECT_EQ(result.tokens, "V:x ?:\\x00 V:y");
    EXPECT_EQ(result.echoed, "");
}

struct column_case {
    const char *text;
    const char *columns; // of each token, then of the end
};

// Columns count characters from 1: a UTF-8 sequence or an invalid byte is one, blanks count.
const column_case column_cases[] = {
    {"", "1"},
    {"x", "1 2"},
    {"sin(x1) + 2,5e3", "1 4 5 7 9 11 16"},
    {"x  ", "1 4"},
    {"\t\nx", "3 4"},
    {"\xc3\xa9x\xe2\x88\x9ay\xf0\x9d\x91\xa5z", "1 2 3 4 5 6 7"},
    {"\xff\xc3x", "1 2 3 4"},
    {"1e999+1.5.", "1 6 7 10 11"},
};

// In "sin(x1) + 2,5e3" the number starts at column 11 and has five characters, which puts the end
// at 16.
TEST(Scanner, TokenColumns) {
    for (const column_case &row : column_cases) {
        SCOPED_TRACE(row.text);
        scan_text(row.text);
        std::ostringstream columns;
        int token;
        // Testing after the body lets the end token's column be recorded too, so even an empty
        // text yields one column, 1.
        do {
            token = next_token();
            if (columns.tellp() > 0)
                columns << ' ';
            columns << token_column;
        } while (token != token_end);
        EXPECT_EQ(columns.str(), row.columns);
        const int end = token_column;
        EXPECT_EQ(next_token(), token_end);
        EXPECT_EQ(token_column, end) << "the end keeps its column";
    }
}

TEST(Scanner, LongIdentifierIsCutToNineteenCharacters) {
    const scan_result result = scan_all("abcdefghijklmnopqrstuvwxyz");
    EXPECT_EQ(result.tokens, "V:abcdefghijklmnopqrs");
}

// Here "+y" is still unread when the second text arrives, and none of it may show up before z.
TEST(Scanner, NewTextReplacesUnreadInput) {
    scan_text("x+y");
    EXPECT_EQ(next_token(), token_variable);
    EXPECT_EQ(scan_all("z").tokens, "V:z");
}

// The members of token_value are independent, so one that does not belong to the latest token
// still holds data from an earlier token. Callers must choose the member by the token code.
TEST(Scanner, OnlyTheTokensMemberIsWritten) {
    scan_text("2 x");
    ASSERT_EQ(next_token(), token_number);
    ASSERT_EQ(next_token(), token_variable);
    EXPECT_EQ(token_value.value, 2.0) << "a variable leaves the earlier number in place";
    scan_text("2 1e999");
    ASSERT_EQ(next_token(), token_number);
    ASSERT_EQ(next_token(), token_too_large);
    EXPECT_EQ(token_value.value, 2.0) << "a refused number leaves the earlier number in place";
}

} // namespace

} // namespace vantrelo
