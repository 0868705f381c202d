#include "loopbackclient.h"

#include <QList>
#include <QRandomGenerator>
#include <arpa/inet.h>
#include <cerrno>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// Each wait looks at `stop` this often.
constexpr int kSliceMs = 100;

int sliceUntil(LoopbackClient::Clock::time_point deadline)
{
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - LoopbackClient::Clock::now()).count();
    return int(std::clamp<long long>(left, 0, kSliceMs));
}

// Waits for `events` on `fd`; 1 ready, 0 not yet, -1 stop, deadline or error.
int waitFor(int fd, short events, const std::atomic_bool& stop, LoopbackClient::Clock::time_point deadline)
{
    if (stop.load(std::memory_order_relaxed) || LoopbackClient::Clock::now() >= deadline)
        return -1;
    pollfd p{fd, events, 0};
    const int rc = ::poll(&p, 1, sliceUntil(deadline));
    if (rc < 0)
        return errno == EINTR ? 0 : -1;
    if (rc == 0)
        return 0;
    return (p.revents & (events | POLLHUP | POLLERR)) ? 1 : 0;
}

} // namespace

QByteArray LoopbackClient::Response::header(const QByteArray& name) const
{
    for (const QByteArray& line : headers.split('\n')) {
        const qsizetype colon = line.indexOf(':');
        if (colon > 0 && line.left(colon).trimmed().compare(name, Qt::CaseInsensitive) == 0)
            return line.mid(colon + 1).trimmed();
    }
    return {};
}

LoopbackClient::~LoopbackClient() { close(); }

LoopbackClient::LoopbackClient(LoopbackClient&& other) noexcept
    : m_fd(std::exchange(other.m_fd, -1)), m_buffer(std::move(other.m_buffer))
{
}

LoopbackClient& LoopbackClient::operator=(LoopbackClient&& other) noexcept
{
    if (this != &other) {
        close();
        m_fd = std::exchange(other.m_fd, -1);
        m_buffer = std::move(other.m_buffer);
    }
    return *this;
}

void LoopbackClient::close()
{
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
    m_buffer.clear();
}

quint32 LoopbackClient::randomSource()
{
    // 127.1.0.1 .. 127.254.255.254: never 127.0.0.1, never a .0 or .255 host.
    QRandomGenerator* random = QRandomGenerator::global();
    return (127u << 24) | (random->bounded(1u, 255u) << 16) | (random->bounded(0u, 256u) << 8)
           | random->bounded(1u, 255u);
}

LoopbackClient LoopbackClient::connectTo(quint16 port, quint32 source, int timeoutMs)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0)
        return {};
    LoopbackClient client(fd);
    const int one = 1;
    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    if (source != 0) {
        // Only loopback sources: this tool never speaks to anything but its own machine.
        if ((source >> 24) != 127)
            return {};
        sockaddr_in from{};
        from.sin_family = AF_INET;
        from.sin_addr.s_addr = htonl(source);
        if (::bind(fd, reinterpret_cast<const sockaddr*>(&from), sizeof from) != 0)
            return {};
    }
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(port);
    to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&to), sizeof to) == 0)
        return client;
    if (errno != EINPROGRESS)
        return {};
    if (timeoutMs < 0)
        return client;
    pollfd p{fd, POLLOUT, 0};
    if (::poll(&p, 1, timeoutMs) != 1)
        return {};
    int error = 0;
    socklen_t size = sizeof error;
    if (::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &size) != 0 || error != 0)
        return {};
    return client;
}

bool LoopbackClient::sendAll(const char* data, qsizetype size, const std::atomic_bool& stop, Clock::time_point deadline)
{
    qsizetype sent = 0;
    while (sent < size && isOpen()) {
        const int ready = waitFor(m_fd, POLLOUT, stop, deadline);
        if (ready < 0)
            return false;
        if (ready == 0)
            continue;
        const ssize_t n = ::send(m_fd, data + sent, size_t(size - sent), MSG_NOSIGNAL);
        if (n < 0 && errno != EAGAIN && errno != EINTR)
            return false;
        if (n > 0)
            sent += n;
    }
    return sent == size;
}

bool LoopbackClient::peerSpoke() const
{
    if (!isOpen())
        return true;
    pollfd p{m_fd, POLLIN, 0};
    return ::poll(&p, 1, 0) == 1;
}

bool LoopbackClient::fill(const std::atomic_bool& stop, Clock::time_point deadline)
{
    for (;;) {
        const int ready = waitFor(m_fd, POLLIN, stop, deadline);
        if (ready < 0)
            return false;
        if (ready == 0)
            continue;
        char chunk[65536];
        const ssize_t n = ::recv(m_fd, chunk, sizeof chunk, 0);
        if (n > 0) {
            m_buffer.append(chunk, n);
            return true;
        }
        if (n == 0 || (errno != EAGAIN && errno != EINTR))
            return false;
    }
}

std::optional<QByteArray> LoopbackClient::line(const std::atomic_bool& stop, Clock::time_point deadline)
{
    for (;;) {
        const qsizetype end = m_buffer.indexOf("\r\n");
        if (end >= 0) {
            QByteArray text = m_buffer.left(end);
            m_buffer.remove(0, end + 2);
            return text;
        }
        if (!fill(stop, deadline))
            return std::nullopt;
    }
}

bool LoopbackClient::readBody(Response& response, qint64 size, const std::atomic_bool& stop, Clock::time_point deadline)
{
    // size < 0: up to the close.
    while (size < 0 || response.bodyBytes < size) {
        if (m_buffer.isEmpty() && !fill(stop, deadline))
            return size < 0 && !stop.load() && Clock::now() < deadline;
        const qsizetype take = size < 0 ? m_buffer.size() : qsizetype(std::min<qint64>(m_buffer.size(), size - response.bodyBytes));
        const qsizetype keep = std::min(take, kKeptBodyBytes - response.body.size());
        if (keep > 0)
            response.body.append(m_buffer.constData(), keep);
        response.bodyBytes += take;
        m_buffer.remove(0, take);
    }
    return true;
}

std::optional<LoopbackClient::Response> LoopbackClient::readResponse(const std::atomic_bool& stop, Clock::time_point deadline)
{
    Response response;
    const std::optional<QByteArray> status = line(stop, deadline);
    if (!status || !status->startsWith("HTTP/1."))
        return std::nullopt;
    response.status = status->mid(9, 3).toInt();
    for (;;) {
        const std::optional<QByteArray> header = line(stop, deadline);
        if (!header)
            return std::nullopt;
        if (header->isEmpty())
            break;
        response.headers += *header + '\n';
    }
    if (response.header("Transfer-Encoding").toLower().contains("chunked")) {
        for (;;) {
            const std::optional<QByteArray> sizeLine = line(stop, deadline);
            bool ok = false;
            const qint64 size = sizeLine ? sizeLine->split(';').first().trimmed().toLongLong(&ok, 16) : 0;
            if (!ok)
                return std::nullopt;
            if (size == 0) {
                // Trailers, then the empty line.
                for (std::optional<QByteArray> trailer = line(stop, deadline); trailer && !trailer->isEmpty();
                     trailer = line(stop, deadline)) {
                }
                return response;
            }
            const qint64 before = response.bodyBytes;
            if (!readBody(response, before + size, stop, deadline) || !line(stop, deadline))
                return std::nullopt;
        }
    }
    const QByteArray length = response.header("Content-Length");
    if (!length.isEmpty()) {
        if (!readBody(response, length.toLongLong(), stop, deadline))
            return std::nullopt;
        return response;
    }
    if (response.status == 204 || response.status == 304 || response.status / 100 == 1)
        return response;
    if (!readBody(response, -1, stop, deadline))
        return std::nullopt;
    close();
    return response;
}

QByteArray requestHead(const QByteArray& method, const QByteArray& target, quint16 port,
                       qint64 contentLength, const QByteArray& extra)
{
    QByteArray head = method + ' ' + target + " HTTP/1.1\r\nHost: 127.0.0.1:" + QByteArray::number(port) + "\r\n";
    if (contentLength >= 0)
        head += "Content-Length: " + QByteArray::number(contentLength) + "\r\n";
    return head + extra + "\r\n";
}
