#include "expr/expression.h"
#include "node_text.h"
#include "random_formulas.h"

#include <gtest/gtest.h>

#include <latch>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace vantrelo {

namespace {

// All that a parse and the two derivatives give, as text.
struct outcome_text {
    std::string nodes;
    std::string messages;
    parse_outcome outcome;
    std::string error;
    std::string dx;
    std::string dy;

    bool operator==(const outcome_text &) const = default;
};

outcome_text parse_and_derive(const std::string &formula) {
    outcome_text out;
    const expression f(formula, [&out](std::string_view m) { out.messages += m; });
    out.nodes = node_text(f.nodes);
    out.outcome = f.outcome;
    out.error = f.error.message + " | " + std::to_string(f.error.column);
    const expression dx = f.derivative('x');
    const expression dy = f.derivative('y');
    out.dx = dx.text + " | " + node_text(dx.nodes);
    out.dy = dy.text + " | " + node_text(dy.nodes);
    return out;
}

// Formulas that are accepted, and some that are refused with messages along the way.
std::vector<std::string> formulas() {
    std::vector<std::string> list = {"x = y,",          "sin x", "(((x)",   "a b",           "x+y)",
                                     "2,5e-1 * sqr(y)", "1.5.2", "y*1e999", "\xc3\xa9+x\xff"};
    formula_maker maker(23);
    for (int i = 0; i < 200; ++i)
        list.push_back(maker.next(5));
    return list;
}

// The work areas, the scanner and the parser are each thread's own: two threads that parse and
// differentiate at once, the same formulas in opposite orders, get what one thread alone gets.
TEST(Threads, ParseAndDeriveOnTwoThreadsAtOnce) {
    const std::vector<std::string> list = formulas();
    std::vector<outcome_text> alone;
    for (const std::string &formula : list)
        alone.push_back(parse_and_derive(formula));

    constexpr int rounds = 5;
    std::vector<outcome_text> forward(list.size() * rounds);
    std::vector<outcome_text> backward(list.size() * rounds);
    std::latch start(2);
    std::thread first([&] {
        start.arrive_and_wait();
        for (std::size_t k = 0; k < forward.size(); ++k)
            forward[k] = parse_and_derive(list[k % list.size()]);
    });
    std::thread second([&] {
        start.arrive_and_wait();
        for (std::size_t k = 0; k < backward.size(); ++k)
            backward[k] = parse_and_derive(list[list.size() - 1 - k % list.size()]);
    });
    first.join();
    second.join();

    for (std::size_t k = 0; k < forward.size(); ++k) {
        const std::size_t i = k % list.size();
        const std::size_t j = list.size() - 1 - i;
        EXPECT_TRUE(forward[k] == alone[i]) << list[i];
        EXPECT_TRUE(backward[k] == alone[j]) << list[j];
    }
    EXPECT_EQ(alone[0].messages, " ERREUR: unexpected character \"=\" at column 3\n")
        << "the messages are compared too";
    EXPECT_EQ(alone[0].error, "unexpected character \"=\" at column 3 | 3") << "and the errors";
}

} // namespace

} // namespace vantrelo
