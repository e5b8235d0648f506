/*
 * Buffers bytes bound for a file descriptor and hands them to write(2), looping over partial
 * writes and retrying after EINTR. The first other failure is kept in m_error, and from then on
 * writes are dropped. Flush drains the buffer, and the destructor flushes whatever is left.
 */
#include "OutputStream.h"

#include <cerrno>
#include <cstring>
#include <unistd.h>

OutputStream::OutputStream(int descriptor, std::size_t capacity)
    : m_descriptor(descriptor), m_capacity(capacity)
{
    m_buffer.reserve(capacity);
}

OutputStream::~OutputStream()
{
    Flush();
}

void OutputStream::Write(std::string_view bytes)
{
    if (m_error != 0)
        return;
    // A large chunk goes out as it is, after what is buffered, without a copy.
    constexpr std::size_t kDirect = 64 * 1024;
    // With capacity 4096, 4000 bytes buffered and 200 more, the buffer is flushed first. A chunk
    // of 64 KiB or more also flushes first, so the order of the bytes is kept.
    if (m_buffer.size() + bytes.size() > m_capacity || bytes.size() >= kDirect)
        Flush();
    if (bytes.size() >= kDirect)
        WriteOut(bytes);
    else
        m_buffer.append(bytes);
}

bool OutputStream::Flush()
{
    if (!m_buffer.empty()) {
        WriteOut(m_buffer);
        m_buffer.clear();
    }
    // Reports any failure since the stream was made, even when nothing was buffered now.
    return m_error == 0;
}

void OutputStream::WriteOut(std::string_view bytes)
{
    while (m_error == 0 && !bytes.empty()) {
        const ssize_t written = ::write(m_descriptor, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno != EINTR)
                m_error = errno;
            // After EINTR the same bytes are tried again; any other error ends the loop through
            // its condition.
            continue;
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
}

QString OutputStream::ErrorText() const
{
    return QString::fromLocal8Bit(std::strerror(m_error));
}
