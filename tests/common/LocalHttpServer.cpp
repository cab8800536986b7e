/*
 * Runs a minimal HTTP/1.1 server on the loopback interface. Each accepted socket gets a byte
 * buffer in m_buffers. onData appends incoming bytes, cuts complete requests out of that buffer
 * and passes each one to the handler, which answers with reply. Both close and a peer disconnect
 * remove the socket's buffer. onData looks the buffer up again on every pass, so a handler may
 * close the server while a request is being handled.
 */
#include "common/LocalHttpServer.h"

#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>

namespace tavio::test {

LocalHttpServer::LocalHttpServer(Handler handler)
    : m_handler(std::move(handler)), m_server(std::make_unique<QTcpServer>()) {
    QObject::connect(m_server.get(), &QTcpServer::newConnection, m_server.get(), [this] {
        while (QTcpSocket* s = m_server->nextPendingConnection()) {
            m_buffers.insert(s, {});
            QObject::connect(s, &QTcpSocket::readyRead, s, [this, s] { onData(s); });
            QObject::connect(s, &QTcpSocket::disconnected, s, [this, s] {
                m_buffers.remove(s);
                s->deleteLater();
            });
        }
    });
}

LocalHttpServer::~LocalHttpServer() { close(); }

bool LocalHttpServer::listen() {
    // Port 0 lets the system pick a free port. The port is stored, so port() still returns it
    // after close.
    if (!m_server->listen(QHostAddress::LocalHost, 0)) return false;
    m_port = m_server->serverPort();
    return true;
}

void LocalHttpServer::close() {
    m_server->close();
    // The keys are copied and the map cleared before aborting, so a later onData for these sockets
    // finds no buffer. disconnect() drops the lambdas, so abort's disconnected signal no longer
    // touches m_buffers.
    const auto sockets = m_buffers.keys();
    m_buffers.clear();
    for (QTcpSocket* s : sockets) {
        s->disconnect();
        s->abort();
        s->deleteLater();
    }
}

quint16 LocalHttpServer::port() const { return m_port; }

void LocalHttpServer::reply(QTcpSocket* socket, int status, const QByteArray& reason,
                            const QByteArray& contentType, const QByteArray& body) {
    // Content-Length is the body size; for example, body "ok" gives Content-Length: 2.
    socket->write("HTTP/1.1 " + QByteArray::number(status) + ' ' + reason + "\r\nContent-Type: " +
                  contentType + "\r\nContent-Length: " + QByteArray::number(body.size()) + "\r\n\r\n" + body);
}

void LocalHttpServer::onData(QTcpSocket* socket) {
    // Loops so that several requests arriving in one read are all served. Only the first pass
    // reads the socket; later passes parse what is left in the buffer.
    for (bool first = true;; first = false) {
        // The handler may have closed the server and dropped this connection.
        const auto it = m_buffers.find(socket);
        if (it == m_buffers.end()) return;
        QByteArray& buffer = *it;
        if (first) buffer += socket->readAll();
        const qsizetype headerEnd = buffer.indexOf("\r\n\r\n");
        if (headerEnd < 0) return;
        // Splitting on '\n' leaves a trailing '\r' on each line, which trimmed() removes below.
        const QList<QByteArray> lines = buffer.left(headerEnd).split('\n');
        HttpRequest request;
        const QList<QByteArray> requestLine = lines.value(0).trimmed().split(' ');
        request.method = requestLine.value(0);
        request.path = requestLine.value(1);
        for (qsizetype i = 1; i < lines.size(); ++i) {
            const qsizetype colon = lines[i].indexOf(':');
            if (colon > 0)
                request.headers.insert(lines[i].left(colon).trimmed().toLower(),
                                       lines[i].mid(colon + 1).trimmed());
        }
        // A missing or non-numeric Content-Length converts to 0, giving an empty body.
        const qsizetype length = request.headers.value("content-length").toLongLong();
        // With headers ending at offset 100 and Content-Length 20, the request needs 124 bytes.
        // With fewer bytes, the function waits for the next readyRead.
        if (buffer.size() < headerEnd + 4 + length) return;
        request.body = buffer.mid(headerEnd + 4, length);
        // The request is cut out before the handler runs, so a reply or a close from inside the
        // handler sees the buffer already advanced.
        buffer.remove(0, headerEnd + 4 + length);
        m_handler(socket, request);
    }
}

} // namespace tavio::test
