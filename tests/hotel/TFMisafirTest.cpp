// The guest register on real data: its save, delete and duplicate rules, colours, billing copy
// and the identity lookup.
#include "hotel/TFMisafir.h"
#include "GuestFixture.h"
#include "common/Keys.h"
#include "framework/data/TDDSet.h"
#include "framework/data/TDDSetModel.h"
#include "framework/forms/TFStdAdo.h"
#include "framework/widgets/TDBGrid.h"
#include "platform/dbcontrols/TDBEdit.h"
#include "police/TFTcKimlikNo.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

using namespace tavio;
using namespace tavio::test;

namespace {

class Register : public GuestFixture {
protected:
    // Seeds guests 1 to 3 over the GuestFixture data; the optional third argument carries extra
    // column values for that row. Guest 2 is black-listed and in group VIP, guest 3 is only in
    // VIP, and guest 1 is in neither, which gives the three cases the colour test compares.
    void SetUp() override {
        GuestFixture::SetUp();
        guest(1, QStringLiteral("ALİ"), QStringLiteral("YILMAZ"));
        guest(2, QStringLiteral("AYŞE"), QStringLiteral("KAYA"), QStringLiteral("KARALISTE=1, GRUBU='VIP'"));
        guest(3, QStringLiteral("VELİ"), QStringLiteral("ŞEN"), QStringLiteral("GRUBU='VIP'"));
    }
    void open(TFMisafir& form) {
        // A fixed size gives every test the same layout, so grid cells and tab pages sit in the
        // same places each run.
        form.resize(1100, 760);
        form.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
        // Inputs write into the record when the focus leaves them, as for a clerk.
        form.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    }
    // The ASSERT inside this void helper only returns from the helper, so a failed locate marks
    // the test failed but the test body goes on.
    void go(TFMisafir& form, int mid) { ASSERT_TRUE(form.tDBG->locate(QStringLiteral("MID"), {mid})); }
    // A new guest typed and saved; the guest's full name.
    QString saveNew(TFMisafir& form, const QString& ad, const QString& soyad) {
        // Field values are written straight into the record here, not typed into editors, so no
        // focus change is needed before saving.
        form.NewRec->click();
        form.tDBG->fieldByName(u"AD").setValue(ad);
        form.tDBG->fieldByName(u"SOYAD").setValue(soyad);
        // The MID is read while the row is still being inserted, because the key is already
        // assigned then and the query after saving looks the row up by it.
        const qint64 mid = form.tDBG->fieldByName(u"MID").asLargeInt();
        form.BtnKaydet->click();
        // ADI is the stored full name built from AD and SOYAD on save, so returning it shows the
        // composed result.
        return scalar(QStringLiteral("SELECT ADI FROM MISAFIR WHERE MID=") + QString::number(mid)).toString();
    }
};

// The labels are compared as exact strings, so the "&" accelerators and the trailing spaces in
// "Cinsiyeti ** " and "Ek ve Geçmiş " have to match too.
TEST_F(Register, PagesMarksAndLegend) {
    TFMisafir form;
    open(form);
    EXPECT_EQ(form.caption(), QStringLiteral("Misafir Listesi"));
    EXPECT_EQ(form.tDBG->recordCount(), 3);
    EXPECT_GE(form.PC->indexOf(form.TSKonaklama), 0);
    EXPECT_GE(form.PC->indexOf(form.TSCRM), 0);
    EXPECT_EQ(form.PCKayit->tabText(0), QStringLiteral("Adres ve Kimlik"));
    EXPECT_EQ(form.PCKayit->tabText(1), QStringLiteral("Ek ve Geçmiş "));
    EXPECT_TRUE(form.LZorunlu->text().contains(QStringLiteral("** Kimlik Bildirme Kanununa Göre")));
    QStringList labels;
    // Texts from every QLabel below the form, at any depth, are gathered so a mark is found
    // wherever its label sits.
    for (QLabel* l : form.findChildren<QLabel*>())
        labels << l->text();
    for (const char* mark :
         {"Kimlik Belgesi **", "Kimlik Seri No **", "D.Tarihi **", "&TC Kimlik No *", "İl *",
          "İlçe / Mahalle *", "Baba* -  Anne Adı *", "Adres **", "&Uyruk **", "Cinsiyeti ** "})
        EXPECT_TRUE(labels.contains(QString::fromUtf8(mark))) << mark;
    // The configurable labels.
    EXPECT_EQ(form.LPlaka->text(), QStringLiteral("Ek 1"));
    EXPECT_EQ(form.LEk2->text(), QStringLiteral("Ek 2"));
}

// The dialog hook is registered before the click and gets the modal dialog the button opens.
// dynamic_cast on a reference throws std::bad_cast if that dialog is not a TFStdAdo. Rejecting it
// closes the list without a choice.
TEST_F(Register, CrmPageReachesTheQuestionsList) {
    TFMisafir form;
    open(form);
    QString caption, name;
    ui.answerDialog([&](QDialog& d) {
        auto& list = dynamic_cast<TFStdAdo&>(d);
        caption = list.caption();
        name = list.objectName();
        return int(QDialog::Rejected);
    });
    form.PC->setCurrentWidget(form.TSCRM);
    // The button is found by its object name inside the CRM page, so only a button placed on that
    // page counts.
    auto* questions = form.TSCRM->findChild<QPushButton*>(QStringLiteral("BtnCRMSoru"));
    ASSERT_NE(questions, nullptr);
    questions->click();
    EXPECT_EQ(caption, QStringLiteral("CRMSORU Listesi"));
    EXPECT_EQ(name, QStringLiteral("FCRMSORU"));
    EXPECT_TRUE(ui.unexpected().isEmpty()) << ui.unexpected().join(u'|').toStdString();
}

// A new record starts with nationality TC, gender E, title Bay, zero visits and no black-list
// mark. Cancelling leaves the list at three guests before the saves below.
TEST_F(Register, FullNameRuleBothWaysAndDefaults) {
    TFMisafir form;
    open(form);
    form.NewRec->click();
    EXPECT_EQ(form.tDBG->fieldByName(u"UYRUK").asString(), QStringLiteral("TC"));
    EXPECT_EQ(form.tDBG->fieldByName(u"CINSIYETI").asString(), QStringLiteral("E"));
    EXPECT_EQ(form.tDBG->fieldByName(u"KUNVAN").asString(), QStringLiteral("Bay"));
    EXPECT_EQ(form.tDBG->fieldByName(u"GELISSAYISI").asInteger(), 0);
    EXPECT_FALSE(form.tDBG->fieldByName(u"KARALISTE").asBoolean());
    form.BtnVazgec->click();

    // With the default order, " AHMET " plus "YILMAZ" is trimmed and surname-first: "YILMAZ
    // AHMET".
    EXPECT_EQ(saveNew(form, QStringLiteral(" AHMET "), QStringLiteral("YILMAZ")),
              QStringLiteral("YILMAZ AHMET"));
    // The setting is written after the form is already open and changes the very next save, so the
    // order is read at save time. With "0", "MEHMET" plus "DEMİR" gives "MEHMET DEMİR".
    sdm->WriteConfig(QStringLiteral("Misafir"), QStringLiteral("SOYAD-AD KULLAN"), QStringLiteral("0"));
    EXPECT_EQ(saveNew(form, QStringLiteral("MEHMET"), QStringLiteral("DEMİR")),
              QStringLiteral("MEHMET DEMİR"));
    EXPECT_TRUE(ui.messages(MsgIcon::Error).isEmpty()) << ui.texts().join(u'|').toStdString();
}

// UYRUK is set to a null QVariant and the second record page is made current, to see that a
// refused save brings the user back to the address page.
TEST_F(Register, SaveWithoutNationalityOrWithAWrongIdentityNumberIsRefused) {
    TFMisafir form;
    open(form);
    form.NewRec->click();
    form.tDBG->fieldByName(u"AD").setValue(QStringLiteral("HANS"));
    form.tDBG->fieldByName(u"UYRUK").setValue(QVariant());
    form.PCKayit->setCurrentIndex(1);
    form.BtnKaydet->click();
    EXPECT_EQ(ui.messages(MsgIcon::Information),
              QStringList{QStringLiteral("Uyruk Olmadan Kayıt Yapılamaz.Lütfen Uyruğu Seçiniz.")});
    // After the refusal the row is still being inserted and the typed first name is kept, so the
    // clerk can choose a nationality and save again.
    EXPECT_EQ(form.tDBG->state(), TDDSet::State::Insert);
    EXPECT_EQ(form.PCKayit->currentWidget(), form.TSAdres);
    EXPECT_EQ(form.tDBG->fieldByName(u"AD").asString(), QStringLiteral("HANS"));

    form.tDBG->fieldByName(u"UYRUK").setValue(QStringLiteral("TC"));
    // The two numbers differ only in their last digit. "…147" is refused with one error naming the
    // eleventh digit, and the table stays at three rows. "…146" is then saved.
    form.tDBG->fieldByName(u"VATNO").setValue(QStringLiteral("10000000147"));
    form.BtnKaydet->click();
    const QStringList errors = ui.messages(MsgIcon::Error);
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors[0].contains(QStringLiteral("11. hane"))) << errors[0].toStdString();
    EXPECT_EQ(form.tDBG->state(), TDDSet::State::Insert);
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM MISAFIR")).toInt(), 3);

    form.tDBG->fieldByName(u"VATNO").setValue(QStringLiteral("10000000146"));
    form.BtnKaydet->click();
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM MISAFIR WHERE VATNO='10000000146'")).toInt(), 1);
}

// The name check runs when SOYAD is set with AD already filled. A Yes is queued before that, so
// the question is answered at the moment it is asked.
TEST_F(Register, TypingASurnameThatExistsJumpsToThatGuest) {
    TFMisafir form;
    open(form);
    form.NewRec->click();
    form.tDBG->fieldByName(u"AD").setValue(QStringLiteral("ALİ"));
    ui.answerYes();
    form.tDBG->fieldByName(u"SOYAD").setValue(QStringLiteral("YILMAZ"));
    EXPECT_EQ(ui.questions(), QStringList{QStringLiteral(
                                  "Bu Ad ve Soyattan Zaten Bulunmaktadır Bu Kayda Gitmek İster misiniz ?")});
    // The jump does not happen inside the field change. Queued events are handled first, and then
    // the pending jump is run explicitly.
    QCoreApplication::processEvents();
    form.runPendingJump();
    // After the jump the list holds only guest 1, open for editing on the record page. The typed
    // duplicate was dropped, so the table still has three rows.
    ASSERT_EQ(form.tDBG->recordCount(), 1);
    EXPECT_EQ(form.tDBG->fieldByName(u"MID").asInteger(), 1);
    EXPECT_EQ(form.tDBG->state(), TDDSet::State::Edit);
    EXPECT_EQ(form.PC->currentWidget(), form.TSR);
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM MISAFIR")).toInt(), 3);
}

TEST_F(Register, GuestInReservationPersonsIsNotDeleted) {
    // This links guest 3 to a reservation-person row, and that link alone blocks the delete.
    exec(QStringLiteral("INSERT INTO REZKISI (KNO, MID) VALUES (7, 3)"));
    TFMisafir form;
    open(form);
    go(form, 3);
    // A Yes is queued so any delete confirmation is accepted. The refusal then comes from the
    // reservation check, not from a No.
    ui.answerYes();
    form.DeleteRec->click();
    EXPECT_EQ(ui.messages(MsgIcon::Error),
              QStringList{QStringLiteral("Bu Misafire Ait Rezervasyon Kayıtları Var; Silinemez")});
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM MISAFIR WHERE MID=3")).toInt(), 1);
}

// Guest 2 is both black-listed and VIP and gets black with white text, so the black list wins over
// the group colour. Guest 3, VIP only, gets dark green. Guest 1 gets no text colour at all, an
// invalid QColor.
TEST_F(Register, BlackListDrawnOverGroupColour) {
    TFMisafir form;
    open(form);
    TDDSetModel* model = form.DBG->dataModel();
    // rowOf moves the data set cursor to the guest and uses its record number as the model row, so
    // every call also changes the current record.
    const auto rowOf = [&](int mid) {
        EXPECT_TRUE(form.tDBG->locate(QStringLiteral("MID"), {mid}));
        return form.tDBG->recNo();
    };
    EXPECT_EQ(model->rowColour(rowOf(2)), QColor(Qt::black));
    EXPECT_EQ(model->rowTextColour(rowOf(2)), QColor(Qt::white));
    EXPECT_EQ(model->rowColour(rowOf(3)), QColor(Qt::darkGreen));
    EXPECT_EQ(model->rowTextColour(rowOf(3)), QColor(Qt::white));
    EXPECT_FALSE(model->rowTextColour(rowOf(1)).isValid());

    // As painted: the names of black-listed and grouped guests in white on their row colour.
    go(form, 1);
    // Pending paint events are handled so the grabbed image shows the grid as drawn after the
    // cursor move.
    QApplication::processEvents();
    const QImage shot = form.DBG->viewport()->grab().toImage();
    for (const int mid : {2, 3}) {
        const QRect cell =
            form.DBG->visualRect(model->index(rowOf(mid), model->columnOfField(QStringLiteral("ADSOYAD"))));
        int light = 0;
        // Pixels with gray above 200 inside the name cell are counted. The loops stop before
        // bottom() and right(). More than 10 means light text was drawn, and the pixel at (left+1,
        // top+1) must be the row colour, so the background was painted too.
        for (int y = cell.top(); y < cell.bottom(); ++y)
            for (int x = cell.left(); x < cell.right(); ++x)
                if (qGray(shot.pixel(x, y)) > 200) ++light;
        EXPECT_GT(light, 10) << "guest " << mid;
        EXPECT_EQ(shot.pixelColor(cell.left() + 1, cell.top() + 1), model->rowColour(rowOf(mid))) << mid;
    }
}

TEST_F(Register, BillingCopyKeepsAName) {
    // Every guest gets the same address, and only guest 1 gets a billing title beforehand.
    exec(QStringLiteral("UPDATE MISAFIR SET ADRES1='Bağdat Cad. 5', ADRES2='KADIKÖY', SEHIR='İSTANBUL', "
                        "ULKE='TÜRKİYE'"));
    exec(QStringLiteral("UPDATE MISAFIR SET FUNVAN='ACME LTD' WHERE MID=1"));
    TFMisafir form;
    open(form);
    for (int mid : {1, 3}) {
        go(form, mid);
        form.EditRec->click();
        // The Yes is queued before the copy button, which asks a question before copying.
        ui.answerYes();
        form.BtnFaturaKopya->click();
        form.BtnKaydet->click();
    }
    // FADRES2 joins ADRES2, SEHIR and ULKE with single spaces: "KADIKÖY İSTANBUL TÜRKİYE".
    EXPECT_EQ(scalar(QStringLiteral("SELECT FADRES2 FROM MISAFIR WHERE MID=1")).toString(),
              QStringLiteral("KADIKÖY İSTANBUL TÜRKİYE"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT FUNVAN FROM MISAFIR WHERE MID=1")).toString(),
              QStringLiteral("ACME LTD"));
    // Guest 1 keeps its existing title. Guest 3 had none and gets its name first-name-first, "VELİ
    // ŞEN", while ADI stays surname-first, "ŞEN VELİ".
    EXPECT_EQ(scalar(QStringLiteral("SELECT FUNVAN FROM MISAFIR WHERE MID=3")).toString(),
              QStringLiteral("VELİ ŞEN"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT FADRES1 FROM MISAFIR WHERE MID=3")).toString(),
              QStringLiteral("Bağdat Cad. 5"));
}

TEST_F(Register, IdentityLookupTakesAndGivesBackFirstNameAndSurnameAsTheyAre) {
    TFMisafir form;
    open(form);
    go(form, 1);
    form.EditRec->click();
    for (auto [edit, text] :
         {std::pair{form.EAd, QStringLiteral("Ahmet Can")}, {form.ESoyad, QStringLiteral("Şen")}}) {
        edit->selectAll();
        typeText(edit, text);
        // Tab leaves each editor so the mixed-case text reaches the record before the lookup reads
        // it.
        QTest::keyClick(edit, Qt::Key_Tab);
    }
    // The lookup is given only the year, "1980", taken from this date.
    form.tDBG->fieldByName(u"DOGUMTARIHI").setValue(QDateTime(QDate(1980, 5, 1), QTime(0, 0)));
    QString shownName, shownSurname, shownYear;
    ui.answerDialog([&](QDialog& d) {
        // static_cast assumes that the dialog opened by the internet button is the identity
        // lookup.
        auto& lookup = static_cast<TFTcKimlikNo&>(d);
        shownName = lookup.text(QStringLiteral("ADI"));
        shownSurname = lookup.text(QStringLiteral("SOYADI"));
        shownYear = lookup.text(QStringLiteral("DOGUMYILI"));
        // These are the values the lookup hands back. Accepting the dialog makes the form copy
        // them into its editors and fields.
        lookup.setText(QStringLiteral("KIMLIKNO"), QStringLiteral("10000000146"));
        lookup.setText(QStringLiteral("ADI"), QStringLiteral("AHMET CAN"));
        lookup.setText(QStringLiteral("SOYADI"), QStringLiteral("ŞEN"));
        lookup.setText(QStringLiteral("BABAADI"), QStringLiteral("HASAN"));
        lookup.setText(QStringLiteral("CINSIYETI"), QStringLiteral("Erkek"));
        return int(QDialog::Accepted);
    });
    QTest::mouseClick(form.BtnInternet, Qt::LeftButton);
    // The lookup sees the name exactly as typed ("Ahmet Can", "Şen"), and the form then shows the
    // upper-case answers it got back.
    EXPECT_EQ(shownName, QStringLiteral("Ahmet Can"));
    EXPECT_EQ(shownSurname, QStringLiteral("Şen"));
    EXPECT_EQ(shownYear, QStringLiteral("1980"));
    EXPECT_EQ(form.EAd->text(), QStringLiteral("AHMET CAN"));
    EXPECT_EQ(form.ESoyad->text(), QStringLiteral("ŞEN"));
    EXPECT_EQ(form.tDBG->fieldByName(u"VATNO").asString(), QStringLiteral("10000000146"));
    EXPECT_EQ(form.tDBG->fieldByName(u"BABAADI").asString(), QStringLiteral("HASAN"));
    EXPECT_EQ(form.tDBG->fieldByName(u"CINSIYETI").asString(), QStringLiteral("Erkek"));
    QTest::mouseClick(form.BtnKaydet, Qt::LeftButton);
    // After saving, ADI is rebuilt surname-first from the returned names: "ŞEN AHMET CAN".
    EXPECT_EQ(scalar(QStringLiteral(
                         "SELECT AD || '|' || SOYAD || '|' || ADI || '|' || VATNO FROM MISAFIR WHERE MID=1"))
                  .toString(),
              QStringLiteral("AHMET CAN|ŞEN|ŞEN AHMET CAN|10000000146"));
}

// Only a note is typed, on the extra page, before saving is tried.
TEST_F(Register, AGuestWithoutAnyNameIsNotSavedAndKeepsTheInput) {
    TFMisafir form;
    open(form);
    QTest::mouseClick(form.NewRec, Qt::LeftButton);
    form.PCKayit->setCurrentWidget(form.TSEk);
    QLineEdit* notes = form.findChild<QLineEdit*>(QStringLiteral("ENotlar"));
    ASSERT_NE(notes, nullptr);
    notes->setFocus();
    typeText(notes, QStringLiteral("Geç gelecek"));
    QTest::mouseClick(form.BtnKaydet, Qt::LeftButton);
    EXPECT_EQ(
        ui.messages(MsgIcon::Warning),
        QStringList{QStringLiteral("Adı veya Soyadı Olmayan Misafir Kaydedilemez; Lütfen Adını Yazınız.")});
    EXPECT_EQ(form.tDBG->state(), TDDSet::State::Insert);
    // The refusal shows the address page and puts the focus on the first-name editor. The typed
    // note stays in the record, and nothing is written to the table.
    EXPECT_EQ(form.PCKayit->currentWidget(), form.TSAdres);
    EXPECT_EQ(form.focusWidget(), form.EAd);
    EXPECT_EQ(form.tDBG->fieldByName(u"NOTLAR").asString(), QStringLiteral("Geç gelecek"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM MISAFIR")).toInt(), 3);
    // A surname alone is a name.
    typeText(form.ESoyad, QStringLiteral("KAYA"));
    // With only SOYAD filled the save goes through, and the note typed before the refusal is saved
    // with it.
    QTest::mouseClick(form.BtnKaydet, Qt::LeftButton);
    EXPECT_EQ(
        scalar(QStringLiteral("SELECT COUNT(*) FROM MISAFIR WHERE SOYAD='KAYA' AND NOTLAR='Geç gelecek'"))
            .toInt(),
        1);
}

TEST_F(Register, AnIdentityNumberAnotherGuestHasOffersThatGuest) {
    // Guest 3 gets the number that the new guest will then type.
    exec(QStringLiteral("UPDATE MISAFIR SET VATNO='10000000146' WHERE MID=3"));
    TFMisafir form;
    open(form);
    const auto typeNumber = [&] {
        QTest::mouseClick(form.NewRec, Qt::LeftButton);
        typeText(form.EAd, QStringLiteral("VELİ"));
        form.EVatNo->setFocus();
        typeText(form.EVatNo, QStringLiteral("10000000146"));
        // Tab leaves the number editor, which writes the number into the record and starts the
        // check against the other guests.
        QTest::keyClick(form.EVatNo, Qt::Key_Tab);
    };
    // The question quotes the other guest's stored ADI, surname-first, and its MID.
    const QString question = QStringLiteral("Bu T.C. Kimlik No İle Kayıtlı Bir Misafir Var: ŞEN VELİ "
                                            "(Misafir No 3). Bu Kayda Gitmek İster misiniz ?");
    // No: the typed guest stays and may be saved.
    ui.answerNo();
    typeNumber();
    EXPECT_EQ(ui.questions(), QStringList{question});
    EXPECT_EQ(form.tDBG->state(), TDDSet::State::Insert);
    // Cancelling throws away the row kept after the No, so the Yes round starts from a fresh new
    // record.
    QTest::mouseClick(form.BtnVazgec, Qt::LeftButton);
    // Yes: the typed input goes and the guest who has the number is opened.
    ui.clear();
    ui.answerYes();
    typeNumber();
    EXPECT_EQ(ui.questions(), QStringList{question});
    // Saving at once does not save the typed guest either.
    QTest::mouseClick(form.BtnKaydet, Qt::LeftButton);
    // After the save click and the queued events, the list holds only guest 3. No fourth row was
    // written.
    QCoreApplication::processEvents();
    ASSERT_EQ(form.tDBG->recordCount(), 1);
    EXPECT_EQ(form.tDBG->fieldByName(u"MID").asInteger(), 3);
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM MISAFIR")).toInt(), 3);
}

TEST_F(Register, ANameLongerThanItsColumnIsToldAndCutAtTheColumn) {
    TFMisafir form;
    open(form);
    QTest::mouseClick(form.NewRec, Qt::LeftButton);
    form.EAd->setFocus();
    // 300 letters are typed, and the editor keeps 30 with one warning.
    typeText(form.EAd, QString(300, u'A'));
    QCoreApplication::processEvents();
    EXPECT_EQ(form.EAd->text(), QString(30, u'A'));
    EXPECT_EQ(ui.messages(MsgIcon::Warning),
              QStringList{QStringLiteral("Adı en fazla 30 karakter olabilir; fazlası alınmadı.")});
    // Said again only after the input was shortened and filled up again.
    QTest::keyClick(form.EAd, Qt::Key_Backspace);
    typeText(form.EAd, QStringLiteral("BC"));
    QCoreApplication::processEvents();
    EXPECT_EQ(ui.messages(MsgIcon::Warning).size(), 2);
    typeText(form.ESoyad, QStringLiteral("YILMAZ"));
    QTest::mouseClick(form.BtnKaydet, Qt::LeftButton);
    EXPECT_EQ(scalar(QStringLiteral("SELECT AD FROM MISAFIR WHERE SOYAD='YILMAZ' AND MID>3")).toString(),
              QString(29, u'A') + u'B');
}

TEST_F(Register, ListAndPagesHaveTurkishTitlesAndTheHistoryShowsPastStays) {
    // Only stay 40 has a reservation row pointing at agency 7, "TUR".
    exec(QStringLiteral("INSERT INTO ACENTA (ACENTAID, KODU) VALUES (7, 'TUR')"));
    exec(QStringLiteral("INSERT INTO RES (KNO, DURUM, MID1, ACENTAID) VALUES (40, 'O', 1, 7)"));
    exec(QStringLiteral("INSERT INTO COUT (KNO, KTARIHI, CITARIHI, COUTTARIHI, ODANO, MID1, MID2) VALUES "
                        "(40, '2026-01-02', '2026-01-02', '2026-01-05', '101', 1, 2), "
                        "(41, '2026-03-01', '2026-03-01', '2026-03-04', '204', 3, NULL), "
                        "(42, '2026-06-01', '2026-06-01', '2026-06-03', '305', 2, 1)"));
    // Guest 1 appears in stay 40 as MID1, in 42 as MID2, and in 41 as MID5.
    exec(QStringLiteral("UPDATE COUT SET MID5=1 WHERE KNO=41"));
    TFMisafir form;
    open(form);
    // This maps each field name to its column header and skips columns with no field.
    const auto headers = [](TDBGrid* grid) {
        QMap<QString, QString> byField;
        TDDSetModel* model = grid->dataModel();
        for (int c = 0; c < model->columnCount(); ++c)
            if (const TField* f = model->fieldAt(c))
                byField.insert(f->fieldName(), model->headerData(c, Qt::Horizontal).toString());
        return byField;
    };
    const QMap<QString, QString> list = headers(form.DBG);
    EXPECT_EQ(list.value(QStringLiteral("MID")), QStringLiteral("Misafir No"));
    EXPECT_EQ(list.value(QStringLiteral("KODU")), QStringLiteral("Kodu"));
    EXPECT_EQ(list.value(QStringLiteral("CINSIYETI")), QStringLiteral("Cinsiyeti"));
    // Every field column except PKLC must have a title that differs from its raw field name.
    for (auto it = list.begin(); it != list.end(); ++it) {
        if (it.key() != QLatin1String("PKLC")) {
            EXPECT_NE(it.value(), it.key()) << it.key().toStdString();
        }
    }
    EXPECT_EQ(form.PC->tabText(form.PC->indexOf(form.TSCRM)), QStringLiteral("CRM Bilgileri"));

    go(form, 1);
    form.PC->setCurrentWidget(form.TSKonaklama);
    QStringList stays;
    for (int r = 0; r < form.tREZISIM->recordCount(); ++r)
        stays << form.tREZISIM->valueAt(r, form.tREZISIM->fieldByName(u"KNO")).toString() + u' ' +
                     form.tREZISIM->valueAt(r, form.tREZISIM->fieldByName(u"ACENTA")).toString();
    // Stays are listed newest first, 42, 41, 40. Only 40 has an agency code, and the others show
    // an empty one after the space.
    EXPECT_EQ(stays, (QStringList{QStringLiteral("42 "), QStringLiteral("41 "), QStringLiteral("40 TUR")}));
    const QMap<QString, QString> history = headers(form.DBGKonaklama);
    for (const auto& [field, title] : {std::pair{"KNO", "Kayıt No"},
                                       {"KTARIHI", "Kayıt Tarihi"},
                                       {"COUTTARIHI", "Ayrılış Tarihi"},
                                       {"MID1", "1. Misafir No"}})
        EXPECT_EQ(history.value(QString::fromLatin1(field)), QString::fromUtf8(title)) << field;
}

TEST_F(Register, AnonymisingOneGuestNeedsItsRightTwoYesesAndAGuestNotStaying) {
    // Guests 1 and 3 get identity data and a visit count of 4. The CIN row places guest 3 in room
    // 205.
    exec("UPDATE MISAFIR SET KIMLIKNO='U123', VATNO='12345678901', TEL1='0532', GELISSAYISI=4 WHERE MID IN "
         "(1,3)");
    exec("INSERT INTO CIN (KNO,CITARIHI,ODANO,MID1) VALUES (1,'2026-12-09','205',3)");
    sdm->LoggedIn = true;
    sdm->RightsCode = "ONB";
    TFMisafir form;
    open(form);
    form.PC->setCurrentIndex(1);
    // This returns "ADI/KIMLIKNO" and shows a null number as empty, so "ANONİM/" means the name
    // was replaced and the number cleared.
    const auto identityOf = [this](int mid) {
        return scalar("SELECT ADI || '/' || IFNULL(KIMLIKNO,'') FROM MISAFIR WHERE MID=" +
                      QString::number(mid))
            .toString();
    };
    // Without the right (a clerk's level, no row for the command): refused before any question.
    sdm->UserLevel = 3;
    go(form, 1);
    // Level 3 with no USERD row for rights code ONB is refused with one warning and no question,
    // and guest 1 is unchanged.
    QTest::mouseClick(form.BtnAnonim, Qt::LeftButton);
    ASSERT_EQ(ui.messages(MsgIcon::Warning).size(), 1);
    EXPECT_TRUE(ui.messages(MsgIcon::Warning)[0].contains("yetkiniz yok"));
    EXPECT_TRUE(ui.questions().isEmpty());
    EXPECT_EQ(identityOf(1), "YILMAZ ALİ/U123");
    // A row for the command gives it to a clerk's group.
    exec("INSERT INTO USERD (KODU,FORM,LISTE) VALUES ('ONB','Misafiri Anonimleştir',1)");
    // A guest staying now is refused.
    ui.clear();
    go(form, 3);
    // Guest 3, in room 205, is refused with the room number in the warning and keeps its identity.
    QTest::mouseClick(form.BtnAnonim, Qt::LeftButton);
    ASSERT_EQ(ui.messages(MsgIcon::Warning).size(), 1);
    EXPECT_TRUE(ui.messages(MsgIcon::Warning)[0].contains("205 numaralı odada konaklıyor"));
    EXPECT_EQ(identityOf(3), "ŞEN VELİ/U123");
    // A no to either question changes nothing.
    for (int yeses : {0, 1}) {
        ui.clear();
        for (int i = 0; i < yeses; ++i)
            ui.answerYes();
        ui.answerNo();
        go(form, 1);
        QTest::mouseClick(form.BtnAnonim, Qt::LeftButton);
        EXPECT_EQ(ui.questions().size(), yeses + 1);
        EXPECT_EQ(identityOf(1), "YILMAZ ALİ/U123");
    }
    ui.clear();
    ui.answerYes();
    ui.answerYes();
    go(form, 1);
    // After two Yes answers the name becomes ANONİM and the identity number is emptied, but the
    // visit count stays 4. One LOG row with ISLEM 'ANONIM' records guest 1 in KAYITNO.
    QTest::mouseClick(form.BtnAnonim, Qt::LeftButton);
    ASSERT_EQ(ui.questions().size(), 2);
    EXPECT_TRUE(ui.questions()[0].startsWith("YILMAZ ALİ adlı misafirin kimlik bilgileri"));
    EXPECT_EQ(identityOf(1), "ANONİM/");
    EXPECT_EQ(scalar("SELECT GELISSAYISI FROM MISAFIR WHERE MID=1").toInt(), 4);
    EXPECT_EQ(scalar("SELECT KAYITNO FROM [LOG] WHERE ISLEM='ANONIM'").toString(), "1");
    // The form shows the guest as the database now holds it.
    EXPECT_EQ(form.tDBG->fieldByName(u"MID").asLargeInt(), 1);
    EXPECT_EQ(form.tDBG->fieldByName(u"ADI").asString(), "ANONİM");
    EXPECT_TRUE(ui.unexpected().isEmpty()) << ui.unexpected().join('\n').toStdString();
}

} // namespace
