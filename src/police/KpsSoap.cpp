/*
 * Builds the identity service's SOAP 1.1 request envelopes and reads its answers. Requests go
 * through envelope, which wraps an operation element in the service namespace and lets a callback
 * write its parameters. Answers are parsed into a small Node tree by parseTree, under size, depth
 * and element limits. operationResult then finds the body, raises any fault and hands the result
 * element to readers that pull text and number fields by local name. faultText reuses the same
 * path for error bodies and never throws.
 */
#include "police/KpsSoap.h"

#include "platform/Errors.h"
#include "platform/HttpExchange.h"

#include <QXmlStreamReader>
#include <QXmlStreamWriter>
#include <functional>
#include <limits>
#include <vector>

namespace tavio::kps {

namespace {

const QString kSoapNs = QString::fromLatin1(SoapEnvelopeNs);
const QString kXsiNs = QStringLiteral("http://www.w3.org/2001/XMLSchema-instance");

// --- requests --------------------------------------------------------------------------------

QByteArray envelope(const QString& serviceNs, const QString& operation,
                    const std::function<void(QXmlStreamWriter&)>& parameters) {
    QByteArray out;
    QXmlStreamWriter w(&out);
    w.writeStartDocument();
    // The soap prefix is declared on Envelope. The service namespace is declared as default on the
    // operation element, so parameters written in it carry no prefix.
    w.writeNamespace(kSoapNs, QStringLiteral("soap"));
    w.writeStartElement(kSoapNs, QStringLiteral("Envelope"));
    w.writeStartElement(kSoapNs, QStringLiteral("Body"));
    w.writeDefaultNamespace(serviceNs);
    w.writeStartElement(serviceNs, operation);
    // List operations pass an empty function and get an operation element with no children.
    if (parameters) parameters(w);
    w.writeEndElement();
    w.writeEndElement();
    w.writeEndElement();
    w.writeEndDocument();
    return out;
}

void writeText(QXmlStreamWriter& w, const QString& ns, const QString& name, const QString& value) {
    w.writeTextElement(ns, name, value);
}

void writeOptionalText(QXmlStreamWriter& w, const QString& ns, const QString& name, const QString& value) {
    // Empty optional values are left out rather than sent as empty elements.
    if (!value.isEmpty()) w.writeTextElement(ns, name, value);
}

void writeNumber(QXmlStreamWriter& w, const QString& ns, const QString& name, qint64 value) {
    w.writeTextElement(ns, name, QString::number(value));
}

// --- responses -------------------------------------------------------------------------------

struct Node {
    // One parsed element: its namespace URI, its local name, the character data appended while it
    // was innermost, whether xsi:nil was true, and its children in document order.
    QString ns, name, text;
    bool nil = false;
    std::vector<Node> children;

    // Returns the first child with this local name, whatever its namespace; callers that care
    // about the namespace check ns themselves.
    const Node* child(QStringView local) const {
        for (const Node& c : children)
            if (c.name == local) return &c;
        return nullptr;
    }
};

Error badAnswer(const QString& detail) {
    return Error(QStringLiteral("Kimlik sorgulama servisinin yanıtı okunamadı: ") + detail);
}

// Builds the whole tree with an explicit stack instead of recursion. open.back() is always the
// innermost open element, and the document node at the bottom holds the top-level element as its
// child.
Node parseTree(const QByteArray& xml) {
    // The service's answers are a few levels deep and small; anything far beyond is refused
    // before it is read (a tree of a hundred thousand levels would end the program).
    if (xml.size() > MaxAnswerBytes)
        throw badAnswer(QStringLiteral("yanıt çok büyük (en çok %1 MB).").arg(MaxAnswerBytes >> 20));
    QXmlStreamReader r(xml);
    Node document;
    std::vector<Node*> open{&document};
    int elements = 0;
    while (!r.atEnd()) {
        r.readNext();
        if (r.isStartElement()) {
            // open holds the document node plus one entry per open element, so the new element's
            // depth is open.size(); that depth may reach MaxAnswerDepth but not pass it.
            if (open.size() > size_t(MaxAnswerDepth))
                throw badAnswer(
                    QStringLiteral("yanıtta öğeler çok derin iç içe (en çok %1 düzey).").arg(MaxAnswerDepth));
            if (++elements > MaxAnswerElements)
                throw badAnswer(
                    QStringLiteral("yanıtta çok fazla öğe var (en çok %1).").arg(MaxAnswerElements));
            Node n;
            n.ns = r.namespaceUri().toString();
            n.name = r.name().toString();
            // Only xsi:nil="true", with the attribute in the XML Schema instance namespace, marks
            // a nil element.
            n.nil = r.attributes().value(kXsiNs, QStringLiteral("nil")) == QLatin1String("true");
            // Ancestors on the stack never gain children while a descendant is open, so the
            // pointers stay valid.
            open.back()->children.push_back(std::move(n));
            open.push_back(&open.back()->children.back());
        } else if (r.isCharacters()) {
            // Character data, including whitespace between child tags, is appended to the
            // innermost open element. numberField and the gender read trim it; textField does not.
            open.back()->text += r.text();
        } else if (r.isEndElement() && open.size() > 1) {
            // The size test above keeps the document node from ever being popped, so an end tag
            // cannot empty the stack.
            open.pop_back();
        }
    }
    // A malformed document ends the loop with an error, which is reported through
    // shownServiceText.
    if (r.hasError()) throw badAnswer(shownServiceText(r.errorString()));
    return document;
}

// The body of the envelope; nullptr when the document is no SOAP envelope.
const Node* soapBody(const Node& document) {
    // Both Envelope and Body must be in the SOAP envelope namespace; a document with the same
    // names in another namespace gives nullptr.
    const Node* env = document.child(u"Envelope");
    if (!env || env->ns != kSoapNs) return nullptr;
    const Node* body = env->child(u"Body");
    return body && body->ns == kSoapNs ? body : nullptr;
}

// The faultstring text is preferred; when it is missing or empty, the faultcode is shown, or "?"
// when there is none. Returns empty when there is no body or no Fault in the SOAP namespace.
QString faultOf(const Node* body) {
    if (!body) return {};
    const Node* fault = body->child(u"Fault");
    if (!fault || fault->ns != kSoapNs) return {};
    const Node* text = fault->child(u"faultstring");
    const QString message = text ? shownServiceText(text->text) : QString();
    if (!message.isEmpty()) return message;
    const Node* code = fault->child(u"faultcode");
    return QStringLiteral("Kimlik sorgulama servisi hata bildirdi (") +
           (code ? shownServiceText(code->text, 80) : QStringLiteral("?")) + u')';
}

// The result element of an operation's response; nullptr when the service gave no result.
const Node* operationResult(const Node& document, const QString& operation) {
    const Node* body = soapBody(document);
    if (!body) throw badAnswer(QStringLiteral("SOAP zarfı bulunamadı."));
    const QString fault = faultOf(body);
    // A fault is thrown with its own text, not wrapped as an unreadable answer.
    if (!fault.isEmpty()) throw Error(fault);
    // Element names follow the operation: TCKimlikNoDogrula is answered in
    // TCKimlikNoDogrulaResponse and TCKimlikNoDogrulaResult.
    const Node* response = body->child(QString(operation + QStringLiteral("Response")));
    if (!response) throw badAnswer(operation + QStringLiteral("Response öğesi bulunamadı."));
    const Node* result = response->child(QString(operation + QStringLiteral("Result")));
    // A missing or nil result counts as no result. The list readers turn that into an empty list,
    // and the identity readers turn it into a no-match Error.
    return result && !result->nil ? result : nullptr;
}

QString textField(const Node& n, QStringView name) {
    const Node* c = n.child(name);
    return c ? c->text : QString();
}

qint64 numberField(const Node& n, QStringView name, qint64 min, qint64 max) {
    const QString text = textField(n, name).trimmed();
    // An empty or missing number field reads as 0 rather than failing.
    if (text.isEmpty()) return 0;
    bool ok = false;
    const qint64 value = text.toLongLong(&ok);
    // Non-numeric text or a value outside [min, max] throws, so "3000000000" in an int field fails
    // instead of wrapping.
    if (!ok || value < min || value > max)
        throw badAnswer(name.toString() + QStringLiteral(" alanı sayı değil: ") + shownServiceText(text, 40));
    return value;
}

int intField(const Node& n, QStringView name) {
    return int(numberField(n, name, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

qint64 int64Field(const Node& n, QStringView name) {
    return numberField(n, name, std::numeric_limits<qint64>::min(), std::numeric_limits<qint64>::max());
}

// Shared by the all-districts and per-province operations, whose answers differ only in their
// Response and Result element names.
QList<IlceBilgisi> readIlceList(const QByteArray& xml, const QString& operation) {
    const Node document = parseTree(xml);
    QList<IlceBilgisi> list;
    if (const Node* result = operationResult(document, operation)) {
        for (const Node& c : result->children) {
            // Children other than IlceBilgisi, and nil entries, are skipped; each kept entry maps
            // Kod, Ad and IlKod.
            if (c.name != QLatin1String("IlceBilgisi") || c.nil) continue;
            list.append({intField(c, u"Kod"), textField(c, u"Ad"), intField(c, u"IlKod")});
        }
    }
    return list;
}

KimlikBilgisi readKimlik(const QByteArray& xml, const QString& operation) {
    const Node document = parseTree(xml);
    const Node* r = operationResult(document, operation);
    // Unlike the list readers, a missing result here is reported as an Error that no record
    // matched.
    if (!r) throw Error(QStringLiteral("Verilen bilgilerle eşleşen kayıt bulunamadı."));
    KimlikBilgisi k;
    k.TCKimlikNo = int64Field(*r, u"TCKimlikNo");
    k.Ad = textField(*r, u"Ad");
    k.Soyad = textField(*r, u"Soyad");
    k.AnaAd = textField(*r, u"AnaAd");
    k.BabaAd = textField(*r, u"BabaAd");
    k.DogumYil = intField(*r, u"DogumYil");
    // The gender text is trimmed first; any text other than Erkek or Kadin becomes Bilinmiyor.
    k.Cinsiyet = cinsiyetFromText(textField(*r, u"Cinsiyet").trimmed());
    k.IlKod = intField(*r, u"IlKod");
    k.IlAd = textField(*r, u"IlAd");
    k.IlceKod = intField(*r, u"IlceKod");
    k.IlceAd = textField(*r, u"IlceAd");
    k.CiltKod = intField(*r, u"CiltKod");
    k.CiltAd = textField(*r, u"CiltAd");
    k.AileSiraNo = intField(*r, u"AileSiraNo");
    k.BireySiraNo = intField(*r, u"BireySiraNo");
    return k;
}

} // namespace

QString soapAction(const QString& serviceNs, const QString& operation) {
    // KpsClient sends this value quoted as the SOAPAction header.
    return serviceNs + u'/' + operation;
}

QString cinsiyetText(CinsiyetTipi c) {
    switch (c) {
    case CinsiyetTipi::Erkek:
        return QStringLiteral("Erkek");
    case CinsiyetTipi::Kadin:
        return QStringLiteral("Kadin");
    case CinsiyetTipi::Bilinmiyor:
        break;
    }
    // Bilinmiyor and any value outside the enum fall through to here.
    return QStringLiteral("Bilinmiyor");
}

CinsiyetTipi cinsiyetFromText(QStringView text) {
    if (text == QLatin1String("Erkek")) return CinsiyetTipi::Erkek;
    if (text == QLatin1String("Kadin")) return CinsiyetTipi::Kadin;
    return CinsiyetTipi::Bilinmiyor;
}

QByteArray tcKimlikNoDogrulaRequest(const QString& ns, qint64 tcKimlikNo) {
    return envelope(ns, QStringLiteral("TCKimlikNoDogrula"), [&](QXmlStreamWriter& w) {
        writeNumber(w, ns, QStringLiteral("tcKimlikNo"), tcKimlikNo);
    });
}

QByteArray ilListesiGetirRequest(const QString& ns) {
    return envelope(ns, QStringLiteral("IlListesiGetir"), {});
}

QByteArray ilceListesiGetirRequest(const QString& ns) {
    return envelope(ns, QStringLiteral("IlceListesiGetir"), {});
}

QByteArray ileBagliIlceListesiGetirRequest(const QString& ns, int ilKodu) {
    return envelope(ns, QStringLiteral("IleBagliIlceListesiGetir"),
                    [&](QXmlStreamWriter& w) { writeNumber(w, ns, QStringLiteral("ilKodu"), ilKodu); });
}

QByteArray kayitYerindenKimlikBilgisiSorgulaRequest(const QString& ns, const KayitYerindenKimlikBilgisi& be,
                                                    const QString& ad, const QString& soyad) {
    return envelope(ns, QStringLiteral("KayitYerindenKimlikBilgisiSorgula"), [&](QXmlStreamWriter& w) {
        // The four register numbers are nested in a be element; Ad and Soyad follow as its
        // siblings and are sent even when empty.
        w.writeStartElement(ns, QStringLiteral("be"));
        writeNumber(w, ns, QStringLiteral("IlceKod"), be.IlceKod);
        writeNumber(w, ns, QStringLiteral("CiltKod"), be.CiltKod);
        writeNumber(w, ns, QStringLiteral("AileSiraNo"), be.AileSiraNo);
        writeNumber(w, ns, QStringLiteral("BireySiraNo"), be.BireySiraNo);
        w.writeEndElement();
        writeText(w, ns, QStringLiteral("Ad"), ad);
        writeText(w, ns, QStringLiteral("Soyad"), soyad);
    });
}

QByteArray kisiBilgisindenKimlikBilgisiSorgulaRequest(const QString& ns,
                                                      const TemelBilgilerdenKimlikBilgisi& be) {
    return envelope(ns, QStringLiteral("KisiBilgisindenKimlikBilgisiSorgula"), [&](QXmlStreamWriter& w) {
        // Here the names are written only when not empty, while IlceKod, Cinsiyet and DogumYil are
        // always sent, with Cinsiyet as Bilinmiyor when unknown.
        w.writeStartElement(ns, QStringLiteral("be"));
        writeNumber(w, ns, QStringLiteral("IlceKod"), be.IlceKod);
        writeOptionalText(w, ns, QStringLiteral("Ad"), be.Ad);
        writeOptionalText(w, ns, QStringLiteral("Soyad"), be.Soyad);
        writeOptionalText(w, ns, QStringLiteral("BabaAd"), be.BabaAd);
        writeOptionalText(w, ns, QStringLiteral("AnaAd"), be.AnaAd);
        writeText(w, ns, QStringLiteral("Cinsiyet"), cinsiyetText(be.Cinsiyet));
        writeNumber(w, ns, QStringLiteral("DogumYil"), be.DogumYil);
        w.writeEndElement();
    });
}

TCKimlikNoDogrulamaSonucu readTCKimlikNoDogrulaResponse(const QByteArray& xml) {
    const Node document = parseTree(xml);
    const Node* r = operationResult(document, QStringLiteral("TCKimlikNoDogrula"));
    // A missing or nil result is reported as a no-match Error.
    if (!r) throw Error(QStringLiteral("Verilen bilgilerle eşleşen kayıt bulunamadı."));
    return {int64Field(*r, u"TCKimlikNo"), textField(*r, u"Ad"), textField(*r, u"Soyad"),
            intField(*r, u"DogumYil")};
}

QList<IlBilgisi> readIlListesiGetirResponse(const QByteArray& xml) {
    const Node document = parseTree(xml);
    QList<IlBilgisi> list;
    if (const Node* result = operationResult(document, QStringLiteral("IlListesiGetir"))) {
        for (const Node& c : result->children) {
            // Only IlBilgisi children that are not nil become entries, each with Kod and Ad.
            if (c.name != QLatin1String("IlBilgisi") || c.nil) continue;
            list.append({intField(c, u"Kod"), textField(c, u"Ad")});
        }
    }
    return list;
}

QList<IlceBilgisi> readIlceListesiGetirResponse(const QByteArray& xml) {
    return readIlceList(xml, QStringLiteral("IlceListesiGetir"));
}

QList<IlceBilgisi> readIleBagliIlceListesiGetirResponse(const QByteArray& xml) {
    return readIlceList(xml, QStringLiteral("IleBagliIlceListesiGetir"));
}

KimlikBilgisi readKayitYerindenKimlikBilgisiSorgulaResponse(const QByteArray& xml) {
    return readKimlik(xml, QStringLiteral("KayitYerindenKimlikBilgisiSorgula"));
}

KimlikBilgisi readKisiBilgisindenKimlikBilgisiSorgulaResponse(const QByteArray& xml) {
    return readKimlik(xml, QStringLiteral("KisiBilgisindenKimlikBilgisiSorgula"));
}

// Used on the body of a failed exchange. It throws nothing: a parse failure or a body that is no
// envelope gives an empty string, so the caller can fall back to the transport error text.
QString faultText(const QByteArray& xml) {
    try {
        const Node document = parseTree(xml);
        return faultOf(soapBody(document));
    } catch (const Error&) {
        return {};
    }
}

} // namespace tavio::kps
