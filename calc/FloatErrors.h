#pragma once

#include <cmath>
#include <exception>
#include <memory>
#include <string>

namespace pelmora {

// The base of every error the calculation raises; it carries the message the user sees.
// Copying never throws, as an exception in flight may be copied.
class Exception : public std::exception
{
public:
    // A text that lives as long as the program, such as a string literal.
    explicit Exception(const char *message) noexcept : m_Fixed(message) {}
    explicit Exception(std::string message)
        : m_Owned(std::make_shared<const std::string>(std::move(message)))
    {
    }

    const char *what() const noexcept override { return m_Owned ? m_Owned->c_str() : m_Fixed; }
    std::string Message() const { return what(); }

private:
    const char *m_Fixed = "";
    std::shared_ptr<const std::string> m_Owned;
};

// A non-zero number divided by zero.
class EZeroDivide : public Exception
{
public:
    EZeroDivide() : Exception("Floating point division by zero") {}
};

// Zero divided by zero, or any other operation without a defined result.
class EInvalidOp : public Exception
{
public:
    EInvalidOp() : Exception("Invalid floating point operation") {}
};

// A finite result too large for a double.
class EOverflow : public Exception
{
public:
    EOverflow() : Exception("Floating point overflow") {}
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
