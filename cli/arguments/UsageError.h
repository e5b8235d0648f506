#pragma once

#include <QString>

#include <exception>

namespace pelmora {

// A command line the program cannot run: the text names the argument and what is accepted.
// It ends the program with status 2.
class UsageError : public std::exception
{
public:
    // The message is one line whatever the arguments it quotes hold: each control character
    // and line or paragraph separator in it is shown escaped (\n, \t, \x1b, \u2028).
    explicit UsageError(const QString &message) : m_Message(OneLine(message)) {}

    const QString &Message() const { return m_Message; }
    const char *what() const noexcept override { return "usage error"; }

    static QString OneLine(const QString &text)
    {
        QString line;
        line.reserve(text.size());
        for (const QChar c : text) {
            const char16_t code = c.unicode();
            const QChar::Category category = c.category();
            if (category != QChar::Other_Control && category != QChar::Separator_Line &&
                category != QChar::Separator_Paragraph) {
                line += c;
                continue;
            }
            switch (code) {
            case u'\t':
                line += u"\\t";
                break;
            case u'\n':
                line += u"\\n";
                break;
            case u'\v':
                line += u"\\v";
                break;
            case u'\f':
                line += u"\\f";
                break;
            case u'\r':
                line += u"\\r";
                break;
            default:
                line += code <= 0xff ? QStringLiteral("\\x%1").arg(uint(code), 2, 16, QChar(u'0'))
                                     : QStringLiteral("\\u%1").arg(uint(code), 4, 16, QChar(u'0'));
                break;
            }
        }
        return line;
    }

private:
    QString m_Message;
};

} // namespace pelmora
