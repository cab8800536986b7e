// A whole text-message run against a fake gateway on 127.0.0.1: questions, password, credit,
// the messages sent, the answers shown and the action log.
#include "tools/FakeSmsGateway.h"

#include "common/SessionFixture.h"
#include "framework/session/ActionLog.h"
#include "platform/IniFile.h"
#include "tools/SmsGateway.h"
#include "tools/SmsRun.h"

#include <QDir>
#include <QFile>
#include <sys/stat.h>

namespace tavio::test {
namespace {

// Log names in this file come from this moment. 4:30 is 0.1875 of a day, which gives 187 whole
// thousandths after day 46369, hence SMS46369187.Txt.
const QDateTime kNow(QDate(2026, 12, 13), QTime(4, 30, 0));

class SmsRunTest : public SessionFixture {
protected:
    void SetUp() override {
        SessionFixture::SetUp();
        startSession();
        ASSERT_TRUE(fake.listen());
        // The gateway address, a 5-second limit and a password containing an ampersand are stored
        // before each case. Each run reads them back through SmsSettings::fromConfig.
        sdm->WriteConfig(QStringLiteral("SMS"), QStringLiteral("SMS Servis Adresi"), fake.address());
        sdm->WriteConfig(QStringLiteral("SMS"), QStringLiteral("SMS Zaman Aşımı (sn)"), QStringLiteral("5"));
        sdm->WriteConfig(QStringLiteral("SMS"), QStringLiteral("SMS Şifre"), QStringLiteral("gizli&1"));
        // The log is "opened" by a program that does nothing.
        sdm->WriteStationConfig(QStringLiteral("Rapor Tasarim"), QStringLiteral("Şablon Düzenleyici"),
                                QStringLiteral("true"));
    }

    // Each call builds a new gateway from the stored settings, so a setting changed inside a case
    // applies to the next run. Progress is recorded as done/total and passed on to onProgress if
    // one is set.
    SmsRunResult run(const QString& memo, const QList<SmsRecipient>& recipients) {
        SmsGateway gateway(SmsSettings::fromConfig());
        SmsRun smsRun(gateway);
        smsRun.clock = clock();
        smsRun.progress = [this](int done, int total) {
            progress << QStringLiteral("%1/%2").arg(done).arg(total);
            if (onProgress) onProgress(done);
        };
        return smsRun.run(memo, recipients);
    }

    // A clock a second further at each reading, so that log keys never collide.
    static std::function<QDateTime()> clock() {
        // n starts at 0 for each clock() call, so every run's readings start at kNow again.
        return [n = 0]() mutable { return kNow.addSecs(n++); };
    }

    // The log's values in key order (keys carry the same second here).
    QStringList logValues(const QString& path) {
        // The entries live in the Liste section.
        IniFile log(path);
        QStringList values;
        for (const QString& key : log.keys(QStringLiteral("Liste")))
            values << log.readString(QStringLiteral("Liste"), key, QString());
        return values;
    }

    FakeSmsGateway fake;
    QStringList progress;
    std::function<void(int done)> onProgress;
};

TEST_F(SmsRunTest, SendsToEveryMobileNumberAndLogsTheRun) {
    // The message tries to close Mesgbody and add its own Numbers element. Escaping must keep all
    // of it inside the message, so each send still goes to one number only.
    const QString hostile =
        QStringLiteral("Fiyat < 100 & </Mesgbody><Numbers>905550000000</Numbers>\nİyi günler");
    fake.creditAnswer("1500\nKESTROM\nOTEL\n");
    fake.sendAnswers({"MSG-1", "MSG-2"});
    ui.answerYes(); // "Mesaj Seçili Tüm Kişilere Gönderilecektir"
    // The middle entry has no number and is left out without a log line, yet progress still counts
    // all three entries.
    const SmsRunResult result = run(hostile, {{QStringLiteral("AYŞE KAYA"), QStringLiteral("0533 222 33 44")},
                                              {QStringLiteral("NUMARASIZ"), QString()},
                                              {QStringLiteral("ALİ VELİ"), QStringLiteral("05321234567")}});

    EXPECT_EQ(result.outcome, SmsRunResult::Finished);
    EXPECT_EQ(result.sent, 2);
    EXPECT_EQ(ui.questions(), QStringList({QStringLiteral("Mesaj Seçili Tüm Kişilere Gönderilecektir")}));
    EXPECT_EQ(ui.unexpected(), QStringList());
    EXPECT_EQ(fake.problems(), QStringList());
    // One credit request comes first, then one send for each mobile number.
    ASSERT_EQ(fake.requests().size(), 3);
    const FakeSmsGateway::Request& credit = fake.requests()[0];
    EXPECT_EQ(credit.root, QStringLiteral("MainReportRoot"));
    EXPECT_EQ(credit.values.value(QStringLiteral("UserName")), QStringLiteral("KESTROM-EJ6127"));
    // The password comes back from the XML as stored, ampersand included.
    EXPECT_EQ(credit.values.value(QStringLiteral("PassWord")), QStringLiteral("gizli&1"));
    const QList<FakeSmsGateway::Request> sends = fake.sends();
    ASSERT_EQ(sends.size(), 2);
    EXPECT_EQ(sends[0].values.value(QStringLiteral("Numbers")), QStringLiteral("905332223344"));
    EXPECT_EQ(sends[1].values.value(QStringLiteral("Numbers")), QStringLiteral("905321234567"));
    for (const auto& s : sends) {
        // The message arrives as typed (the XML reader gives its CR LF as LF).
        EXPECT_EQ(s.values.value(QStringLiteral("Mesgbody")),
                  QStringLiteral("Fiyat < 100 & </Mesgbody><Numbers>905550000000</Numbers>\nİyi günler\n"));
        // In the raw body, the message's last line still ends in CR LF before the closing tag.
        EXPECT_TRUE(s.body.contains("İyi günler\r\n</Mesgbody>"));
    }

    EXPECT_EQ(result.logPath, path(QStringLiteral("Actions/SMS46369187.Txt")));
    const QStringList log = logValues(result.logPath);
    ASSERT_EQ(log.size(), 3);
    // The first log value is the memo with its line break turned into a space. Each send then adds
    // "number : answer".
    EXPECT_EQ(log[0], QStringLiteral("Fiyat < 100 & </Mesgbody><Numbers>905550000000</Numbers> İyi günler"));
    EXPECT_EQ(log[1], QStringLiteral("905332223344 : MSG-1"));
    EXPECT_EQ(log[2], QStringLiteral("905321234567 : MSG-2"));
    QFile raw(result.logPath);
    ASSERT_TRUE(raw.open(QIODevice::ReadOnly));
    EXPECT_FALSE(raw.readAll().contains("gizli")); // the password is never logged
    // Progress starts at 0 before any entry and ends at the number of entries.
    EXPECT_EQ(progress.first(), QStringLiteral("0/3"));
    EXPECT_EQ(progress.last(), QStringLiteral("3/3"));
}

// A fixed line is counted in skipped and logged with the name and the number as entered. The +90
// number is sent and gets the fake's default answer, MSGID-1.
TEST_F(SmsRunTest, NumbersThatCannotBeMobileAreSkippedAndListed) {
    ui.answerYes();
    const SmsRunResult result =
        run(QStringLiteral("Merhaba"), {{QStringLiteral("SABİT HAT"), QStringLiteral("0212 123 45 67")},
                                        {QStringLiteral("CEP"), QStringLiteral("+90 532 123 45 67")}});
    EXPECT_EQ(result.outcome, SmsRunResult::Finished);
    EXPECT_EQ(result.skipped, 1);
    ASSERT_EQ(fake.sends().size(), 1);
    EXPECT_EQ(fake.sends()[0].values.value(QStringLiteral("Numbers")), QStringLiteral("905321234567"));
    EXPECT_EQ(
        logValues(result.logPath),
        QStringList({QStringLiteral("Merhaba"),
                     QStringLiteral("Gönderilmedi, cep telefonu numarası değil : SABİT HAT 0212 123 45 67"),
                     QStringLiteral("905321234567 : MSGID-1")}));
}

TEST_F(SmsRunTest, EachAnswerCodeIsShownAndTheRunGoesOn) {
    // Two answers are codes and one is not. Coded answers count as refused, are shown as
    // Information messages and are logged by their texts, and the run goes on to the next number.
    fake.sendAnswers({"02", "10\r\n", "OK-3"});
    ui.answerYes();
    const SmsRunResult result =
        run(QStringLiteral("Merhaba"), {{QStringLiteral("A"), QStringLiteral("05321111111")},
                                        {QStringLiteral("B"), QStringLiteral("05322222222")},
                                        {QStringLiteral("C"), QStringLiteral("05323333333")}});
    EXPECT_EQ(result.outcome, SmsRunResult::Finished);
    // OK-3 is not a code, so it counts as sent and is logged as given.
    EXPECT_EQ(result.sent, 1);
    EXPECT_EQ(result.refused, 2);
    EXPECT_EQ(ui.messages(MsgIcon::Information),
              QStringList({QStringLiteral("Yetersiz kredi"), QStringLiteral("SMS gönderilemedi")}));
    EXPECT_EQ(logValues(result.logPath),
              QStringList({QStringLiteral("Merhaba"), QStringLiteral("905321111111 : Yetersiz kredi"),
                           QStringLiteral("905322222222 : SMS gönderilemedi"),
                           QStringLiteral("905323333333 : OK-3")}));
}

// A code answered to the credit request is shown as Information. A credit answer without a whole
// originator line is an Error with its own text. In both cases nothing is sent and no log is made.
TEST_F(SmsRunTest, CreditRequestFailuresStopBeforeAnyMessage) {
    const struct {
        const char* answer;
        MsgIcon icon;
        const char* message;
    } cases[] = {
        {"01", MsgIcon::Information, "Hatalı Kullanıcı Adı/Parola"},
        {"1500", MsgIcon::Error, "Rapor bilgisi işlenemiyor. (397)"},
        {"1500\n", MsgIcon::Error, "Rapor bilgisi işlenemiyor. (397)"},
    };
    for (const auto& c : cases) {
        // Messages from the previous case are cleared, so each case sees only its own.
        ui.clear();
        fake.creditAnswer(c.answer);
        ui.answerYes();
        const SmsRunResult result =
            run(QStringLiteral("Merhaba"), {{QStringLiteral("A"), QStringLiteral("05321111111")}});
        EXPECT_EQ(result.outcome, SmsRunResult::Failed) << c.answer;
        EXPECT_EQ(ui.messages(c.icon), QStringList(QString::fromUtf8(c.message))) << c.answer;
        EXPECT_TRUE(result.logPath.isEmpty());
    }
    EXPECT_TRUE(fake.sends().isEmpty());
    // The log file for this moment was never created, not just left out of the result.
    EXPECT_FALSE(QDir(path(QStringLiteral("Actions"))).exists(QStringLiteral("SMS46369187.Txt")));
}

// With the limit at 1 second, the credit request times out. The Error message puts the run's own
// text on the first line and the gateway's reason on the second.
TEST_F(SmsRunTest, SilentGatewayHitsTheTimeLimit) {
    sdm->WriteConfig(QStringLiteral("SMS"), QStringLiteral("SMS Zaman Aşımı (sn)"), QStringLiteral("1"));
    fake.silence();
    ui.answerYes();
    const SmsRunResult result =
        run(QStringLiteral("Merhaba"), {{QStringLiteral("A"), QStringLiteral("05321111111")}});
    EXPECT_EQ(result.outcome, SmsRunResult::Failed);
    EXPECT_EQ(
        ui.messages(MsgIcon::Error),
        QStringList(QStringLiteral("Sunucudan bilgi alınamıyor. (393)\nSMS sunucusuna ulaşılamadı: sunucu 1 "
                                   "saniye içinde yanıt vermedi.")));
    EXPECT_TRUE(fake.sends().isEmpty());
}

TEST_F(SmsRunTest, SendFailureEndsTheRunAndIsLogged) {
    sdm->WriteConfig(QStringLiteral("SMS"), QStringLiteral("SMS Zaman Aşımı (sn)"), QStringLiteral("1"));
    fake.sendAnswers({"MSG-1"});
    // The gateway goes quiet after the first message.
    onProgress = [this](int done) {
        if (done == 1) fake.silence();
    };
    ui.answerYes();
    const SmsRunResult result =
        run(QStringLiteral("Merhaba"), {{QStringLiteral("A"), QStringLiteral("05321111111")},
                                        {QStringLiteral("B"), QStringLiteral("05322222222")},
                                        {QStringLiteral("C"), QStringLiteral("05323333333")}});
    // A send failure ends the run at once. sent stays 1, the message carries only the gateway's
    // reason, and the log ends with a stop line that holds that reason.
    EXPECT_EQ(result.outcome, SmsRunResult::Failed);
    EXPECT_EQ(result.sent, 1);
    EXPECT_EQ(fake.sends().size(), 2); // the second was sent and never answered; the third not tried
    EXPECT_EQ(
        ui.messages(MsgIcon::Error),
        QStringList(QStringLiteral("SMS sunucusuna ulaşılamadı: sunucu 1 saniye içinde yanıt vermedi.")));
    EXPECT_EQ(logValues(result.logPath),
              QStringList(
                  {QStringLiteral("Merhaba"), QStringLiteral("905321111111 : MSG-1"),
                   QStringLiteral("Gönderim durdu : SMS sunucusuna ulaşılamadı: sunucu 1 saniye içinde yanıt "
                                  "vermedi.")}));
}

TEST_F(SmsRunTest, QuestionsAndPasswordDecideWhetherTheRunStarts) {
    // An empty memo is refused at once.
    EXPECT_EQ(run(QString(), {{QStringLiteral("A"), QStringLiteral("05321111111")}}).outcome,
              SmsRunResult::NotStarted);
    EXPECT_EQ(ui.messages(MsgIcon::Information), QStringList(QStringLiteral("Lütfen mesajınızı giriniz")));
    // No to the question: nothing happens.
    ui.clear();
    ui.answerNo();
    EXPECT_EQ(run(QStringLiteral("x"), {{QStringLiteral("A"), QStringLiteral("05321111111")}}).outcome,
              SmsRunResult::NotStarted);
    // Without a stored password it is asked; cancelling ends the run.
    sdm->WriteDatabaseIni(QStringLiteral("SMS"), QStringLiteral("SMS Şifre"), QString());
    ui.clear();
    ui.answerYes();
    // nullopt stands for a cancelled input. The run ends before any request reaches the fake.
    ui.answerInput(std::nullopt);
    EXPECT_EQ(run(QStringLiteral("x"), {{QStringLiteral("A"), QStringLiteral("05321111111")}}).outcome,
              SmsRunResult::NotStarted);
    EXPECT_TRUE(fake.requests().isEmpty());
    // The password typed is used for this run and stored nowhere.
    ui.clear();
    ui.answerYes();
    ui.answerInput(QStringLiteral("yazilan"));
    EXPECT_EQ(run(QStringLiteral("x"), {{QStringLiteral("A"), QStringLiteral("05321111111")}}).outcome,
              SmsRunResult::Finished);
    // The typed password goes into both the credit request and the send request, yet neither the
    // database nor Database.Ini keeps it afterwards.
    ASSERT_EQ(fake.requests().size(), 2);
    EXPECT_EQ(fake.requests()[0].values.value(QStringLiteral("PassWord")), QStringLiteral("yazilan"));
    EXPECT_EQ(fake.requests()[1].values.value(QStringLiteral("PassWord")), QStringLiteral("yazilan"));
    EXPECT_EQ(sdm->ReadConfig(QStringLiteral("SMS"), QStringLiteral("SMS Şifre"), QString()), QString());
    EXPECT_EQ(sdm->ReadDatabaseIni(QStringLiteral("SMS"), QStringLiteral("SMS Şifre"), QString()), QString());
    // The password prompt is the last interaction, so a finished run shows no message after it.
    ASSERT_EQ(ui.records().back().kind, ScriptedInteraction::Record::Input);
    // No selected entry: the run sends nothing.
    ui.clear();
    ui.answerYes();
    ui.answerInput(QStringLiteral("yazilan"));
    // An empty list still finishes. The fake keeps requests across runs, so its send count stays
    // at 1 from the previous run.
    const SmsRunResult none = run(QStringLiteral("x"), {});
    EXPECT_EQ(none.outcome, SmsRunResult::Finished);
    EXPECT_EQ(fake.sends().size(), 1);
}

// The gateway's password is sent in clear, so it is kept in the owner-only Database.Ini, never in
// the database; the value of an older version is moved there once.
TEST_F(SmsRunTest, ThePasswordLivesInTheOwnerOnlyDatabaseIni) {
    const QString ini = path(QStringLiteral("Database.Ini"));
    // The file is first made readable by group and others (0644), so the later check shows the
    // mode being tightened again.
    ASSERT_TRUE(QFile::setPermissions(ini, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                               QFileDevice::ReadGroup | QFileDevice::ReadOther));
    const auto inConfig = [&] {
        return scalar(QStringLiteral(
                          "SELECT VALUESTR FROM CONFIG WHERE SECTIONSTR='SMS' AND KEYNAME='SMS Şifre'"))
            .toString();
    };
    // Reading the settings yields the password, while the CONFIG row is empty and Database.Ini
    // holds the value. By this point the file is back to owner read and write only.
    EXPECT_EQ(SmsSettings::fromConfig().password, QStringLiteral("gizli&1"));
    EXPECT_EQ(inConfig(), QString());
    EXPECT_EQ(IniFile(ini).readString(QStringLiteral("SMS"), QStringLiteral("SMS Şifre"), QString()),
              QStringLiteral("gizli&1"));
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(ini).constData(), &st), 0);
    // Masking with 0777 keeps only the permission bits; 0600 means read and write for the owner
    // alone.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    // A value written into the database again is blanked there; the file's password stays.
    sdm->WriteConfig(QStringLiteral("SMS"), QStringLiteral("SMS Şifre"), QStringLiteral("eski"));
    // The file's value wins over the one just written, and the CONFIG row reads empty again.
    EXPECT_EQ(SmsSettings::fromConfig().password, QStringLiteral("gizli&1"));
    EXPECT_EQ(inConfig(), QString());
    // The run sends the file's password.
    ui.answerYes();
    EXPECT_EQ(run(QStringLiteral("x"), {{QStringLiteral("A"), QStringLiteral("05321111111")}}).outcome,
              SmsRunResult::Finished);
    ASSERT_FALSE(fake.requests().isEmpty());
    // The credit request carries the file's password, not the value just written to CONFIG.
    EXPECT_EQ(fake.requests()[0].values.value(QStringLiteral("PassWord")), QStringLiteral("gizli&1"));
}

TEST(SmsLogName, IsTheMomentInThousandthsOfADay) {
    // The name is SMS followed by whole thousandths of a day, counted from the first case's
    // moment; noon adds 500.
    EXPECT_EQ(SmsRun::logName(QDateTime(QDate(1899, 12, 30), QTime(0, 0))), QStringLiteral("SMS0.Txt"));
    EXPECT_EQ(SmsRun::logName(QDateTime(QDate(2026, 12, 13), QTime(12, 0))),
              QStringLiteral("SMS46369500.Txt"));
    // 86.4 seconds is one thousandth of a day, so 0:01:26.399 still truncates to 000 and
    // 0:01:26.400 gives 001.
    EXPECT_EQ(SmsRun::logName(QDateTime(QDate(2026, 12, 13), QTime(0, 1, 26, 399))),
              QStringLiteral("SMS46369000.Txt"));
    EXPECT_EQ(SmsRun::logName(QDateTime(QDate(2026, 12, 13), QTime(0, 1, 26, 400))),
              QStringLiteral("SMS46369001.Txt"));
    // Log keys read day.month.year, then the time to the second, then the count in brackets.
    EXPECT_EQ(ActionLog::entryKey(QDateTime(QDate(2026, 12, 13), QTime(4, 5, 6)), 42),
              QStringLiteral("13.12.2026 04:05:06 (42)"));
    // Slashes in the name become dots, so the name stays a single file name instead of nested
    // folders.
    EXPECT_EQ(ActionLog(QStringLiteral("SQL13/12/2026")).path().section(u'/', -1),
              QStringLiteral("SQL13.12.2026"));
}

} // namespace
} // namespace tavio::test
