// The phone book form offscreen on a real embedded database: fields, pick lists, e-mail, the SMS
// dialog against a fake gateway, and its opening from other standard forms.
#include "tools/TFRehber.h"

#include "app/Wiring.h"
#include "common/SessionFixture.h"
#include "framework/data/TDDSet.h"
#include "framework/forms/FormOpening.h"
#include "framework/reports/Cp1254Lines.h"
#include "framework/reportscreens/TextReport.h"
#include "framework/widgets/TDBGrid.h"
#include "hotel/TFUyruk.h"
#include "platform/Paths.h"
#include "platform/dbcontrols/TDBComboBox.h"
#include "platform/dbcontrols/TDBEdit.h"
#include "tools/FakeSmsGateway.h"
#include "tools/PhoneBook.h"
#include "tools/SmsRun.h"
#include "tools/TFSendSMS.h"

#include <QAction>
#include <QDialog>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QUrl>

namespace tavio::test {
namespace {

// Collects the combo box's entries in index order, so a whole pick list can be compared with one
// expectation; an empty box gives an empty list.
QStringList comboItems(const QComboBox* c) {
    QStringList items;
    for (int i = 0; i < c->count(); ++i)
        items << c->itemText(i);
    return items;
}

// Each test gets a fresh session with three phone book rows: one with an e-mail address and a
// plain mobile number, one with both empty, and one whose address holds a "?" and whose mobile
// number has spaces. The desktop opener is swapped for a lambda, so links are recorded in `opened`
// and never reach the desktop.
class TFRehberTest : public SessionFixture {
protected:
    void SetUp() override {
        SessionFixture::SetUp();
        startSession();
        exec(QStringLiteral("INSERT INTO REHBER (ADISOYADI, EMAIL, CEPTEL) VALUES "
                            "('ALİ VELİ', 'ali@example.com', '05321234567'), "
                            "('AYŞE KAYA', '', ''), "
                            "('CAN ÖZ', 'can@example.com?subject=x', '0533 222 33 44')"));
        sdm->WriteStationConfig(QStringLiteral("Rapor Tasarim"), QStringLiteral("Şablon Düzenleyici"),
                                QStringLiteral("true"));
        // Keeps the current opener so TearDown can put it back; the replacement captures `this`,
        // and if it stayed installed, later tests would write into a destroyed list.
        previousOpener = phonebook::desktopOpener();
        phonebook::desktopOpener() = [this](const QUrl& url) {
            opened << url.toString(QUrl::FullyEncoded);
            return true;
        };
    }
    void TearDown() override {
        // The form goes first, while the session still stands, then the opener is restored, and
        // only then does the base fixture end the session.
        form.reset();
        phonebook::desktopOpener() = previousOpener;
        SessionFixture::TearDown();
    }

    TFRehber& show() {
        form = std::make_unique<TFRehber>();
        form->show();
        // The form's keys work in the active window.
        form->activateWindow();
        // EXPECT, not ASSERT, because gtest's fatal assertions only work in void functions; if the
        // window never activates, the test fails but the form is still returned.
        EXPECT_TRUE(QTest::qWaitForWindowActive(form.get()));
        return *form;
    }

    std::unique_ptr<TFRehber> form;
    std::function<bool(const QUrl&)> previousOpener;
    // URLs handed to the opener, fully encoded, in call order.
    QStringList opened;
};

TEST_F(TFRehberTest, ListsTheTableWithItsLabelsAndPickLists) {
    TFRehber& f = show();
    EXPECT_EQ(f.caption(), QStringLiteral("Rehber"));
    EXPECT_EQ(f.objectName(), QStringLiteral("FRehber"));
    // The three rows inserted in SetUp.
    EXPECT_EQ(f.tDBG->recordCount(), 3);
    // Field names are plain ASCII and read with fromLatin1, while captions hold Turkish letters
    // and are read with fromUtf8.
    const struct {
        const char* field;
        const char* label;
    } labels[] = {{"ADISOYADI", "Adı Soyadı"}, {"CINSIYETI", "Cins."},   {"YAZISMA", "Yazış Adr."},
                  {"ISADRES3", "İş Adresi 2"}, {"EVPKODU", "Ev P.Kodu"}, {"CEPTEL", "Cep Tel"},
                  {"NOTLAR", "Notlar 2"},      {"OzelKod1", "ÖzelKod1"}, {"OzelKod2", "Özel Kod2"},
                  {"VD", "Vergi D"},           {"WEB", "Web Adresi"},    {"COUNTER", "Sayaç"}};
    for (const auto& l : labels) {
        const TField* field = f.tDBG->findField(QString::fromLatin1(l.field));
        // Stops at the first missing field rather than dereferencing null below.
        ASSERT_NE(field, nullptr) << l.field;
        EXPECT_EQ(field->label(), QString::fromUtf8(l.label)) << l.field;
    }
    // Every column but the counter has its control on the record page.
    for (const TField* field : f.tDBG->fields()) {
        if (field->fieldName() == QLatin1String("COUNTER")) continue;
        bool found = false;
        for (QWidget* w : f.findChildren<QWidget*>())
            if (auto* e = qobject_cast<TDBEdit*>(w); e && e->dataField() == field->fieldName()) found = true;
        for (TDBComboBox* c : {f.CBGrubu, f.CBCinsiyeti, f.CBYazisma})
            if (c->dataField() == field->fieldName()) found = true;
        if (field->fieldName() == QLatin1String("DTARIHI") || field->fieldName() == QLatin1String("NOT"))
            found = true; // date edit and memo
        EXPECT_TRUE(found) << field->fieldName().toStdString();
    }
    EXPECT_EQ(comboItems(f.CBGrubu), phonebook::builtInGroups());
    EXPECT_EQ(comboItems(f.CBCinsiyeti), QStringList({QStringLiteral("Bay"), QStringLiteral("Bayan")}));
    EXPECT_EQ(comboItems(f.CBYazisma),
              QStringList({QStringLiteral("EV"), QStringLiteral("IS"), QStringLiteral("EMAIL")}));
    // The lists were written where they could not be read; an edited list is read as it is.
    EXPECT_EQ(ReadCp1254Lines(homePath(QStringLiteral("TelGrup.txt"))), phonebook::builtInGroups());
    // The edited list has an empty line and a name padded with spaces; the expectation below shows
    // the empty line dropped and " ACENTE " trimmed to "ACENTE".
    ASSERT_TRUE(WriteCp1254Lines(homePath(QStringLiteral("TelGrup.txt")),
                                 {QStringLiteral("MİSAFİR"), QString(), QStringLiteral(" ACENTE ")}));
    // Reloads the group combo from the file just written.
    f.GrupDuzeltClick();
    EXPECT_EQ(comboItems(f.CBGrubu), QStringList({QStringLiteral("MİSAFİR"), QStringLiteral("ACENTE")}));
    // The menu of the phone book.
    EXPECT_TRUE(f.StdMenu->isVisible());
    EXPECT_EQ(f.MnEtiket->text(), QStringLiteral("Etiket Bas"));
    EXPECT_EQ(f.MnKucukZarf->text(), QStringLiteral("Küçük Zarf Bas"));
    EXPECT_EQ(f.MnBuyukZarf->text(), QStringLiteral("Büyük Zarf Bas"));
    // F2 and F4 are the keys the next tests press on the grid.
    EXPECT_EQ(f.MnSMS->shortcut(), QKeySequence(Qt::Key_F2));
    EXPECT_EQ(f.MnEMail->shortcut(), QKeySequence(Qt::Key_F4));
}

TEST_F(TFRehberTest, EMailGoesToTheSelectedAddressesLastFirst) {
    TFRehber& f = show();
    f.DBG->clearSelection();
    // All three rows are selected, so the expected link runs from row 2 back to row 0: the address
    // with "?" comes first (its "?" percent-encoded as %3F), the empty address of row 1 is left
    // out, and every address ends with ";".
    f.DBG->selectRows(0, 2);
    QTest::keyClick(f.DBG, Qt::Key_F4);
    ASSERT_EQ(opened.size(), 1);
    // The address with a "?" cannot add a subject.
    EXPECT_EQ(opened[0], QStringLiteral("mailto:can@example.com%3Fsubject=x;ali@example.com;"));
    // Entries without addresses give the bare link.
    f.DBG->clearSelection();
    f.DBG->selectRows(1, 1);
    // EMailClick also returns the link it builds, so the link can be checked directly.
    EXPECT_EQ(f.EMailClick(), QStringLiteral("mailto:"));
}

TEST_F(TFRehberTest, SmsDialogSendsToTheSelectedEntries) {
    // The fake gateway's address and a password go into the SMS config before the form is shown.
    FakeSmsGateway fake;
    ASSERT_TRUE(fake.listen());
    sdm->WriteConfig(QStringLiteral("SMS"), QStringLiteral("SMS Servis Adresi"), fake.address());
    sdm->WriteConfig(QStringLiteral("SMS"), QStringLiteral("SMS Şifre"), QStringLiteral("gizli"));
    TFRehber& f = show();
    f.DBG->clearSelection();
    f.DBG->selectRows(0, 2);

    // Both are filled inside the dialog callback, which runs while the F2 key press is handled,
    // and are checked after keyClick returns.
    SmsRunResult result;
    QStringList shown;
    // This first yes answers the count question asked before the dialog opens.
    ui.answerYes(); // "3 Adet Seçili Kayıda SMS Gönderilecektir. Emin misiniz ? "
    ui.answerDialog([&](QDialog& d) {
        // The callback receives a plain QDialog; the cast relies on F2 opening a TFSendSMS.
        auto& dialog = static_cast<TFSendSMS&>(d);
        shown << dialog.windowTitle() << dialog.Memo->parentWidget()->property("title").toString()
              << dialog.BtnGonder->text() << dialog.BtnVazgec->text();
        dialog.Memo->setPlainText(QStringLiteral("Yeni yılınız kutlu olsun & <mutlu>"));
        // Queued before send, because send asks for this confirmation before it starts.
        ui.answerYes(); // "Mesaj Seçili Tüm Kişilere Gönderilecektir"
        result = dialog.send();
        return dialog.result();
    });
    QTest::keyClick(f.DBG, Qt::Key_F2);

    EXPECT_EQ(ui.questions().value(0),
              QStringLiteral("3 Adet Seçili Kayıda SMS Gönderilecektir. Emin misiniz ? "));
    EXPECT_EQ(shown, QStringList({QStringLiteral("Mobilus SMS"), QStringLiteral("Mesajınız"),
                                  QStringLiteral("&Mesajı Gönder"), QStringLiteral("&Vazgeç")}));
    EXPECT_EQ(result.outcome, SmsRunResult::Finished);
    EXPECT_EQ(fake.problems(), QStringList());
    const auto sends = fake.sends();
    // Two sends for three entries, because the row with an empty mobile number gives none. The
    // order is again last first. For example, "0533 222 33 44" arrives as 905332223344: the spaces
    // are gone and the leading 0 is replaced by 90.
    ASSERT_EQ(sends.size(), 2);
    EXPECT_EQ(sends[0].values.value(QStringLiteral("Numbers")), QStringLiteral("905332223344"));
    EXPECT_EQ(sends[1].values.value(QStringLiteral("Numbers")), QStringLiteral("905321234567"));
    // The body keeps "&" and the angle brackets as typed and gains a trailing newline.
    EXPECT_EQ(sends[0].values.value(QStringLiteral("Mesgbody")),
              QStringLiteral("Yeni yılınız kutlu olsun & <mutlu>\n"));
    // send reports the path of the log it writes.
    EXPECT_TRUE(QFileInfo::exists(result.logPath));
}

TEST_F(TFRehberTest, SmsDialogStaysResponsiveAndCanBeStopped) {
    FakeSmsGateway fake;
    ASSERT_TRUE(fake.listen());
    // The gateway accepts requests but never answers, so send keeps waiting until it is stopped.
    fake.silence();
    sdm->WriteConfig(QStringLiteral("SMS"), QStringLiteral("SMS Servis Adresi"), fake.address());
    sdm->WriteConfig(QStringLiteral("SMS"), QStringLiteral("SMS Şifre"), QStringLiteral("gizli"));
    // Built directly with a one-recipient callback, without the phone book form.
    TFSendSMS dialog([] {
        return QList<SmsRecipient>{{QStringLiteral("A"), QStringLiteral("05321111111")}};
    });
    dialog.show();
    dialog.Memo->setPlainText(QStringLiteral("Merhaba"));
    bool progressShown = false;
    // While the gateway keeps silent the window still handles events: the stop button is pressed.
    QTimer::singleShot(300, &dialog, [&] {
        progressShown = dialog.Progress->isVisible() && dialog.BtnDurdur->isVisible() && dialog.sending();
        QTest::mouseClick(dialog.BtnDurdur, Qt::LeftButton);
    });
    ui.answerYes();
    // Returns only after the stop. The run must then report Cancelled, be no longer sending, and
    // have hidden its progress bar.
    const SmsRunResult result = dialog.send();
    EXPECT_TRUE(progressShown);
    EXPECT_EQ(result.outcome, SmsRunResult::Cancelled);
    EXPECT_FALSE(dialog.sending());
    EXPECT_FALSE(dialog.Progress->isVisible());
}

TEST_F(TFRehberTest, EveryStandardFormOpensThePhoneBook) {
    // Must run before the other form is built. Ctrl+Shift+F11 on that form's grid is then expected
    // to open the phone book.
    wirePhoneBook();
    TFUyruk nations;
    nations.show();
    QTest::keyClick(nations.DBG, Qt::Key_F11, Qt::ControlModifier | Qt::ShiftModifier);
    // Looked up by the same object name the first test checks.
    TForm* book = findOpenForm(QStringLiteral("FRehber"));
    ASSERT_NE(book, nullptr);
    EXPECT_EQ(book->caption(), QStringLiteral("Rehber"));
    EXPECT_EQ(ui.unexpected(), QStringList());
    // The fixture's `form` does not own this window, so the test deletes it itself.
    delete book;
}

} // namespace
} // namespace tavio::test

namespace tavio::test {
namespace {

// The phone book's list and record pages and the SMS dialog drawn as the user sees them; with
// TAVIO_SCREENSHOT_DIR set (run under Xvfb) the pictures are saved there.
TEST_F(TFRehberTest, PagesAndDialogDraw) {
    // Fills the business address fields of one row, so the record page picture shows populated
    // controls.
    exec(QStringLiteral("UPDATE REHBER SET FIRMA = 'KESTROM A.Ş.', GRUBU = 'VIP', YAZISMA = 'IS', "
                        "ISADRES = 'Atatürk Cad. No:5', ISADRES3 = 'Çankaya', ISPKODU = '06100', "
                        "ISTEL = '0312 444 55 66' WHERE ADISOYADI = 'ALİ VELİ'"));
    TFRehber& f = show();
    f.resize(1100, 640);
    f.Filitrele();
    const QString dir = qEnvironmentVariable("TAVIO_SCREENSHOT_DIR");
    // Waits 200 ms for painting before grabbing. A null picture fails even when no directory is
    // set, and files are written only when TAVIO_SCREENSHOT_DIR is set.
    const auto save = [&dir](QWidget& w, const char* name) {
        QTest::qWait(200);
        const QPixmap picture = w.grab();
        EXPECT_FALSE(picture.isNull()) << name;
        if (!dir.isEmpty()) {
            EXPECT_TRUE(picture.save(dir + u'/' + QString::fromLatin1(name))) << name;
        }
    };
    f.DBG->selectRows(0, 2);
    save(f, "rehber-liste.png");
    f.tDBG->first();
    // Opens the record page on the first row for its picture. BtnVazgecClick then runs before the
    // dialog is built over the form.
    f.EditRecClick();
    save(f, "rehber-kayit.png");
    f.BtnVazgecClick();

    // Given an empty recipient list and the form as parent; it is only drawn and never sends.
    TFSendSMS dialog([] { return QList<SmsRecipient>(); }, &f);
    dialog.Memo->setPlainText(QStringLiteral("Sayın misafirimiz,\nYeni yılınızı kutlarız."));
    dialog.show();
    save(dialog, "sms.png");
    // The dialog while sending: progress over the entries and the stop button.
    dialog.Progress->setVisible(true);
    dialog.BtnDurdur->setVisible(true);
    dialog.LDurum->setVisible(true);
    dialog.LDurum->setText(QStringLiteral("1 / 3 kayıt"));
    dialog.Progress->setRange(0, 3);
    dialog.Progress->setValue(1);
    dialog.BtnGonder->setEnabled(false);
    dialog.BtnVazgec->setEnabled(false);
    save(dialog, "sms-gonderiliyor.png");
}

} // namespace
} // namespace tavio::test
