#pragma once

#include <QString>

#include <exception>

namespace pelmora {

// A command line the program cannot run: the text names the argument and what is accepted.
// It ends the program with status 2.
class UsageError : public std::exception
{
public:
    explicit UsageError(QString message) : m_Message(std::move(message)) {}

    const QString &Message() const { return m_Message; }
    const char *what() const noexcept override { return "usage error"; }

private:
    QString m_Message;
};

} // namespace pelmora
