#include "calc/FloatErrors.h"

#include <gtest/gtest.h>

#include <cfenv>
#include <limits>

using namespace pelmora;

namespace {

template <typename Error, typename Operation>
void ExpectRaises(Operation operation, const char *message)
{
    try {
        operation();
        ADD_FAILURE() << "no error raised";
    } catch (const Error &error) {
        EXPECT_STREQ(error.what(), message);
        const Exception &base = error;
        EXPECT_EQ(base.Message(), message);
    }
}

} // namespace

TEST(CheckedArithmetic, NonZeroOverZeroIsADivisionByZero)
{
    ExpectRaises<EZeroDivide>([] { checked::Div(1.0, 0.0); }, "Floating point division by zero");
    ExpectRaises<EZeroDivide>([] { checked::Div(-3.0, -0.0); }, "Floating point division by zero");
}

TEST(CheckedArithmetic, ZeroOverZeroIsAnInvalidOperation)
{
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
    ExpectRaises<EOverflow>([] { checked::Div(big, 0.5); }, "Floating point overflow");
}

TEST(CheckedArithmetic, UnderflowAndInexactResultsAreNotErrors)
{
    constexpr double tiny = std::numeric_limits<double>::denorm_min();
    EXPECT_EQ(checked::Mul(tiny, 0.5), 0.0);
    EXPECT_EQ(checked::Div(1.0, 3.0), 1.0 / 3.0);
    EXPECT_EQ(checked::Div(0.0, 5.0), 0.0);
}

TEST(Exception, CarriesAnyMessageAndCopiesIt)
{
    const Exception error(std::string("Out of memory"));
    const Exception copy = error;
    EXPECT_STREQ(copy.what(), "Out of memory");
    EXPECT_EQ(Exception(std::string()).Message(), "");
}

TEST(CheckedArithmetic, LeavesNoErrorPendingInTheFloatingPointEnvironment)
{
    std::feclearexcept(FE_ALL_EXCEPT);
    EXPECT_THROW(checked::Div(1.0, 0.0), EZeroDivide);
    EXPECT_THROW(checked::Div(0.0, 0.0), EInvalidOp);
    EXPECT_EQ(std::fetestexcept(FE_DIVBYZERO | FE_INVALID), 0);
}
