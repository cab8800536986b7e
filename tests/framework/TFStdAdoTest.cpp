// The standard form on a real embedded database, shown offscreen.
#include "framework/forms/TFStdAdo.h"
#include "app/Wiring.h"
#include "common/SessionFixture.h"
#include "framework/data/TDDSet.h"
#include "framework/data/TDataSource.h"
#include "framework/forms/FormDefinition.h"
#include "framework/forms/FormOpening.h"
#include "framework/forms/GenericList.h"
#include "framework/forms/StdFormServices.h"
#include "framework/reportscreens/DesignedReports.h"
#include "framework/reportscreens/TFCikti.h"
#include "framework/widgets/TDBGrid.h"
#include "platform/IniFile.h"
#include "platform/dbcontrols/TDBEdit.h"

#include <QAction>
#include <QApplication>
#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTabBar>
#include <QTest>
#include <QToolButton>

using namespace tavio;
using namespace tavio::test;

namespace tavio {

// A small standard form on table KISI with a nationality lookup.
class TFKisi : public TFStdAdo {
    Q_OBJECT
public:
    // Sets up table KISI ordered by KID, with ADI required and labelled, a lookup column LUYRUK
    // and an edit bound to ADI. The tests rely on this setup: the required flag drives the
    // mandatory-field message and the "Zorunlu Alanlar" section, the label is written into the
    // definition file, and the lookup gets its own filter box.
    explicit TFKisi(QWidget* parent = nullptr) : TFStdAdo(parent) {
        setCaption(QStringLiteral("Kişi Listesi"));
        tDBG->eTableName = QStringLiteral("KISI");
        tDBG->eOrder = QStringLiteral("KID");
        // defineField is called twice for ADI. Both settings land on the same definition, since
        // the first-opening test sees both the required flag and the label "Adı".
        tDBG->defineField(QStringLiteral("ADI")).required = true;
        tDBG->defineField(QStringLiteral("ADI")).displayLabel = QStringLiteral("Adı");
        nations.eTableName = QStringLiteral("UYRUK");
        // LUYRUK shows the ADI of the nations row whose KODU equals the row's UYRUK. For example,
        // UYRUK 'DE' shows ALMANYA, which is why the filter "alm" on LUYRUK finds the two DE rows.
        tDBG->addLookupField(QStringLiteral("LUYRUK"), QStringLiteral("UYRUK"), &nations,
                             QStringLiteral("KODU"), QStringLiteral("ADI"));
        EAdi = new TDBEdit(Panel3);
        EAdi->setObjectName(QStringLiteral("EAdi"));
        EAdi->setDataSource(dsDBG);
        EAdi->setDataField(QStringLiteral("ADI"));
        // Inserting at index 0 makes EAdi the first widget of Panel3. The cast expects Panel3's
        // layout to be a QBoxLayout.
        qobject_cast<QBoxLayout*>(Panel3->layout())->insertWidget(0, EAdi);
    }
    // Owned by the form. Both show() and the record-mode dialog open it before the form is shown.
    TDDSet nations;
    TDBEdit* EAdi;
};

} // namespace tavio

namespace {

// Every test starts a session and creates KISI with five known rows. A test makes its form through
// show() or by hand, and TearDown destroys it first.
class StdFormTest : public SessionFixture {
protected:
    void SetUp() override {
        SessionFixture::SetUp();
        startSession();
        // ID, XOTOID and REFID exist only so the copy test can check which fields a cloned record
        // keeps.
        exec(QStringLiteral("CREATE TABLE KISI (KID INTEGER PRIMARY KEY, ADI NVARCHAR(30), YAS INTEGER, "
                            "TARIH DATETIME, UYRUK NVARCHAR(5), ID INTEGER, XOTOID INTEGER, REFID INTEGER)"));
        // UYRUK is emptied and refilled so that the lookup holds exactly the two codes TC and DE.
        exec(QStringLiteral("DELETE FROM UYRUK"));
        exec(QStringLiteral("INSERT INTO UYRUK (KODU, ADI) VALUES ('TC', 'TÜRKİYE'), ('DE', 'ALMANYA')"));
        // KID is taken from ++id, so the rows get KID 1 to 5 in this order: ŞENOL, ayşe, Şen,
        // İSMAİL, ISIK. Only ŞENOL has ID 5, XOTOID 6 and REFID 7. Şen's date carries 10:00, and
        // the last two rows have no date.
        int id = 0;
        for (const char* row :
             {"'ŞENOL', 30, '2024-03-01', 'TC', 5, 6, 7", "'ayşe', 25, '2024-03-02', 'DE', 0, 0, 0",
              "'Şen', 41, '2024-03-01 10:00:00', 'TC', 0, 0, 0", "'İSMAİL', 52, NULL, 'DE', 0, 0, 0",
              "'ISIK', 19, NULL, NULL, 0, 0, 0"})
            exec(QStringLiteral("INSERT INTO KISI VALUES (%1, %2)").arg(++id).arg(QString::fromUtf8(row)));
    }

    void TearDown() override {
        // The form is destroyed before the session fixture tears down, so the form is gone before
        // the session it reads from.
        form.reset();
        SessionFixture::TearDown();
    }

    // The object name FKisi names the definition file Tnm/FKisi.Tnm, which tnm() reads back.
    // nations is opened before show so that lookup values exist when the list first fills.
    TFKisi& show() {
        form = std::make_unique<TFKisi>();
        form->setObjectName(QStringLiteral("FKisi"));
        form->nations.open();
        form->show();
        return *form;
    }

    // The ASSERT inside this void helper leaves only the helper, so the calling test goes on.
    // Filitrele then applies whatever the box holds.
    void filter(const char* field, const QString& text) {
        QLineEdit* box = form->filterBox(QString::fromLatin1(field));
        ASSERT_NE(box, nullptr) << field;
        box->setText(text);
        form->Filitrele();
    }

    // Reads ADI row by row in list order, so the comparisons check the order of the rows as well
    // as which rows are present.
    QStringList names() const {
        QStringList r;
        const TDDSet& ds = *form->tDBG;
        for (int i = 0; i < ds.recordCount(); ++i)
            r << ds.valueAt(i, ds.fieldByName(u"ADI")).toString();
        return r;
    }

    IniFile tnm() { return IniFile(path(QStringLiteral("Tnm/FKisi.Tnm"))); }

    std::unique_ptr<TFKisi> form;
};

TEST_F(StdFormTest, FirstOpeningWritesTheDefinitionAndListsWithTheLimit) {
    TFKisi& f = show();
    // The double spaces are part of the generated text and must match exactly. LIMIT 1000 comes
    // from the default ListLimit.
    EXPECT_EQ(f.tDBG->commandText.toStdString(),
              "SELECT  * FROM [KISI] ORDER BY KID COLLATE TURKCE  LIMIT 1000");
    // All five rows fit under the limit of 1000, so the count line shows the total.
    EXPECT_EQ(f.LCount->text(), QStringLiteral("Toplam : 5 Kayıt"));
    IniFile ini = tnm();
    // The first key of the "Alanlar" section is KID, the table's first column.
    EXPECT_EQ(ini.keys(QStringLiteral("Alanlar")).first(), QStringLiteral("KID"));
    // The stored value begins with the display label and a comma, in the same "label,width" form
    // that the next test writes by hand.
    EXPECT_TRUE(ini.readString(QStringLiteral("Alanlar"), QStringLiteral("ADI"), {})
                    .startsWith(QStringLiteral("Adı,")));
    // ADI is the only required field, so it is the only key in this section.
    EXPECT_EQ(ini.keys(QStringLiteral("Zorunlu Alanlar")), QStringList{QStringLiteral("ADI")});
    EXPECT_EQ(ini.readString(QStringLiteral("Max"), QStringLiteral("Açılırken Max Kayıt"), {}),
              QStringLiteral("1000"));
    EXPECT_EQ(f.Panel1Caption->text(), QStringLiteral("Kişi Listesi"));
    // LBul names the first listed column. Here that is KID; in the quick-search test, where the
    // definition starts with ADI, it names ADI.
    EXPECT_EQ(f.LBul->text(), QStringLiteral("KID"));
    // A filter box stands over every column, enabled for data and lookup fields.
    ASSERT_NE(f.filterBox(QStringLiteral("LUYRUK")), nullptr);
    EXPECT_TRUE(f.filterBox(QStringLiteral("LUYRUK"))->isEnabled());

    // Filitrele with nothing changed leaves the open list alone.
    QSignalSpy reset(f.tDBG, &TDDSet::dataReset);
    f.Filitrele();
    EXPECT_EQ(reset.count(), 0);
}

// The definition is written before the first opening, so the form reads it instead of creating it.
TEST_F(StdFormTest, DefinitionColumnsAndWidthsAreApplied) {
    QDir().mkpath(path(QStringLiteral("Tnm")));
    {
        IniFile ini(path(QStringLiteral("Tnm/FKisi.Tnm")));
        // "Ad Soyad,150" gives ADI both a header and a width. YAS has no width and gets
        // kDefaultColumnWidth. Only these two fields become columns.
        ini.writeString(QStringLiteral("Alanlar"), QStringLiteral("ADI"), QStringLiteral("Ad Soyad,150"));
        ini.writeString(QStringLiteral("Alanlar"), QStringLiteral("YAS"), QStringLiteral("Yaş"));
        // A maximum of 3 makes the list open with three of the five rows.
        ini.writeString(QStringLiteral("Max"), QStringLiteral("Açılırken Max Kayıt"), QStringLiteral("3"));
    }
    TFKisi& f = show();
    ASSERT_EQ(f.DBG->dataModel()->columnCount(), 2);
    EXPECT_EQ(f.DBG->dataModel()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Ad Soyad"));
    EXPECT_EQ(f.DBG->horizontalHeader()->sectionSize(0), 150);
    EXPECT_EQ(f.DBG->horizontalHeader()->sectionSize(1), kDefaultColumnWidth);
    // The limit of 3 cuts the list: the count line says how to see all.
    EXPECT_EQ(f.LCount->text(), QStringLiteral("İlk 3 Kayıt ... Hepsi İçin % İle Filitreleyiniz... "));
    // A "%" in a filter box lifts the limit, so all five rows come back and the count line shows
    // the total again.
    filter("ADI", QStringLiteral("%"));
    EXPECT_EQ(f.tDBG->recordCount(), 5);
    EXPECT_EQ(f.LCount->text(), QStringLiteral("Toplam : 5 Kayıt"));
    EXPECT_EQ(f.DBG->horizontalHeader()->sectionSize(0), 150); // reopening keeps the widths
    // ListLimit is shared by every form, and this opening set it to 3, so it is put back for the
    // tests that follow.
    TFStdAdo::ListLimit = QStringLiteral("1000");
}

TEST_F(StdFormTest, FilterBoxesMatchTurkishLettersAndRefuseWhatTheyCannotTranslate) {
    show();
    // Each case holds one box and its text, with the names expected in list order. "şen" matches
    // ŞENOL and Şen; "is" finds İSMAİL but not ISIK, while "ıs" finds ISIK. "01.03.2024" finds
    // only ŞENOL, because Şen's value has a time of day. The quoted statement text matches no name
    // and leaves KISI whole.
    const struct {
        const char* field;
        const char* text;
        QStringList expected;
    } cases[] = {
        {"ADI", "şen", {QStringLiteral("ŞENOL"), QStringLiteral("Şen")}},
        {"ADI", "AYŞ", {QStringLiteral("ayşe")}},
        {"ADI", "is", {QStringLiteral("İSMAİL")}},
        {"ADI", "ıs", {QStringLiteral("ISIK")}},
        {"YAS", ">=41", {QStringLiteral("Şen"), QStringLiteral("İSMAİL")}},
        {"LUYRUK", "alm", {QStringLiteral("ayşe"), QStringLiteral("İSMAİL")}},
        {"TARIH", "01.03.2024", {QStringLiteral("ŞENOL")}},
        {"ADI", "x'); DROP TABLE KISI; --", {}},
    };
    for (const auto& c : cases) {
        // SBSilClick starts each case, so the expected names come from that one box alone.
        form->SBSilClick();
        filter(c.field, QString::fromUtf8(c.text));
        EXPECT_EQ(names(), c.expected) << c.field << " " << c.text;
    }
    // Letters in a number column: a Turkish message, the list as it was.
    form->SBSilClick();
    // This sets a known state to compare against: the list holds ŞENOL and Şen.
    filter("ADI", QStringLiteral("ş"));
    const QString before = form->tDBG->commandText;
    form->filterBox(QStringLiteral("ADI"))->clear();
    // Letters typed into the number column YAS are submitted with Return, just as a user would do
    // it.
    form->filterBox(QStringLiteral("YAS"))->setText(QStringLiteral("otuz"));
    QTest::keyClick(form->filterBox(QStringLiteral("YAS")), Qt::Key_Return);
    EXPECT_EQ(form->tDBG->commandText, before);
    EXPECT_EQ(names(), (QStringList{QStringLiteral("ŞENOL"), QStringLiteral("Şen")}));
    ASSERT_FALSE(ui.messages(MsgIcon::Error).isEmpty());
    EXPECT_TRUE(ui.messages(MsgIcon::Error).last().contains(QStringLiteral("bir sayı değil")));
    // The table still has its five rows after every case above.
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM KISI")).toInt(), 5);
}

TEST_F(StdFormTest, TitleClickSortsAndAgainFallsBackToTheOrder) {
    TFKisi& f = show();
    const int adi = f.DBG->dataModel()->columnOfField(u"ADI");
    // The first click on ADI orders the list by ADI and colours that column.
    f.DBGTitleClick(adi);
    EXPECT_TRUE(f.tDBG->commandText.contains(QStringLiteral(" ORDER BY ADI ")));
    EXPECT_EQ(f.DBG->dataModel()->column(adi).colour, QColor(0xFF, 0xFF, 0xBB));
    // A second click on the same column goes back to eOrder (KID) and clears the colour, leaving
    // an invalid QColor.
    f.DBGTitleClick(adi);
    EXPECT_TRUE(f.tDBG->commandText.contains(QStringLiteral(" ORDER BY KID ")));
    EXPECT_FALSE(f.DBG->dataModel()->column(adi).colour.isValid());
}

TEST_F(StdFormTest, TabsFilterByValueWithAndWithoutQuotes) {
    QDir().mkpath(path(QStringLiteral("Tnm")));
    {
        IniFile ini(path(QStringLiteral("Tnm/FKisi.Tnm")));
        // The tab field is YAS. "25::" filters without quotes (YAS=25), while "52:" puts the value
        // in quotes ('52'). The text after the colons is the tab's caption.
        ini.writeString(QStringLiteral("Ilk Formdaki Tab Ayarlari"),
                        QStringLiteral("Tab de kullanilacak Alan"), QStringLiteral("YAS"));
        ini.writeString(QStringLiteral("Ilk Formdaki Tab Ayarlari"), QStringLiteral("1"),
                        QStringLiteral("25:: Yirmi beş"));
        ini.writeString(QStringLiteral("Ilk Formdaki Tab Ayarlari"), QStringLiteral("2"),
                        QStringLiteral("52: Elli iki"));
    }
    TFKisi& f = show();
    ASSERT_TRUE(f.TabG->isVisible());
    ASSERT_EQ(f.TabG->count(), 3);
    // Two configured tabs plus the leading "&0 HEPSI" make three.
    EXPECT_EQ(f.TabG->tabText(0), QStringLiteral("&0 HEPSI"));
    f.TabG->setCurrentIndex(1);
    EXPECT_EQ(f.TabCondition, QStringLiteral("YAS=25"));
    EXPECT_EQ(names(), QStringList{QStringLiteral("ayşe")});
    f.TabG->setCurrentIndex(2);
    EXPECT_TRUE(f.TabCondition.contains(QStringLiteral("'52'")));
    EXPECT_EQ(names(), QStringList{QStringLiteral("İSMAİL")});
    // Tab 0 clears the tab condition and lists all five rows again.
    f.TabG->setCurrentIndex(0);
    EXPECT_TRUE(f.TabCondition.isEmpty());
    EXPECT_EQ(f.tDBG->recordCount(), 5);
}

TEST_F(StdFormTest, CopyLeavesKeysEmptyAndMandatoryFieldsStopTheSave) {
    TFKisi& f = show();
    // first() selects ŞENOL, the only row with nonzero ID, XOTOID and REFID (5, 6 and 7).
    f.tDBG->first();
    f.CloneRecClick();
    ASSERT_EQ(f.tDBG->state(), TDDSet::State::Insert);
    EXPECT_EQ(f.PC->currentWidget(), f.TSR);
    EXPECT_NE(f.tDBG->fieldByName(u"KID").asInteger(), 1); // first field holding "ID": not copied
    // ID and XOTOID come back empty in the copy, while REFID keeps 7.
    EXPECT_TRUE(f.tDBG->fieldByName(u"ID").isNull());
    EXPECT_TRUE(f.tDBG->fieldByName(u"XOTOID").isNull());
    EXPECT_EQ(f.tDBG->fieldByName(u"REFID").asInteger(), 7);
    EXPECT_EQ(f.tDBG->fieldByName(u"ADI").asString(), QStringLiteral("ŞENOL"));
    // Clearing ADI lets the test check that the required field blocks the save.
    f.tDBG->fieldByName(u"ADI").clear();
    f.BtnKaydet->click();
    ASSERT_FALSE(ui.messages(MsgIcon::Error).isEmpty());
    EXPECT_EQ(
        ui.messages(MsgIcon::Error).last(),
        QStringLiteral("ADI Alanı Doldurulması Zorunludur\nLütfen Kaydetmeden Önce Bu Alanı Doldurunuz"));
    // The refused save leaves the record in Insert and writes no row: the count stays 5.
    EXPECT_EQ(f.tDBG->state(), TDDSet::State::Insert);
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM KISI")).toInt(), 5);
    f.tDBG->fieldByName(u"ADI").setValue(QStringLiteral("KOPYA"));
    // With ADI filled the save succeeds, and the stored copy carries REFID 7.
    f.BtnKaydet->click();
    EXPECT_EQ(f.PC->currentWidget(), f.TSG);
    EXPECT_EQ(scalar(QStringLiteral("SELECT REFID FROM KISI WHERE ADI='KOPYA'")).toInt(), 7);
}

TEST_F(StdFormTest, RecordModeReturnsTheFirstFieldAndCloses) {
    QPointer<TFKisi> ref;
    int result = -1;
    // The callback runs when the form is shown as a dialog. It opens nations, changes YAS and
    // saves, and it records the dialog's result so the test can check it after OpenForm returns.
    ui.answerDialog([&](QDialog& d) {
        auto& f = static_cast<TFKisi&>(d);
        f.nations.open();
        f.show();
        EXPECT_EQ(f.FormModu, 1);
        EXPECT_EQ(f.PC->currentWidget(), f.TSR);
        f.tDBG->fieldByName(u"YAS").setValue(26);
        f.BtnKaydet->click();
        result = d.result();
        return result;
    });
    // SelectedValue is shared by every form. It is cleared first, so the "2" checked below can
    // only come from this save.
    TFStdAdo::SelectedValue.clear();
    // omRecord with the condition KID=2 opens ayşe's record directly. The saved record's first
    // field, KID, becomes SelectedValue.
    OpenForm(ref, omRecord, true, QStringLiteral("KID=2"));
    EXPECT_EQ(result, int(QDialog::Accepted));
    EXPECT_EQ(TFStdAdo::SelectedValue, QStringLiteral("2"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT YAS FROM KISI WHERE KID=2")).toInt(), 26);
}

TEST_F(StdFormTest, DeleteAsksForTheMarkedRowsAndTheListPrintsThroughTheOutputs) {
    TFKisi& f = show();
    // recNo 1 is ayşe, KID 2, and it becomes the one marked row.
    f.tDBG->setRecNo(1);
    // Answering No leaves all five rows. The question text gives the number of marked rows.
    ui.answerNo();
    f.DeleteRec->click();
    EXPECT_EQ(ui.questions().last(), QStringLiteral("1 Adet Seçili Kayıt Silinecektir. Emin misiniz ? "));
    EXPECT_EQ(f.tDBG->recordCount(), 5);
    // After Yes, KID 2 is gone from the table and the count line drops to 4.
    ui.answerYes();
    f.DeleteRec->click();
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM KISI WHERE KID=2")).toInt(), 0);
    EXPECT_EQ(f.LCount->text(), QStringLiteral("Toplam : 4 Kayıt"));

    // "&Listele": the output kind asked, then the list laid out from the grid and previewed.
    wireReports();
    QStringList kinds;
    QStringList shown;
    // The first dialog is the output-kind choice. Its class name is recorded and it is accepted.
    ui.answerDialog([&](QDialog& d) {
        kinds << QString::fromLatin1(d.metaObject()->className());
        return int(QDialog::Accepted);
    });
    // This answers the yes/no question asked between the two dialogs.
    ui.answerYes();
    // The second dialog is the TFCikti preview. Its lines are kept and the dialog is rejected to
    // close it.
    ui.answerDialog([&](QDialog& d) {
        shown = dynamic_cast<TFCikti&>(d).lines();
        return int(QDialog::Rejected);
    });
    f.Report->click();
    EXPECT_TRUE(ui.unexpected().isEmpty()) << ui.unexpected().join(u'|').toStdString();
    EXPECT_EQ(kinds, QStringList{QStringLiteral("tavio::TFLCTuru")});
    EXPECT_TRUE(shown.join(u'\n').contains(QStringLiteral("İSMAİL"))) << shown.join(u'\n').toStdString();
    // ayşe was deleted above, so her name must not appear in the printed list.
    EXPECT_FALSE(shown.join(u'\n').contains(QStringLiteral("ayşe"))) << "a deleted row was printed";
    EXPECT_TRUE(ui.messages(MsgIcon::Information).isEmpty())
        << ui.messages(MsgIcon::Information).join(u'|').toStdString();
    // Puts back default StdFormServices after the wiring set up by wireReports.
    stdFormServices() = StdFormServices{};
}

TEST_F(StdFormTest, DateFilterOpensOnTodayAndStepsByDay) {
    QDir().mkpath(path(QStringLiteral("Tnm")));
    {
        IniFile ini(path(QStringLiteral("Tnm/FKisi.Tnm")));
        // These two settings turn on the date filter and say that the stored dates carry a time of
        // day.
        ini.writeString(QStringLiteral("Genel"), QStringLiteral("Tarih Filitresi Aktif"),
                        QStringLiteral("1"));
        ini.writeString(QStringLiteral("Genel"),
                        QStringLiteral("Tablodaki Tarih Filtresi Alanı Saat Bilgisi İçeriyor"),
                        QStringLiteral("1"));
    }
    // Gives İSMAİL (KID 4) today's local date at 09:30. With the date box opening on today, this
    // is the only row listed.
    exec(QStringLiteral("UPDATE KISI SET TARIH=date('now','localtime') || ' 09:30:00' WHERE KID=4"));
    TFKisi& f = show();
    QLineEdit* box = f.filterBox(QStringLiteral("TARIH"));
    ASSERT_NE(box, nullptr);
    const QDate today = QDate::currentDate();
    EXPECT_EQ(box->text(), today.toString(QStringLiteral("dd.MM.yyyy")));
    EXPECT_NE(f.findChild<QWidget*>(QStringLiteral("dtpTARIH")), nullptr);
    EXPECT_EQ(names(), QStringList{QStringLiteral("İSMAİL")}); // a date-time compared by its date part
    // Up: the day before, in the box; Enter lists it.
    box->setText(QStringLiteral("02.03.2024"));
    // Up steps one day back, from 02.03.2024 to 01.03.2024. Return then lists both ŞENOL and Şen,
    // whose 10:00 time still counts as that day.
    QTest::keyClick(box, Qt::Key_Up);
    EXPECT_EQ(box->text(), QStringLiteral("01.03.2024"));
    QTest::keyClick(box, Qt::Key_Return);
    EXPECT_EQ(names(), (QStringList{QStringLiteral("ŞENOL"), QStringLiteral("Şen")}));
    // Clearing the check box lifts the date filter.
    f.cbTarihFiltreVar->click();
    EXPECT_TRUE(box->text().isEmpty());
    EXPECT_EQ(f.tDBG->recordCount(), 5);
}

TEST_F(StdFormTest, QuickSearchAndExtraFilter) {
    QDir().mkpath(path(QStringLiteral("Tnm")));
    {
        IniFile ini(path(QStringLiteral("Tnm/FKisi.Tnm")));
        // ADI is listed first, so the quick search works on ADI and its button shows the label
        // "Adı".
        ini.writeString(QStringLiteral("Alanlar"), QStringLiteral("ADI"), QStringLiteral("Adı,120"));
        ini.writeString(QStringLiteral("Alanlar"), QStringLiteral("YAS"), QStringLiteral("Yaş,40"));
    }
    TFKisi& f = show();
    EXPECT_EQ(f.LBul->text(), QStringLiteral("ADI"));
    EXPECT_EQ(f.BBul->text(), QStringLiteral("&Bul  Adı"));
    f.EAra->setText(QStringLiteral("AYŞ"));
    // Bul finds "AYŞ" in ayşe regardless of case. The grid then selects only the current row.
    f.Bul();
    EXPECT_EQ(f.tDBG->fieldByName(u"ADI").asString(), QStringLiteral("ayşe"));
    EXPECT_EQ(f.DBG->selectedRows(), QList<int>{f.tDBG->recNo()});

    // The extra filter is a condition; a statement separator is refused and the list stays.
    ui.answerInput(QStringLiteral("YAS > 40"));
    f.SBEkFilitre->click();
    EXPECT_EQ(f.tDBG->recordCount(), 2);
    EXPECT_TRUE(f.EkFilitre->isVisibleTo(&f));
    // Text with a statement separator is refused. The list, ExtraFilter and the table all stay as
    // they were.
    ui.answerInput(QStringLiteral("1=1; DELETE FROM KISI"));
    f.SBEkFilitre->click();
    EXPECT_EQ(f.tDBG->recordCount(), 2);
    EXPECT_EQ(f.ExtraFilter, QStringLiteral("YAS > 40"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM KISI")).toInt(), 5);
}

TEST_F(StdFormTest, ExtraFilterIsOneExpressionThatReadsNoUserOrSettingRow) {
    TFKisi& f = show();
    QStringList seen;
    // The existing willExecute hook is kept aside and replaced with one that records every SQL
    // text. The hook is restored at the end of the test.
    const auto monitor = sdm->DB.willExecute;
    sdm->DB.willExecute = [&](const QString& sql) { seen << sql; };
    const char* const refused[] = {
        // Quotes inside names never hide a statement separator or a comment.
        "EXISTS (SELECT 1 AS [x']); DELETE FROM KISI; --'",
        "EXISTS (SELECT 1 AS \"x'\"); DELETE FROM KISI; --'",
        "EXISTS (SELECT 1 AS [x]]']); DELETE FROM KISI; --'",
        // Nothing of the user and settings tables, through any sub-query.
        "KID IN (SELECT USERID FROM [USER])",
        "ADI IN (SELECT VALUESTR FROM CONFIG)",
        "1=0 UNION SELECT USERID,KODU,SIFRESI,NULL,NULL,NULL,NULL,NULL FROM [USER]",
        "YAS > 40 ORDER BY 1",
        "YAS > 40 -- yorum",
    };
    for (const char* text : refused) {
        // The messages and the executed SQL are cleared for each attempt, so exactly one "Ek
        // filtre" message and that attempt's SQL are checked.
        ui.clear();
        seen.clear();
        ui.answerInput(QString::fromUtf8(text));
        f.SBEkFilitre->click();
        EXPECT_TRUE(f.ExtraFilter.isEmpty()) << text;
        EXPECT_EQ(f.tDBG->recordCount(), 5) << text;
        const QStringList shown = ui.texts();
        ASSERT_EQ(shown.size(), 1) << text;
        EXPECT_TRUE(shown[0].startsWith(QStringLiteral("Ek filtre")))
            << text << ": " << shown[0].toStdString();
        // No executed statement contained DELETE or [USER], so every refused text was stopped
        // before it reached the database.
        for (const QString& sql : seen)
            EXPECT_FALSE(sql.contains(QStringLiteral("DELETE")) || sql.contains(QStringLiteral("[USER]")))
                << sql.toStdString();
    }
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM KISI")).toInt(), 5);
    // A condition with quotes and sub-queries of allowed tables still filters.
    ui.answerInput(
        QStringLiteral("ADI <> 'O''Neil; --' AND UYRUK IN (SELECT KODU FROM UYRUK WHERE ADI = 'TÜRKİYE')"));
    f.SBEkFilitre->click();
    EXPECT_EQ(f.tDBG->recordCount(), 2);
    sdm->DB.willExecute = monitor;
}

TEST_F(StdFormTest, GenericListIsNamedAfterItsTableAndRunsItsFunctions) {
    // CRMSORU gets two rows, so deleting the second through the menu can be counted.
    exec(QStringLiteral(
        "INSERT INTO CRMSORU (CRMSORUID, SORU) VALUES (1, 'Memnun musunuz?'), (2, 'Tekrar gelir misiniz?')"));
    QDir().mkpath(path(QStringLiteral("Tnm")));
    // In the "Fonksiyonlar" section, the key becomes a menu item's text and the value is the SQL
    // that the item runs.
    IniFile(path(QStringLiteral("Tnm/FCRMSORU.Tnm")))
        .writeString(QStringLiteral("Fonksiyonlar"), QStringLiteral("İkinciyi Sil"),
                     QStringLiteral("DELETE FROM CRMSORU WHERE CRMSORUID=2"));
    // The generic list is named F plus the table and captioned with the table name. Triggering its
    // only menu action runs the delete, and the list shows one row.
    ui.answerDialog([&](QDialog& d) {
        auto& f = static_cast<TFStdAdo&>(d);
        EXPECT_EQ(f.objectName(), QStringLiteral("FCRMSORU"));
        EXPECT_EQ(f.caption(), QStringLiteral("CRMSORU Listesi"));
        f.show();
        EXPECT_EQ(f.tDBG->recordCount(), 2);
        const auto actions = f.StdMenu->actions();
        EXPECT_EQ(actions.size(), 1);
        if (!actions.isEmpty()) {
            EXPECT_EQ(actions[0]->text(), QStringLiteral("İkinciyi Sil"));
            actions[0]->trigger();
        }
        EXPECT_EQ(f.tDBG->recordCount(), 1);
        return int(QDialog::Accepted);
    });
    EXPECT_EQ(OpenGenericList(QStringLiteral("CRMSORU")), int(QDialog::Accepted));
    // Opening the generic list wrote its definition file, with an entry for SORU.
    EXPECT_TRUE(IniFile(path(QStringLiteral("Tnm/FCRMSORU.Tnm")))
                    .hasKey(QStringLiteral("Alanlar"), QStringLiteral("SORU")));
}

TEST_F(StdFormTest, KeysMoveRowsStartTheCalculatorAndMoveOnWithEnter) {
    form = std::make_unique<TFKisi>();
    form->setObjectName(QStringLiteral("FKisi"));
    auto* panel = qobject_cast<QBoxLayout*>(form->Panel3->layout());
    auto* date = new QDateEdit(form->Panel3);
    auto* combo = new QComboBox(form->Panel3);
    combo->addItems({QStringLiteral("Bir"), QStringLiteral("İki")});
    auto* spin = new QSpinBox(form->Panel3);
    auto* memo = new QPlainTextEdit(form->Panel3);
    // Each widget is inserted at index 1, right after EAdi, so the layout order ends up as memo,
    // spin, combo, date.
    for (QWidget* w : std::initializer_list<QWidget*>{date, combo, spin, memo})
        panel->insertWidget(1, w);
    form->nations.open();
    form->show();
    TFKisi& f = *form;
    // Key events and hasFocus need an active window.
    f.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f));

    // Home and End go to the first and last row, from the grid and from the quick-search box.
    f.DBG->setFocus();
    f.tDBG->setRecNo(2);
    QTest::keyClick(f.DBG, Qt::Key_End);
    // End goes to recNo 4, the last of the five zero-based rows, and Home goes to 0.
    EXPECT_EQ(f.tDBG->recNo(), 4);
    QTest::keyClick(f.DBG, Qt::Key_Home);
    EXPECT_EQ(f.tDBG->recNo(), 0);
    f.EAra->setFocus();
    QTest::keyClick(f.EAra, Qt::Key_End);
    EXPECT_EQ(f.tDBG->recNo(), 4);

    // Ctrl+Shift+F12 starts the calculator from the form itself.
    sdm->WriteConfig("Sistem", QStringLiteral("Hesap Makinesi Programı"), path(QStringLiteral("yok/hesap")));
    QTest::keyClick(f.DBG, Qt::Key_F12, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(ui.messages(MsgIcon::Information).value(0),
              QStringLiteral("Hesap makinesi başlatılamadı: ") + path(QStringLiteral("yok/hesap")));

    // On the record page Enter moves on from every kind of input; a memo keeps it.
    f.EditRec->click();
    ASSERT_EQ(f.PC->currentWidget(), f.TSR);
    for (QWidget* w : std::initializer_list<QWidget*>{f.EAdi, date, combo, spin}) {
        w->setFocus();
        ASSERT_TRUE(w->hasFocus()) << w->metaObject()->className();
        // The key is sent to the application's focus widget, the one that actually receives typed
        // keys.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        EXPECT_FALSE(w->hasFocus()) << w->metaObject()->className();
    }
    memo->setFocus();
    // A memo takes Return as a new line and keeps focus, and the form stays on the same page.
    QTest::keyClick(memo, Qt::Key_Return);
    EXPECT_TRUE(memo->hasFocus());
    EXPECT_EQ(memo->toPlainText(), QStringLiteral("\n"));
    EXPECT_EQ(f.PC->currentWidget(), f.TSR);
}

TEST_F(StdFormTest, DateColumnsAndEditsAreTypedThroughTheDateMask) {
    TFKisi& f = show();
    const TField& tarih = f.tDBG->fieldByName(u"TARIH");
    // The field stores its mask in one form, while the grid editor and the data-aware edit below
    // both use "00.00.9999;_".
    EXPECT_EQ(tarih.editMask, QStringLiteral("!99/99/0000;1;_"));
    EXPECT_TRUE(f.tDBG->fieldByName(u"ADI").editMask.isEmpty());
    // The list grid's cell editor: a date over a value with a time of day keeps the time.
    f.tDBG->setRecNo(2);
    const QModelIndex cell = f.DBG->dataModel()->index(2, f.DBG->dataModel()->columnOfField(u"TARIH"));
    ASSERT_TRUE(cell.isValid());
    f.DBG->setCurrentIndex(cell);
    f.DBG->edit(cell);
    auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    // If the focus widget is not a line edit, the editor is looked up inside the grid's viewport.
    if (!editor) editor = f.DBG->viewport()->findChild<QLineEdit*>();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->inputMask(), QStringLiteral("00.00.9999;_"));
    EXPECT_EQ(editor->text(), QStringLiteral("01.03.2024"));
    editor->setText(QStringLiteral("15.05.2024"));
    QTest::keyClick(editor, Qt::Key_Return);
    QApplication::processEvents(); // the grid takes the typed date after the key
    // post writes the edit. The new date keeps the old 10:00 time.
    f.tDBG->post();
    EXPECT_EQ(scalar(QStringLiteral("SELECT TARIH FROM KISI WHERE KID=3")).toString(),
              QStringLiteral("2024-05-15 10:00:00"));

    // A data-aware edit of a masked field takes the mask; all blanks are no date.
    f.tDBG->setRecNo(0);
    f.EditRec->click();
    ASSERT_EQ(f.tDBG->state(), TDDSet::State::Edit);
    // An edit made after the form is set up still takes the mask from the TARIH field.
    auto* edit = new TDBEdit(f.Panel3);
    edit->setDataSource(f.dsDBG);
    edit->setDataField(QStringLiteral("TARIH"));
    edit->show();
    EXPECT_EQ(edit->inputMask(), QStringLiteral("00.00.9999;_"));
    EXPECT_EQ(edit->text(), QStringLiteral("01.03.2024"));
    edit->selectAll();
    // Deleting all of the text leaves only mask blanks. commit accepts this and stores null.
    QTest::keyClick(edit, Qt::Key_Delete);
    EXPECT_TRUE(edit->commit());
    EXPECT_TRUE(f.tDBG->fieldByName(u"TARIH").isNull());
    // Cancels the edit left open on ŞENOL.
    f.BtnVazgec->click();
}

} // namespace

#include "TFStdAdoTest.moc"
