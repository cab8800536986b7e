/*
 * Sends requests to an SMS service. SmsSettings gathers user, company, address and timeout from
 * the configuration and the password from the database settings, moving it there from the
 * configuration when needed. The sms functions build the XML request bodies, escape text, convert
 * memo text and numbers, and parse the service's answers. SmsGateway checks the address, sends one
 * body through HttpExchange and returns the answer text. Every other outcome becomes an Error, or
 * an Abort after cancel.
 */
#include "tools/SmsGateway.h"

#include "framework/session/SettingsHelpers.h"
#include "framework/session/TFSDM.h"
#include "platform/Errors.h"
#include "platform/HttpExchange.h"

#include <QUrl>
#include <array>

namespace tavio {

namespace {

const QString kUnreachable = QStringLiteral("SMS sunucusuna ulaşılamadı: ");

// User and company pass keepEmpty, so a value stored as blank is only trimmed and stays blank
// instead of going through ReadConfigOrDefault.
QString configText(const char* key, const char* def, bool keepEmpty = false) {
    const QString section = QString::fromUtf8(SmsSettings::Section), name = QString::fromUtf8(key),
                  fallback = QString::fromUtf8(def);
    return keepEmpty ? FSDM->ReadConfig(section, name, fallback).trimmed()
                     : ReadConfigOrDefault(*FSDM, section, name, fallback);
}

// Only the value is escaped; the element name goes in raw, so callers pass literal names.
QByteArray element(const char* name, const QString& value) {
    const QByteArray n(name);
    return '<' + n + '>' + sms::xmlEscaped(value).toUtf8() + "</" + n + '>';
}

} // namespace

// The database copy wins. A non-empty configuration value is copied over only when the database
// has none, and in either case it is blanked in the configuration, so the move happens once.
QString SmsSettings::storedPassword() {
    if (!FSDM) return {};
    const QString section = QString::fromUtf8(Section), key = QString::fromUtf8(PasswordKey);
    QString password = FSDM->ReadDatabaseIni(section, key, QString());
    // Where older versions kept it: moved once, then blanked there.
    const QString old = FSDM->ReadConfig(section, key, QString());
    if (!old.isEmpty()) {
        if (password.isEmpty()) {
            FSDM->WriteDatabaseIni(section, key, old);
            password = old;
        }
        FSDM->WriteConfig(section, key, QString());
    }
    return password;
}

// Without a session the settings stay default-constructed; the timeout text defaults to "30"
// before serviceTimeoutSeconds converts it.
SmsSettings SmsSettings::fromConfig() {
    SmsSettings s;
    if (!FSDM) return s;
    s.user = configText(UserKey, DefaultUser, true);
    s.company = configText(CompanyKey, DefaultCompany, true);
    s.password = storedPassword();
    s.address = configText(AddressKey, DefaultAddress);
    s.timeoutSeconds = serviceTimeoutSeconds(configText(TimeoutKey, "30"));
    return s;
}

namespace sms {

// Characters XML cannot carry are dropped, not escaped: "a\x01<b" becomes "a&lt;b".
QString xmlEscaped(const QString& text) {
    QString out;
    out.reserve(text.size() + 16);
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        switch (u) {
        case u'&':
            out += QLatin1String("&amp;");
            break;
        case u'<':
            out += QLatin1String("&lt;");
            break;
        case u'>':
            out += QLatin1String("&gt;");
            break;
        case u'"':
            out += QLatin1String("&quot;");
            break;
        case u'\'':
            out += QLatin1String("&apos;");
            break;
        default:
            // XML 1.0 carries no other control characters, nor the two non-characters.
            if ((u < 0x20 && u != u'\t' && u != u'\n' && u != u'\r') || u == 0xFFFE || u == 0xFFFF) break;
            out += c;
        }
    }
    return out;
}

// The two requests differ in root element and Action value; both send user and company joined with
// "-" as the user name.
QByteArray creditRequest(const QString& user, const QString& company, const QString& password) {
    return "<MainReportRoot>" + element("UserName", user + u'-' + company) + element("PassWord", password) +
           "<Action>4</Action></MainReportRoot>";
}

QByteArray sendRequest(const QString& user, const QString& company, const QString& password,
                       const QString& message, const QString& number) {
    return "<MainmsgBody>" + element("UserName", user + u'-' + company) + element("PassWord", password) +
           "<Action>0</Action>" + element("Mesgbody", message) + element("Numbers", number) +
           "<Originator></Originator><SDate></SDate></MainmsgBody>";
}

// Line breaks become CRLF and every line ends with one. "a\nb" and "a\r\nb\r\n" both give
// "a\r\nb\r\n", and a lone "\n" gives "\r\n".
QString messageText(const QString& memoText) {
    if (memoText.isEmpty()) return {};
    QString text = memoText;
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    QStringList lines = text.split(u'\n');
    if (lines.size() > 1 && lines.last().isEmpty()) lines.removeLast(); // a memo ending in a line break
    QString out;
    for (const QString& line : lines)
        out += line + QLatin1String("\r\n");
    return out;
}

// Only exactly two digits count after trimming: " 05 " gives the fifth text, while "00", "17", "5"
// and "005" give an empty string.
QString answerCodeText(const QString& answer) {
    static const std::array<const char*, 16> texts = {
        "Hatalı Kullanıcı Adı/Parola",
        "Yetersiz kredi",
        "Tanımsız Action değeri",
        "Gelen XML Yok",
        "XML Düğümü eksik ve ya hatalı",
        "Tanımsız Originator",
        "MsgId yok",
        "Verilen tarihlerde gönderilmiş rapor yok",
        "Tarih alanları boş hatalı",
        "SMS gönderilemedi",
        "Tanımlanamayan hata!!!",
        "Admin yetkisiyle ulaşılan bir alana Adminden başkası ulaşmaya çalıştı",
        "Rapor istenen User yok",
        "Eksik bilgi girişi.Yeni User oluşturulamadı",
        "Eklenmeye çalışılan User mevcut",
        "User başarıyla eklendi",
    };
    const QString code = answer.trimmed();
    if (code.size() != 2 || !code[0].isDigit() || !code[1].isDigit()) return {};
    const int n = code.toInt();
    return n >= 1 && n <= 16 ? QString::fromUtf8(texts[size_t(n - 1)]) : QString();
}

// The first line is the credit, and each further newline-terminated line is an originator, up to
// MaxOriginators. A last line without a newline is ignored: "120\r\nABC\r\nDEF" gives credit "120"
// and originators ["ABC"]. The outputs are written only when true is returned.
bool parseCreditAnswer(const QString& answer, QString* credit, QStringList* originators) {
    const int first = int(answer.indexOf(u'\n'));
    if (first < 0) return false;
    const auto clean = [](QString piece) {
        if (piece.endsWith(u'\r')) piece.chop(1);
        return piece;
    };
    QStringList found;
    int from = first + 1;
    for (int end = int(answer.indexOf(u'\n', from)); end >= 0 && found.size() < MaxOriginators;
         end = int(answer.indexOf(u'\n', from))) {
        found << clean(answer.mid(from, end - from));
        from = end + 1;
    }
    if (found.isEmpty()) return false;
    *credit = clean(answer.left(first));
    *originators = found;
    return true;
}

QString normaliseMobileNumber(const QString& number) {
    // Digits with the usual separators; any other character means it is no telephone number.
    QString digits;
    for (const QChar c : number) {
        if (c >= u'0' && c <= u'9')
            digits += c;
        else if (!QStringView(u" +-()./").contains(c))
            return {};
    }
    // Examples: "+90 (532) 123-45-67" and "0532 123 45 67" both reduce to "5321234567" and return
    // "905321234567". A number starting with "212" fails the check for "5" and returns an empty
    // string.
    if (digits.startsWith(QLatin1String("00"))) digits.remove(0, 2);
    if (digits.size() == 12 && digits.startsWith(QLatin1String("90"))) digits.remove(0, 2);
    if (digits.size() == 11 && digits.startsWith(u'0')) digits.remove(0, 1);
    if (digits.size() != 10 || !digits.startsWith(u'5')) return {};
    return QStringLiteral("90") + digits;
}

} // namespace sms

SmsGateway::SmsGateway(SmsSettings settings)
    : m_settings(std::move(settings)), m_http(std::make_unique<HttpExchange>()) {}

SmsGateway::~SmsGateway() = default;

// The trimmed address is checked strictly before anything is sent, so an invalid URL, or plain
// http to another host, throws before the password leaves the program.
QString SmsGateway::exchange(const QByteArray& request) {
    const QString address = m_settings.address.trimmed();
    const QUrl url(address, QUrl::StrictMode);
    switch (checkServiceUrl(url)) {
    case ServiceUrlCheck::Invalid:
        throw Error(QStringLiteral("SMS sunucusunun adresi geçersiz: ") + address);
    case ServiceUrlCheck::PlainHttpToOtherHost:
        throw Error(
            QStringLiteral("SMS şifresi şifresiz (http) bağlantıyla gönderilmez; sunucu adresi https:// "
                           "ile başlamalıdır: ") +
            address);
    case ServiceUrlCheck::Ok:
        break;
    }
    // The stored timeout passes through serviceTimeoutSeconds again, and the same value is quoted
    // in the timeout message.
    const int seconds = serviceTimeoutSeconds(m_settings.timeoutSeconds);
    const HttpExchangeResult answer = m_http->run(
        QByteArrayLiteral("GET"), url, request,
        {{QByteArrayLiteral("Content-Type"), QByteArrayLiteral("text/xml; charset=utf-8")}}, seconds);
    // Only Answered returns, as the body decoded from UTF-8 without interpretation. Aborted
    // becomes Abort, kept apart from Error, and the rest throw Error with the unreachable prefix.
    switch (answer.outcome) {
    case HttpExchangeResult::Answered:
        return QString::fromUtf8(answer.body);
    case HttpExchangeResult::Aborted:
        throw Abort();
    case HttpExchangeResult::TimedOut:
        throw Error(kUnreachable + QStringLiteral("sunucu %1 saniye içinde yanıt vermedi.").arg(seconds));
    case HttpExchangeResult::TooLarge:
        throw Error(
            kUnreachable +
            QStringLiteral("yanıt çok büyük (en çok %1 MB); okunmadı.").arg(HttpMaxAnswerBytes >> 20));
    case HttpExchangeResult::Redirected:
        throw Error(kUnreachable + QStringLiteral("sunucu isteği başka bir adrese yönlendirdi; şifre "
                                                  "yapılandırılmamış bir adrese gönderilmez."));
    case HttpExchangeResult::TransportError:
        break;
    }
    throw Error(kUnreachable + answer.errorText);
}

// Aborts the exchange in progress; exchange reports that outcome as Abort.
void SmsGateway::cancel() { m_http->abort(); }

bool SmsGateway::busy() const { return m_http->busy(); }

} // namespace tavio
