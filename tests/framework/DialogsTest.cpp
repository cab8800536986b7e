/*
 * Tests the simple dialog frame (captions, Save and Cancel results, rights that disable data
 * controls, Enter moving the focus, help) and the database selection dialog (server, embedded-file
 * and PostgreSQL pages, switching the desk's database and re-checking the logged-in user). The
 * Dialogs fixture starts a session, clears the ui and status records, and sets rights code KAT at
 * level 0; DatabaseSelection also routes status texts into status as panel:text. Answers to
 * questions and inputs are queued on ui before the click that asks for them, and messages and
 * questions are read back from it afterwards.
 */
#include "common/SessionFixture.h"
#include "framework/forms/TFDYSec.h"
#include "framework/forms/TFSimple.h"
#include "platform/IniFile.h"

#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTableWidget>
#include <QTest>
#include <QVBoxLayout>

using namespace tavio;
using tavio::test::SessionFixture;

namespace {

// A data-aware edit as the data controls name them.
class TDBEditDeneme : public QLineEdit {
    Q_OBJECT
public:
    using QLineEdit::QLineEdit;
};

// A TFSimple with two plain edits, an edit of class TDBEditDeneme and a 2×2 grid, all on Panel3;
// the rights tests expect only the data edit and the grid to follow the right, while the plain
// edits stay enabled.
class TFOtelBilgi : public TFSimple {
    Q_OBJECT
public:
    // The title is also the FORM value of the USERD rows that the rights tests insert.
    TFOtelBilgi() {
        setWindowTitle(QStringLiteral("Otel Bilgileri"));
        auto* layout = new QVBoxLayout(Panel3);
        first = new QLineEdit(Panel3);
        second = new QLineEdit(Panel3);
        dbEdit = new TDBEditDeneme(Panel3);
        grid = new QTableWidget(2, 2, Panel3);
        layout->addWidget(first);
        layout->addWidget(second);
        layout->addWidget(dbEdit);
        layout->addWidget(grid);
    }
    QLineEdit* first;
    QLineEdit* second;
    TDBEditDeneme* dbEdit;
    QTableWidget* grid;
};

class Dialogs : public SessionFixture {
protected:
    // Rights code KAT matches the KODU of those USERD rows, and level 0 is the baseline for each
    // test.
    void SetUp() override {
        SessionFixture::SetUp();
        startSession();
        ui.clear();
        status.clear();
        sdm->RightsCode = "KAT";
        sdm->UserLevel = 0;
    }
};

// Without a title, the caption label shows its design text until show() puts Dialog there; a
// titled dialog has its title at once. Save accepts and Cancel rejects.
TEST_F(Dialogs, SimpleDialogFrame) {
    TFSimple plain;
    EXPECT_EQ(plain.LCaption->text(), QStringLiteral("Adı"));
    plain.show();
    EXPECT_EQ(plain.LCaption->text(), QStringLiteral("Dialog"));
    TFOtelBilgi dialog;
    EXPECT_EQ(dialog.LCaption->text(), QStringLiteral("Otel Bilgileri"));
    EXPECT_EQ(dialog.BtnPost->text(), "&Kaydet");
    EXPECT_EQ(dialog.BtnVazgec->text(), QStringLiteral("&Vazgeç"));
    EXPECT_EQ(dialog.SBHelp->text(), "&Help");
    EXPECT_TRUE(dialog.isSimpleForm());
    dialog.show();
    EXPECT_EQ(dialog.LCaption->text(), "Otel Bilgileri");
    dialog.BtnPost->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    dialog.show();
    dialog.BtnVazgec->click();
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    // A long caption widens the dialog instead of being cut.
    dialog.setWindowTitle(QStringLiteral("Rapor Tasarıma Giriş Şifresi Giriniz ve Onaylayınız Lütfen"));
    dialog.show();
    // Processing events lets the layout take the new title before the widths are compared.
    QCoreApplication::processEvents();
    EXPECT_GE(dialog.LCaption->width(), dialog.LCaption->sizeHint().width());
}

// With rights on and a USERD row that forbids adding, Save and the data edit stay enabled because
// the rights setting is off; reading it with default ? and getting 0 shows that the setting is
// stored as 0, not merely absent.
TEST_F(Dialogs, SimpleDialogKeepsSaveButtonByDefault) {
    // Rights system on, no right at all, but the simple dialog setting is off.
    sdm->SecurityOn = true;
    exec("INSERT INTO USERD (KODU,FORM,EKLE) VALUES ('KAT','Otel Bilgileri',0)");
    TFOtelBilgi dialog;
    dialog.show();
    EXPECT_TRUE(dialog.BtnPost->isEnabled());
    EXPECT_TRUE(dialog.dbEdit->isEnabled());
    EXPECT_EQ(sdm->ReadConfig("Sipmle Formlar", "Yetkilendirme", "?"), "0");
}

// With the setting on, the cases trace to: EKLE 0 at level 7 disables; EKLE 1 or -1 at level 0
// enables; with no row, level 0 disables and level 1 enables. Cancel and the plain edits stay
// enabled whatever the right.
TEST_F(Dialogs, SimpleDialogRights) {
    sdm->WriteConfig("Sipmle Formlar", "Yetkilendirme", "1");
    sdm->SecurityOn = true;
    struct Case {
        const char* row; // EKLE of the USERD row, or nullptr without one
        int level;
        bool enabled;
    } cases[] = {{"0", 7, false}, {"1", 0, true}, {"-1", 0, true}, {nullptr, 0, false}, {nullptr, 1, true}};
    for (const Case& c : cases) {
        exec("DELETE FROM USERD");
        if (c.row)
            exec(QStringLiteral("INSERT INTO USERD (KODU,FORM,EKLE) VALUES ('KAT','Otel Bilgileri',") +
                 c.row + u')');
        sdm->UserLevel = c.level;
        status.clear();
        TFOtelBilgi dialog;
        // The grid's triggers are taken before show() so that an enabled grid can be checked for
        // keeping them.
        const auto triggers = dialog.grid->editTriggers();
        dialog.show();
        EXPECT_EQ(dialog.BtnPost->isEnabled(), c.enabled) << (c.row ? c.row : "-") << " " << c.level;
        EXPECT_EQ(dialog.dbEdit->isEnabled(), c.enabled);
        EXPECT_TRUE(dialog.first->isEnabled());
        EXPECT_EQ(dialog.grid->editTriggers(), c.enabled ? triggers : QAbstractItemView::NoEditTriggers);
        EXPECT_TRUE(dialog.BtnVazgec->isEnabled());
        // At level 7 the statement monitor writes to the same panel.
        EXPECT_EQ(
            status.filter(QStringLiteral("User :")),
            QStringList{QStringLiteral("0:User : KAT    Form : Otel Bilgileri  ve  Otel Bilgileri Menu ")});
    }
    // Without the rights system the setting does nothing.
    exec("DELETE FROM USERD");
    // With rights off and no USERD rows, Save stays enabled although the setting is still on.
    sdm->SecurityOn = false;
    sdm->UserLevel = 0;
    TFOtelBilgi dialog;
    dialog.show();
    EXPECT_TRUE(dialog.BtnPost->isEnabled());
}

// Return and keypad Enter move the focus to the next control and leave the dialog open; only on a
// focused button does Enter click it, here Save, which accepts.
TEST_F(Dialogs, EnterInSimpleDialogMovesToNextControl) {
    TFOtelBilgi dialog;
    dialog.show();
    dialog.first->setFocus();
    QTest::keyClick(dialog.first, Qt::Key_Return);
    EXPECT_EQ(dialog.focusWidget(), dialog.second);
    EXPECT_TRUE(dialog.isVisible());
    QTest::keyClick(dialog.second, Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_EQ(dialog.focusWidget(), dialog.dbEdit);
    // On a focused button Enter presses it.
    dialog.BtnPost->setFocus();
    QTest::keyClick(dialog.BtnPost, Qt::Key_Return);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
}

TEST_F(Dialogs, HelpButtonOpensHelpForTheForm) {
    TFOtelBilgi dialog;
    dialog.setObjectName("FOtelBilgi");
    QString asked;
    // The hook receives the form's object name; it is reset right after because it captures a
    // local by reference.
    TFSimple::openHelp = [&asked](const QString& name) { asked = name; };
    dialog.SBHelp->click();
    TFSimple::openHelp = nullptr;
    EXPECT_EQ(asked, "FOtelBilgi");
}

// --- database selection ---------------------------------------------------------------------

class DatabaseSelection : public Dialogs {
protected:
    void SetUp() override {
        Dialogs::SetUp();
        // Each status text is recorded as the panel number, a colon and the text, which the
        // file-switch test reads back.
        sdm->statusSink = [this](const QString& text, int panel) {
            status << QString::number(panel) + u':' + text;
        };
    }
    static QStringList messagesOf(const ScriptedInteraction& ui) { return ui.messages(MsgIcon::Error); }
};

// Each button checks the server name before the user, so an empty server wins over an empty user,
// and a user of one space counts as empty; only with both filled does BtnSec ask for selected
// catalogues. No case asks a question.
TEST_F(DatabaseSelection, ServerPageRequiresServerUserAndList) {
    TFDYSec dialog;
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Database Seç"));
    dialog.setKind(1);
    EXPECT_EQ(dialog.PC->currentIndex(), 1);
    struct Case {
        const char* server;
        const char* user;
        QPushButton* TFDYSec::*button;
        const char* text;
    } cases[] = {
        {"", "sa", &TFDYSec::BtnGoster, "Önce Server Adını Yazınız"},
        {"srv", "", &TFDYSec::BtnGoster, "Önce User Adını Yazınız"},
        {"", "", &TFDYSec::BtnYeniSirket, "Önce Server Adını Yazınız"},
        {"srv", " ", &TFDYSec::BtnYeniSirket, "Önce User Adını Yazınız"},
        {"", "sa", &TFDYSec::BtnSec, "Önce Server Adını Yazınız"},
        {"srv", "sa", &TFDYSec::BtnSec, "Önce Databaseleri Seçiniz"},
    };
    for (const Case& c : cases) {
        ui.clear();
        dialog.EServer->setText(QString::fromUtf8(c.server));
        dialog.EUser->setText(QString::fromUtf8(c.user));
        (dialog.*c.button)->click();
        EXPECT_EQ(ui.messages(MsgIcon::Error), QStringList{QString::fromUtf8(c.text)})
            << c.server << "/" << c.user;
        EXPECT_TRUE(ui.questions().isEmpty());
    }
    // Enter in the server name lists the catalogues too.
    ui.clear();
    dialog.EServer->clear();
    QTest::keyClick(dialog.EServer, Qt::Key_Return);
    EXPECT_EQ(ui.messages(MsgIcon::Error), QStringList{QStringLiteral("Önce Server Adını Yazınız")});
    EXPECT_EQ(TFDYSec::catalogueListSql(), "SELECT TOP 100 name FROM sysdatabases WHERE name NOT IN "
                                           "('MASTER','MODEL','MSDB','TEMPDB','PUBS','TEMPDB')");
}

// An unreachable server yields one message without an icon, carrying the driver's non-empty text,
// and leaves the catalogue list empty; BtnSec then gives the same error as with nothing selected.
TEST_F(DatabaseSelection, ServerThatCannotBeReachedShowsTheDriverText) {
    TFDYSec dialog;
    dialog.setKind(1);
    dialog.EServer->setText("127.0.0.1,1"); // nothing listens there
    dialog.EUser->setText("sa");
    dialog.BtnGoster->click();
    ASSERT_EQ(ui.messages(MsgIcon::None).size(), 1);
    EXPECT_FALSE(ui.messages(MsgIcon::None).front().isEmpty());
    EXPECT_EQ(dialog.DBGKataloglar->count(), 0);
    ui.clear();
    dialog.BtnSec->click();
    EXPECT_EQ(ui.messages(MsgIcon::Error), QStringList{QStringLiteral("Önce Databaseleri Seçiniz")});
}

// Files in DB count as databases by a .db or .sqlite extension in any letter case, so Sube2.DB is
// listed while the .txt and .mdb files are not; the expected order ignores case. The dialog opens
// on page 0 with KESTROM.db selected and user SA, and cancelling leaves ConnectionReady false.
TEST_F(DatabaseSelection, EmbeddedPageListsDatabaseFiles) {
    for (const char* name : {"DB/Sube2.DB", "DB/arsiv.sqlite", "DB/notlar.txt", "DB/eski.mdb"}) {
        QFile f(path(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    EXPECT_EQ(TFDYSec::databaseFiles(path("DB")), (QStringList{"arsiv.sqlite", "KESTROM.db", "Sube2.DB"}));
    TFDYSec dialog;
    dialog.show();
    EXPECT_FALSE(sdm->ConnectionReady); // cleared while the dialog is open
    EXPECT_EQ(dialog.kind(), 0);
    EXPECT_EQ(dialog.PC->currentIndex(), 0);
    EXPECT_EQ(dialog.LBDosyalar->count(), 3);
    ASSERT_NE(dialog.LBDosyalar->currentItem(), nullptr);
    EXPECT_EQ(dialog.LBDosyalar->currentItem()->text(), "KESTROM.db");
    EXPECT_EQ(dialog.EUser->text(), "SA");
    dialog.BtnVazgec->click();
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_FALSE(sdm->ConnectionReady);
}

// A name may hold only letters, digits, _ and -, so path separators and .. are refused while Ş is
// allowed; .db is appended, and duplicates are found without regard to case, so şube_2.db clashes
// with the Şube_2.db just created.
TEST_F(DatabaseSelection, NewEmbeddedDatabase) {
    TFDYSec dialog;
    dialog.refreshFiles();
    struct Case {
        const char* name;
        const char* error; // nullptr: created
    } cases[] = {
        {"../disari", "Dosya adında yalnız harf, rakam, \"_\" ve \"-\" olabilir: ../disari"},
        {"a/b", "Dosya adında yalnız harf, rakam, \"_\" ve \"-\" olabilir: a/b"},
        {"Şube_2", nullptr},
        {"şube_2.db", "Bu adda bir veri tabanı zaten var: Şube_2.db"}, // names differ only in case
        {"KESTROM", "Bu adda bir veri tabanı zaten var: KESTROM.db"},
    };
    for (const Case& c : cases) {
        ui.clear();
        // The answer is queued before the click that asks for it.
        ui.answerInput(QString::fromUtf8(c.name));
        dialog.BtnYeniDosya->click();
        if (c.error)
            EXPECT_EQ(ui.messages(MsgIcon::Error), QStringList{QString::fromUtf8(c.error)}) << c.name;
        else
            EXPECT_TRUE(ui.messages(MsgIcon::Error).isEmpty()) << c.name;
    }
    EXPECT_TRUE(QFile::exists(path(QStringLiteral("DB/Şube_2.db"))));
    EXPECT_FALSE(QFile::exists(path("disari.db")));
    ASSERT_NE(dialog.LBDosyalar->currentItem(), nullptr);
    // Cancelled input: nothing.
    ui.clear();
    ui.answerInput(std::nullopt);
    dialog.BtnYeniDosya->click();
    EXPECT_TRUE(ui.texts().isEmpty());
}

// With No, the dialog stays open after asking its one question; with Yes, it closes accepted,
// stores the file relative to the home folder in Database.Ini with the SQL Server flag 0, connects
// to SUBE2.db and names it on status panel 1.
TEST_F(DatabaseSelection, ChoosingAFileSwitchesAndRevalidatesTheUser) {
    // A second database where ALI has another password.
    const QString other = path("DB/SUBE2.db");
    TFSDM::CreateEmbeddedDatabase(other);
    // This row goes into KESTROM.db, the database still open, so ALI exists there but not in
    // SUBE2.db.
    exec("INSERT INTO [USER] (KODU,ADI,SIFRESI,YETKISI) VALUES ('ALI','Ali',NULL,3)");
    sdm->UserCode = "ALI";
    sdm->UserPassword = "1234";
    sdm->LoggedIn = true;
    int logins = 0;
    // The login hook only counts calls, so a failed re-validation shows as a rising count.
    sdm->openLogin = [&logins] { ++logins; };

    TFDYSec dialog;
    dialog.show();
    for (int i = 0; i < dialog.LBDosyalar->count(); ++i)
        if (dialog.LBDosyalar->item(i)->text() == "SUBE2.db") dialog.LBDosyalar->setCurrentRow(i);
    // No: nothing changes.
    ui.answerNo();
    dialog.BtnSec->click();
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(ui.questions(),
              QStringList{QStringLiteral("Açılıştaki Varsayılan Şirketi SUBE2.db Olarak Seçtiniz ;\r Tüm "
                                         "Kullanıcılar Sisteme Tekrar Girdiğinde Bu Şirkette Çalışacaklar "
                                         "! \rEmin misiniz ?")});
    ui.answerYes();
    dialog.BtnSec->click();
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    IniFile ini(path("Database.Ini"));
    EXPECT_EQ(ini.readString("Hotel", QStringLiteral("Veri Tabanı Dosyası"), "?"), "DB/SUBE2.db");
    EXPECT_EQ(ini.readString("Database", "SQL Server 2000", "?"), "0");
    EXPECT_TRUE(sdm->ConnectionReady);
    EXPECT_FALSE(sdm->IsSqlServer);
    EXPECT_TRUE(sdm->DB.connected());
    EXPECT_TRUE(sdm->DB.connectionString().endsWith("DB/SUBE2.db"));
    EXPECT_TRUE(status.last().startsWith("1:")) << status.join(" | ").toStdString();
    EXPECT_TRUE(status.last().contains("SUBE2.db"));
    // ALI does not exist there: the login is asked for.
    EXPECT_EQ(logins, 1);

    // Back to the first database, where ALI has no password: he stays, with his level.
    sdm->UserLevel = 0;
    TFDYSec back;
    back.show();
    // The test relies on refreshFiles selecting the named file.
    back.refreshFiles("KESTROM.db");
    ui.answerYes();
    back.BtnSec->click();
    EXPECT_EQ(logins, 1);
    // Back in KESTROM.db, ALI's row gives level 3, his own code as rights code and his full name,
    // with no new login.
    EXPECT_EQ(sdm->UserLevel, 3);
    EXPECT_EQ(sdm->RightsCode, "ALI");
    EXPECT_EQ(sdm->UserFullName, "Ali");
    EXPECT_TRUE(ui.unexpected().isEmpty());
}

// The PostgreSQL page: a server that cannot be reached is named and nothing changes; an empty
// database on the server gets the program's tables after a question, and the desk works there.
TEST_F(DatabaseSelection, PostgresPageSetsUpAnEmptyDatabaseAndMovesTheDeskThere) {
    // The test is skipped when no PostgreSQL server is available; PgDatabase provides the database
    // on that server that the test works in.
    if (!tavio::test::pgServerMissing().isEmpty())
        GTEST_SKIP() << tavio::test::pgServerMissing().toStdString();
    tavio::test::PgDatabase target;
    sdm->UserCode = "ALI";
    sdm->LoggedIn = true;
    int logins = 0;
    sdm->openLogin = [&logins] { ++logins; };
    TFDYSec dialog;
    dialog.show();
    dialog.RBPostgres->click();
    EXPECT_EQ(dialog.PC->currentIndex(), 2);
    dialog.EPgVeriTabani->setText(target.name());
    dialog.EPgKullanici->setText(target.user());
    // Port 1 is refused by the server, and a port that is not a number gets the range message;
    // both leave the dialog open and the PostgreSQL flag in Database.Ini reading 0.
    struct Case {
        const char* host;
        const char* port;
        const char* error; // the start of the message
    } cases[] = {
        {"127.0.0.1", "1", "PostgreSQL sunucusuna (127.0.0.1:1) bağlanılamadı"},
        {"127.0.0.1", "beş", "Port 1 ile 65535 arasında bir sayı olmalıdır: beş"},
    };
    for (const Case& c : cases) {
        ui.clear();
        dialog.EPgSunucu->setText(QString::fromUtf8(c.host));
        dialog.EPgPort->setText(QString::fromUtf8(c.port));
        dialog.BtnSec->click();
        ASSERT_EQ(ui.messages(MsgIcon::Error).size(), 1) << c.port;
        EXPECT_TRUE(ui.messages(MsgIcon::Error).front().startsWith(QString::fromUtf8(c.error)))
            << ui.messages(MsgIcon::Error).front().toStdString();
        EXPECT_TRUE(dialog.isVisible());
    }
    EXPECT_EQ(IniFile(path("Database.Ini")).readString("Database", "PostgreSQL", "0"), "0");

    ui.clear();
    dialog.EPgSunucu->setText(target.host());
    dialog.EPgPort->setText(target.port());
    ui.answerYes(); // set up the tables
    ui.answerYes(); // the desks' database from now on
    dialog.BtnSec->click();
    // The first question offers to create the program's tables in the named database.
    EXPECT_EQ(ui.questions().value(0), "Sunucudaki \"" + target.name() +
                                           "\" veri tabanında programın tabloları yok; şimdi kurulsun mu ?");
    EXPECT_EQ(dialog.result(), QDialog::Accepted) << ui.texts().join('\n').toStdString();
    IniFile ini(path("Database.Ini"));
    EXPECT_EQ(ini.readString("Database", "PostgreSQL", "?"), "1");
    EXPECT_EQ(ini.readString("PostgreSQL", QStringLiteral("Veri Tabanı"), "?"), target.name());
    EXPECT_EQ(ini.readString("PostgreSQL", "Port", "?"), target.port());
    EXPECT_TRUE(sdm->IsPostgres);
    EXPECT_TRUE(sdm->DB.isPostgres());
    EXPECT_TRUE(sdm->DB.connected());
    // The count of 0 shows that MISAFIR now exists there and is empty.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM MISAFIR").toInt(), 0);
    EXPECT_EQ(logins, 1); // the logged-in user is not known there

    // Chosen again, the database keeps its tables: no second set-up question.
    TFDYSec again;
    again.show();
    EXPECT_EQ(again.kind(), 2);
    EXPECT_EQ(again.EPgVeriTabani->text(), target.name());
    ui.clear();
    ui.answerYes();
    again.BtnSec->click();
    EXPECT_EQ(ui.questions().size(), 1);
    EXPECT_EQ(again.result(), QDialog::Accepted);
}

// ALI's stored hash equals the session password, so he stays logged in; his rights code becomes
// his group KASA and his level the group's 2 instead of his own 7. willExecute records every
// statement, and none may contain the hash, so the comparison is made outside SQL. A different
// password asks for a login.
TEST_F(DatabaseSelection, RevalidationComparesTheStoredPasswordAndUsesTheGroupLevel) {
    exec("INSERT INTO [USER] (KODU,ADI,YETKISI,YGRUBU) VALUES ('KASA','Kasa',2,1)");
    exec("INSERT INTO [USER] (KODU,ADI,SIFRESI,YETKISI,GRUBU) VALUES "
         "('ALI','Ali','$tavio$pbkdf2-sha256$1$AA==$x',7,'KASA')");
    sdm->LoggedIn = true;
    sdm->UserCode = "ALI";
    int logins = 0;
    sdm->openLogin = [&logins] { ++logins; };
    QStringList seen;
    sdm->DB.willExecute = [&seen](const QString& sql) { seen << sql; };
    sdm->UserPassword = "$tavio$pbkdf2-sha256$1$AA==$x";
    sdm->RevalidateUser();
    EXPECT_EQ(logins, 0);
    EXPECT_EQ(sdm->RightsCode, "KASA");
    EXPECT_EQ(sdm->UserLevel, 2);
    for (const QString& sql : seen)
        EXPECT_FALSE(sql.contains("pbkdf2")) << sql.toStdString();
    sdm->UserPassword = "baska";
    sdm->RevalidateUser();
    EXPECT_EQ(logins, 1);
    // Before any login there is nobody to re-validate.
    sdm->LoggedIn = false;
    sdm->RevalidateUser();
    EXPECT_EQ(logins, 1);
}

TEST(DatabaseSelectionServer, ListsCataloguesOfALiveServer) {
    const QByteArray cs = qgetenv("TAVIO_TEST_MSSQL");
    if (cs.isEmpty()) GTEST_SKIP() << "TAVIO_TEST_MSSQL is not set: no SQL Server to list catalogues from";
    // The connection string names SERVER=, UID= and PWD=.
    QString server, user, password;
    // Keys are trimmed and upper-cased; section(u'=', 1) keeps everything after the first =, so
    // PWD=a=b gives the password a=b.
    for (const QString& part : QString::fromUtf8(cs).split(u';')) {
        const QString key = part.section(u'=', 0, 0).trimmed().toUpper();
        const QString value = part.section(u'=', 1);
        if (key == "SERVER")
            server = value;
        else if (key == "UID")
            user = value;
        else if (key == "PWD")
            password = value;
    }
    QTemporaryDir home;
    ScriptedInteraction ui;
    ScopedInteraction scope(ui);
    // The test sets up its own interaction scope and TFSDM instead of using a fixture.
    TFSDM sdm;
    TFDYSec dialog;
    dialog.setKind(1);
    dialog.EServer->setText(server);
    dialog.EUser->setText(user);
    dialog.EPsd->setText(password);
    dialog.BtnGoster->click();
    // Listing must raise no message at all, return at least one catalogue, and leave out MASTER in
    // any letter case.
    EXPECT_TRUE(ui.texts().isEmpty()) << ui.texts().join(" | ").toStdString();
    EXPECT_GT(dialog.DBGKataloglar->count(), 0);
    for (int i = 0; i < dialog.DBGKataloglar->count(); ++i)
        EXPECT_NE(dialog.DBGKataloglar->item(i)->text().toUpper(), "MASTER");
}

} // namespace

#include "DialogsTest.moc"
