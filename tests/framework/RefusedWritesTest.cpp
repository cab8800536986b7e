// Records the database refuses, saved through a standard form on a real embedded database: the
// clerk reads a Turkish sentence, the database's own text goes to the error log, and what was
// typed stays on the record page for correction.
#include "common/SessionFixture.h"
#include "common/WriteLock.h"
#include "framework/data/TDDSet.h"
#include "framework/data/TDataSource.h"
#include "framework/data/TKestromDB.h"
#include "framework/forms/TFStdAdo.h"
#include "platform/IniFile.h"
#include "platform/dbcontrols/TDBEdit.h"

#include <QBoxLayout>
#include <QFile>
#include <QPushButton>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTabWidget>
#include <QTest>
#include <algorithm>
#include <memory>

using namespace tavio;
using namespace tavio::test;

namespace tavio {

// Rooms: a unique room number, a type that must be given, a floor the table checks.
class TFOda : public TFStdAdo {
    Q_OBJECT
public:
    // Sets the form on table ODA, ordered by ODAID. For each of the four fields it does two
    // things: it gives the dataset field a display label, and it inserts an edit bound to that
    // field into Panel3. The refusal sentences quote these labels, for example "Oda No" in the
    // duplicate case and "Oda Tipi" in the empty-type case, so a renamed title changes the
    // expected messages.
    explicit TFOda(QWidget* parent = nullptr) : TFStdAdo(parent) {
        setCaption(QStringLiteral("Oda Listesi"));
        tDBG->eTableName = QStringLiteral("ODA");
        tDBG->eOrder = QStringLiteral("ODAID");
        // Panel3's layout must be a QBoxLayout, because qobject_cast gives null for any other
        // layout and the loop then calls insertWidget through it.
        auto* box = qobject_cast<QBoxLayout*>(Panel3->layout());
        // Counting up from 0 puts the four edits first, in list order, ahead of anything Panel3
        // already holds.
        int at = 0;
        for (const auto& [field, title] : {std::pair{"ODANO", "Oda No"}, std::pair{"TIP", "Oda Tipi"},
                                           std::pair{"KAT", "Kat"}, std::pair{"NOTU", "Not"}}) {
            // Field names are plain ASCII and are read as Latin-1, while the titles carry Turkish
            // letters and must be read as UTF-8.
            tDBG->defineField(QString::fromLatin1(field)).displayLabel = QString::fromUtf8(title);
            auto* e = new TDBEdit(Panel3);
            e->setObjectName(QStringLiteral("E") + QString::fromLatin1(field));
            e->setDataSource(dsDBG);
            e->setDataField(QString::fromLatin1(field));
            box->insertWidget(at++, e);
        }
    }
    // Finds an edit by the same "E" + field object name the constructor gave it, so a field
    // outside the four gives null, which the test asserts against.
    TDBEdit* edit(const char* field) {
        return findChild<TDBEdit*>(QStringLiteral("E") + QLatin1String(field));
    }
};

} // namespace tavio

namespace {

// SetUp runs the base fixture, then the session, then the ODA table. The ui.clear() comes last, so
// nothing printed while setting up counts as a message of the test.
class RefusedWrites : public SessionFixture {
protected:
    void SetUp() override {
        SessionFixture::SetUp();
        startSession();
        // Each column carries one refusal that a case aims at: UNIQUE on ODANO, NOT NULL on TIP,
        // and the range 0 to 20 on KAT. NOTU has no column rule and is refused only by the trigger
        // below.
        exec("CREATE TABLE ODA (ODAID INTEGER PRIMARY KEY, ODANO NVARCHAR(10) UNIQUE, TIP NVARCHAR(10) NOT "
             "NULL, "
             "KAT INTEGER CHECK (KAT BETWEEN 0 AND 20), NOTU NVARCHAR(20))");
        // Only an update that sets NOTU to 'YASAK' is aborted, and its own text becomes the logged
        // text of the fourth case. 'SERBEST' passes the trigger, so the locked case can fail on
        // the lock alone.
        exec("CREATE TRIGGER ODA_NOTU BEFORE UPDATE OF NOTU ON ODA WHEN NEW.NOTU = 'YASAK' "
             "BEGIN SELECT RAISE(ABORT, 'room note refused by trigger'); END");
        // Row 1 already holds '101', so giving row 2 that number breaks UNIQUE. Row 2 is the one
        // every case edits, and its concatenation '102' || 'CIFT' || 1 || '-' is the "102CIFT1-"
        // checked after each save.
        exec("INSERT INTO ODA VALUES (1, '101', 'TEK', 1, NULL), (2, '102', 'CIFT', 1, NULL)");
        ui.clear();
    }
};

TEST_F(RefusedWrites, SavingTellsWhatTheDatabaseRefusedInTurkishAndLogsItsText) {
    // Each case names the field to change, the text typed, whether another connection holds a
    // write lock during the save, the last error shown to the clerk, and the start of a matching
    // error log line.
    struct Case {
        const char* field;
        const char* typed; // empty: the box is cleared
        bool locked;
        const char* shown;
        const char* logged;
    };
    const Case cases[] = {
        {"ODANO", "101", false, "Kayıt yapılamadı : Bu Oda No değeriyle başka bir kayıt var.",
         "ODA tablosuna kayıt yazılamadı: UNIQUE constraint failed: ODA.ODANO"},
        {"TIP", "", false, "Kayıt yapılamadı : Oda Tipi alanı boş bırakılamaz.",
         "ODA tablosuna kayıt yazılamadı: NOT NULL constraint failed: ODA.TIP"},
        {"KAT", "99", false,
         "Kayıt yapılamadı : Girilen değerlerden biri veri tabanının kurallarına uymuyor.",
         "ODA tablosuna kayıt yazılamadı: CHECK constraint failed"},
        {"NOTU", "YASAK", false,
         "Kayıt yapılamadı : Veri tabanı kaydı kabul etmedi; ayrıntı hata kaydına (Errors/ErrorLog.Txt) "
         "yazıldı.",
         "ODA tablosuna kayıt yazılamadı: room note refused by trigger"},
        {"NOTU", "SERBEST", true,
         "Kayıt yapılamadı : Veri tabanı başka bir program tarafından kilitli; bekleme süresi doldu. Kilit "
         "kalkınca yeniden deneyiniz.",
         "ODA tablosuna kayıt yazılamadı: database is locked"},
    };
    // Sets the lock wait to 1 once for all cases; the locked case expects the sentence saying the
    // wait ran out.
    sdm->DB.setLockWait(1);
    for (const Case& c : cases) {
        // Labels failures with the field name; both NOTU cases carry the same label.
        SCOPED_TRACE(c.field);
        ui.clear();
        // Deleting the log first means only lines written by this case are read back.
        QFile::remove(path("Errors/ErrorLog.Txt"));
        // A new form per case, so a failed save leaves nothing behind for the next one; BtnVazgec
        // cancels the edit before the form is destroyed.
        TFOda form;
        form.setObjectName(QStringLiteral("FOda"));
        form.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
        // Rows are ordered by ODAID, so record number 1 is the second row.
        form.tDBG->setRecNo(1); // room 102
        form.EditRec->click();
        // Asserting that editing opened the record page makes the later check that the page stayed
        // open meaningful.
        ASSERT_EQ(form.PC->currentWidget(), form.TSR);
        TDBEdit* e = form.edit(c.field);
        ASSERT_NE(e, nullptr);
        // Select-all then Delete empties the box before typing. The TIP case types nothing, and
        // its expected log is the NOT NULL failure, so an emptied box is saved as NULL.
        e->setFocus();
        e->selectAll();
        QTest::keyClick(e, Qt::Key_Delete);
        QTest::keyClicks(e, QString::fromUtf8(c.typed));
        {
            // The lock lives only inside this block: it is taken just before the click and
            // released right after it, before the database is read and before the next case.
            std::unique_ptr<WriteLock> lock;
            if (c.locked)
                lock = std::make_unique<WriteLock>(path("DB/KESTROM.db"),
                                                   QStringLiteral("UPDATE ODA SET NOTU=NOTU"));
            form.BtnKaydet->click();
        }
        // Asserted first so that last() below is never called on an empty list.
        ASSERT_FALSE(ui.messages(MsgIcon::Error).isEmpty());
        EXPECT_EQ(ui.messages(MsgIcon::Error).last(), QString::fromUtf8(c.shown));
        // Nothing is lost: the record page keeps the record being edited and what was typed.
        EXPECT_EQ(form.PC->currentWidget(), form.TSR);
        EXPECT_EQ(form.tDBG->state(), TDDSet::State::Edit);
        EXPECT_EQ(e->text(), QString::fromUtf8(c.typed));
        // Reading row 2 back proves the refused save wrote nothing; IFNULL turns the NULL note
        // into '-'.
        EXPECT_EQ(scalar("SELECT ODANO || TIP || KAT || IFNULL(NOTU, '-') FROM ODA WHERE ODAID=2").toString(),
                  QStringLiteral("102CIFT1-"));
        // Matched by prefix, because the expected text ends at the database's message. On failure
        // the whole log is printed.
        const QStringList log = errorLogToday(path("Errors/ErrorLog.Txt"));
        EXPECT_TRUE(std::any_of(log.begin(), log.end(), [&](const QString& t) {
            return t.startsWith(QString::fromUtf8(c.logged));
        })) << log.join(u'\n').toStdString();
        form.BtnVazgec->click();
    }
}

// TKestromDB::failure sorts a driver code and text into a Kind for either dialect. SQLite's 19,
// 1555 and 2067 all mean Duplicate, and the column is the first TABLE.COLUMN after the colon, so
// "REZKISI.KNO, REZKISI.SIRA" gives "KNO". On SQL Server only 515 yields a column, taken from the
// quoted name. Code 547 is split by its text, CHECK versus REFERENCE, and 23000 becomes Duplicate
// through its text.
TEST(DatabaseFailures, DriverCodesAndTextsAreSortedByWhatWentWrong) {
    using Kind = DatabaseError::Kind;
    struct Case {
        bool sqlite;
        const char* code;
        const char* text;
        Kind kind;
        const char* column;
    };
    const Case cases[] = {
        {true, "2067", "UNIQUE constraint failed: CIN.KNO", Kind::Duplicate, "KNO"},
        {true, "1555", "UNIQUE constraint failed: UYRUK.KODU", Kind::Duplicate, "KODU"},
        {true, "19", "UNIQUE constraint failed: REZKISI.KNO, REZKISI.SIRA", Kind::Duplicate, "KNO"},
        {true, "1299", "NOT NULL constraint failed: CIN.ODANO", Kind::NotNull, "ODANO"},
        {true, "275", "CHECK constraint failed: KAT", Kind::Check, ""},
        {true, "787", "FOREIGN KEY constraint failed", Kind::ForeignKey, ""},
        {true, "5", "database is locked", Kind::Locked, ""},
        {true, "9", "interrupted", Kind::Timeout, ""},
        {true, "1", "no such column: XYZ", Kind::Other, ""},
        {false, "2627",
         "[FreeTDS][SQL Server]Violation of PRIMARY KEY constraint 'PK_CIN'. Cannot insert duplicate key in "
         "object 'dbo.CIN'. The duplicate key value is (5).",
         Kind::Duplicate, ""},
        {false, "2601",
         "[FreeTDS][SQL Server]Cannot insert duplicate key row in object 'dbo.MISAFIR' with unique index "
         "'IX_KIMLIK'.",
         Kind::Duplicate, ""},
        {false, "515",
         "[FreeTDS][SQL Server]Cannot insert the value NULL into column 'ODANO', table 'KESTROM.dbo.CIN'; "
         "column does not allow nulls. INSERT fails.",
         Kind::NotNull, "ODANO"},
        {false, "547",
         "[FreeTDS][SQL Server]The UPDATE statement conflicted with the CHECK constraint \"CK_KAT\".",
         Kind::Check, ""},
        {false, "547",
         "[FreeTDS][SQL Server]The DELETE statement conflicted with the REFERENCE constraint "
         "\"FK_CIN_MISAFIR\".",
         Kind::ForeignKey, ""},
        {false, "1205",
         "[FreeTDS][SQL Server]Transaction (Process ID 53) was deadlocked on lock resources with another "
         "process and has been chosen as the deadlock victim. Rerun the transaction.",
         Kind::Locked, ""},
        {false, "1222", "[FreeTDS][SQL Server]Lock request time out period exceeded.", Kind::Locked, ""},
        {false, "23000", "[FreeTDS][SQL Server]Cannot insert duplicate key row in object 'dbo.X'.",
         Kind::Duplicate, ""},
        {false, "207", "[FreeTDS][SQL Server]Invalid column name 'XYZ'.", Kind::Other, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const DatabaseError e =
            TKestromDB::failure(QString::fromLatin1(c.code), QString::fromUtf8(c.text), c.sqlite);
        EXPECT_EQ(e.kind(), c.kind);
        EXPECT_EQ(e.column(), QString::fromLatin1(c.column));
        // The database's own text is kept unchanged in every case, since the error log writes it.
        EXPECT_EQ(e.databaseText(), QString::fromUtf8(c.text));
        // Locks and time-outs have a sentence of their own; the rest keep the database's text.
        EXPECT_EQ(e.explained(), c.kind == Kind::Locked || c.kind == Kind::Timeout);
    }
}

} // namespace

#include "RefusedWritesTest.moc"
