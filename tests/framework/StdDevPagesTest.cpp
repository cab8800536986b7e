// The database-defined form's record and detail grids, its list table repaired, its captions in
// the session's language, its rights when it is edited in the list, and the form list's designed
// fields, on a real embedded database, shown offscreen.
#include "common/SessionFixture.h"
#include "framework/data/TDDSet.h"
#include "framework/data/TDataSource.h"
#include "framework/forms/TFFormList.h"
#include "framework/forms/TFStdDev.h"
#include "framework/widgets/TDBGrid.h"
#include "platform/IniFile.h"
#include "platform/dbcontrols/TDBCheckBox.h"
#include "platform/dbcontrols/TDBRadioGroup.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>

using namespace tavio;
using namespace tavio::test;

namespace {

// Accounts with their notes on the record page and their movements on the detail page.
class TFHesap : public TFStdDev {
public:
    // The movements table defaults to THAREKET, which SetUp creates; another name points the
    // detail page at a missing table. ACIKLAMA and TUTAR are defined on the dataset itself, so the
    // repaired table can be built from them.
    explicit TFHesap(const QString& movesTable = QStringLiteral("THAREKET")) {
        // This object name is the key the tests look up: the layout file Tnm/FHesapDev.tnm, the
        // FORMLAR row with FORMADI='FHesapDev' and the LANGCAPT row with FORMNAME 'FHesapDev'.
        setObjectName(QStringLiteral("FHesapDev"));
        setCaption(QStringLiteral("Hesaplar"));
        tDBG->eTableName = QStringLiteral("THESAP");
        tDBG->eOrder = QStringLiteral("HID");
        notes.eTableName = QStringLiteral("TNOT");
        moves.eTableName = movesTable;
        moves.defineField(QStringLiteral("ACIKLAMA"), FieldType::String, 30);
        moves.defineField(QStringLiteral("TUTAR"), FieldType::Float);
        // dsRDBD feeds the record page's grid from notes and dsDBD feeds the detail page's grid
        // from moves; both sources are children of the form.
        dsRDBD = new TDataSource(&notes, this);
        dsDBD = new TDataSource(&moves, this);
    }
    TDDSet notes, moves;
};

class StdDevPages : public SessionFixture {
protected:
    // TNOT starts empty, THESAP holds three rows and THAREKET two. TYENIHAREKET and TYENIHESAP are
    // never created here, so the repair tests start with those tables missing.
    void SetUp() override {
        SessionFixture::SetUp();
        startSession();
        exec(QStringLiteral("CREATE TABLE THESAP (HID INTEGER PRIMARY KEY, ADI NVARCHAR(30))"));
        exec(QStringLiteral("CREATE TABLE TNOT (NID INTEGER PRIMARY KEY, HID INTEGER, NOTU NVARCHAR(40))"));
        exec(QStringLiteral("CREATE TABLE THAREKET (THAREKETID INTEGER PRIMARY KEY, ACIKLAMA NVARCHAR(30), "
                            "TUTAR FLOAT)"));
        exec(QStringLiteral("INSERT INTO THESAP VALUES (1, 'Kasa'), (2, 'Banka'), (3, 'Çek')"));
        exec(QStringLiteral("INSERT INTO THAREKET VALUES (1, 'Açılış', 100), (2, 'Ödeme', 40)"));
    }
    void TearDown() override {
        // The form is destroyed before the session fixture is torn down, so it is gone before the
        // session it was opened on.
        form.reset();
        SessionFixture::TearDown();
    }
    // Builds a Form from the forwarded arguments and stores it in form, which destroys any earlier
    // one. It returns the derived reference so tests can reach members such as moves. Events are
    // processed after showing so the form's show-time work has run before anything is checked.
    template <typename Form = TFHesap, typename... Args> Form& show(Args&&... args) {
        auto f = std::make_unique<Form>(std::forward<Args>(args)...);
        Form& ref = *f;
        form = std::move(f);
        form->resize(900, 700);
        form->show();
        QApplication::processEvents();
        return ref;
    }
    std::unique_ptr<TFStdDev> form;
};

TEST_F(StdDevPages, GridLayoutsOfTheRecordAndDetailPagesLiveInTheFileAndTheFormRow) {
    TFHesap& f = show();
    EXPECT_TRUE(f.LayoutFile.endsWith(QStringLiteral("Tnm/FHesapDev.tnm"))) << f.LayoutFile.toStdString();
    f.BtnDetayClick();
    ASSERT_TRUE(f.moves.active());
    const int tutar = f.DBD->dataModel()->columnOfField(u"TUTAR");
    ASSERT_GE(tutar, 0);
    // TUTAR is widened to 157 pixels and the design is saved. The width must reach both the DBD
    // section of the file (a value ending ",157") and the form row's DBDDIZAYN text
    // ("TUTAR=TUTAR,157").
    f.DBD->horizontalHeader()->resizeSection(tutar, 157);
    f.AFormTasKaydet->trigger();
    EXPECT_TRUE(ui.messages(MsgIcon::Error).isEmpty())
        << ui.messages(MsgIcon::Error).join(u'|').toStdString();
    const IniFile saved(f.LayoutFile);
    EXPECT_TRUE(saved.readString(QStringLiteral("DBD"), QStringLiteral("TUTAR"), {})
                    .endsWith(QStringLiteral(",157")));
    const QString row =
        scalar(QStringLiteral("SELECT DBDDIZAYN FROM FORMLAR WHERE FORMADI='FHesapDev'")).toString();
    EXPECT_TRUE(row.contains(QStringLiteral("TUTAR=TUTAR,157"))) << row.toStdString();
    // Saving the design also fills the record-page grid's RDBDDIZAYN column.
    EXPECT_FALSE(scalar(QStringLiteral("SELECT RDBDDIZAYN FROM FORMLAR WHERE FORMADI='FHesapDev'"))
                     .toString()
                     .isEmpty());

    // Reopened: from the file; without the file (another computer): from the row, and the file is
    // written again.
    for (bool withFile : {true, false}) {
        form.reset();
        if (!withFile) {
            ASSERT_TRUE(QFile::remove(path(QStringLiteral("Tnm/FHesapDev.tnm"))));
        }
        TFHesap& again = show();
        again.BtnDetayClick();
        ASSERT_TRUE(again.moves.active());
        const int column = again.DBD->dataModel()->columnOfField(u"TUTAR");
        EXPECT_EQ(again.DBD->horizontalHeader()->sectionSize(column), 157) << withFile;
        EXPECT_TRUE(QFile::exists(again.LayoutFile));
    }
}

TEST_F(StdDevPages, ADetailTableThatFailsToOpenIsRepaired) {
    // The movements' table does not exist yet: opening the detail page makes it with its fields.
    TFHesap& f = show(QStringLiteral("TYENIHAREKET"));
    // Opening the detail page still lands on TSD, even though its table failed to open at first.
    f.BtnDetayClick();
    EXPECT_EQ(f.PC->currentWidget(), f.TSD);
    EXPECT_TRUE(f.moves.active());
    EXPECT_TRUE(f.moves.findField(u"ACIKLAMA"));
    // The repaired table exists and is empty.
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM TYENIHAREKET")).toInt(), 0);
    EXPECT_TRUE(ui.messages(MsgIcon::Error).isEmpty())
        << ui.messages(MsgIcon::Error).join(u'|').toStdString();
}

// Accounts kept in a table that a newer version brings.
class TFYeniHesap : public TFStdDev {
public:
    // TYENIHESAP does not exist, so opening the list fails while the form is shown. The defined
    // ADI field is the column the list gains once the table is repaired.
    TFYeniHesap() {
        setObjectName(QStringLiteral("FYeniHesap"));
        setCaption(QStringLiteral("Yeni Hesaplar"));
        tDBG->eTableName = QStringLiteral("TYENIHESAP");
        tDBG->defineField(QStringLiteral("ADI"), FieldType::String, 30);
    }
};

TEST_F(StdDevPages, AListTableThatFailsToOpenIsRepairedAfterTheQuestion) {
    // The No pass runs first, so the Yes pass also starts without the table. The answer is queued
    // before show() because the question is asked during showing.
    for (bool yes : {false, true}) {
        ui.clear();
        yes ? ui.answerYes() : ui.answerNo();
        TFYeniHesap& f = show<TFYeniHesap>();
        ASSERT_FALSE(ui.questions().isEmpty());
        EXPECT_TRUE(ui.questions().first().endsWith(
            QStringLiteral(" :  Table Açılamadı, Yapısı Kontrol Edilip Versiyon Düzeltilsin mi ?")));
        // Answered No, the list stays closed, it shows no ADI column and sqlite_master has no
        // TYENIHESAP. Answered Yes, all three hold.
        EXPECT_EQ(f.tDBG->active(), yes);
        // Repaired, the list shows the table's columns.
        EXPECT_EQ(f.DBG->dataModel()->columnOfField(u"ADI") >= 0, yes);
        EXPECT_EQ(
            scalar(QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE name='TYENIHESAP'")).toInt(),
            yes ? 1 : 0);
        form.reset();
    }
}

TEST_F(StdDevPages, CaptionsFollowTheSessionLanguageOnShowing) {
    // CAPTION holds the Turkish text and LANG1 to LANG3 hold the others. Each case pairs a
    // language with the column expected for it, for example GERMAN with LANG2's "&Neu".
    exec(QStringLiteral("INSERT INTO LANGCAPT (FORMNAME, COMPNAME, CAPTION, LANG1, LANG2, LANG3) VALUES "
                        "('FHesapDev', 'AEkle', '&Ekle ', '&Add', '&Neu', '&Добавить')"));
    const std::pair<const char*, const char*> cases[] = {
        {"TURKISH", "&Ekle "}, {"ENGLISH", "&Add"}, {"GERMAN", "&Neu"}, {"RUSSIAN", "&Добавить"}};
    for (const auto& [language, caption] : cases) {
        // The language is set before each new form is shown, because the captions are applied on
        // showing.
        sdm->Language = QString::fromLatin1(language);
        TFHesap& f = show();
        EXPECT_EQ(f.AEkle->text(), QString::fromUtf8(caption)) << language;
        form.reset();
    }
}

// Nationalities kept in the list itself.
class TFUyrukListe : public TFStdDev {
public:
    TFUyrukListe() {
        setObjectName(QStringLiteral("FUyrukListe"));
        setCaption(QStringLiteral("Uyruklar"));
        tDBG->eTableName = QStringLiteral("UYRUK");
        // With ListOnly set, the form has no record page (TSR is not among PC's pages), so its
        // rights decide whether the list itself can be edited.
        ListOnly = true;
    }
};

TEST_F(StdDevPages, AFormWithoutRecordPageTakesTheListsEditingFromItsRights) {
    sdm->SecurityOn = true;
    const struct {
        int level;
        bool editable, inserting;
    } cases[] = {{3, true, true}, {2, false, true}, {1, false, false}};
    for (const auto& c : cases) {
        sdm->UserLevel = c.level;
        TFUyrukListe& f = show<TFUyrukListe>();
        EXPECT_LT(f.PC->indexOf(f.TSR), 0);
        EXPECT_EQ(f.DBG->isEditable(), c.editable) << c.level;
        // Inserting is read from the ukInsert bit of the list dataset's allowed update kinds.
        EXPECT_EQ(bool(f.tDBG->eAllowedUpdateKinds & TDDSet::ukInsert), c.inserting) << c.level;
        form.reset();
    }
}

TEST_F(StdDevPages, FormListShowsTheWindowSizeAsAChoiceAndItsFlagsAsCheckBoxes) {
    exec(QStringLiteral(
        "INSERT INTO FORMLAR (FORMADI, CAPTION, WSTATE, LGIRIS) VALUES ('FBir', 'Bir', 1, 0)"));
    TFFormList& f = show<TFFormList>();
    f.AYenile->trigger();
    ASSERT_EQ(f.PC->currentWidget(), f.TSR);
    auto* size = f.findChild<TDBRadioGroup*>(QStringLiteral("RGWSTATE"));
    ASSERT_NE(size, nullptr);
    EXPECT_TRUE(size->isVisible());
    EXPECT_EQ(size->title(), QStringLiteral("Form Büyüklüğü"));
    EXPECT_EQ(size->itemIndex(), 0);
    // WSTATE appears only as the choice, never as a line edit.
    EXPECT_EQ(f.findChild<QLineEdit*>(QStringLiteral("EWSTATE")), nullptr);
    const QList<QRadioButton*> choices = size->findChildren<QRadioButton*>();
    ASSERT_EQ(choices.size(), 2);
    EXPECT_EQ(choices[0]->text(), QStringLiteral("Normal"));
    EXPECT_EQ(choices[1]->text(), QStringLiteral("Maximum"));
    choices[1]->click();
    for (const char* flag : {"CBLGIRIS", "CBDGIRIS", "CBETIKETPASIF"}) {
        auto* box = f.findChild<TDBCheckBox*>(QString::fromLatin1(flag));
        ASSERT_NE(box, nullptr) << flag;
        EXPECT_TRUE(box->isVisible()) << flag;
    }
    EXPECT_EQ(f.findChild<TDBCheckBox*>(QStringLiteral("CBDGIRIS"))->text(),
              QStringLiteral("Detay Listeden Giriş Yapılamasın"));
    // LGIRIS starts at 0, and one click on its box stores 1 when the record is saved.
    f.findChild<TDBCheckBox*>(QStringLiteral("CBLGIRIS"))->click();
    f.BtnKaydet->click();
    EXPECT_EQ(scalar(QStringLiteral("SELECT WSTATE FROM FORMLAR")).toInt(), 2);
    EXPECT_EQ(scalar(QStringLiteral("SELECT LGIRIS FROM FORMLAR")).toInt(), 1);
}

TEST_F(StdDevPages, FormListOpensTheDesignedFieldsOnAClickOfItsBottomBar) {
    exec(QStringLiteral("INSERT INTO FORMLAR (FORMADI, CAPTION) VALUES ('FBir', 'Bir'), ('FIki', 'İki')"));
    // FIki has two designed fields and FBir has one, so a count of 2 proves the fields were
    // filtered to the current form.
    exec(QStringLiteral(
        "INSERT INTO FORMDETAY (FORMADI, OBJEADI, CLASSNAME) VALUES ('FIki', 'E1', 'TDBEdit'), "
        "('FIki', 'E2', 'TDBEdit'), ('FBir', 'E3', 'TDBEdit')"));
    TFFormList& f = show<TFFormList>();
    ASSERT_TRUE(f.tDBG->locate(QStringLiteral("FORMADI"), {QStringLiteral("FIki")}));
    f.AYenile->trigger();
    ASSERT_EQ(f.PC->currentWidget(), f.TSR);
    // tFormDetay is closed first, so only the click on the bottom bar can open it again.
    f.tFormDetay->close();
    auto* panel5 = f.findChild<QWidget*>(QStringLiteral("Panel5"));
    ASSERT_NE(panel5, nullptr);
    QTest::mouseClick(panel5, Qt::LeftButton, {}, QPoint(2, 2));
    ASSERT_TRUE(f.tFormDetay->active());
    EXPECT_EQ(f.tFormDetay->recordCount(), 2);
    // Cancel leaves the record page without saving.
    f.BtnVazgec->click();
}

} // namespace
