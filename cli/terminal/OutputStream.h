#pragma once

#include <QByteArray>
#include <QString>
#include <QtGlobal>

#include <string>
#include <string_view>

namespace pelmora {

// Writes bytes to standard error as far as it takes them: a message or a progress bar that
// cannot be shown is no reason to stop.
void WriteToStandardError(const QByteArray &bytes);

// Standard output (or any descriptor) written in large chunks with write(2). The first
// failure stops all further writing and is kept, so that the program can report it: a
// full disk is an error, never a silent success. A reader that has gone away (a closed
// pipe) ends the program through SIGPIPE, as it does any filter.
class OutputStream
{
    Q_DISABLE_COPY_MOVE(OutputStream)

public:
    explicit OutputStream(int descriptor, std::size_t capacity = 1 << 20);
    ~OutputStream();

    void Write(std::string_view bytes);
    void Write(const QString &text)
    {
        const QByteArray utf8 = text.toUtf8();
        Write(std::string_view(utf8.constData(), static_cast<std::size_t>(utf8.size())));
    }
    // Writes out what is buffered; false once anything has failed.
    bool Flush();

    bool Failed() const { return m_Error != 0; }
    // The system's text for the first failure.
    QString ErrorText() const;

private:
    void WriteOut(std::string_view bytes);

    int m_Descriptor;
    std::size_t m_Capacity;
    std::string m_Buffer;
    int m_Error = 0;
};

} // namespace pelmora
