/*
 * Serves HTTP or HTTPS through libmicrohttpd, which runs every request on one internal polling
 * thread. start() builds the listening address and the daemon options, and the daemon then calls
 * onRequest several times for each request. The first call gathers the method, path, peer, headers
 * and query into an Exchange kept in the connection's state pointer, and asks the handler's
 * admit() whether the body may be read. Later calls stream the body either into the request or,
 * for an admitted upload, through a post processor that writes the file part to a temporary file.
 * The last call sends a stored form failure or the handler's answer, and onCompleted frees the
 * Exchange.
 */
#include "web/httpserver.h"

#include <QDir>
#include <QTemporaryFile>

#include <microhttpd.h>

#include <arpa/inet.h>
#include <cstring>
#include <memory>
#include <netinet/in.h>

namespace {

// A form's short fields are kept whole up to this size; its file goes to disk.
constexpr qsizetype kMaxFieldBytes = 1024;
// Buffer size given to the post processor for each form it parses.
constexpr size_t kFormBufferBytes = 64 * 1024;

// Everything one request collects between its headers and its answer.
struct Exchange {
    WebRequest request;
    WebAdmission admission;
    // Running total of body bytes over all chunks, compared with admission.maxBodyBytes on each
    // chunk.
    qint64 received = 0;
    // Created only when admit() names an upload folder, and owned here: it is freed in the
    // destructor, or earlier once the body is complete.
    MHD_PostProcessor* form = nullptr;
    // The open temporary file for the form's file part; its path is also recorded in
    // upload.stagedPath.
    std::unique_ptr<QTemporaryFile> staged;
    // Copied from the server's limits when the form is created, so takeFormPart can read it
    // through its cls pointer.
    qint64 maxFileBytes = 0;
    std::optional<WebResponse> formFailure; // the form could not be taken; told once the body is in

    // Frees a post processor that was never finished, as when the connection ends in the middle of
    // the body.
    ~Exchange()
    {
        if (form)
            MHD_destroy_post_processor(form);
    }
};

// The text is placed into the JSON as it is, with no escaping, so only fixed messages are passed
// here.
WebResponse plainFailure(int status, const QString& text)
{
    WebResponse response;
    response.status = status;
    response.body = QStringLiteral("{\"error\":\"%1\"}").arg(text).toUtf8();
    return response;
}

// Header iterator callback: names are lowered so that lookups such as "content-length" match any
// spelling, and a header with no value is kept as empty. Returning MHD_YES continues the
// iteration.
MHD_Result addHeader(void* cls, MHD_ValueKind, const char* key, const char* value)
{
    auto* request = static_cast<WebRequest*>(cls);
    request->headers.insert(QByteArray(key).toLower(), QByteArray(value ? value : ""));
    return MHD_YES;
}

// Adds each query argument in the order the daemon gives; a key with no value gets an empty value.
MHD_Result addArgument(void* cls, MHD_ValueKind, const char* key, const char* value)
{
    auto* request = static_cast<WebRequest*>(cls);
    request->query.addQueryItem(QString::fromUtf8(key), QString::fromUtf8(value ? value : ""));
    return MHD_YES;
}

// Returns an empty string when the daemon reports no client address.
QString peerOf(MHD_Connection* connection)
{
    const MHD_ConnectionInfo* info = MHD_get_connection_info(connection, MHD_CONNECTION_INFO_CLIENT_ADDRESS);
    if (!info || !info->client_addr)
        return {};
    return QHostAddress(info->client_addr).toString();
}

// MUST_COPY makes the daemon take its own copy of the body, so out may go away once this returns.
// The response is destroyed right after queuing, and the daemon's own reference keeps it alive
// until it is sent. The handler's headers are added after the fixed ones.
MHD_Result send(MHD_Connection* connection, const WebResponse& out, bool secure, bool api)
{
    MHD_Response* response = MHD_create_response_from_buffer(static_cast<size_t>(out.body.size()),
                                                              const_cast<char*>(out.body.constData()),
                                                              MHD_RESPMEM_MUST_COPY);
    if (!response)
        return MHD_NO;
    MHD_add_response_header(response, "Content-Type", out.contentType.constData());
    // Every answer: no framing, no sniffing, nothing from elsewhere.
    MHD_add_response_header(response, "Content-Security-Policy", "default-src 'self'; frame-ancestors 'none'");
    MHD_add_response_header(response, "X-Frame-Options", "DENY");
    MHD_add_response_header(response, "X-Content-Type-Options", "nosniff");
    MHD_add_response_header(response, "Referrer-Policy", "no-referrer");
    MHD_add_response_header(response, "Cache-Control", api ? "no-store" : "no-cache");
    if (secure)
        MHD_add_response_header(response, "Strict-Transport-Security", "max-age=31536000");
    for (const auto& [name, value] : out.headers)
        MHD_add_response_header(response, name.constData(), value.constData());
    const MHD_Result queued = MHD_queue_response(connection, static_cast<unsigned>(out.status), response);
    MHD_destroy_response(response);
    return queued;
}

// Post-processor callback, called for each chunk of each form part in turn. A part named "file"
// that carries a filename streams into one temporary file in the upload folder, and its first
// chunk creates that file. Any other part is gathered into upload.fields, up to kMaxFieldBytes per
// name. Returning MHD_NO stops the processor, and the reason is left in formFailure so onRequest
// answers with it once the body has ended.
MHD_Result takeFormPart(void* cls, MHD_ValueKind, const char* key, const char* filename, const char*,
                        const char*, const char* data, uint64_t, size_t size)
{
    auto* exchange = static_cast<Exchange*>(cls);
    WebUpload& upload = *exchange->request.upload;
    const QString name = QString::fromUtf8(key ? key : "");
    if (name == QStringLiteral("file") && filename) {
        if (!exchange->staged) {
            if (!upload.stagedPath.isEmpty())
                return MHD_YES; // a second file in one form is not kept
            exchange->staged = std::make_unique<QTemporaryFile>(
                QDir(exchange->admission.uploadFolder).filePath(QStringLiteral(".upload-XXXXXX")));
            if (!exchange->staged->open()) {
                exchange->formFailure = plainFailure(500, QStringLiteral("cannot write to the music folder"));
                return MHD_NO;
            }
            upload.stagedPath = exchange->staged->fileName();
            upload.sentName = QString::fromUtf8(filename);
        }
        // Sizes add up over chunks, so the check fails on the chunk that crosses maxFileBytes, and
        // that chunk is never written.
        upload.size += static_cast<qint64>(size);
        if (upload.size > exchange->maxFileBytes) {
            exchange->formFailure = plainFailure(413, QStringLiteral("the file is too large"));
            return MHD_NO;
        }
        if (size > 0 && exchange->staged->write(data, static_cast<qint64>(size)) != static_cast<qint64>(size)) {
            exchange->formFailure = plainFailure(500, QStringLiteral("cannot write to the music folder"));
            return MHD_NO;
        }
        return MHD_YES;
    }
    // operator[] creates the field on its first chunk, so a field's chunks join in order. For
    // example, with a limit of 1024, a 1000-byte chunk followed by a 30-byte chunk of the same
    // field fails at 1030.
    QByteArray& field = upload.fields[name];
    if (field.size() + static_cast<qsizetype>(size) > kMaxFieldBytes) {
        exchange->formFailure = plainFailure(413, QStringLiteral("a form field is too large"));
        return MHD_NO;
    }
    field.append(data, static_cast<qsizetype>(size));
    return MHD_YES;
}

MHD_Result onRequest(void* cls, MHD_Connection* connection, const char* url, const char* method, const char*,
                     const char* data, size_t* size, void** state)
{
    auto* server = static_cast<HttpServer*>(cls);
    // *state is null on the first call for a request, so that call builds the Exchange. Returning
    // MHD_YES there without queuing an answer asks the daemon for the body.
    auto* exchange = static_cast<Exchange*>(*state);
    // Decides the Cache-Control header for every answer to this request, refusals included.
    const bool api = QByteArray(url).startsWith("/api/");
    if (!exchange) {
        // The headers are in, none of the body is: refuse here what need not be read.
        exchange = new Exchange;
        *state = exchange;
        WebRequest& request = exchange->request;
        request.method = QByteArray(method).toUpper();
        request.path = QString::fromUtf8(url);
        request.peer = peerOf(connection);
        MHD_get_connection_values(connection, MHD_HEADER_KIND, addHeader, &request);
        MHD_get_connection_values(connection, MHD_GET_ARGUMENT_KIND, addArgument, &request);
        // admit() sees only the headers, before any byte of the body has been read.
        exchange->admission = server->handler().admit(request);
        if (exchange->admission.refusal)
            return send(connection, *exchange->admission.refusal, server->secure(), api);
        if (!exchange->admission.uploadFolder.isEmpty()) {
            request.upload = WebUpload{};
            exchange->maxFileBytes = server->limits().maxFormFileBytes;
            // Returns null for a Content-Type the post processor does not parse, and that is
            // answered with 400 before the body is read.
            exchange->form = MHD_create_post_processor(connection, kFormBufferBytes, takeFormPart, exchange);
            if (!exchange->form)
                return send(connection, plainFailure(400, QStringLiteral("the body is not multipart/form-data")),
                            server->secure(), api);
        }
        return MHD_YES;
    }
    // A call that carries bytes sets *size to 0 to mark the chunk as consumed. A later call with
    // size 0 means the body is complete.
    if (*size > 0) {
        exchange->received += static_cast<qint64>(*size);
        // A body longer than it may be ends the connection: nothing more of it is read.
        if (exchange->received > exchange->admission.maxBodyBytes)
            return MHD_NO;
        if (exchange->form) {
            // Once a failure is set, further chunks are counted but not parsed. The second test
            // keeps the specific reason stored by takeFormPart instead of the generic 400.
            if (!exchange->formFailure && MHD_post_process(exchange->form, data, *size) != MHD_YES
                && !exchange->formFailure)
                exchange->formFailure = plainFailure(400, QStringLiteral("the body is not multipart/form-data"));
        } else {
            exchange->request.body.append(data, static_cast<qsizetype>(*size));
        }
        *size = 0;
        return MHD_YES;
    }
    if (exchange->form) {
        // Finishing the processor reports whether the last part ended properly, so a body cut off
        // before its closing boundary becomes a 400.
        const MHD_Result complete = MHD_destroy_post_processor(exchange->form);
        exchange->form = nullptr;
        if (complete != MHD_YES && !exchange->formFailure)
            exchange->formFailure = plainFailure(400, QStringLiteral("the form is incomplete"));
        // flush() confirms that buffered writes reached the disk. Closing leaves the file in place
        // for the handler, but the QTemporaryFile still owns it until onCompleted deletes the
        // Exchange.
        if (exchange->staged && !exchange->staged->flush() && !exchange->formFailure)
            exchange->formFailure = plainFailure(500, QStringLiteral("cannot write to the music folder"));
        if (exchange->staged)
            exchange->staged->close();
    }
    if (exchange->formFailure)
        return send(connection, *exchange->formFailure, server->secure(), api);
    // The handler runs here, on the daemon's thread.
    return send(connection, server->handler().handle(exchange->request), server->secure(), api);
}

// The daemon calls this when a request ends for any reason, a dropped connection included, so each
// Exchange is freed here.
void onCompleted(void*, MHD_Connection*, void** state, MHD_RequestTerminationCode)
{
    delete static_cast<Exchange*>(*state);
    *state = nullptr;
}

} // namespace

HttpServer::HttpServer(WebHandler& handler, Limits limits) : m_handler(handler), m_limits(limits) {}

HttpServer::~HttpServer() { stop(); }

bool HttpServer::start(const QHostAddress& host, quint16 port, const std::optional<Tls>& tls)
{
    // Stops any running daemon first, so a second start replaces the first one.
    stop();
    sockaddr_storage address{};
    unsigned flags = MHD_USE_INTERNAL_POLLING_THREAD | MHD_USE_EPOLL;
    if (host.protocol() == QAbstractSocket::IPv6Protocol) {
        auto* v6 = reinterpret_cast<sockaddr_in6*>(&address);
        v6->sin6_family = AF_INET6;
        v6->sin6_port = htons(port);
        const Q_IPV6ADDR bytes = host.toIPv6Address();
        std::memcpy(&v6->sin6_addr, &bytes, sizeof bytes);
        flags |= MHD_USE_IPv6;
    } else {
        auto* v4 = reinterpret_cast<sockaddr_in*>(&address);
        v4->sin_family = AF_INET;
        v4->sin_port = htons(port);
        // Any host that is not IPv6 is treated as IPv4; toIPv4Address() gives 0 for an address it
        // cannot convert, which binds every IPv4 interface.
        v4->sin_addr.s_addr = htonl(host.toIPv4Address());
    }
    m_secure = tls.has_value();
    if (tls) {
        flags |= MHD_USE_TLS;
        // The daemon reads the PEM texts in place, NUL-terminated.
        m_certificate = tls->certificatePem + '\0';
        m_key = tls->keyPem + '\0';
    }
    // When tls is empty, MHD_OPTION_END takes the place of the certificate option, so the daemon
    // stops reading the list there and ignores the certificate and key arguments that follow.
    m_daemon = MHD_start_daemon(
        flags, port, nullptr, nullptr, &onRequest, this,                                  //
        MHD_OPTION_SOCK_ADDR, reinterpret_cast<sockaddr*>(&address),                      //
        MHD_OPTION_CONNECTION_LIMIT, m_limits.connections,                                //
        MHD_OPTION_PER_IP_CONNECTION_LIMIT, m_limits.perAddress,                          //
        MHD_OPTION_CONNECTION_TIMEOUT, m_limits.idleSeconds,                              //
        MHD_OPTION_CONNECTION_MEMORY_LIMIT, m_limits.connectionMemory,                    //
        MHD_OPTION_NOTIFY_COMPLETED, &onCompleted, nullptr,                               //
        tls ? MHD_OPTION_HTTPS_MEM_CERT : MHD_OPTION_END, m_certificate.constData(),      //
        MHD_OPTION_HTTPS_MEM_KEY, m_key.constData(),                                      //
        MHD_OPTION_END);
    if (!m_daemon) {
        m_error = QStringLiteral("cannot listen on %1 port %2").arg(host.toString()).arg(port);
        return false;
    }
    const MHD_DaemonInfo* info = MHD_get_daemon_info(m_daemon, MHD_DAEMON_INFO_BIND_PORT);
    // With port 0, the bound port is the one the system chose, and port() reports it.
    m_port = info ? info->port : port;
    return true;
}

void HttpServer::stop()
{
    // May be called when nothing is running; it then only clears the daemon pointer and the port.
    if (m_daemon)
        MHD_stop_daemon(m_daemon);
    m_daemon = nullptr;
    m_port = 0;
}
