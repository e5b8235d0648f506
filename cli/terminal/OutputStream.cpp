/*
 * Buffers bytes up to the given capacity and sends them to the descriptor with write(2). The first
 * error other than EINTR is kept in m_Error, which stops all later output and is what ErrorText
 * reports. The destructor flushes whatever is still buffered. WriteToStandardError skips the
 * buffer and gives up silently on any failure.
 */
#include "cli/terminal/OutputStream.h"

#include <cerrno>
#include <cstring>
#include <unistd.h>

namespace pelmora {

OutputStream::OutputStream(int descriptor, std::size_t capacity)
    : m_Descriptor(descriptor), m_Capacity(capacity)
{
    // Reserving the capacity up front means appends that stay within it do not reallocate.
    m_Buffer.reserve(capacity);
}

OutputStream::~OutputStream()
{
    Flush();
}

void OutputStream::Write(std::string_view bytes)
{
    if (m_Error != 0)
        return;
    // A large chunk goes out as it is, after what is buffered, without a copy.
    constexpr std::size_t kDirect = 64 * 1024;
    // Flushing first keeps the bytes in order when a large chunk is written directly or the buffer
    // would overflow.
    if (m_Buffer.size() + bytes.size() > m_Capacity || bytes.size() >= kDirect)
        Flush();
    if (bytes.size() >= kDirect)
        WriteOut(bytes);
    else
        m_Buffer.append(bytes);
}

bool OutputStream::Flush()
{
    if (!m_Buffer.empty()) {
        WriteOut(m_Buffer);
        m_Buffer.clear();
    }
    return m_Error == 0;
}

void OutputStream::WriteOut(std::string_view bytes)
{
    while (m_Error == 0 && !bytes.empty()) {
        const ssize_t written = ::write(m_Descriptor, bytes.data(), bytes.size());
        // Interrupted calls are retried; any other error ends the loop, and a partial write only
        // advances past the bytes actually taken.
        if (written < 0) {
            if (errno != EINTR)
                m_Error = errno;
            continue;
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
}

QString OutputStream::ErrorText() const
{
    return QString::fromLocal8Bit(std::strerror(m_Error));
}

void WriteToStandardError(const QByteArray &bytes)
{
    qsizetype offset = 0;
    while (offset < bytes.size()) {
        const ssize_t written = ::write(STDERR_FILENO, bytes.constData() + offset,
                                        static_cast<std::size_t>(bytes.size() - offset));
        // A failed or zero-length write ends the attempt, including one interrupted by a signal.
        if (written <= 0)
            return;
        offset += written;
    }
}

} // namespace pelmora
