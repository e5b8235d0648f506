/*
 * Checked arithmetic turns division by zero, invalid operations and overflow into typed exceptions
 * with fixed messages, and lets underflow and inexact results through. `ExpectRaises` is the
 * shared check: it runs one operation and requires an error of the given type. Later tests check
 * that the floating-point flags are left clear. They also check that every core error, arithmetic
 * or a refusal by the emitter, mix or ranking code, reports its `ErrorCode` through the common
 * `Exception` base.
 */
#include "calc/FloatErrors.h"

#include "calc/Emitters.h"
#include "calc/MixOptimum.h"
#include "calc/Ranking.h"

#include <gtest/gtest.h>

#include <cfenv>
#include <functional>
#include <limits>
#include <vector>

using namespace pelmora;

namespace {

// Only `Error` is caught, so an error of another type escapes and fails the test as an uncaught
// exception.
template <typename Error, typename Operation>
void ExpectRaises(Operation operation, const char *message)
{
    try {
        operation();
        // Reached only when the operation returns normally.
        ADD_FAILURE() << "no error raised";
    } catch (const Error &error) {
        EXPECT_STREQ(error.what(), message);
        // Binding to the base reference checks that `Error` derives from `Exception` and that
        // `Message()` agrees with `what()`.
        const Exception &base = error;
        EXPECT_EQ(base.Message(), message);
    }
}

} // namespace

TEST(CheckedArithmetic, NonZeroOverZeroIsADivisionByZero)
{
    ExpectRaises<EZeroDivide>([] { checked::Div(1.0, 0.0); }, "Floating point division by zero");
    // The signs of the operands do not change the cause: nonzero over either zero is a division by
    // zero.
    ExpectRaises<EZeroDivide>([] { checked::Div(-3.0, -0.0); }, "Floating point division by zero");
}

TEST(CheckedArithmetic, ZeroOverZeroIsAnInvalidOperation)
{
    // Zero, or NaN, over zero is an invalid operation, not a division by zero.
    ExpectRaises<EInvalidOp>([] { checked::Div(0.0, 0.0); }, "Invalid floating point operation");
    ExpectRaises<EInvalidOp>([] { checked::Div(-0.0, 0.0); }, "Invalid floating point operation");
    ExpectRaises<EInvalidOp>([] { checked::Div(std::nan(""), 0.0); },
                             "Invalid floating point operation");
}

TEST(CheckedArithmetic, ResultsBeyondTheLargestDoubleOverflow)
{
    constexpr double big = std::numeric_limits<double>::max();
    ExpectRaises<EOverflow>([] { checked::Mul(big, 2.0); }, "Floating point overflow");
    ExpectRaises<EOverflow>([] { checked::Add(big, big); }, "Floating point overflow");
    ExpectRaises<EOverflow>([] { checked::Sub(-big, big); }, "Floating point overflow");
    // The largest double over 0.5 is twice it, so dividing can overflow too.
    ExpectRaises<EOverflow>([] { checked::Div(big, 0.5); }, "Floating point overflow");
}

TEST(CheckedArithmetic, UnderflowAndInexactResultsAreNotErrors)
{
    constexpr double tiny = std::numeric_limits<double>::denorm_min();
    // denorm_min times 0.5 underflows to zero and returns it instead of raising.
    EXPECT_EQ(checked::Mul(tiny, 0.5), 0.0);
    EXPECT_EQ(checked::Div(1.0, 3.0), 1.0 / 3.0);
    EXPECT_EQ(checked::Div(0.0, 5.0), 0.0);
}

TEST(Exception, CarriesAnyMessageAndCopiesIt)
{
    const Exception error(ErrorCode::Internal, std::string("Out of memory"));
    const Exception copy = error;
    EXPECT_STREQ(copy.what(), "Out of memory");
    EXPECT_EQ(copy.Code(), ErrorCode::Internal);
    EXPECT_EQ(Exception(ErrorCode::Mix, std::string()).Message(), "");
}

TEST(CheckedArithmetic, LeavesNoErrorPendingInTheFloatingPointEnvironment)
{
    // Clearing first keeps flags left by earlier tests from counting here.
    std::feclearexcept(FE_ALL_EXCEPT);
    EXPECT_THROW(checked::Div(1.0, 0.0), EZeroDivide);
    EXPECT_THROW(checked::Div(0.0, 0.0), EInvalidOp);
    EXPECT_EQ(std::fetestexcept(FE_DIVBYZERO | FE_INVALID), 0);
}

TEST(Exception, EveryCoreErrorCarriesItsCode)
{
    struct Case
    {
        const char *Name;
        std::function<void()> Raise;
        ErrorCode Code;
    };
    // Refusals come from empty inputs and a ranking `Top` of zero.
    const std::vector<Case> cases = {
        {"division by zero", [] { checked::Div(1.0, 0.0); }, ErrorCode::ZeroDivide},
        {"invalid operation", [] { checked::Div(0.0, 0.0); }, ErrorCode::InvalidOp},
        {"overflow", [] { checked::Mul(1e308, 10.0); }, ErrorCode::Overflow},
        {"no luminance", [] { throw ENoLuminance(1); }, ErrorCode::NoLuminance},
        {"emitter refused", [] { CheckPrimary({}, 0, ObserverOf(ObserverId::Cie1931TwoDegree)); },
         ErrorCode::Source},
        {"mix refused", [] { OptimumMix({}, {}); }, ErrorCode::Mix},
        {"ranking refused",
         [] {
             RankSettings settings;
             settings.Top = 0;
             RankCombinations({}, settings);
         },
         ErrorCode::Rank},
    };
    // Caught through the base `Exception`, each error must have its case's code and a non-empty
    // text.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Name);
        try {
            c.Raise();
            ADD_FAILURE() << "no error raised";
        } catch (const Exception &error) {
            EXPECT_EQ(error.Code(), c.Code);
            EXPECT_STRNE(error.what(), "");
        }
    }
}
