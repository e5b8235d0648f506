#pragma once

#include <cmath>
#include <exception>
#include <memory>
#include <string>

namespace pelmora {

// What kind of error the core raised: callers tell errors apart by it, never by their text.
enum class ErrorCode {
    ZeroDivide,  // EZeroDivide
    InvalidOp,   // EInvalidOp
    Overflow,    // EOverflow
    NoLuminance, // ENoLuminance: a primary gives no luminance under the observer
    Source,      // SourceError: an emitter, a primary or a drift refused
    Mix,         // MixError: lasers or a target refused by the mix
    Rank,        // RankError: settings refused by the ranking
    Internal,    // a step that cannot happen for valid input
};

// The base of every error the core raises: its code and the English message the user sees.
// Copying never throws, as an exception in flight may be copied.
class Exception : public std::exception
{
public:
    // A text that lives as long as the program, such as a string literal.
    Exception(ErrorCode code, const char *message) noexcept : m_Code(code), m_Fixed(message) {}
    Exception(ErrorCode code, std::string message)
        : m_Code(code), m_Owned(std::make_shared<const std::string>(std::move(message)))
    {
    }

    ErrorCode Code() const noexcept { return m_Code; }
    const char *what() const noexcept override { return m_Owned ? m_Owned->c_str() : m_Fixed; }
    std::string Message() const { return what(); }

private:
    ErrorCode m_Code;
    const char *m_Fixed = "";
    std::shared_ptr<const std::string> m_Owned;
};

// A non-zero number divided by zero.
class EZeroDivide : public Exception
{
public:
    EZeroDivide() : Exception(ErrorCode::ZeroDivide, "Floating point division by zero") {}
};

// Zero divided by zero, or any other operation without a defined result.
class EInvalidOp : public Exception
{
public:
    EInvalidOp() : Exception(ErrorCode::InvalidOp, "Invalid floating point operation") {}
};

// A finite result too large for a double.
class EOverflow : public Exception
{
public:
    EOverflow() : Exception(ErrorCode::Overflow, "Floating point overflow") {}
};

// Double arithmetic that raises instead of producing an infinity or a NaN. Every check
// looks at the operands and the result alone, so the outcome does not depend on the
// optimiser, the compiler or the floating-point environment, which is left untouched.
// Underflow and inexact results are not errors.
namespace checked {

[[noreturn]] void RaiseFor(double result);

// A result that is not finite turns into the error it stands for.
inline double Result(double value)
{
    if (!std::isfinite(value)) [[unlikely]]
        RaiseFor(value);
    return value;
}

inline double Add(double a, double b)
{
    return Result(a + b);
}
inline double Sub(double a, double b)
{
    return Result(a - b);
}
inline double Mul(double a, double b)
{
    return Result(a * b);
}

inline double Div(double a, double b)
{
    if (b == 0.0) [[unlikely]] {
        if (a == 0.0 || std::isnan(a))
            throw EInvalidOp();
        throw EZeroDivide();
    }
    return Result(a / b);
}

} // namespace checked
} // namespace pelmora
