/*
 * Implements the fake gateway. The local HTTP server's handler passes each request to inspect,
 * appends the result to m_requests, and only then calls answer, so a request is recorded even when
 * it gets no reply. The setters change how later requests are answered, and sends and problems
 * filter the recorded list. inspect is static, so a body can also be checked without a running
 * server.
 */
#include "tools/FakeSmsGateway.h"

#include <QXmlStreamReader>

namespace tavio::test {

FakeSmsGateway::FakeSmsGateway()
    : m_http([this](QTcpSocket* socket, const HttpRequest& http) {
          const Request r = inspect(http.method, http.path, http.body);
          m_requests << r;
          answer(socket, r);
      }) {}

FakeSmsGateway::~FakeSmsGateway() = default;

bool FakeSmsGateway::listen() { return m_http.listen(); }

QString FakeSmsGateway::address() const {
    return QStringLiteral("http://127.0.0.1:%1/com.mobilus").arg(m_http.port());
}

void FakeSmsGateway::creditAnswer(const QByteArray& text) { m_credit = text; }

void FakeSmsGateway::sendAnswers(const QList<QByteArray>& texts) {
    // Replaces any answers not used yet, so a second call starts the sequence over.
    m_sends.assign(texts.begin(), texts.end());
}

void FakeSmsGateway::silence() { m_silent = true; }

void FakeSmsGateway::httpError(int status) { m_status = status; }

QList<FakeSmsGateway::Request> FakeSmsGateway::sends() const {
    QList<Request> out;
    for (const Request& r : m_requests)
        if (r.root == QLatin1String("MainmsgBody")) out << r;
    return out;
}

QStringList FakeSmsGateway::problems() const {
    // Each problem is prefixed by its request's root element, so credit and send problems can be
    // told apart in one list.
    QStringList out;
    for (const Request& r : m_requests)
        for (const QString& p : r.problems)
            out << r.root + QStringLiteral(": ") + p;
    return out;
}

FakeSmsGateway::Request FakeSmsGateway::inspect(const QByteArray& method, const QByteArray& path,
                                                const QByteArray& body) {
    Request r{method, path, body, {}, {}, {}};
    if (method != "GET") r.problems << QStringLiteral("method ") + QString::fromLatin1(method);
    if (path != "/com.mobilus") r.problems << QStringLiteral("path ") + QString::fromLatin1(path);
    QXmlStreamReader xml(body);
    QString current;
    // Depth 1 is the root element and depth 2 its children. Text at the root or below depth 2 is
    // not recorded.
    int depth = 0;
    while (!xml.atEnd()) {
        switch (xml.readNext()) {
        case QXmlStreamReader::StartElement:
            ++depth;
            if (depth == 1)
                r.root = xml.name().toString();
            else
                current = xml.name().toString();
            break;
        case QXmlStreamReader::Characters:
            // Text can arrive in more than one Characters token, so the pieces are appended. A
            // repeated element also adds its text to the same key.
            if (depth == 2) r.values[current] += xml.text().toString();
            break;
        case QXmlStreamReader::EndElement:
            // An empty element such as <Originator></Originator> gives no Characters token, so it
            // is stored as empty here and still appears among the keys.
            if (depth == 2 && !r.values.contains(current)) r.values[current] = QString();
            --depth;
            break;
        default:
            break;
        }
    }
    if (xml.hasError()) r.problems << QStringLiteral("XML: ") + xml.errorString();
    // QMap keys come sorted.
    const QStringList creditElements = {QStringLiteral("Action"), QStringLiteral("PassWord"),
                                        QStringLiteral("UserName")};
    const QStringList sendElements = {QStringLiteral("Action"),   QStringLiteral("Mesgbody"),
                                      QStringLiteral("Numbers"),  QStringLiteral("Originator"),
                                      QStringLiteral("PassWord"), QStringLiteral("SDate"),
                                      QStringLiteral("UserName")};
    const bool isCredit = r.root == QLatin1String("MainReportRoot");
    // An unknown root skips the element checks, since there is no list to compare against.
    if (!isCredit && r.root != QLatin1String("MainmsgBody")) {
        r.problems << QStringLiteral("root ") + r.root;
        return r;
    }
    // The keys must match exactly, so a missing or extra element is reported along with the whole
    // list that was read.
    if (r.values.keys() != (isCredit ? creditElements : sendElements))
        r.problems << QStringLiteral("elements ") + r.values.keys().join(u',');
    // Action must read "4" in a credit request and "0" in a send request.
    if (r.values.value(QStringLiteral("Action")) != (isCredit ? QLatin1String("4") : QLatin1String("0")))
        r.problems << QStringLiteral("action");
    if (!isCredit && (!r.values.value(QStringLiteral("Originator")).isEmpty() ||
                      !r.values.value(QStringLiteral("SDate")).isEmpty()))
        r.problems << QStringLiteral("originator or date not empty");
    return r;
}

void FakeSmsGateway::answer(QTcpSocket* socket, const Request& request) {
    // The client gets no reply and can only end by its own time limit or by cancel.
    if (m_silent) return;
    QByteArray text;
    if (request.root == QLatin1String("MainReportRoot")) {
        text = m_credit;
    } else {
        // With answers {A, B}, the sends get A, then B, then B for each later send. An empty queue
        // answers with an empty body.
        text = m_sends.empty() ? QByteArray() : m_sends.front();
        if (m_sends.size() > 1) m_sends.pop_front();
    }
    // The reason phrase is OK only for status 200. Any other status set by httpError goes with
    // Error, for credit and send requests alike.
    LocalHttpServer::reply(socket, m_status, m_status == 200 ? "OK" : "Error", "text/plain; charset=utf-8",
                           text);
}

} // namespace tavio::test
