#include "police/TFPolis.h"
#include "framework/forms/FormOpening.h"
#include "framework/rights/PasswordHash.h"
#include "framework/widgets/TDBGrid.h"
#include "platform/CodePage.h"
#include "police/NotificationFile.h"
#include "police/PoliceFixture.h"

#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>

using namespace tavio;
using tavio::test::PoliceFixture;

namespace {

class PolisForm : public PoliceFixture {
protected:
    void SetUp() override {
        PoliceFixture::SetUp();
        guest(1, "AHMET YILMAZ", "ANNEADI=NULL");
        guest(2, "HANS MÜLLER", "UYRUK='DE', VATNO=NULL, PLAKANO='34 ABC 12'");
        stay(1, "101", "ACN", {1, 2});
        form = std::make_unique<TFPolis>(*sdm);
        form->clock = [] { return QDateTime(QDate(2026, 12, 12), QTime(10, 0)); };
    }
    QPushButton* button(const char* name) { return form->findChild<QPushButton*>(QString::fromLatin1(name)); }
    QString statusText() { return form->findChild<QFrame*>("BP")->findChild<QLabel*>()->text(); }
    QByteArray read(const QString& file) {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("?");
    }

    std::unique_ptr<TFPolis> form;
};

TEST_F(PolisForm, PrepareFillsListWarningsAndSignedFile) {
    EXPECT_EQ(form->caption(), "Polis Listesi");
    EXPECT_EQ(statusText(), "Tarih : 10.12.2026     Tesis Kodu :9999");
    ASSERT_TRUE(form->findChild<QTabWidget*>("PC"));
    EXPECT_EQ(form->findChild<QTabWidget*>("PC")->tabText(0), "Durum");
    button("Tamam")->click();
    EXPECT_EQ(form->QKB().recordCount(), 2);
    EXPECT_EQ(form->findChild<TDBGrid*>("DBG")->model()->rowCount(), 2);
    EXPECT_EQ(form->warnings(),
              (QStringList{
                  "UYARI : 101 Nolu Odada 10000000146 AHMET  : AnaAdi Boş ;",
                  "DİKKAT : Tesis kodu \"9999\" emniyetten alınan kod değil; Tesis Kodunu Tanımlayınız ;"}));
    const QByteArray expected =
        notification::buildSignedText(form->QKB(), "9999", QDateTime(QDate(2026, 12, 12), QTime(10, 0)));
    EXPECT_EQ(toCp1254(QString(form->fileText() + "\n")).replace("\n", "\r\n"), expected);
    // A second preparation adds its warnings below the first.
    button("Tamam")->click();
    EXPECT_EQ(form->warnings().size(), 4);
}

TEST_F(PolisForm, SaveWritesThePageAsItStands) {
    button("Tamam")->click();
    const QByteArray prepared =
        notification::buildSignedText(form->QKB(), "9999", QDateTime(QDate(2026, 12, 12), QTime(10, 0)));
    // Proposed under XMLPolis with the working date's day number; confirmed as proposed.
    ui.answerFile(path("XMLPolis/46366.xml"));
    button("BitBtn2")->click();
    EXPECT_EQ(ui.records().back().text, path("XMLPolis/46366.xml"));
    EXPECT_EQ(read(path("XMLPolis/46366.xml")), prepared);
    // An edit on the page is saved with it when it is not to be signed again (its digest no
    // longer matches), under the day's next name: the first file stays as it was.
    auto* memo = form->findChild<QPlainTextEdit*>("MKimlik");
    memo->setPlainText(memo->toPlainText().replace("TesisKodu=\"9999\"", "TesisKodu=\"1234\""));
    ui.answerNo();
    ui.answerFile(path("XMLPolis/46366_02.xml"));
    button("BitBtn2")->click();
    EXPECT_EQ(ui.records().back().text, path("XMLPolis/46366_02.xml"));
    EXPECT_EQ(notification::verify(read(path("XMLPolis/46366_02.xml"))), notification::Check::Differs);
    EXPECT_EQ(read(path("XMLPolis/46366.xml")), prepared);
    // Cancelled: nothing written.
    ui.answerNo();
    ui.answerFile(QString());
    button("BitBtn2")->click();
    EXPECT_FALSE(QFile::exists(path("XMLPolis/46367.xml")));
    EXPECT_TRUE(ui.unexpected().isEmpty()) << ui.unexpected().join('\n').toStdString();
}

// What the clerk typed reaches the file: the first name and surname in their fields, and a
// stay without a check-in time at 00:00:00 of its arrival date with a warning naming the room.
TEST_F(PolisForm, TypedNamesAndMissingCheckInTimeThroughTheForm) {
    exec("UPDATE MISAFIR SET AD='Ahmet', SOYAD='Şen', ADI='Şen Ahmet' WHERE MID=1");
    exec("UPDATE CIN SET GCISAATI=NULL");
    button("Tamam")->click();
    EXPECT_EQ(form->warnings(),
              (QStringList{
                  "UYARI : 101 Nolu Odada 10000000146 Ahmet : AnaAdi Boş ;",
                  "UYARI : 101 Nolu Odada Giriş saati boş; geliş 00:00:00 olarak yazıldı ;",
                  "DİKKAT : Tesis kodu \"9999\" emniyetten alınan kod değil; Tesis Kodunu Tanımlayınız ;"}));
    const QString file = form->fileText();
    EXPECT_TRUE(file.contains("        Adi=\"Ahmet\"\n        Soyadi=\"Şen\"\n")) << file.toStdString();
    EXPECT_EQ(file.count("        GelisTarihi=\"2026-12-11 00:00:00\"\n"), 2) << file.toStdString();
    EXPECT_FALSE(file.contains("1899-12-30 00:00:00")) << file.toStdString();
}

TEST_F(PolisForm, FailedPreparationKeepsFileText) {
    button("Tamam")->click();
    const QString before = form->fileText();
    exec("DROP TABLE CIN");
    ui.clear();
    button("Tamam")->click();
    // The failing checks are reported (and count as finding nothing), then the list's failure.
    const QStringList errors = ui.messages(MsgIcon::Error);
    ASSERT_EQ(errors.size(), 2);
    EXPECT_TRUE(errors[0].startsWith("Sorgu Çalışmadı : "));
    EXPECT_TRUE(errors[1].contains("CIN"));
    EXPECT_EQ(form->fileText(), before);
}

TEST_F(PolisForm, FacilityCodeNeedsItsPassword) {
    // No password stored: the input box comes at once, filled with the code in use.
    ui.answerInput(QStringLiteral("0657"));
    form->findChild<QToolButton*>("SBTesisKodu")->click();
    EXPECT_EQ(ui.records().back().caption, "Tesis Kodu");
    EXPECT_EQ(ui.records().back().text, "Emniyetten Alınan Tesis Kodunu Giriniz");
    EXPECT_EQ(sdm->ReadConfig("Polis Raporu", "Tesis Kodu", "9999"), "0657");
    EXPECT_EQ(statusText(), "Tarih : 10.12.2026     Tesis Kodu :0657");
    // Cancelling keeps the code.
    ui.answerInput(std::nullopt);
    form->findChild<QToolButton*>("SBTesisKodu")->click();
    EXPECT_EQ(sdm->ReadConfig("Polis Raporu", "Tesis Kodu", "9999"), "0657");
    // With a password set, a refused password stops before the input box.
    sdm->WriteConfig("Sistem", "Emniyet Tesis Kodu", hashPassword("gizli", 1000));
    ui.clear();
    ui.answerDialog([](QDialog&) { return int(QDialog::Rejected); });
    form->findChild<QToolButton*>("SBTesisKodu")->click();
    EXPECT_EQ(ui.messages(MsgIcon::Information), QStringList{"Bu İşlemi Yapmak İçin Yetkiniz Yok !"});
    EXPECT_EQ(sdm->ReadConfig("Polis Raporu", "Tesis Kodu", "9999"), "0657");
}

TEST_F(PolisForm, DoubleClickOpensGuestOfRow) {
    QList<int> opened;
    form->openGuest = [&](int mid) { opened << mid; };
    button("Tamam")->click();
    auto* grid = form->findChild<TDBGrid*>("DBG");
    Q_EMIT grid->rowActivated(1);
    EXPECT_EQ(opened, QList<int>{2});
}

} // namespace

TEST_F(PolisForm, OpensWideAndWhereTheUserLeftIt) {
    EXPECT_GE(form->width(), 1000);
    form.reset();
    sdm->UserCode = "AYSE";
    QPointer<TFPolis> polis;
    QRect left;
    ui.answerDialog([&left](QDialog& d) {
        d.show();
        left = QRect(QPoint(12, 34), QSize(700, 500).expandedTo(d.minimumSizeHint()));
        d.setGeometry(left);
        d.done(QDialog::Accepted);
        return int(QDialog::Accepted);
    });
    OpenForm(polis, 0, true);
    QRect seen;
    ui.answerDialog([&seen](QDialog& d) {
        seen = d.geometry();
        return int(QDialog::Rejected);
    });
    OpenForm(polis, 0, true);
    EXPECT_EQ(seen, left);
    EXPECT_LT(left.width(), 1000);
}
