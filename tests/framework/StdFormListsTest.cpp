// The lists built on the database-defined standard form (change log, caption translation, form
// list) and the plain-grid variant of the generic list, on a real embedded database.
#include "common/SessionFixture.h"
#include "framework/data/TDDSet.h"
#include "framework/data/TDataSource.h"
#include "framework/forms/FormDefinition.h"
#include "framework/forms/FormOpening.h"
#include "framework/forms/GenericList.h"
#include "framework/forms/StdFormServices.h"
#include "framework/forms/TFDilCeviri.h"
#include "framework/forms/TFFormList.h"
#include "framework/forms/TFLog.h"
#include "framework/forms/TFStdDao.h"
#include "framework/widgets/TDBGrid.h"
#include "platform/IniFile.h"
#include "platform/dbcontrols/TDBEdit.h"
#include "platform/dbcontrols/TDBMemo.h"

#include <QAction>
#include <QCheckBox>
#include <QCoreApplication>
#include <QDateEdit>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

using namespace tavio;
using namespace tavio::test;

namespace {

class StdFormListsTest : public SessionFixture {
protected:
    // The base SetUp runs first and startSession follows it, so the session is open before the
    // CREATE and INSERT statements run.
    void SetUp() override {
        SessionFixture::SetUp();
        startSession();
        exec(QStringLiteral("CREATE TABLE KISI (KID INTEGER PRIMARY KEY, ADI NVARCHAR(30), TARIH DATETIME, "
                            "GSAAT NVARCHAR(8))"));
        // The three people cover the cases the one-day filter test relies on: KID 1 is on 1 March
        // at 10:00, KID 2 has a date with no time, and KID 3 is on the same day as KID 2 but at
        // 23:30.
        exec(
            QStringLiteral("INSERT INTO KISI VALUES (1, 'ŞENOL', '2024-03-01 10:00:00', '10:00'), "
                           "(2, 'AYŞE', '2024-03-02', '11:00'), (3, 'ALİ', '2024-03-02 23:30:00', '12:00')"));
    }
    // The form is destroyed before the base TearDown runs, so it goes away while the session it
    // was opened on still exists.
    void TearDown() override {
        form.reset();
        SessionFixture::TearDown();
    }

    // Builds a standard form over KISI named FKisiDev. Other tests match LANGCAPT.FORMNAME and
    // FORMDETAY.FORMADI rows against this name. The returned reference lives until the next call
    // or until teardown, because the member owns the form.
    TFStdDev& openKisi() {
        form = std::make_unique<TFStdDev>();
        form->setObjectName(QStringLiteral("FKisiDev"));
        form->setCaption(QStringLiteral("Kişiler"));
        form->tDBG->eTableName = QStringLiteral("KISI");
        form->show();
        return *form;
    }

    std::unique_ptr<TFStdDev> form;
};

// Four LOG rows go in: two for record 1 of KISI, one for record 2 and one SQL row. The change log
// for the current record must list only the two rows of record 1.
TEST_F(StdFormListsTest, ChangeLogShowsOneRecordsRowsAndRefusesEdits) {
    exec(QStringLiteral("INSERT INTO LOG (TARIH,SAAT,[TABLE],[USER],ISLEM,KAYITNO,DEGISIKLIK,ICERIK1) VALUES "
                        "('2024-03-01','10:00:00','KISI','ALI','EKLE','1','ADI','ADI=ŞENOL'), "
                        "('2024-03-02','09:00:00','KISI','ALI','DEGISTIR','1','ADI','ADI=ŞENOL Y'), "
                        "('2024-03-02','09:30:00','KISI','ALI','EKLE','2','ADI','ADI=AYŞE'), "
                        "('2024-03-02','09:40:00','SQL','ALI','SQL','','', 'SELECT \"A\" FROM KISI')"));
    TFStdDev& f = openKisi();
    f.AKayitGecmisi->trigger(); // the current record: KID 1 of KISI
    // A QPointer, so that after the form is deleted the pointer reads null and the check further
    // down can prove it.
    QPointer<TFLog> log = qobject_cast<TFLog*>(findOpenForm(QStringLiteral("FLog")));
    ASSERT_NE(log, nullptr);
    EXPECT_EQ(log->caption(), QStringLiteral("Log Listesi"));
    // Two rows are expected, the EKLE and DEGISTIR rows with KAYITNO 1; AYŞE's row and the SQL row
    // are left out.
    ASSERT_EQ(log->tDBG->recordCount(), 2);
    // Newest first.
    EXPECT_EQ(log->tDBG->fieldByName(u"ISLEM").asString(), QStringLiteral("DEGISTIR"));
    // The grid's columns have their own titles and fields: column 0 is titled "Log No" and column
    // 5 shows TABLOADI.
    EXPECT_EQ(log->DBG->dataModel()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Log No"));
    EXPECT_EQ(log->DBG->dataModel()->column(5).field, QStringLiteral("TABLOADI"));
    // Adding, deleting and copying are all off and the grid takes no edits, so the log can only be
    // read.
    EXPECT_FALSE(log->AEkle->isEnabled());
    EXPECT_FALSE(log->ASil->isEnabled());
    EXPECT_FALSE(log->ACogalt->isEnabled());
    EXPECT_FALSE(log->DBG->isEditable());
    // AYenile moves the page control to TSR, where EDosya shows the row's table, KISI, and the
    // dataset stays out of edit state.
    log->AYenile->trigger();
    EXPECT_EQ(log->PC->currentWidget(), log->TSR);
    EXPECT_FALSE(log->tDBG->editing());
    EXPECT_EQ(log->EDosya->text(), QStringLiteral("KISI"));
    // Typing into the memo must not start an edit on the log's dataset either.
    log->MIcerik->setPlainText(QStringLiteral("değişti"));
    EXPECT_FALSE(log->tDBG->editing());
    log->close();
    // close() only schedules the deletion; flushing DeferredDelete events carries it out, so the
    // null check proves that closing frees the form.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_EQ(log, nullptr);

    // "SQL Rapor Tasarıma Gönder" on an SQL row sends its statement, double quotes made single.
    QString sent;
    // The report designer hook is swapped for a lambda that records what it is sent. It is cleared
    // at the end because the lambda captures a local that dies with the test.
    stdFormServices().openReportDesigner = [&](const QString& sql) { sent = sql; };
    // The filter ISLEM='SQL' leaves only the fourth LOG row.
    OpenChangeLog(QStringLiteral("ISLEM='SQL'"));
    log = qobject_cast<TFLog*>(findOpenForm(QStringLiteral("FLog")));
    ASSERT_NE(log, nullptr);
    log->ASQLRapor->trigger();
    // The stored statement SELECT "A" FROM KISI arrives with its double quotes turned into single
    // quotes.
    EXPECT_EQ(sent, QStringLiteral("SELECT 'A' FROM KISI"));
    log->close();
    stdFormServices().openReportDesigner = nullptr;
}

// LANGCAPT starts with one row for another form, FBaska, whose component is also named AEkle and
// whose caption '&Ekle ' ends in a space.
TEST_F(StdFormListsTest, TranslationTableSeedsCaptionsAndAppliesARowToAllForms) {
    exec(QStringLiteral(
        "INSERT INTO LANGCAPT (FORMNAME,COMPNAME,CAPTION) VALUES ('FBaska','AEkle','&Ekle ')"));
    TFStdDev& f = openKisi();
    bool shown = false;
    // The handler plays the user on the translation dialog that ADilTablo opens; shown records
    // that it actually ran.
    ui.answerDialog([&](QDialog& d) {
        auto& table = dynamic_cast<TFDilCeviri&>(d);
        table.show();
        shown = true;
        // Only the asking form's rows, seeded from its captions.
        EXPECT_GT(table.tDBG->recordCount(), 10);
        // locate lands on the asking form's AEkle row (FORMNAME FKisiDev), not on the FBaska row
        // that has the same component name.
        EXPECT_TRUE(table.tDBG->locate(QStringLiteral("COMPNAME"), {QStringLiteral("AEkle")}));
        EXPECT_EQ(table.tDBG->fieldByName(u"FORMNAME").asString(), QStringLiteral("FKisiDev"));
        EXPECT_TRUE(table.ADetay->isEnabled());
        // English text goes into LANG1 for this row. ADetay, confirmed with Yes, then copies it to
        // every form's row with the same caption, which the FBaska check below shows.
        table.tDBG->edit();
        table.tDBG->fieldByName(u"LANG1").setValue(QStringLiteral("&Add"));
        table.tDBG->post();
        ui.answerYes();
        table.ADetay->trigger();
        // After ADetay has run, the Turkish caption of the current row is still the seeded '&Ekle
        // '.
        EXPECT_EQ(table.tDBG->fieldByName(u"CAPTION").asString(), QStringLiteral("&Ekle "));
        return int(QDialog::Accepted);
    });
    f.ADilTablo->trigger();
    ASSERT_TRUE(shown);
    EXPECT_EQ(scalar(QStringLiteral("SELECT LANG1 FROM LANGCAPT WHERE FORMNAME='FBaska'")).toString(),
              QStringLiteral("&Add"));
    // The confirmation question carries the caption, its trailing space included.
    EXPECT_TRUE(ui.questions().contains(QStringLiteral("Tüm Formlarda &Ekle   Çevrilecektir. Onaylayınız")));
    // AEnglish switches the form's captions to the LANG1 texts and ATurkish switches them back to
    // CAPTION.
    f.AEnglish->trigger();
    EXPECT_EQ(f.AEkle->text(), QStringLiteral("&Add"));
    f.ATurkish->trigger();
    EXPECT_EQ(f.AEkle->text(), QStringLiteral("&Ekle "));
    // Seeded once: a second call adds nothing.
    const int rows = scalar(QStringLiteral("SELECT COUNT(*) FROM LANGCAPT")).toInt();
    ui.answerDialog([](QDialog&) { return int(QDialog::Rejected); });
    f.ADilTablo->trigger();
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM LANGCAPT")).toInt(), rows);
}

TEST_F(StdFormListsTest, FormListShowsTheDefinitionWithItsDesignedFields) {
    TFStdDev& f = openKisi();
    // FORMDETAY gets one designed field for FKisiDev and one label for FBaska. Only the first may
    // show in the form list.
    exec(QStringLiteral("INSERT INTO FORMDETAY (FORMADI, CLASSNAME, OBJEADI, ALANADI, SOL, UST, GENISLIK, "
                        "YUKSEKLIK) VALUES ('FKisiDev','TDBEdit','EAd','ADI',8,8,120,24), "
                        "('FBaska','TLabel','L1','',8,8,60,20)"));
    bool shown = false;
    ui.answerDialog([](QDialog&) { return int(QDialog::Accepted); }); // the system password (none set)
    ui.answerDialog([&](QDialog& d) {
        auto& list = dynamic_cast<TFFormList&>(d);
        list.show();
        shown = true;
        EXPECT_EQ(list.caption(), QStringLiteral("Form Listesi"));
        // The list holds one definition, the asking form's.
        EXPECT_EQ(list.tDBG->recordCount(), 1);
        list.AYenile->trigger();
        EXPECT_EQ(list.PC->currentWidget(), list.TSR);
        // The ECAPTION edit on the record page shows the form's caption, Kişiler.
        EXPECT_EQ(list.findChild<QLineEdit*>(QStringLiteral("ECAPTION"))->text(), QStringLiteral("Kişiler"));
        // The detail dataset holds only the EAd row; FBaska's L1 row is filtered out by form name.
        EXPECT_EQ(list.tFormDetay->recordCount(), 1);
        EXPECT_EQ(list.tFormDetay->fieldByName(u"OBJEADI").asString(), QStringLiteral("EAd"));
        list.BtnVazgec->click();
        return int(QDialog::Accepted);
    });
    f.AFormTasAc->trigger();
    // If the list never showed, the dialog texts and the unexpected ones are printed to show what
    // came up instead.
    EXPECT_TRUE(shown) << ui.texts().join(u'|').toStdString() << ui.unexpected().join(u'|').toStdString();
}

TEST_F(StdFormListsTest, ResetFormDesignForgetsTheRowsAfterAsking) {
    TFStdDev& f = openKisi();
    // The design is saved after a refresh and the form is closed with BtnVazgec, so FORMDETAY rows
    // exist before the reset is tried.
    f.AYenile->trigger();
    f.SaveDesign();
    f.BtnVazgec->click();
    ASSERT_GT(scalar(QStringLiteral("SELECT COUNT(*) FROM FORMDETAY WHERE FORMADI='FKisiDev'")).toInt(), 0);
    // Answering No to the reset question leaves every row in place.
    ui.answerNo();
    f.AFormSil->trigger();
    EXPECT_GT(scalar(QStringLiteral("SELECT COUNT(*) FROM FORMDETAY WHERE FORMADI='FKisiDev'")).toInt(), 0);
    // Yes to the reset and No to the next question. The rows go from both FORMDETAY and FORMLAR,
    // and an information message asks for the form to be reopened.
    ui.answerYes();
    ui.answerNo();
    f.AFormSil->trigger();
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM FORMDETAY WHERE FORMADI='FKisiDev'")).toInt(), 0);
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM FORMLAR WHERE FORMADI='FKisiDev'")).toInt(), 0);
    EXPECT_EQ(ui.messages(MsgIcon::Information).last(), QStringLiteral("Lütfen Formu Kapatıp Tekrar Açınız"));
}

TEST_F(StdFormListsTest, GenericListCountsWithCountAndFiltersOneDay) {
    // countStatement wraps the statement in SELECT COUNT(*) ... AS TBL1 and drops ORDER BY KID. A
    // trailing LIMIT and a leading TOP are both kept.
    EXPECT_EQ(TFStdDao::countStatement(QStringLiteral("SELECT  * FROM [KISI] ORDER BY KID  LIMIT 1000")),
              QStringLiteral("SELECT COUNT(*) FROM (SELECT  * FROM [KISI] LIMIT 1000) AS TBL1 "));
    EXPECT_EQ(TFStdDao::countStatement(QStringLiteral("SELECT TOP 1000  * FROM [KISI] ORDER BY KID ")),
              QStringLiteral("SELECT COUNT(*) FROM (SELECT TOP 1000  * FROM [KISI]) AS TBL1 "));
    // The folder is made before the definition's ini file is written.
    QDir().mkpath(path(QStringLiteral("Tnm")));
    {
        // The inner scope ends the FormDefinition and the IniFile before the list is created.
        FormDefinition def(QStringLiteral("FKISI"), QStringLiteral("KISI Listesi"));
        IniFile ini(def.path());
        // Turns the date filter on and names TARIH as the table's date field.
        ini.writeString(QStringLiteral("Genel"), QStringLiteral("Tarih Filitresi Aktif"),
                        QStringLiteral("1"));
        ini.writeString(QStringLiteral("Genel"), QStringLiteral("Tablodaki Tarih Alaninin Adi"),
                        QStringLiteral("TARIH"));
    }
    // For KISI, CreateGenericList returns a TFStdAdo that is really a TFStdDao, the plain-grid
    // list; the cast below checks this.
    std::unique_ptr<TFStdAdo> list(CreateGenericList(QStringLiteral("KISI"), {}));
    auto* dao = qobject_cast<TFStdDao*>(list.get());
    ASSERT_NE(dao, nullptr);
    dao->show();
    // The count label comes from the count statement: three rows.
    EXPECT_EQ(dao->LCount->text(), QStringLiteral("Toplam : 3 Kayıt"));
    EXPECT_EQ(dao->Report->text(), QStringLiteral("&Liste Yaz"));
    EXPECT_TRUE(dao->pnlTarihFilter->isVisibleTo(dao));
    // GSAAT, which holds a time as text, gets a time edit mask.
    EXPECT_EQ(dao->tDBG->fieldByName(u"GSAAT").editMask, QStringLiteral("!90:00;1;_"));
    // Filtering on 2 March keeps KID 2 (a date alone) and KID 3 (23:30), so the whole day is
    // covered and not only midnight; KID 1 drops out.
    dao->dtpTarihFilter->setDate(QDate(2024, 3, 2));
    dao->cbTarihFilter->click();
    EXPECT_EQ(dao->tDBG->recordCount(), 2); // also the row with a time of day
    EXPECT_EQ(dao->LCount->text(), QStringLiteral("Toplam : 2 Kayıt"));
}

} // namespace
