// Check-in from the document in the guest register: the zone typed by a desk reader fills a new
// guest, an existing holder of the document is offered instead, what cannot be taken is said,
// and nothing of the zone's text is kept.
#include "hotel/DocumentReading.h"

#include "GuestFixture.h"
#include "common/Keys.h"
#include "framework/data/TDDSet.h"
#include "hotel/TFMisafir.h"
#include "platform/dbcontrols/TDBComboBox.h"
#include "platform/dbcontrols/TDBEdit.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTest>

using namespace tavio;
using namespace tavio::test;

namespace {

// A three-line card zone and a two-line passport zone; the tests expect surname, given names,
// national number, document number, sex and birth date to be taken from them.
const QStringList kTurkishCard = {QStringLiteral("I<TURA12Z34567310000000146<<<<"),
                                  QStringLiteral("9007150F3101012TUR<<<<<<<<<<<2"),
                                  QStringLiteral("OZTURK<<AYSE<GUL<<<<<<<<<<<<<<")};
const QStringList kPassport = {QStringLiteral("P<UTOERIKSSON<<ANNA<MARIA<<<<<<<<<<<<<<<<<<<"),
                               QStringLiteral("L898902C36UTO7408122F1204159ZE184226B<<<<<10")};

class DocumentReading : public GuestFixture {
protected:
    // Key clicks such as F6 go to the active window, so the form is both exposed and activated
    // before a test types. A failing ASSERT here only returns from this helper, not from the test.
    void open(TFMisafir& form) {
        form.resize(1100, 760);
        form.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
        form.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    }
    // The reader types the lines, each ended with Enter, into the box.
    void answerReader(const QStringList& lines) {
        // The answer is queued for the next dialog the ui stub meets and cast to TFBelgeOku, so
        // that dialog must be the document-reading box. The lines are captured by value because
        // the lambda runs after answerReader has returned.
        ui.answerDialog([this, lines](QDialog& d) {
            auto& box = static_cast<TFBelgeOku&>(d);
            box.show();
            // Focus goes to the zone box first so the typed keys and Enter clicks land in it.
            box.MZone->setFocus();
            for (const QString& line : lines) {
                typeText(box.MZone, line);
                QTest::keyClick(box.MZone, Qt::Key_Return);
            }
            // The result label is copied while the dialog still exists, so a test can check it
            // after F6 returns.
            shownInBox = box.LSonuc->text();
            // The box's own result is returned, so the form gets whatever the box decided.
            return box.result();
        });
    }
    // Every text value of the guest's row and of the change log, for what must not be kept.
    QString storedTexts() {
        // Every column of every row in both tables is joined with '|', so one contains() check
        // covers all stored text. SELECT * also covers columns the tables gain later.
        QString all;
        for (const char* table : {"MISAFIR", "LOG"}) {
            QSqlQuery q(sdm->DB.database());
            EXPECT_TRUE(q.exec(QStringLiteral("SELECT * FROM ") + QLatin1String(table)));
            while (q.next())
                for (int i = 0; i < q.record().count(); ++i)
                    all += q.value(i).toString() + u'|';
        }
        return all;
    }
    QString shownInBox;
};

TEST_F(DocumentReading, AReaderFillsANewGuestWhoIsSavedWithoutTheZone) {
    TFMisafir form;
    open(form);
    answerReader(kTurkishCard);
    // F6 opens the reading box, and the queued answer types the card into it.
    QTest::keyClick(&form, Qt::Key_F6);
    // On failure, prints every text the ui stub recorded, to show which message stopped the
    // insert.
    ASSERT_EQ(form.tDBG->state(), TDDSet::State::Insert) << ui.texts().join('\n').toStdString();
    EXPECT_TRUE(shownInBox.contains(QStringLiteral("T.C. Kimlik No: 10000000146")));
    // The clerk sees the fields on the record page before saving.
    EXPECT_EQ(form.PC->currentWidget(), form.TSR);
    EXPECT_EQ(form.ESoyad->text().toStdString(), "OZTURK");
    EXPECT_EQ(form.EAd->text().toStdString(), "AYSE GUL");
    EXPECT_EQ(form.EVatNo->text().toStdString(), "10000000146");
    EXPECT_EQ(form.EKimlikNo->text().toStdString(), "A12Z34567");
    EXPECT_EQ(form.CBKimlikTuru->currentText(), QStringLiteral("NÜFUS CUZDANI"));
    // The card's issuer becomes the register's "TC" row from GuestFixture. In the second test, an
    // issuer without a row leaves UYRUK null instead.
    EXPECT_EQ(form.tDBG->fieldByName(u"UYRUK").asString().toStdString(), "TC");
    EXPECT_EQ(form.tDBG->fieldByName(u"CINSIYETI").asString().toStdString(), "K");
    EXPECT_EQ(form.CBUnvan->currentText().toStdString(), "Bayan");
    EXPECT_EQ(form.tDBG->fieldByName(u"DOGUMTARIHI").asDateTime().date(), QDate(1990, 7, 15));
    // A readable, unexpired card whose nationality is listed gives no warning.
    EXPECT_TRUE(ui.messages(MsgIcon::Warning).isEmpty()) << ui.texts().join('\n').toStdString();
    QTest::mouseClick(form.BtnKaydet, Qt::LeftButton);
    // ADI is saved surname first, then the given names.
    EXPECT_EQ(scalar("SELECT ADI FROM MISAFIR WHERE VATNO='10000000146'").toString().toStdString(),
              "OZTURK AYSE GUL");
    const QString stored = storedTexts();
    // Neither the filler characters nor a run of the zone's second line may appear in the guest
    // row or in the change log.
    EXPECT_FALSE(stored.contains(QStringLiteral("<<")));
    EXPECT_FALSE(stored.contains(QStringLiteral("9007150F")));
}

TEST_F(DocumentReading, TheHolderOfTheDocumentIsOfferedInsteadOfANewGuest) {
    // Guest 7 already holds the passport's document number in KIMLIKNO. That match is what makes
    // the reading offer this guest.
    guest(7, QStringLiteral("ANNA"), QStringLiteral("ERIKSSON"), QStringLiteral("KIMLIKNO='L898902C3'"));
    TFMisafir form;
    open(form);
    answerReader(kPassport);
    // Yes is queued before F6 because the question is answered from the queue while F6 is handled.
    ui.answerYes();
    QTest::keyClick(&form, Qt::Key_F6);
    EXPECT_EQ(
        ui.questions().value(0).toStdString(),
        "Bu belge kayıtlı misafir ERIKSSON ANNA adına kayıtlı. Yeni kayıt yerine o misafir açılsın mı?");
    // Accepting opens guest 7 for editing instead of inserting, and no second row is made.
    EXPECT_EQ(form.tDBG->state(), TDDSet::State::Edit);
    EXPECT_EQ(form.tDBG->fieldByName(u"MID").asInteger(), 7);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM MISAFIR").toInt(), 1);

    // Declined: a new guest from the passport, with what the desk must add by hand.
    QTest::mouseClick(form.BtnVazgec, Qt::LeftButton);
    // Cleared so the warnings checked below come only from the second reading.
    ui.clear();
    answerReader(kPassport);
    ui.answerNo();
    // The button starts the same reading as F6. With No queued, the passport fills a new guest.
    QTest::mouseClick(form.BtnBelgeOku, Qt::LeftButton);
    EXPECT_EQ(form.tDBG->state(), TDDSet::State::Insert);
    EXPECT_EQ(form.CBKimlikTuru->currentText(), QStringLiteral("PASAPORT"));
    // Both warnings are expected, in this order. The first is the nationality missing from the
    // list, which holds only TC and DE. The second is the expiry date.
    EXPECT_EQ(ui.messages(MsgIcon::Warning).join('\n').toStdString(),
              "Belgedeki uyruk (UTO) uyruk listesinde yok; Uyruk alanından seçiniz.\n"
              "Belgenin geçerlilik süresi 15.04.2012 tarihinde dolmuş.");
    EXPECT_TRUE(form.tDBG->fieldByName(u"UYRUK").isNull());
}

TEST_F(DocumentReading, ABrokenZoneIsNamedAndTakesNothing) {
    TFMisafir form;
    open(form);
    QStringList broken = kPassport;
    // Changes the tenth character of the passport's second line, the document number's check
    // digit. The box must name the failed check, and the form must not enter Insert.
    broken[1][9] = u'7';
    answerReader(broken);
    QTest::keyClick(&form, Qt::Key_F6);
    EXPECT_TRUE(shownInBox.startsWith(QStringLiteral("Belge numarasının denetim basamağı tutmuyor")))
        << shownInBox.toStdString();
    EXPECT_NE(form.tDBG->state(), TDDSet::State::Insert);
}

TEST(DocumentTypes, AsTheRegisterNamesThem) {
    const auto type = [](const char* code, const char* issuer) {
        mrz::Document d;
        d.type = QString::fromLatin1(code);
        d.issuer = QString::fromLatin1(issuer);
        return documents::documentType(d).toStdString();
    };
    EXPECT_EQ(type("P", "UTO"), "PASAPORT");
    EXPECT_EQ(type("PA", "TUR"), "PASAPORT");
    EXPECT_EQ(type("I", "TUR"), "NÜFUS CUZDANI");
    EXPECT_EQ(type("ID", "D"), "AVRUPA BİRLİĞİ KİMLİĞİ");
    EXPECT_EQ(type("I", "FRA"), "AVRUPA BİRLİĞİ KİMLİĞİ");
    EXPECT_EQ(type("AC", "USA"), "DİĞER");
}

} // namespace
