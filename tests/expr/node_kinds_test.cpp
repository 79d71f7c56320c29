#include "expr/node_kinds.h"
#include "expr/scanner.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace vantrelo {

namespace {

std::string upper(std::string word) {
    for (char &c : word)
        c = static_cast<char>(c - 'a' + 'A');
    return word;
}

std::string capitalised(std::string word) {
    word[0] = upper(word.substr(0, 1))[0];
    return word;
}

// Lower case but for the last letter: none of the three spellings of a word of two letters or more.
std::string mixed(std::string word) {
    word.back() = upper(word.substr(word.size() - 1))[0];
    return word;
}

// "F:" and the kind of a lone function token, "V:" and the name of a lone variable, else "?".
std::string lone_token(const std::string &text) {
    scan_text(text);
    const int token = next_token();
    std::string out = "?";
    if (token == token_function)
        out = std::string("F:") + token_value.kind;
    if (token == token_variable)
        out = std::string("V:") + token_value.name;
    return next_token() == token_end ? out : "?";
}

TEST(NodeKinds, FunctionWordsScanInTheirThreeSpellingsOnly) {
    int functions = 0;
    for (const node_kind &row : node_kinds) {
        if (row.word.empty())
            continue;
        ++functions;
        const std::string word(row.word);
        SCOPED_TRACE(word);
        const std::string function = std::string("F:") + row.kind;
        EXPECT_EQ(lone_token(word), function);
        EXPECT_EQ(lone_token(capitalised(word)), function);
        EXPECT_EQ(lone_token(upper(word)), function);
        for (const std::string &name : {word + "x", word + "2", mixed(word), "z" + word})
            EXPECT_EQ(lone_token(name), "V:" + name);
    }
    EXPECT_EQ(functions, 10);
}

// Leaves and one-child kinds as the walks have always taken them; every other character of the
// table has two children, and a character outside it names no kind.
TEST(NodeKinds, EveryCharacterHasItsRowOrNone) {
    for (int c = 0; c < 256; ++c) {
        const char kind = static_cast<char>(c);
        SCOPED_TRACE(c);
        EXPECT_EQ(is_leaf_kind(kind), c != 0 && std::strchr("rV", kind) != nullptr);
        EXPECT_EQ(is_unary_kind(kind), c != 0 && std::strchr("2ACELNRSThi", kind) != nullptr);
        const node_op op = op_of(kind);
        const bool binary = c != 0 && std::strchr("+-*/P", kind) != nullptr;
        if (!is_leaf_kind(kind) && !is_unary_kind(kind) && !binary) {
            EXPECT_EQ(op, node_op::unknown);
            continue;
        }
        ASSERT_NE(op, node_op::unknown);
        EXPECT_EQ(kind_of(op), kind);
        EXPECT_EQ(kind_row(op).children, binary ? 2 : is_unary_kind(kind) ? 1 : 0);
    }
}

} // namespace

} // namespace vantrelo
