/*
 * Checks that floating-point exception flags left by an evaluation are reported as
 * arithmetic_fault with the right kind and message. The flags are sticky state of the running
 * thread, so the table tests open a scope or clear the flags before each row and read them
 * afterwards; otherwise a fault from one row would be blamed on the next. Point and interval
 * evaluation, the C library's functions and the flag helpers are covered in turn.
 */
#include "interval/eval.h"
#include "interval/fp_fault.h"

#include <gtest/gtest.h>

#include <cfenv>
#include <cmath>
#include <optional>
#include <string>

namespace vantrelo {

namespace {

struct fault_case {
    const char *formula;
    double x, y;
    // No value here means that the check must not throw; the message is then not read.
    std::optional<fault_kind> fault;
    const char *message;
};

// Evaluates inside a fresh scope and checks, as the mouse probe does.
void check_point_case(const fault_case &row) {
    // Parsing comes before the scope opens, so flags it may raise are forgotten and only the
    // evaluation is judged.
    const expression e(row.formula);
    fp_fault_scope scope;
    eval_point(e, row.x, row.y);
    try {
        check_fp_faults();
        // Reached only when the check did not throw, so a row that expects a fault fails here.
        EXPECT_FALSE(row.fault.has_value());
    } catch (const arithmetic_fault &fault) {
        ASSERT_TRUE(row.fault.has_value());
        EXPECT_EQ(fault.kind(), *row.fault);
        EXPECT_EQ(std::string(fault.what()), row.message);
    }
}

TEST(FpFault, PointEvaluation) {
    // Finite operands can fault too: 1e200 * 1e200 would be 1e400, beyond the largest double of
    // about 1.8e308.
    const fault_case cases[] = {
        {"x+y", 1.0, 2.0, std::nullopt, ""},
        {"1/x", 0.0, 2.0, fault_kind::division_by_zero, "division by zero"},
        {"ln(x)", 0.0, 2.0, fault_kind::division_by_zero, "division by zero"},
        {"exp(x)", 1000.0, 2.0, fault_kind::overflow, "overflow"},
        {"x*y", 1e200, 1e200, fault_kind::overflow, "overflow"},
        {"sqrt(x)", -1.0, 2.0, fault_kind::invalid_operation, "invalid operation"},
        {"x/y", 0.0, 0.0, fault_kind::invalid_operation, "invalid operation"},
        {"sinh(x)", 1000.0, 2.0, fault_kind::overflow, "overflow"},
        {"cosh(x)", -1000.0, 2.0, fault_kind::overflow, "overflow"},
        {"x^3", 1e200, 2.0, fault_kind::overflow, "overflow"},
        // Infinity minus infinity is invalid too; the division that caused it is named.
        {"1/x-1/x", 0.0, 2.0, fault_kind::division_by_zero, "division by zero"},
    };
    for (const fault_case &row : cases) {
        SCOPED_TRACE(row.formula);
        check_point_case(row);
    }
}

struct interval_fault_case {
    const char *formula;
    interval x;
    bool faults;
};

TEST(FpFault, IntervalEvaluationFaultsOnlyWhereBoundsOverflow) {
    // Dividing by an interval that holds 0, ln at or below 0 and exp of large bounds must produce
    // their results without leaving a fault behind. Squaring 1e200 or taking cosh of 1000
    // overflows in computing the bounds themselves, and that is reported.
    const interval_fault_case cases[] = {
        {"1/(x-1)", interval(1.0, 2.0), false},      {"1/x", interval(0.0), false},
        {"ln(x)", interval(-1.0, 0.0), false},       {"ln(sqrt(x))", interval(-2.0, -1.0), false},
        {"exp(x)", interval(100.0, 1000.0), false},  {"x*x", interval(1e200, 1e201), true},
        {"cosh(x)", interval(1000.0, 1001.0), true},
    };
    for (const interval_fault_case &row : cases) {
        SCOPED_TRACE(row.formula);
        const expression e(row.formula);
        fp_fault_scope scope;
        eval_interval(e, row.x, interval(1.0));
        if (row.faults) {
            EXPECT_THROW(check_fp_faults(), arithmetic_fault);
        } else {
            EXPECT_NO_THROW(check_fp_faults());
        }
    }
}

struct library_call {
    const char *name;
    // Captureless lambdas convert to this pointer type, and their double parameter settles which
    // overload of std::sin and the like is called.
    double (*function)(double);
    double argument;
    int flags;
};

// The flags are read where double arithmetic sets them: whatever the C library's functions raise
// on an argument they cannot take must be seen there, as fetestexcept sees it.
TEST(FpFault, SeesWhatTheLibraryFunctionsRaise) {
    const double infinity = HUGE_VAL;
    const library_call calls[] = {
        {"sin", [](double v) { return std::sin(v); }, infinity, FE_INVALID},
        {"cos", [](double v) { return std::cos(v); }, infinity, FE_INVALID},
        {"tan", [](double v) { return std::tan(v); }, infinity, FE_INVALID},
        {"exp", [](double v) { return std::exp(v); }, 1000.0, FE_OVERFLOW},
        {"log of 0", [](double v) { return std::log(v); }, 0.0, FE_DIVBYZERO},
        {"log of -1", [](double v) { return std::log(v); }, -1.0, FE_INVALID},
        {"sinh", [](double v) { return std::sinh(v); }, 1000.0, FE_OVERFLOW},
        {"cosh", [](double v) { return std::cosh(v); }, 1000.0, FE_OVERFLOW},
        {"sqrt", [](double v) { return std::sqrt(v); }, -1.0, FE_INVALID},
        {"pow", [](double v) { return std::pow(v, 400.0); }, 10.0, FE_OVERFLOW},
    };
    for (const library_call &call : calls) {
        SCOPED_TRACE(call.name);
        std::feclearexcept(FE_ALL_EXCEPT);
        // Volatile on the argument and the result keeps the compiler from folding the call at
        // build time or dropping it as unused, either of which could leave no flag to read.
        volatile double argument = call.argument;
        volatile double result = call.function(argument);
        static_cast<void>(result);
        const int seen = std::fetestexcept(FE_DIVBYZERO | FE_OVERFLOW | FE_INVALID);
        // The mask lets a function raise more than the row names, while the next check demands
        // that raised_fp_faults reports precisely the same set.
        EXPECT_EQ(seen & call.flags, call.flags);
        EXPECT_EQ(raised_fp_faults(), seen);
    }
}

TEST(FpFault, RaisedFaultsAreReadBack) {
    for (const int flag : {FE_DIVBYZERO, FE_OVERFLOW, FE_INVALID}) {
        SCOPED_TRACE(flag);
        // Flags accumulate, so without a new scope for each one the second pass would read back
        // the first flag as well.
        const fp_fault_scope scope;
        raise_fp_faults(flag);
        EXPECT_EQ(raised_fp_faults(), flag);
    }
}

TEST(FpFault, ScopeForgetsEarlierFaults) {
    // Raised outside a scope on purpose: the first check shows that the flags are seen, the second
    // that none is pending once a scope has opened.
    raise_fp_faults(FE_OVERFLOW | FE_INVALID);
    EXPECT_THROW(check_fp_faults(), arithmetic_fault);
    const fp_fault_scope scope;
    EXPECT_NO_THROW(check_fp_faults());
}

} // namespace

} // namespace vantrelo
