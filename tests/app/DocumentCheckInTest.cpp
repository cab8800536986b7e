// Checking a guest in from the document at the desk: F6 on the stays list begins a stay, the
// reader's zone opens the register on a new guest made from it, and the saved guest takes the
// stay's first place; a document the register already knows brings its holder instead.
#include "common/DeskFixture.h"
#include "common/Keys.h"
#include "framework/data/TDDSet.h"
#include "framework/widgets/TDBGrid.h"
#include "hotel/DocumentReading.h"
#include "hotel/TFCin.h"
#include "hotel/TFMisafir.h"
#include "platform/dbcontrols/TDBEdit.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

using namespace tavio;
using namespace tavio::test;

namespace {

class DocumentCheckIn : public DeskFixture {
protected:
    void SetUp() override {
        DeskFixture::SetUp();
        startSession();
        exec("INSERT INTO UYRUK (KODU,ADI) VALUES ('TC','TÜRKİYE'),('SE','İSVEÇ')");
        ui.clear();
        startDesk("S", "");
        ui.clear();
    }
    void answerReader(const QStringList& lines) {
        ui.answerDialog([lines](QDialog& d) {
            auto& box = static_cast<TFBelgeOku&>(d);
            box.show();
            for (const QString& line : lines) {
                typeText(box.MZone, line);
                QTest::keyClick(box.MZone, Qt::Key_Return);
            }
            return box.result();
        });
    }
    void typeRoomAndSave(const QString& room) {
        main().EOdaNo->setFocus();
        typeText(main().EOdaNo, room);
        QTest::mouseClick(main().BtnKaydet, Qt::LeftButton);
    }
};

TEST_F(DocumentCheckIn, ANewGuestFromTheCardAndAKnownOneFromThePassport) {
    answerReader({QStringLiteral("I<TURA12Z34567310000000146<<<<"),
                  QStringLiteral("9007150F3101012TUR<<<<<<<<<<<2"),
                  QStringLiteral("OZTURK<<AYSE<GUL<<<<<<<<<<<<<<")});
    QString shownSurname;
    ui.answerDialog([&](QDialog& d) {
        auto& reg = static_cast<TFMisafir&>(d);
        reg.show();
        shownSurname = reg.ESoyad->text();
        reg.EAdres1->setFocus();
        typeText(reg.EAdres1, QStringLiteral("Kordon Boyu 3"));
        QTest::mouseClick(reg.BtnKaydet, Qt::LeftButton);
        QTest::mouseClick(reg.BtnPost, Qt::LeftButton);
        return int(QDialog::Accepted);
    });
    QTest::keyClick(main().DBG, Qt::Key_F6);
    EXPECT_EQ(shownSurname.toStdString(), "OZTURK");
    ASSERT_TRUE(main().tDBG->editing()) << ui.texts().join('\n').toStdString();
    const qint64 card = scalar("SELECT MID FROM MISAFIR WHERE VATNO='10000000146'").toLongLong();
    ASSERT_GT(card, 0);
    EXPECT_EQ(main().tDBG->fieldByName(u"MID1").asLargeInt(), card);
    typeRoomAndSave(QStringLiteral("201"));
    EXPECT_EQ(scalar("SELECT MID1 FROM CIN WHERE ODANO='201'").toLongLong(), card);

    // The passport's holder is in the register already: the desk offers that guest.
    exec("INSERT INTO MISAFIR (MID,AD,SOYAD,ADI,UYRUK,KIMLIKNO) VALUES "
         "(50,'ANNA','ERIKSSON','ERIKSSON ANNA','SE','L898902C3')");
    main().refreshGuestNames();
    answerReader({QStringLiteral("P<UTOERIKSSON<<ANNA<MARIA<<<<<<<<<<<<<<<<<<<"),
                  QStringLiteral("L898902C36UTO7408122F1204159ZE184226B<<<<<10")});
    ui.answerYes();
    QTest::keyClick(main().DBG, Qt::Key_F6);
    EXPECT_EQ(main().tDBG->fieldByName(u"MID1").asLargeInt(), 50);
    typeRoomAndSave(QStringLiteral("202"));
    EXPECT_EQ(scalar("SELECT MID1 FROM CIN WHERE ODANO='202'").toLongLong(), 50);
    EXPECT_TRUE(ui.unexpected().isEmpty()) << ui.unexpected().join('\n').toStdString();
}

} // namespace
