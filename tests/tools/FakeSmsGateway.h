#pragma once
// A stand-in for the SMS provider's gateway on 127.0.0.1: reads each HTTP request with its
// method, path and body, notes what a request got wrong (not a GET to "/com.mobilus", a body that
// is not well-formed XML of one of the two requests), and answers as told: a text, an HTTP error
// or nothing at all.
#include "common/LocalHttpServer.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <deque>
#include <memory>

#include <ostream>

// Readable QString values in failure messages.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace tavio::test {

class FakeSmsGateway {
public:
    struct Request {
        QByteArray method, path, body;
        QString root;                  // "MainReportRoot" or "MainmsgBody"
        QMap<QString, QString> values; // element texts below the root, as the XML reads
        QStringList problems;
    };

    FakeSmsGateway();
    ~FakeSmsGateway();

    bool listen();
    QString address() const; // "http://127.0.0.1:<port>/com.mobilus"

    // How the credit request (Action 4) is answered from now on.
    void creditAnswer(const QByteArray& text);
    // Answers of the send requests, one each in order; the last one stays for the rest.
    void sendAnswers(const QList<QByteArray>& texts);
    // Requests are read but never answered.
    void silence();
    // Every request gets this HTTP status.
    void httpError(int status);

    const QList<Request>& requests() const { return m_requests; }
    QList<Request> sends() const; // the send requests
    QStringList problems() const;

    static Request inspect(const QByteArray& method, const QByteArray& path, const QByteArray& body);

private:
    void answer(QTcpSocket* socket, const Request& request);

    LocalHttpServer m_http;
    QList<Request> m_requests;
    QByteArray m_credit = "100\nKESTROM\n";
    std::deque<QByteArray> m_sends{QByteArray("MSGID-1")};
    bool m_silent = false;
    int m_status = 200;
};

} // namespace tavio::test
