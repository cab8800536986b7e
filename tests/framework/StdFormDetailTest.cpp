// The standard form's detail grids, Enter in the grids and the list print, on a real embedded
// database, shown offscreen.
#include "common/SessionFixture.h"
#include "framework/data/TDDSet.h"
#include "framework/data/TDataSource.h"
#include "framework/formprint/StdFormPrinting.h"
#include "framework/forms/StdFormServices.h"
#include "framework/forms/TFStdAdo.h"
#include "framework/reports/Cp1254Lines.h"
#include "framework/reportscreens/TFLCTuru.h"
#include "framework/reportscreens/TextReport.h"
#include "framework/widgets/TDBGrid.h"
#include "platform/IniFile.h"

#include <QAction>
#include <QFocusEvent>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

using namespace tavio;
using namespace tavio::test;

namespace {

// Accounts with their movements on the detail page and their notes in the record-page grid.
class TFCari : public TFStdAdo {
public:
    TFCari() {
        setObjectName(QStringLiteral("FCariHesap"));
        setCaption(QStringLiteral("Cari Hesaplar"));
        tDBG->eTableName = QStringLiteral("TCARI");
        tDBG->eOrder = QStringLiteral("CID");
        moves.eTableName = QStringLiteral("THAREKET");
        moves.eOrder = QStringLiteral("HID");
        notes.eTableName = QStringLiteral("TNOTLAR");
        dsDBD = new TDataSource(&moves, this);
        dsRDBD = new TDataSource(&notes, this);
    }
    TDDSet moves, notes;
};

class StdFormDetail : public SessionFixture {
protected:
    void SetUp() override {
        SessionFixture::SetUp();
        startSession();
        exec(QStringLiteral(
            "CREATE TABLE TCARI (CID INTEGER PRIMARY KEY, ADI NVARCHAR(30), SEHIR NVARCHAR(20))"));
        exec(QStringLiteral(
            "CREATE TABLE THAREKET (HID INTEGER PRIMARY KEY, CID INTEGER, ACIKLAMA NVARCHAR(30), "
            "BORC FLOAT, ALACAK FLOAT)"));
        exec(
            QStringLiteral("CREATE TABLE TNOTLAR (NID INTEGER PRIMARY KEY, CID INTEGER, NOTU NVARCHAR(40))"));
        exec(QStringLiteral(
            "INSERT INTO TCARI VALUES (1,'Ahmet','İzmir'),(2,'Ayşe','Bursa'),(3,'Cem','Van')"));
        exec(QStringLiteral("INSERT INTO THAREKET VALUES (1,1,'Fatura',1500,0),(2,1,'Ödeme',0,250.5),"
                            "(3,2,'Fatura',100,0)"));
    }
    void TearDown() override {
        form.reset();
        stdFormServices().printList = nullptr;
        SessionFixture::TearDown();
    }
    TFCari& show() {
        form = std::make_unique<TFCari>();
        form->show();
        QApplication::processEvents();
        return *form;
    }
    std::unique_ptr<TFCari> form;
};

TEST_F(StdFormDetail, DetailPageButtonsAndBalanceLine) {
    TFCari& f = show();
    // The detail grids' sections are written from their datasets on the first opening.
    IniFile tnm(path(QStringLiteral("Tnm/FCariHes.Tnm")));
    EXPECT_EQ(tnm.keys(QStringLiteral("Detay Alanlar")),
              (QStringList{"HID", "CID", "ACIKLAMA", "BORC", "ALACAK"}));
    EXPECT_EQ(tnm.keys(QStringLiteral("Record Form Detay Alanlar")), (QStringList{"NID", "CID", "NOTU"}));
    EXPECT_EQ(tnm.readString(QStringLiteral("Record Form Detay Parametreleri"),
                             QStringLiteral("Edit Buton Kolonu"), {}),
              QStringLiteral("NID"));
    EXPECT_EQ(f.DBD->dataModel()->columnCount(), 5);
    EXPECT_FALSE(f.moves.active());

    f.BtnDetay->click();
    EXPECT_EQ(f.PC->currentWidget(), f.TSD);
    ASSERT_TRUE(f.moves.active());
    EXPECT_EQ(f.DBakiye->text(), QStringLiteral("Borç :1.600,00 TL  Alacak :250,50 TL  Bakiye :1.349,50 TL"));
    EXPECT_EQ(f.LCountD->text(), QStringLiteral("Toplam : 3 Kayıt"));

    // "&Ekle" appends a row; "Ç&oğalt" copies one with its key; " &Sil  " asks for the marked rows.
    f.BtnAdd->click();
    EXPECT_EQ(f.moves.state(), TDDSet::State::Insert);
    f.moves.cancel();
    f.moves.setRecNo(2);
    f.BitBtn6->click();
    EXPECT_EQ(f.moves.state(), TDDSet::State::Insert);
    EXPECT_EQ(f.moves.fieldByName(u"ACIKLAMA").asString(), QStringLiteral("Fatura"));
    f.moves.cancel();
    f.moves.setRecNo(1);
    ui.answerYes();
    f.BitBtn4->click();
    EXPECT_EQ(ui.questions().last(), QStringLiteral("1 Adet Seçili Kayıt Silinecektir. Emin misiniz ? "));
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM THAREKET")).toInt(), 2);
    // "&Yenile" reopens; "&Kapat" goes back to the list and the detail closes.
    f.BitBtn9->click();
    EXPECT_EQ(f.moves.recordCount(), 2);
    f.BitBtn1->click();
    EXPECT_EQ(f.PC->currentWidget(), f.TSG);
    EXPECT_FALSE(f.moves.active());

    // Only a debit column: the sum of debits.
    form.reset();
    exec(QStringLiteral("ALTER TABLE THAREKET DROP COLUMN ALACAK"));
    IniFile(path(QStringLiteral("Tnm/FCariHes.Tnm"))).eraseSection(QStringLiteral("Detay Alanlar"));
    TFCari& g = show();
    g.BtnDetay->click();
    EXPECT_EQ(g.DBakiye->text(), QStringLiteral("Bakiye : 1.600,00"));
}

TEST_F(StdFormDetail, EnterMovesAlongTheColumnsAndAppendsPastTheLast) {
    TFCari& f = show();
    f.DBG->setFocus();
    f.DBG->setCurrentIndex(f.DBG->dataModel()->index(0, 0));
    QTest::keyClick(f.DBG, Qt::Key_Return);
    EXPECT_EQ(f.DBG->currentIndex().column(), 1);
    EXPECT_EQ(f.PC->currentWidget(), f.TSG); // Enter no longer opens the record
    QTest::keyClick(f.DBG, Qt::Key_Return);
    EXPECT_EQ(f.DBG->currentIndex().column(), 2);
    // Past the last column: a new row (the list may be edited), column 0.
    QTest::keyClick(f.DBG, Qt::Key_Return);
    EXPECT_EQ(f.DBG->currentIndex().column(), 0);
    EXPECT_EQ(f.tDBG->state(), TDDSet::State::Insert);
    EXPECT_EQ(f.DBG->currentIndex().row(), f.tDBG->recNo());
    f.tDBG->cancel();

    // A read-only list wraps to column 0 of the same row.
    form.reset();
    IniFile(path(QStringLiteral("Tnm/FCariHes.Tnm")))
        .writeString(QStringLiteral("Genel"), QStringLiteral("Listeden Bilgi Girilemesin"),
                     QStringLiteral("1"));
    TFCari& g = show();
    g.DBG->setFocus();
    g.DBG->setCurrentIndex(g.DBG->dataModel()->index(1, 2));
    QTest::keyClick(g.DBG, Qt::Key_Return);
    EXPECT_EQ(g.DBG->currentIndex(), g.DBG->dataModel()->index(1, 0));
    EXPECT_EQ(g.tDBG->state(), TDDSet::State::Browse);
}

TEST_F(StdFormDetail, RecordPageGridShowsItsEllipsisAndSavesANewMasterFirst) {
    TFCari& f = show();
    f.NewRec->click();
    ASSERT_EQ(f.PC->currentWidget(), f.TSR);
    ASSERT_TRUE(f.notes.active());
    EXPECT_TRUE(f.RDBD->isVisible());
    EXPECT_EQ(f.RDBD->ellipsisColumn(), 0);
    // The grid is the page's only control: entering it saved the new master row at once.
    QFocusEvent focusIn(QEvent::FocusIn, Qt::TabFocusReason);
    QApplication::sendEvent(f.RDBD, &focusIn);
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM TCARI")).toInt(), 4);
    EXPECT_EQ(f.tDBG->state(), TDDSet::State::Edit);
    f.tDBG->fieldByName(u"ADI").setValue(QStringLiteral("Yeni"));
    f.BtnKaydet->click();
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM TCARI WHERE ADI='Yeni'")).toInt(), 1);
    f.NewRec->click();
    QApplication::sendEvent(f.RDBD, &focusIn);
    EXPECT_EQ(f.tDBG->state(), TDDSet::State::Edit);
    f.notes.append();
    f.notes.fieldByName(u"NOTU").setValue(QStringLiteral("not"));
    f.notes.post();
    f.resize(1000, 800);
    QApplication::processEvents();
    f.RDBD->setCurrentIndex(f.RDBD->dataModel()->index(0, 2));
    auto* ellipsis = f.RDBD->viewport()->findChild<QToolButton*>(QStringLiteral("Ellipsis"));
    ASSERT_NE(ellipsis, nullptr);
    EXPECT_FALSE(ellipsis->isHidden());
    EXPECT_EQ(ellipsis->geometry().right(), f.RDBD->visualRect(f.RDBD->dataModel()->index(0, 0)).right());
}

TEST_F(StdFormDetail, ListPrintWritesItsLayoutAndPrintsTheListedFields) {
    stdFormServices().printList = [](TFStdAdo& listed) { PrintStdFormList(listed); };
    TFCari& f = show();
    const auto chooseTextFile = [](QDialog& d) {
        auto& kinds = dynamic_cast<TFLCTuru&>(d);
        kinds.setItemIndex(3);
        kinds.Raporla->click();
        return int(QDialog::Accepted);
    };
    ui.answerDialog(chooseTextFile);
    ui.answerYes();
    const QString out = path(QStringLiteral("liste.txt"));
    ui.answerFile(out);
    f.Report->click();
    EXPECT_TRUE(ui.unexpected().isEmpty()) << ui.unexpected().join(u'|').toStdString();
    EXPECT_EQ(ui.questions().last(), QStringLiteral("Cari Hesaplar Yazdırılacaktır. Emin misiniz ? "));

    const QStringList layout = ReadTemplate(QStringLiteral("FCariHes.Lst"));
    ASSERT_EQ(layout.size(), 9);
    EXPECT_EQ(layout[1],
              QStringLiteral(" Kestrom Bilisim").leftJustified(87) + QStringLiteral("Tarih : [BUGUN   ]"));
    EXPECT_EQ(layout[2].size(), 105);
    EXPECT_EQ(layout[2].indexOf(u']'), 85);
    EXPECT_EQ(layout[4], QStringLiteral(" Cari Hesaplar"));
    EXPECT_TRUE(layout[8].startsWith(QStringLiteral("{[>CID")));
    EXPECT_TRUE(layout[8].endsWith(u'}'));
    const QString text = ReadCp1254Lines(out).join(u'\n');
    EXPECT_TRUE(text.contains(QStringLiteral("Ayşe")));
    EXPECT_TRUE(text.contains(QStringLiteral("Bursa")));

    // An empty list says so.
    f.filterBox(QStringLiteral("ADI"))->setText(QStringLiteral("YOK"));
    f.Filitrele();
    ui.clear();
    ui.answerDialog(chooseTextFile);
    f.Report->click();
    ASSERT_FALSE(ui.messages(MsgIcon::Error).isEmpty());
    EXPECT_EQ(ui.messages(MsgIcon::Error).last(), QStringLiteral("Yazdırılacak Kayıt Yok ! "));
}

// Runs a command of the grids' popup menu by its text.
void popupCommand(TFStdAdo& f, const QString& text) {
    for (QAction* a : f.PupM->actions())
        if (a->text() == text) {
            a->trigger();
            return;
        }
    FAIL() << "no popup command " << text.toStdString();
}

const QString kUnsaved = QStringLiteral("Yaptığınız Değişiklikler Kaydedilmedi; Kaydetmek İster misiniz ?");

TEST_F(StdFormDetail, LeavingTheDetailGridWithAnUnsavedRowAsksToSaveIt) {
    const auto description = [this] {
        return scalar(QStringLiteral("SELECT ACIKLAMA FROM THAREKET WHERE HID=1")).toString();
    };
    const auto editFirstMove = [](TFCari& f, const QString& text) {
        f.BtnDetay->click();
        f.moves.setRecNo(0);
        f.moves.edit();
        f.moves.fieldByName(u"ACIKLAMA").setValue(text);
    };
    // Back to the list with "&Kapat", answered No: the change is dropped.
    TFCari& f = show();
    editFirstMove(f, QStringLiteral("Hayır"));
    ui.answerNo();
    f.BitBtn1->click();
    EXPECT_EQ(ui.questions().last(), kUnsaved);
    EXPECT_EQ(description(), QStringLiteral("Fatura"));
    EXPECT_FALSE(f.moves.active());

    // Focus leaving the grid for a button of the page, answered Yes: the row is saved.
    f.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
    editFirstMove(f, QStringLiteral("Odak"));
    f.DBD->setFocus();
    ui.answerYes();
    f.BtnAdd->setFocus();
    EXPECT_EQ(description(), QStringLiteral("Odak"));
    EXPECT_EQ(f.moves.state(), TDDSet::State::Browse);
    // An untouched new row goes without a question.
    const int asked = int(ui.questions().size());
    f.BtnAdd->click();
    f.BitBtn3->setFocus();
    EXPECT_EQ(int(ui.questions().size()), asked);
    EXPECT_EQ(f.moves.state(), TDDSet::State::Browse);

    // Closing the form, answered Yes: saved, not dropped.
    editFirstMove(f, QStringLiteral("Kapanış"));
    ui.answerYes();
    f.close();
    EXPECT_EQ(ui.questions().last(), kUnsaved);
    EXPECT_EQ(description(), QStringLiteral("Kapanış"));
    EXPECT_TRUE(ui.unexpected().isEmpty()) << ui.unexpected().join(u'|').toStdString();
}

TEST_F(StdFormDetail, RecordPageGridDeletesRowsClosesOnLeavingAndSavesItsDesign) {
    exec(QStringLiteral("INSERT INTO TNOTLAR VALUES (1,1,'bir'),(2,1,'iki')"));
    TFCari& f = show();
    EXPECT_FALSE(f.notes.active());
    f.EditRec->click();
    ASSERT_EQ(f.PC->currentWidget(), f.TSR);
    ASSERT_TRUE(f.notes.active());
    // "Satır &Sil  " is on the page with the grid and deletes its current row.
    EXPECT_TRUE(f.BitBtn22->isVisible());
    f.notes.setRecNo(1);
    ui.answerYes();
    f.BitBtn22->click();
    EXPECT_EQ(ui.questions().last(), QStringLiteral("Seçili Satır Silinecektir ; Emin misiniz ?"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM TNOTLAR")).toInt(), 1);

    // "Form Tasarımını Kaydet" on the record page keeps the grid's columns wider than 20 pixels.
    f.RDBD->horizontalHeader()->setMinimumSectionSize(5);
    f.RDBD->horizontalHeader()->resizeSection(2, 20);
    f.RDBD->horizontalHeader()->resizeSection(1, 64);
    popupCommand(f, QStringLiteral("Form Tasarımını Kaydet"));
    IniFile tnm(path(QStringLiteral("Tnm/FCariHes.Tnm")));
    EXPECT_EQ(tnm.keys(QStringLiteral("Record Form Detay Alanlar")), (QStringList{"NID", "CID"}));
    EXPECT_TRUE(tnm.readString(QStringLiteral("Record Form Detay Alanlar"), QStringLiteral("CID"), {})
                    .endsWith(QStringLiteral(",64")));
    EXPECT_FALSE(tnm.keys(QStringLiteral("Alanlar")).isEmpty());

    // Back on the list the record page's rows are closed: no form shows them stale.
    f.BtnVazgec->click();
    EXPECT_EQ(f.PC->currentWidget(), f.TSG);
    EXPECT_FALSE(f.notes.active());
}

} // namespace
