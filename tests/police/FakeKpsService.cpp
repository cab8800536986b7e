/*
 * Serves a fake SOAP endpoint on top of LocalHttpServer. Each HTTP request the server delivers is
 * copied into a Request and passed to handle. handle checks the method, path, content type and
 * SOAPAction, and also checks the envelope, which inspect parses. It then records the request in
 * m_requests, shows it to onRequest, and answers as m_behaviour prescribes for that operation. The
 * answer, fault, httpError and silence setters only fill m_behaviour, so they take effect for
 * requests that arrive after the call. A request with any problem, or one whose operation has no
 * entry, gets a SOAP fault with status 500. responseDocument and faultDocument build reply bodies,
 * while SampleKimlik, ilXml and ilceXml build result fragments to hand to answer.
 */
#include "police/FakeKpsService.h"

#include <QTcpSocket>
#include <QXmlStreamReader>

namespace tavio::test {

namespace {

const QString kSoapNs = QStringLiteral("http://schemas.xmlsoap.org/soap/envelope/");
const QByteArray kPath = QByteArrayLiteral("/kpsPublic.asmx");

// Escapes &, <, > and double quotes with toHtmlEscaped and then encodes as UTF-8, so a value can
// go both into element text and into the xmlns attribute in responseDocument.
QByteArray escaped(const QString& s) { return s.toHtmlEscaped().toUtf8(); }

// Reason phrase for the status line; any status other than these three, such as 403 given to
// httpError, goes out as the generic "Error".
QByteArray statusText(int status) {
    switch (status) {
    case 200:
        return "OK";
    case 404:
        return "Not Found";
    case 500:
        return "Internal Server Error";
    default:
        return "Error";
    }
}

} // namespace

// The lambda captures this, so every request the server delivers ends in handle on this object.
FakeKpsService::FakeKpsService(QString serviceNs)
    : m_ns(std::move(serviceNs)), m_http([this](QTcpSocket* socket, const HttpRequest& http) {
          Request request;
          request.method = http.method;
          request.path = http.path;
          request.contentType = http.headers.value("content-type");
          request.soapAction = http.headers.value("soapaction");
          request.body = http.body;
          handle(socket, std::move(request));
      }) {}

FakeKpsService::~FakeKpsService() = default;

bool FakeKpsService::listen() { return m_http.listen(); }

void FakeKpsService::close() { m_http.close(); }

// After close the port stays known, so later calls go to a closed port.
QString FakeKpsService::address() const {
    return QStringLiteral("http://127.0.0.1:%1").arg(m_http.port()) + QString::fromLatin1(kPath);
}

// Each setter overwrites any earlier behaviour for the same operation, because QHash::insert
// replaces the value under an existing key.
void FakeKpsService::answer(const QString& operation, const QByteArray& result) {
    m_behaviour.insert(operation, {Behaviour::Answer, result, 200});
}

void FakeKpsService::answerNoResult(const QString& operation) {
    m_behaviour.insert(operation, {Behaviour::NoResult, {}, 200});
}

void FakeKpsService::fault(const QString& operation, const QString& text) {
    // The text is kept raw here and escaped later by faultDocument; the reply carries status 500.
    m_behaviour.insert(operation, {Behaviour::Fault, text.toUtf8(), 500});
}

// The body is sent as given, with content type text/html and no SOAP envelope around it.
void FakeKpsService::httpError(const QString& operation, int status, const QByteArray& body) {
    m_behaviour.insert(operation, {Behaviour::HttpError, body, status});
}

void FakeKpsService::silence(const QString& operation) {
    // Status 0 is never sent: handle returns before replying for Silent, so the client gets no
    // response at all.
    m_behaviour.insert(operation, {Behaviour::Silent, {}, 0});
}

// One entry per recorded request in arrival order, so an operation called twice appears twice, and
// a body with no operation element gives an empty name.
QStringList FakeKpsService::operations() const {
    QStringList result;
    for (const Request& r : m_requests)
        result.append(r.operation);
    return result;
}

// Prefixes each problem with its operation, e.g. a GET for Op gives "Op: method GET"; requests
// without problems add nothing.
QStringList FakeKpsService::problems() const {
    QStringList result;
    for (const Request& r : m_requests)
        for (const QString& p : r.problems)
            result.append(r.operation + QStringLiteral(": ") + p);
    return result;
}

// The body is parsed first because the SOAPAction check below needs the operation name taken from
// it.
void FakeKpsService::handle(QTcpSocket* socket, Request request) {
    Request inspected = inspect(request.body, m_ns);
    request.operation = inspected.operation;
    request.values = inspected.values;
    request.problems = inspected.problems;
    if (request.method != "POST")
        request.problems << QStringLiteral("method ") + QString::fromLatin1(request.method);
    if (request.path != kPath)
        request.problems << QStringLiteral("path ") + QString::fromLatin1(request.path);
    // Both parts are compared in lower case: "text/xml; charset=UTF-8" passes, while "text/xml"
    // alone or "application/soap+xml; charset=utf-8" is a problem.
    if (!request.contentType.toLower().startsWith("text/xml") ||
        !request.contentType.toLower().contains("charset=utf-8"))
        request.problems << QStringLiteral("content type ") + QString::fromLatin1(request.contentType);
    // The expected action is the namespace and operation joined by a slash, inside double quotes,
    // e.g. namespace urn:s and operation Op give "urn:s/Op" with the quotes; the header must match
    // byte for byte.
    const QByteArray action = '"' + (m_ns + u'/' + request.operation).toUtf8() + '"';
    if (request.soapAction != action)
        request.problems << QStringLiteral("SOAPAction ") + QString::fromUtf8(request.soapAction);

    // Recorded before onRequest runs, so the callback also sees this request as requests().last();
    // the reference it gets is only good until the list grows.
    m_requests.append(request);
    if (onRequest) onRequest(m_requests.last());
    if (socket->state() != QAbstractSocket::ConnectedState) return; // closed by onRequest

    Behaviour b;
    // Problems take precedence over any prepared behaviour, so a malformed call to an answered
    // operation still gets a fault listing every problem, joined by "; ".
    if (!request.problems.isEmpty())
        b = {Behaviour::Fault, "Bad request: " + request.problems.join(QStringLiteral("; ")).toUtf8(), 500};
    else if (m_behaviour.contains(request.operation))
        b = m_behaviour.value(request.operation);
    else
        b = {Behaviour::Fault, "No answer prepared for " + request.operation.toUtf8(), 500};

    QByteArray body;
    QByteArray contentType = "text/xml; charset=utf-8";
    switch (b.kind) {
    case Behaviour::Silent:
        return;
    case Behaviour::Answer:
        body = responseDocument(m_ns, request.operation, b.payload);
        break;
    case Behaviour::NoResult:
        // NoResult sends the OpResponse element with no OpResult child inside it.
        body = responseDocument(m_ns, request.operation, {}, false);
        break;
    case Behaviour::Fault:
        body = faultDocument(QString::fromUtf8(b.payload));
        break;
    case Behaviour::HttpError:
        body = b.payload;
        contentType = "text/html";
        break;
    }
    // Every kind but Silent ends here with a single reply, using the status stored with the
    // behaviour.
    LocalHttpServer::reply(socket, b.status, statusText(b.status), contentType, body);
}

// Walks the body with a stream reader while counting depth. The root must be the SOAP Envelope,
// depth 2 may be the SOAP Header or Body, depth 3 is the operation, and deeper elements are
// tracked by their slash-joined path. Only leaves get a value: for <a><b>1</b></a> under the
// operation, values holds "a/b" = "1" and has no entry for "a".
FakeKpsService::Request FakeKpsService::inspect(const QByteArray& body, const QString& serviceNs) {
    Request request;
    request.body = body;
    QXmlStreamReader r(body);
    QStringList path;        // element names below the operation element
    QList<bool> hasChildren; // for each of them: whether it holds elements
    int depth = 0;           // 1 Envelope, 2 Body, 3 operation
    bool sawEnvelope = false, sawBody = false;
    QString text;
    while (!r.atEnd()) {
        r.readNext();
        if (r.isStartDocument()) {
            // A declaration with no encoding is accepted; any name other than utf-8, compared
            // without case, is noted.
            if (!r.documentEncoding().isEmpty() &&
                r.documentEncoding().compare(u"utf-8", Qt::CaseInsensitive) != 0)
                request.problems << QStringLiteral("encoding ") + r.documentEncoding().toString();
        } else if (r.isStartElement()) {
            ++depth;
            const QString ns = r.namespaceUri().toString();
            const QString name = r.name().toString();
            if (depth == 1) {
                sawEnvelope = true;
                if (ns != kSoapNs || name != QLatin1String("Envelope"))
                    request.problems << QStringLiteral("root {") + ns + u'}' + name;
            } else if (depth == 2) {
                // Only the SOAP Body counts as the body; a SOAP Header at this depth adds no
                // problem.
                if (ns == kSoapNs && name == QLatin1String("Body"))
                    sawBody = true;
                else if (!(ns == kSoapNs && name == QLatin1String("Header")))
                    request.problems << QStringLiteral("envelope child {") + ns + u'}' + name;
            } else if (depth == 3) {
                // A second element at depth 3 is noted and then replaces the first as the
                // operation.
                if (!request.operation.isEmpty())
                    request.problems << QStringLiteral("second operation ") + name;
                request.operation = name;
                if (ns != serviceNs) request.problems << QStringLiteral("operation namespace ") + ns;
            } else {
                if (ns != serviceNs)
                    request.problems << QStringLiteral("namespace of ") + name + QStringLiteral(": ") + ns;
                // Marks the parent as holding elements so its own text is not stored; the new
                // element starts with empty text.
                if (!hasChildren.isEmpty()) hasChildren.last() = true;
                path.append(name);
                hasChildren.append(false);
                text.clear();
            }
        } else if (r.isCharacters() && depth > 3) {
            // Appended rather than assigned because one element's text can arrive as several
            // character tokens, e.g. around a CDATA section.
            text += r.text();
        } else if (r.isEndElement()) {
            if (depth > 3) {
                // path and hasChildren are only filled from depth 4 on, so the depth > 3 test
                // keeps them from being popped when the operation or envelope elements end.
                if (!hasChildren.last()) request.values.insert(path.join(u'/'), text);
                path.removeLast();
                hasChildren.removeLast();
                text.clear();
            }
            --depth;
        }
    }
    // A reader error ends the loop early; problems found up to that point are kept alongside it.
    if (r.hasError()) request.problems << QStringLiteral("XML: ") + r.errorString();
    if (!sawEnvelope || !sawBody) request.problems << QStringLiteral("no envelope or body");
    if (request.operation.isEmpty()) request.problems << QStringLiteral("no operation");
    return request;
}

// The operation name is written unescaped as part of element names, while serviceNs is escaped for
// its attribute; result is written raw so it can carry its own markup, such as the output of
// SampleKimlik::xml.
QByteArray FakeKpsService::responseDocument(const QString& serviceNs, const QString& operation,
                                            const QByteArray& result, bool withResult) {
    const QByteArray op = operation.toUtf8();
    QByteArray xml = "<?xml version=\"1.0\" encoding=\"utf-8\"?>"
                     "<soap:Envelope xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\" "
                     "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
                     "xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\"><soap:Body>";
    xml += '<' + op + "Response xmlns=\"" + escaped(serviceNs) + "\">";
    if (withResult) xml += '<' + op + "Result>" + result + "</" + op + "Result>";
    xml += "</" + op + "Response></soap:Body></soap:Envelope>";
    return xml;
}

// Builds a soap:Server fault whose faultstring holds the escaped text, followed by an empty detail
// element.
QByteArray FakeKpsService::faultDocument(const QString& text) {
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?>"
           "<soap:Envelope xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\" "
           "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
           "xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\"><soap:Body><soap:Fault>"
           "<faultcode>soap:Server</faultcode><faultstring>" +
           escaped(text) + "</faultstring><detail /></soap:Fault></soap:Body></soap:Envelope>";
}

// Fields come out in a fixed order; the province and district fields always hold the constants
// written here, whatever the other members are set to.
QByteArray SampleKimlik::xml() const {
    const auto field = [](const char* name, const QString& value) -> QByteArray {
        return '<' + QByteArray(name) + '>' + escaped(value) + "</" + QByteArray(name) + '>';
    };
    return field("TCKimlikNo", tcKimlikNo) + field("Ad", ad) + field("Soyad", soyad) + field("AnaAd", anaAd) +
           field("BabaAd", babaAd) + field("DogumYil", dogumYil) + field("Cinsiyet", cinsiyet) +
           field("IlKod", QStringLiteral("6")) + field("IlAd", QStringLiteral("ANKARA")) +
           field("IlceKod", QStringLiteral("1130")) + field("IlceAd", QStringLiteral("ÇANKAYA")) +
           field("CiltKod", ciltKod) + field("CiltAd", ciltAd) + field("AileSiraNo", aileSiraNo) +
           field("BireySiraNo", bireySiraNo);
}

// One IlBilgisi element per pair with its code and escaped name, in list order; an empty list
// gives an empty array.
QByteArray ilXml(const QList<std::pair<int, QString>>& provinces) {
    QByteArray xml;
    for (const auto& [kod, ad] : provinces)
        xml +=
            "<IlBilgisi><Kod>" + QByteArray::number(kod) + "</Kod><Ad>" + escaped(ad) + "</Ad></IlBilgisi>";
    return xml;
}

// Like ilXml, with the third tuple member written as IlKod after the name.
QByteArray ilceXml(const QList<std::tuple<int, QString, int>>& districts) {
    QByteArray xml;
    for (const auto& [kod, ad, ilKod] : districts)
        xml += "<IlceBilgisi><Kod>" + QByteArray::number(kod) + "</Kod><Ad>" + escaped(ad) + "</Ad><IlKod>" +
               QByteArray::number(ilKod) + "</IlKod></IlceBilgisi>";
    return xml;
}

} // namespace tavio::test
