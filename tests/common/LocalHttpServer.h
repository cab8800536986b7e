#pragma once
// The HTTP side of the web-service stand-ins: a server on 127.0.0.1 that reads each request
// whole (headers and a Content-Length body), hands it to its owner, and writes answers.
#include <QByteArray>
#include <QHash>
#include <functional>
#include <memory>

class QTcpServer;
class QTcpSocket;

namespace tavio::test {

struct HttpRequest {
    QByteArray method, path, body;
    QHash<QByteArray, QByteArray> headers; // names in lower case
};

class LocalHttpServer {
public:
    using Handler = std::function<void(QTcpSocket* socket, const HttpRequest& request)>;
    explicit LocalHttpServer(Handler handler);
    ~LocalHttpServer();

    // Starts listening on a free port.
    bool listen();
    // Stops listening and drops open connections (also from inside the handler).
    void close();
    // The port listened on; after close the last one, so later calls reach a closed port.
    quint16 port() const;

    static void reply(QTcpSocket* socket, int status, const QByteArray& reason, const QByteArray& contentType,
                      const QByteArray& body);

private:
    void onData(QTcpSocket* socket);

    Handler m_handler;
    std::unique_ptr<QTcpServer> m_server;
    QHash<QTcpSocket*, QByteArray> m_buffers;
    quint16 m_port = 0;
};

} // namespace tavio::test
