#pragma once
// Client of the SMS provider's gateway ("Mobilus"): an HTTP GET to "/com.mobilus" whose body is
// an XML request and whose answer is plain text. Two requests are used: credit and originators,
// and send. Answers "01" to "16" are codes with a Turkish text; any other answer is the result.
// Values put into a request are XML-escaped; the password never leaves the request.
#include "platform/HttpExchange.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <memory>

namespace tavio {

// Account and gateway settings of section "SMS" (in CONFIG); the password, which the gateway
// needs in clear, is kept in the owner-only Database.Ini, section "SMS", never in the database.
struct SmsSettings : ServiceSettings {
    static constexpr const char* Section = "SMS";
    static constexpr const char* UserKey = "SMS Kullanıcı Kodu";
    static constexpr const char* CompanyKey = "SMS Şirket";
    static constexpr const char* PasswordKey = "SMS Şifre";
    static constexpr const char* AddressKey = "SMS Servis Adresi";
    static constexpr const char* TimeoutKey = "SMS Zaman Aşımı (sn)";
    static constexpr const char* DefaultUser = "KESTROM";
    static constexpr const char* DefaultCompany = "EJ6127";
    static constexpr const char* DefaultAddress = "https://gateway.mobilus.net/com.mobilus";

    SmsSettings() { address = QString::fromUtf8(DefaultAddress); }
    QString user = QString::fromUtf8(DefaultUser);
    QString company = QString::fromUtf8(DefaultCompany);
    QString password; // empty: asked at each run and kept in memory only

    // Read with the session's ReadConfig (the password from Database.Ini); without a session
    // the defaults.
    static SmsSettings fromConfig();
    // The password in Database.Ini; a value older versions kept in CONFIG is moved there once
    // (unless Database.Ini has one already) and blanked in CONFIG.
    static QString storedPassword();
};

namespace sms {

// Text for XML element content: "&", "<", ">" and quotes escaped, characters XML cannot carry
// dropped.
QString xmlEscaped(const QString& text);
// Request 1: credit and originators.
QByteArray creditRequest(const QString& user, const QString& company, const QString& password);
// Request 2: send message to one number; originator and send date always empty.
QByteArray sendRequest(const QString& user, const QString& company, const QString& password,
                       const QString& message, const QString& number);
// The memo's text as sent: every line followed by CR LF; empty when the memo has no line.
QString messageText(const QString& memoText);

// The Turkish text of an answer code ("01" .. "16"), empty when the answer is no code.
QString answerCodeText(const QString& answer);

// Splits the answer of request 1: credit up to the first line feed, then each piece ending with
// a line feed an originator (the first MaxOriginators of them). False when there is no line feed
// or no originator.
constexpr int MaxOriginators = 1000;
bool parseCreditAnswer(const QString& answer, QString* credit, QStringList* originators);

// A Turkish mobile number in the gateway's form: "90" and the ten digits beginning with "5"
// ("0532 123 45 67", "+90 532 1234567" -> "905321234567"); empty when it cannot be one (also
// when it holds anything but digits, blanks and "+-()./").
QString normaliseMobileNumber(const QString& number);

} // namespace sms

class SmsGateway {
public:
    explicit SmsGateway(SmsSettings settings = SmsSettings::fromConfig());
    ~SmsGateway();
    SmsGateway(const SmsGateway&) = delete;
    SmsGateway& operator=(const SmsGateway&) = delete;

    const SmsSettings& settings() const { return m_settings; }

    // One exchange: the request goes as the body of a GET; returns the answer's text. Throws Error for a bad
    // address, plain http to another computer, a transport error or the time limit; Abort when cancel() ended
    // it.
    QString exchange(const QByteArray& request);
    // Ends the exchange that waits (the cancel button).
    void cancel();
    bool busy() const;

private:
    SmsSettings m_settings;
    std::unique_ptr<HttpExchange> m_http;
};

} // namespace tavio
