#include "schedule/pulsewriter.h"

#include "schedule/mp3source.h"
#include "schedule/pulsestream.h"
#include "schedule/pulsetexts.h"

#include <algorithm>
#include <system_error>
#include <vector>

using namespace playertexts;

PulseWriter::PulseWriter(Mp3Source& source, PulseStream& stream, Listener& listener)
    : m_source(source), m_stream(stream), m_listener(listener)
{
}

PulseWriter::~PulseWriter()
{
    stop();
}

QString PulseWriter::failureText(const QString& cause, const QString& detail) const
{
    return playertexts::failureText(cause, m_source.path(), detail);
}

bool PulseWriter::start(bool open)
{
    m_stop = false;
    m_allWritten = false;
    try {
        m_thread = std::thread([this, open] { run(open); });
    } catch (const std::system_error& e) {
        // Out of threads (or of memory for one): this file fails, the process goes on.
        const QString text = failureText(noResources(), systemText(e.code().value()));
        m_listener.refused(text);
        PulseConnection::Locker lock(m_stream.connection());
        m_listener.failed(text);
        return false;
    }
    return true;
}

void PulseWriter::stop()
{
    if (!m_thread.joinable())
        return;
    {
        PulseConnection::Locker lock(m_stream.connection());
        m_stop = true;
        m_source.cancel(true);
        m_stream.connection().signal();
    }
    m_thread.join();
    m_stop = false;
    m_source.cancel(false);
}

void PulseWriter::run(bool open)
{
    if (open && !openAndLink())
        return;
    fill();
}

bool PulseWriter::openAndLink()
{
    // The server is asked while the decoder reads the file.
    const bool started = m_stream.start();
    if (const QString refused = m_source.open(); !refused.isEmpty()) {
        m_listener.refused(refused);
        return false;
    }
    m_listener.opened(m_source.lengthMs());
    PulseConnection& pulse = m_stream.connection();
    if (!started) {
        // Its event loop, context or socket could not be made (out of descriptors, say), or the
        // server cannot be reached at all.
        const QString text = pulse.systemFault() ? failureText(noResources(), pulse.errorText())
                                                 : failureText(noServer(), m_stream.errorText());
        m_listener.refused(text);
        PulseConnection::Locker lock(pulse);
        m_listener.failed(text);
        return false;
    }
    PulseConnection::Locker lock(pulse);
    const PulseStream::Link link =
        m_stream.waitForLink(m_source.rate(), m_source.channels(), kServerTimeout, m_stop);
    if (m_stop)
        return false;
    if (link != PulseStream::Link::Ready) {
        const QString text =
            link == PulseStream::Link::Failed
                ? failureText(noServer(), m_stream.errorText())
                : failureText(serverStalled(), QString::fromUtf8(pa_strerror(PA_ERR_TIMEOUT)));
        m_listener.refused(text);
        m_listener.failed(text);
        return false;
    }
    m_listener.linked();
    return true;
}

void PulseWriter::fill()
{
    std::vector<unsigned char> buffer(m_source.sliceBytes());
    for (;;) {
        size_t got = 0;
        const Mp3Source::Step step = m_source.read(buffer.data(), got);
        if (m_stop)
            return;
        if (got > 0 && !write(buffer.data(), got))
            return;
        if (step == Mp3Source::Step::More)
            continue;
        PulseConnection::Locker lock(m_stream.connection());
        if (step == Mp3Source::Step::Failed) {
            // Broken off part-way: not the end of the music, whatever already sounded.
            m_listener.failed(m_source.failure());
            return;
        }
        // The end: let what is buffered play out; the stream tells when it has.
        m_stream.drain();
        m_allWritten = true;
        m_listener.progressed(true);
        return;
    }
}

bool PulseWriter::write(const unsigned char* data, size_t size)
{
    PulseConnection::Locker lock(m_stream.connection());
    while (size > 0) {
        const size_t room = m_stream.waitForRoom(m_stop);
        if (m_stop)
            return false;
        const size_t n = std::min(room, size);
        if (n == 0 || !m_stream.write(data, n)) {
            // The server went away or dropped the stream.
            m_listener.failed(failureText(serverLost(), m_stream.errorText()));
            return false;
        }
        m_listener.progressed(false);
        data += n;
        size -= n;
    }
    return true;
}
