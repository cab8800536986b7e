// Looked-up columns of the standard form's grids open their list by themselves, on a real
// embedded database, shown offscreen.
#include "common/SessionFixture.h"
#include "framework/data/TDDSet.h"
#include "framework/data/TDataSource.h"
#include "framework/forms/TFStdAdo.h"
#include "framework/widgets/TDBGrid.h"
#include "platform/IniFile.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>
#include <QTest>

using namespace tavio;
using namespace tavio::test;

namespace {

// Guests with the nationalities of their companions in the record-page grid.
class TFKafile : public TFStdAdo {
public:
    // Sets up two grids: the list grid on `TKAFILE` looks up `UYRUKADI` from `nations` by
    // `KODU`→`ADI`. The record-page dataset `people` looks up `ULKE` the same way. `nations` is
    // opened before both lookups are defined, and `dsRDBD` binds `people` to the record grid.
    TFKafile() {
        setObjectName(QStringLiteral("FKafile"));
        setCaption(QStringLiteral("Kafileler"));
        tDBG->eTableName = QStringLiteral("TKAFILE");
        tDBG->eOrder = QStringLiteral("KID");
        nations.eTableName = QStringLiteral("UYRUK");
        nations.open();
        tDBG->addLookupField(QStringLiteral("UYRUKADI"), QStringLiteral("UYRUK"), &nations,
                             QStringLiteral("KODU"), QStringLiteral("ADI"), 30);
        people.eTableName = QStringLiteral("TKISI");
        people.eOrder = QStringLiteral("PID");
        people.addLookupField(QStringLiteral("ULKE"), QStringLiteral("UYRUK"), &nations,
                              QStringLiteral("KODU"), QStringLiteral("ADI"), 30);
        dsRDBD = new TDataSource(&people, this);
        new QLabel(QStringLiteral("Kafile"), Panel3);
    }
    TDDSet nations, people;
};

class LookupColumns : public SessionFixture {
protected:
    void SetUp() override {
        SessionFixture::SetUp();
        startSession();
        // `UYRUK` is replaced by three known rows so the list's items can be checked exactly. The
        // `NULL` nationalities of Paris and Anna are the empty cells the tests open.
        exec(QStringLiteral("DELETE FROM UYRUK"));
        exec(QStringLiteral("INSERT INTO UYRUK (KODU, ADI) VALUES ('TC', 'TÜRKİYE'), ('DE', 'ALMANYA'), "
                            "('FR', 'FRANSA')"));
        exec(QStringLiteral(
            "CREATE TABLE TKAFILE (KID INTEGER PRIMARY KEY, ADI NVARCHAR(30), UYRUK NVARCHAR(5))"));
        exec(QStringLiteral(
            "CREATE TABLE TKISI (PID INTEGER PRIMARY KEY, ADI NVARCHAR(30), UYRUK NVARCHAR(5))"));
        exec(QStringLiteral("INSERT INTO TKAFILE VALUES (1, 'Berlin', 'DE'), (2, 'Paris', NULL)"));
        exec(QStringLiteral("INSERT INTO TKISI VALUES (1, 'Hans', 'DE'), (2, 'Anna', NULL)"));
        QDir().mkpath(path(QStringLiteral("Tnm")));
        // The record-page grid lists the name, then the nationality, which opens by itself.
        IniFile tnm(path(QStringLiteral("Tnm/FKafile.tnm")));
        tnm.writeString(QStringLiteral("Record Form Detay Alanlar"), QStringLiteral("ADI"),
                        QStringLiteral("Adı,120"));
        tnm.writeString(QStringLiteral("Record Form Detay Alanlar"), QStringLiteral("ULKE"),
                        QStringLiteral("Uyruk,120"));
    }
    void TearDown() override {
        // The form is destroyed before the base teardown, while the session it uses still exists.
        form.reset();
        SessionFixture::TearDown();
    }
    TFKafile& show() {
        // The form is rebuilt for each test and events are processed, so layout and initial
        // opening are done before any assertion.
        form = std::make_unique<TFKafile>();
        form->resize(900, 700);
        form->show();
        QApplication::processEvents();
        return *form;
    }
    static QComboBox* openList(TDBGrid* grid, int row, int column) {
        // Returns the combo box placed on that cell as an index widget, or `nullptr` when the cell
        // has none or holds another widget type.
        return qobject_cast<QComboBox*>(grid->indexWidget(grid->dataModel()->index(row, column)));
    }
    static QStringList items(const QComboBox* box) {
        QStringList r;
        for (int i = 0; i < box->count(); ++i)
            r << box->itemText(i);
        return r;
    }
    std::unique_ptr<TFKafile> form;
};

TEST_F(LookupColumns, RecordGridOpensTheAutomaticColumnWhileItIsEmpty) {
    TFKafile& f = show();
    ASSERT_EQ(f.AutoOpenColumn, QStringLiteral("ULKE"));
    // Clicking `EditRec` must switch the page control to the record page `TSR`, where `RDBD` shows
    // the two `people` rows.
    f.EditRec->click();
    ASSERT_EQ(f.PC->currentWidget(), f.TSR);
    ASSERT_TRUE(f.people.active());
    ASSERT_EQ(f.people.recordCount(), 2);
    EXPECT_TRUE(f.RDBD->isEditable());
    // The widths of the definition file outlast the opening of the grid's dataset.
    EXPECT_EQ(f.RDBD->horizontalHeader()->sectionSize(0), 120);
    const int ulke = f.RDBD->dataModel()->columnOfField(u"ULKE");
    ASSERT_EQ(ulke, 1);

    // Hans has a nationality: entering his cell opens nothing.
    f.RDBD->setCurrentIndex(f.RDBD->dataModel()->index(0, 0));
    f.RDBD->setCurrentIndex(f.RDBD->dataModel()->index(0, ulke));
    EXPECT_EQ(openList(f.RDBD, 0, ulke), nullptr);

    // Anna has none: her cell opens as a list of the nationalities, sorted by name, shown at once.
    f.RDBD->setCurrentIndex(f.RDBD->dataModel()->index(1, 0));
    f.RDBD->setCurrentIndex(f.RDBD->dataModel()->index(1, ulke));
    QComboBox* box = openList(f.RDBD, 1, ulke);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(items(box),
              (QStringList{QStringLiteral("ALMANYA"), QStringLiteral("FRANSA"), QStringLiteral("TÜRKİYE")}));
    EXPECT_TRUE(box->view()->isVisible());
    // The lookup dataset's current record must match the shown name, so the list is aligned with
    // `nations`.
    EXPECT_EQ(f.nations.fieldByName(u"ADI").asString(), f.nations.valueAt(f.nations.recNo(), 1).toString());

    // Choosing one sets the key field.
    box->hidePopup();
    box->setCurrentIndex(1);
    Q_EMIT box->activated(1);
    QApplication::processEvents();
    EXPECT_EQ(f.people.valueAt(1, f.people.fieldByName(u"UYRUK")).toString(), QStringLiteral("FR"));
}

// An editable grid alone opens nothing on Paris's empty cell; the list appears only after
// `tDBG->edit()` puts the dataset into editing.
TEST_F(LookupColumns, ListGridOpensALookedUpColumnOnlyWhileTheListIsEdited) {
    TFKafile& f = show();
    f.DBG->setEditable(true);
    const int column = f.DBG->dataModel()->columnOfField(u"UYRUKADI");
    ASSERT_GE(column, 1);
    f.DBG->setCurrentIndex(f.DBG->dataModel()->index(1, 0));
    f.DBG->setCurrentIndex(f.DBG->dataModel()->index(1, column));
    EXPECT_EQ(openList(f.DBG, 1, column), nullptr);

    f.DBG->setCurrentIndex(f.DBG->dataModel()->index(1, 0));
    f.tDBG->edit();
    f.DBG->setCurrentIndex(f.DBG->dataModel()->index(1, column));
    QComboBox* box = openList(f.DBG, 1, column);
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->view()->isVisible());
    box->hidePopup();
    // Index 0 is ALMANYA, so the key field becomes "DE".
    box->setCurrentIndex(0);
    Q_EMIT box->activated(0);
    QApplication::processEvents();
    EXPECT_EQ(f.tDBG->fieldByName(u"UYRUK").asString(), QStringLiteral("DE"));
}

// A picture of the record page with the automatic column's list open, for looking at it: written
// only when TAVIO_SHOT_DIR names a folder (run under Xvfb with QT_QPA_PLATFORM=xcb).
TEST_F(LookupColumns, ScreenshotOfTheOpenList) {
    const QString folder = qEnvironmentVariable("TAVIO_SHOT_DIR");
    if (folder.isEmpty()) GTEST_SKIP() << "TAVIO_SHOT_DIR is not set";
    TFKafile& f = show();
    f.move(0, 0);
    f.EditRec->click();
    // The waits give the offscreen or virtual display time to paint the page and the open popup
    // before grabbing.
    QTest::qWait(200);
    const int ulke = f.RDBD->dataModel()->columnOfField(u"ULKE");
    f.RDBD->setFocus();
    f.RDBD->setCurrentIndex(f.RDBD->dataModel()->index(1, 0));
    f.RDBD->setCurrentIndex(f.RDBD->dataModel()->index(1, ulke));
    QTest::qWait(400);
    QDir().mkpath(folder);
    // The grab copies a 900×700 region from the screen origin, which is why the form was moved to
    // (0, 0).
    ASSERT_TRUE(QGuiApplication::primaryScreen()
                    ->grabWindow(0, 0, 0, 900, 700)
                    .save(QDir(folder).filePath(QStringLiteral("lookup-list.png"))));
}

} // namespace
