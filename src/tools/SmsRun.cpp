/*
 * Runs the SMS account commands and a whole send run over the gateway. SmsAccount::requestInfo
 * fills credit, originators and the chosen originator; SmsAccount::send refuses until those are
 * set and otherwise hands one message to the gateway. SmsRun::run drives both: it asks, takes the
 * password, requests the account info, then opens the action log and sends to each recipient in
 * turn. SmsRun::cancel only sets a flag and ends the waiting exchange, and the loop turns that
 * flag into Abort at the next recipient.
 */
#include "tools/SmsRun.h"

#include "framework/reportscreens/TextReport.h"
#include "framework/session/ActionLog.h"
#include "framework/session/TFSDM.h"
#include "platform/Errors.h"
#include "platform/HttpExchange.h"
#include "platform/Interaction.h"
#include "tools/SmsGateway.h"

#include <QDate>

namespace tavio {

bool SmsAccount::requestInfo() {
    if (user.isEmpty() || password.isEmpty() || company.isEmpty()) {
        FSDM->ShowInfo(QStringLiteral("Bağlantı parametreleri eksik.Lütfen bilgilerinizi kontrol ediniz"));
        return false;
    }
    // Cleared before the exchange, so any failure below leaves credit and originators empty, and
    // send then refuses.
    credit.clear();
    originators.clear();
    originator.clear();
    QString answer;
    try {
        answer = m_gateway.exchange(sms::creditRequest(user, company, password));
    } catch (const Error& e) {
        FSDM->ShowError(QStringLiteral("Sunucudan bilgi alınamıyor. (393)\n") + e.message());
        return false;
    }
    // An answer code is checked before the empty answer, because a code is a short non-empty text.
    const QString code = sms::answerCodeText(answer);
    if (!code.isEmpty()) {
        FSDM->ShowInfo(code);
        return false;
    }
    if (answer.isEmpty()) return false;
    QString newCredit;
    QStringList found;
    if (!sms::parseCreditAnswer(answer, &newCredit, &found)) {
        FSDM->ShowError(QStringLiteral("Rapor bilgisi işlenemiyor. (397)"));
        return false;
    }
    credit = newCredit;
    originators = found;
    // Relies on parseCreditAnswer returning true only with at least one originator; the first
    // becomes the chosen one.
    originator = found.first();
    return true;
}

SmsAccount::SendResult SmsAccount::send(const QString& message, const QString& number, QString* answer) {
    if (user.isEmpty() || password.isEmpty() || company.isEmpty()) {
        FSDM->ShowInfo(QStringLiteral("Lütfen kullanıcı bilgilerinizi tam olarak giriniz"));
        return SendResult::Refused;
    }
    if (credit.isEmpty() || originator.isEmpty()) {
        FSDM->ShowInfo(QStringLiteral("Lütfen \"Bilgileri İste\" butonuna basarak\nKredi ve Originator "
                                      "bilgilerinizi ayarlayınız"));
        return SendResult::Refused;
    }
    if (message.isEmpty()) {
        FSDM->ShowInfo(QStringLiteral("Lütfen mesajınızı giriniz"));
        return SendResult::Refused;
    }
    if (number.isEmpty()) {
        FSDM->ShowInfo(QStringLiteral("Lütfen telefon numarasını giriniz"));
        return SendResult::Refused;
    }
    // Not wrapped in a try: a transport Error or an Abort from cancel() reaches run, which ends
    // the whole run.
    const QString reply = m_gateway.exchange(sms::sendRequest(user, company, password, message, number));
    const QString code = sms::answerCodeText(reply);
    if (!code.isEmpty()) {
        FSDM->ShowInfo(code);
        if (answer) *answer = code;
        return SendResult::Code;
    }
    if (answer) *answer = shownServiceText(reply); // logged: never an answer of megabytes
    return SendResult::Sent;
}

SmsRun::SmsRun(SmsGateway& gateway) : m_gateway(gateway), m_account(gateway) {}

QString SmsRun::logName(const QDateTime& moment) {
    // Whole days since the code's epoch day, then the part of the day in thousandths: a day holds
    // 86,400,000 ms, so dividing by 86400 gives 0 to 999. For example, 45000 days after the epoch
    // at 06:00 gives 45000*1000 + 21,600,000/86400 = 45000250, so the name is "SMS45000250.Txt".
    const qint64 days = QDate(1899, 12, 30).daysTo(moment.date());
    const qint64 thousandths = days * 1000 + moment.time().msecsSinceStartOfDay() / 86400;
    return QStringLiteral("SMS") + QString::number(thousandths) + QStringLiteral(".Txt");
}

void SmsRun::cancel() {
    if (!m_running) return;
    m_cancelled = true;
    m_gateway.cancel();
}

SmsRunResult SmsRun::run(const QString& memoText, const QList<SmsRecipient>& recipients) {
    SmsRunResult result;
    // A second run while one is going returns the result with outcome NotStarted.
    if (m_running) return result;
    const QString message = sms::messageText(memoText);
    if (message.isEmpty()) {
        FSDM->ShowInfo(QStringLiteral("Lütfen mesajınızı giriniz"));
        return result;
    }
    if (!FSDM->AskYesNo(QStringLiteral("Mesaj Seçili Tüm Kişilere Gönderilecektir"))) return result;

    const SmsSettings& settings = m_gateway.settings();
    m_account.user = settings.user;
    m_account.company = settings.company;
    m_account.password = settings.password;
    if (m_account.password.isEmpty()) {
        // Asked for this run only; it is kept nowhere else.
        const std::optional<QString> typed =
            interaction().inputText(QStringLiteral("Şifre"), QStringLiteral("Şifre"), QString(), true);
        // Closing the password question also ends the run before anything is sent or logged.
        if (!typed) return result;
        m_account.password = *typed;
    }

    m_running = true;
    m_cancelled = false;
    // Its destructor runs on every way out of run, exceptions included, so the run is never left
    // marked as running and the password is never kept after the run.
    struct Done {
        SmsRun& run;
        ~Done() {
            run.m_running = false;
            run.m_account.password.clear();
        }
    } done{*this};

    const int total = int(recipients.size());
    if (progress) progress(0, total);
    try {
        if (!m_account.requestInfo()) {
            // A cancel during the info request can also end in a false return rather than an
            // Abort, so the flag decides between Cancelled and Failed. No log exists yet, so
            // logPath stays empty.
            result.outcome = m_cancelled ? SmsRunResult::Cancelled : SmsRunResult::Failed;
            return result;
        }
    } catch (const Abort&) {
        result.outcome = SmsRunResult::Cancelled;
        return result;
    }

    const QDateTime now = clock ? clock() : QDateTime::currentDateTime();
    const ActionLog log(logName(now));
    result.logPath = log.path();
    const auto note = [&](const QString& text) {
        log.write(text, clock ? clock() : QDateTime::currentDateTime());
    };
    try {
        note(message);
        // Set before the loop; the catch blocks below overwrite it.
        result.outcome = SmsRunResult::Finished;
        for (int i = 0; i < total; ++i) {
            if (progress) progress(i, total);
            // Checked at the start of each recipient, so a cancel during an exchange takes effect
            // at the next one.
            if (m_cancelled) throw Abort();
            const SmsRecipient& r = recipients[i];
            // Entries with no number are passed over without counting or logging.
            if (r.number.trimmed().isEmpty()) continue;
            const QString number = sms::normaliseMobileNumber(r.number);
            if (number.isEmpty()) {
                ++result.skipped;
                note(QStringLiteral("Gönderilmedi, cep telefonu numarası değil : ") + r.name +
                     QStringLiteral(" ") + r.number);
                continue;
            }
            QString answer;
            switch (m_account.send(message, number, &answer)) {
            case SmsAccount::SendResult::Sent:
                ++result.sent;
                note(answer.isEmpty() ? number : number + QStringLiteral(" : ") + answer);
                break;
            case SmsAccount::SendResult::Code:
                // Answer codes and the send checks both count as refused; only the log line tells
                // them apart.
                ++result.refused;
                note(number + QStringLiteral(" : ") + answer);
                break;
            case SmsAccount::SendResult::Refused:
                ++result.refused;
                note(number + QStringLiteral(" : gönderilmedi"));
                break;
            }
        }
        if (progress) progress(total, total);
    } catch (const Abort&) {
        result.outcome = SmsRunResult::Cancelled;
        note(QStringLiteral("Gönderim kullanıcı tarafından durduruldu"));
    } catch (const Error& e) {
        result.outcome = SmsRunResult::Failed;
        FSDM->ShowError(e.message());
        // The log write is tried again on its own, since the failure may come from the log itself;
        // a second Error is swallowed so the log still opens.
        try {
            note(QStringLiteral("Gönderim durdu : ") + e.message());
        } catch (const Error&) {
        }
    }
    // Reached after Finished, Cancelled and Failed alike, once the log exists.
    EditTemplateFile(log.path());
    return result;
}

} // namespace tavio
