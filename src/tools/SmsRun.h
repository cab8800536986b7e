#pragma once
// A text-message run of the phone book without any window: the account of the SMS dialog's
// hidden page with its two commands ("Bilgileri İste" and "Gönder"), and the whole run that
// "&Mesajı Gönder" starts: questions, password, credit and originators, the action log
// "Actions/SMS<moment>.Txt", one message per mobile number, the log opened at the end.
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

namespace tavio {

class SmsGateway;

// One selected entry of the phone book.
struct SmsRecipient {
    QString name;   // ADISOYADI
    QString number; // CEPTEL as entered
};

// The account fields, credit and originators of the dialog's hidden page.
class SmsAccount {
public:
    explicit SmsAccount(SmsGateway& gateway) : m_gateway(gateway) {}

    QString user, password, company;
    QString credit;
    QStringList originators;
    QString originator; // the chosen one

    // "Bilgileri İste": request 1. Shows its own messages (missing account, a code, 393, 397)
    // and returns false then; credit and originators stay empty. Abort when cancelled.
    bool requestInfo();

    enum class SendResult { Refused, Code, Sent };
    // "Gönder": the checks (each shows its message and returns Refused), then request 2. A code
    // is shown and gives Code; otherwise Sent with the gateway's answer in *answer. Throws Error
    // when the exchange fails, Abort when cancelled.
    SendResult send(const QString& message, const QString& number, QString* answer);

private:
    SmsGateway& m_gateway;
};

struct SmsRunResult {
    enum Outcome { NotStarted, Finished, Cancelled, Failed } outcome = NotStarted;
    QString logPath; // empty when no log was written
    int sent = 0;    // numbers the gateway accepted
    int refused = 0; // numbers answered with a code
    int skipped = 0; // numbers that cannot be mobile numbers
};

class SmsRun {
public:
    explicit SmsRun(SmsGateway& gateway);

    // Called before each recipient (done of total) and once at the end.
    std::function<void(int done, int total)> progress;
    // The computer's clock (log name and keys); the current time unless set.
    std::function<QDateTime()> clock;

    // "&Mesajı Gönder" with the memo's text over the recipients in the order of sending.
    SmsRunResult run(const QString& memoText, const QList<SmsRecipient>& recipients);
    // Stops the run at the next step and ends the exchange that waits.
    void cancel();
    bool running() const { return m_running; }

    const SmsAccount& account() const { return m_account; }

    // "SMS" + the moment in thousandths of a day since 30.12.1899 + ".Txt".
    static QString logName(const QDateTime& moment);

private:
    SmsGateway& m_gateway;
    SmsAccount m_account;
    bool m_running = false;
    bool m_cancelled = false;
};

} // namespace tavio
