#pragma once
// A small stand-in for the registry's identity service on 127.0.0.1: reads HTTP POSTs, checks
// the SOAP action, the envelope and the namespace of each request, and answers each operation as
// told: a response in the service's recorded shape, a SOAP fault, a bare HTTP error, or nothing.
#include "common/LocalHttpServer.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <tuple>
#include <utility>

class QTcpSocket;

namespace tavio::test {

class FakeKpsService {
public:
    struct Request {
        QByteArray method, path, contentType, soapAction, body;
        QString operation;             // the body's operation element
        QMap<QString, QString> values; // leaf values below it by path, e.g. "be/IlceKod"
        QStringList problems;          // what the request got wrong
    };

    explicit FakeKpsService(QString serviceNs);
    ~FakeKpsService();

    // Starts listening on 127.0.0.1 on a free port.
    bool listen();
    // Stops listening and drops open connections; later calls are refused.
    void close();
    QString address() const; // "http://127.0.0.1:<port>/kpsPublic.asmx"
    const QString& serviceNs() const { return m_ns; }

    // How an operation is answered from now on. result is the inner XML of <OpResult>.
    void answer(const QString& operation, const QByteArray& result);
    void answerNoResult(const QString& operation);
    void fault(const QString& operation, const QString& text);
    void httpError(const QString& operation, int status, const QByteArray& body);
    void silence(const QString& operation);

    // Called with each request before it is answered.
    std::function<void(const Request&)> onRequest;

    const QList<Request>& requests() const { return m_requests; }
    QStringList operations() const;
    // Problems of all requests, each with its operation.
    QStringList problems() const;

    // Reads a request body as the service would; problems are noted in the result.
    static Request inspect(const QByteArray& body, const QString& serviceNs);

    // Response documents in the shape the service sends.
    static QByteArray responseDocument(const QString& serviceNs, const QString& operation,
                                       const QByteArray& result, bool withResult = true);
    static QByteArray faultDocument(const QString& text);

private:
    struct Behaviour {
        enum Kind { Answer, NoResult, Fault, HttpError, Silent } kind = Fault;
        QByteArray payload;
        int status = 500;
    };
    void handle(QTcpSocket* socket, Request request);

    QString m_ns;
    LocalHttpServer m_http;
    QHash<QString, Behaviour> m_behaviour;
    QList<Request> m_requests;
};

// A KimlikBilgisi result as the service sends it.
struct SampleKimlik {
    QString tcKimlikNo = QStringLiteral("10000000146");
    QString ad = QStringLiteral("ALİ"), soyad = QStringLiteral("YILMAZ");
    QString anaAd = QStringLiteral("AYŞE"), babaAd = QStringLiteral("İSMAİL");
    QString dogumYil = QStringLiteral("1980");
    QString cinsiyet = QStringLiteral("Erkek");
    QString ciltKod = QStringLiteral("12"), ciltAd = QStringLiteral("KIZILAY MAH.");
    QString aileSiraNo = QStringLiteral("34"), bireySiraNo = QStringLiteral("56");

    QByteArray xml() const;
};

// <IlBilgisi> and <IlceBilgisi> entries.
QByteArray ilXml(const QList<std::pair<int, QString>>& provinces);
QByteArray ilceXml(const QList<std::tuple<int, QString, int>>& districts);

} // namespace tavio::test
