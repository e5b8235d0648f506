#pragma once

#include <QString>

#include <exception>

// A command line the program cannot run: the text names the argument and what is accepted.
// It ends the program with status 2.
class UsageError : public std::exception
{
public:
    explicit UsageError(QString message) : m_message(std::move(message)) {}

    const QString &Message() const { return m_message; }
    const char *what() const noexcept override { return "usage error"; }

private:
    QString m_message;
};
