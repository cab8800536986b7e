// The data grid on a real guest table, shown offscreen and driven by mouse and keyboard.
#include "framework/widgets/TDBGrid.h"
#include "common/GuestData.h"

#include <QApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QPainter>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStyledItemDelegate>
#include <QTest>

using namespace tavio;
using tavio::test::GuestData;

namespace {

// The grid shows the four guests at 800×400 and is made the active window, so the mouse clicks and
// key presses below reach it.
class GridTest : public GuestData {
protected:
    void SetUp() override {
        GuestData::SetUp();
        grid.resize(800, 400);
        grid.setDataSet(&guests);
        guests.open();
        grid.show();
        grid.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&grid));
    }

    int col(const char* field) const { return grid.dataModel()->columnOfField(QString::fromLatin1(field)); }
    // The centre of a cell in viewport coordinates, where the mouse clicks land.
    QPoint cell(int row, const char* field) {
        return grid.visualRect(grid.dataModel()->index(row, col(field))).center();
    }
    // Clicks the ADI cell of the row, with optional modifiers such as Ctrl.
    void click(int row, Qt::KeyboardModifiers mods = {}) {
        QTest::mouseClick(grid.viewport(), Qt::LeftButton, mods, cell(row, "ADI"));
    }
    // Clicks the middle of the field's header section. sectionViewportPosition takes the
    // horizontal scroll into account.
    void clickTitle(const char* field) {
        QHeaderView* h = grid.horizontalHeader();
        const int c = col(field);
        QTest::mouseClick(h->viewport(), Qt::LeftButton, {},
                          QPoint(h->sectionViewportPosition(c) + h->sectionSize(c) / 2, h->height() / 2));
    }
    // Reads values in the dataset's own record order, so a sort shows up as the dataset's order
    // and not only as the grid's.
    QStringList column(const char* field) {
        QStringList r;
        for (int i = 0; i < guests.recordCount(); ++i)
            r << guests.valueAt(i, guests.fieldByName(QString::fromLatin1(field))).toString();
        return r;
    }
    QString current(const char* field) { return guests.fieldByName(QString::fromLatin1(field)).asString(); }

    TDBGrid grid;
};

// With no edit triggers, typing and F2 open no editor, no line edit gets focus and the dataset
// stays in Browse.
TEST_F(GridTest, ReadOnlyByDefault) {
    EXPECT_EQ(grid.editTriggers(), QAbstractItemView::NoEditTriggers);
    click(1);
    QTest::keyClicks(&grid, "x");
    QTest::keyClick(&grid, Qt::Key_F2);
    EXPECT_EQ(grid.indexWidget(grid.currentIndex()), nullptr);
    EXPECT_FALSE(qobject_cast<QLineEdit*>(QApplication::focusWidget()));
    EXPECT_EQ(guests.state(), TDDSet::State::Browse);
}

TEST_F(GridTest, CurrentRowFollowsTheDataSet) {
    EXPECT_EQ(grid.currentIndex().row(), 0);
    guests.setRecNo(3);
    EXPECT_EQ(grid.currentIndex().row(), 3);
    guests.first();
    EXPECT_EQ(grid.currentIndex().row(), 0);
    // An insert at the current record, row 0, adds a fifth row there. Cancel removes it and the
    // current record is again the first guest.
    guests.insert();
    EXPECT_EQ(grid.dataModel()->rowCount(), 5);
    EXPECT_EQ(grid.currentIndex().row(), 0);
    guests.cancel();
    EXPECT_EQ(grid.dataModel()->rowCount(), 4);
    EXPECT_EQ(grid.currentIndex().row(), 0);
    EXPECT_EQ(current("ADI"), QString::fromUtf8("ALİ"));
    // Closing leaves no current index; reopening puts it back on row 0.
    guests.close();
    EXPECT_FALSE(grid.currentIndex().isValid());
    guests.open();
    EXPECT_EQ(grid.currentIndex().row(), 0);
}

TEST_F(GridTest, DataSetFollowsClicksAndKeys) {
    // A click on row 2, Down to 3, then Up twice to 1, and the dataset follows each move.
    click(2);
    EXPECT_EQ(guests.recNo(), 2);
    QTest::keyClick(&grid, Qt::Key_Down);
    EXPECT_EQ(guests.recNo(), 3);
    QTest::keyClick(&grid, Qt::Key_Up);
    QTest::keyClick(&grid, Qt::Key_Up);
    EXPECT_EQ(guests.recNo(), 1);
    EXPECT_EQ(current("ADI"), QString::fromUtf8("AYŞE"));
}

TEST_F(GridTest, LeavingAnEditedRowPostsItOrStaysWhenRefused) {
    // An unposted edit on record 0 is posted when the user clicks row 3; the database then holds
    // DEĞİŞTİ for MID 1.
    guests.edit();
    guests.fieldByName(u"SOYADI").setValue(QStringLiteral("DEĞİŞTİ"));
    click(3);
    EXPECT_EQ(guests.recNo(), 3);
    EXPECT_EQ(scalar(QStringLiteral("SELECT SOYADI FROM MISAFIR WHERE MID=1")).toString(),
              QString::fromUtf8("DEĞİŞTİ"));

    // With SOYADI required and cleared, the post fails. The error message is shown and the dataset
    // stays on row 3 in Edit, with the grid's current row unchanged.
    guests.fieldByName(u"SOYADI").required = true;
    guests.edit();
    guests.fieldByName(u"SOYADI").clear();
    click(0);
    EXPECT_EQ(ui.messages(MsgIcon::Error),
              QStringList{QString::fromUtf8("SOYADI alanına bir değer girilmelidir")});
    EXPECT_EQ(guests.recNo(), 3);
    EXPECT_EQ(guests.state(), TDDSet::State::Edit);
    EXPECT_EQ(grid.currentIndex().row(), 3);
}

// The insert puts an empty row at 1 and pushes VELİ to row 3. Clicking it drops the empty row
// without posting: there are four records again, VELİ is current, and the grid row matches recNo.
TEST_F(GridTest, ClickWhileAnEmptyNewRowIsOpenLandsOnTheClickedRecord) {
    guests.setRecNo(1);
    guests.insert(); // new empty row 1; VELİ is now row 3
    ASSERT_EQ(grid.currentIndex().row(), 1);
    click(3);
    EXPECT_EQ(guests.state(), TDDSet::State::Browse);
    EXPECT_EQ(guests.recordCount(), 4);
    EXPECT_EQ(current("ADI"), QString::fromUtf8("VELİ"));
    EXPECT_EQ(grid.currentIndex().row(), guests.recNo());
}

TEST_F(GridTest, TitleClickSortsBothWaysAndReportsTheField) {
    // titleClicked carries the column and the TField, and it is emitted on every title click.
    QSignalSpy titles(&grid, &TDBGrid::titleClicked);
    guests.setRecNo(1); // KAYA stays current through the sorts
    // The first click sorts ascending with KAYA still current at row 1. The second click sorts
    // descending and moves KAYA to row 2.
    clickTitle("SOYADI");
    ASSERT_EQ(titles.count(), 1);
    EXPECT_EQ(titles.front().at(0).toInt(), col("SOYADI"));
    EXPECT_EQ(titles.front().at(1).value<TField*>(), guests.findField(u"SOYADI"));
    EXPECT_EQ(column("SOYADI"), (QStringList{"AK", "KAYA", QString::fromUtf8("ŞEN"), "YILMAZ"}));
    EXPECT_EQ(current("SOYADI"), "KAYA");
    EXPECT_EQ(grid.currentIndex().row(), 1);
    EXPECT_EQ(grid.horizontalHeader()->sortIndicatorOrder(), Qt::AscendingOrder);

    clickTitle("SOYADI");
    EXPECT_EQ(column("SOYADI"), (QStringList{"YILMAZ", QString::fromUtf8("ŞEN"), "KAYA", "AK"}));
    EXPECT_EQ(grid.currentIndex().row(), 2);
    EXPECT_EQ(grid.horizontalHeader()->sortIndicatorOrder(), Qt::DescendingOrder);

    clickTitle("MID");
    EXPECT_EQ(column("MID"), (QStringList{"1", "2", "3", "4"}));

    // The form may take title clicks over.
    grid.setSortOnTitleClick(false);
    clickTitle("SOYADI");
    EXPECT_EQ(titles.count(), 4);
    EXPECT_EQ(column("MID"), (QStringList{"1", "2", "3", "4"}));
}

TEST_F(GridTest, SeveralRowsSelectedAndActivation) {
    QSignalSpy activated(&grid, &TDBGrid::rowActivated);
    click(0);
    // Ctrl adds row 2 to the marks and makes it the current record.
    click(2, Qt::ControlModifier);
    EXPECT_EQ(grid.selectedRows(), (QList<int>{0, 2}));
    EXPECT_EQ(guests.recNo(), 2);
    // A move elsewhere keeps the marks.
    guests.setRecNo(3);
    EXPECT_EQ(grid.selectedRows(), (QList<int>{0, 2}));
    // Rows past the end are ignored: with four rows, 3 to 10 adds only row 3.
    grid.selectRows(3, 10);
    EXPECT_EQ(grid.selectedRows(), (QList<int>{0, 2, 3}));

    // Return on the current row 3 emits rowActivated(3); a double click on row 1 emits it with 1
    // and moves the dataset there.
    QTest::keyClick(&grid, Qt::Key_Return);
    ASSERT_EQ(activated.count(), 1);
    EXPECT_EQ(activated.back().front().toInt(), 3);
    click(1);
    QTest::mouseDClick(grid.viewport(), Qt::LeftButton, {}, cell(1, "ADI"));
    EXPECT_EQ(activated.back().front().toInt(), 1);
    EXPECT_EQ(guests.recNo(), 1);
}

TEST_F(GridTest, EditableGridWritesTypedText) {
    grid.setEditable(true);
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, cell(1, "SOYADI"));
    QTest::keyClicks(&grid, "Y"); // a key opens the editor with it
    auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    ASSERT_NE(editor, nullptr);
    // The editor already holds "Y" and "ENI" completes YENI. Return commits it, leaving the record
    // in Edit.
    QTest::keyClicks(editor, "ENI");
    QTest::keyClick(editor, Qt::Key_Return);
    QCoreApplication::processEvents(); // the delegate commits through a queued call
    EXPECT_EQ(guests.state(), TDDSet::State::Edit);
    EXPECT_EQ(current("SOYADI"), "YENI");
    // Moving down posts the edited row, so MID 2 reads YENI in the database.
    QTest::keyClick(&grid, Qt::Key_Down);
    EXPECT_EQ(guests.recNo(), 2);
    EXPECT_EQ(scalar(QStringLiteral("SELECT SOYADI FROM MISAFIR WHERE MID=2")).toString(), "YENI");
}

TEST_F(GridTest, DeleteOnALookupColumnClearsItsKey) {
    // The lookup field, UYRUKADI looked up through UYRUKID in nations, is added while guests is
    // closed and takes effect when it is reopened.
    guests.close();
    nations.open();
    guests.addLookupField(QStringLiteral("UYRUKADI"), QStringLiteral("UYRUKID"), &nations,
                          QStringLiteral("UYRUKID"), QStringLiteral("ADI"), 30);
    guests.open();
    grid.setEditable(true);
    grid.setCurrentIndex(grid.dataModel()->index(0, col("UYRUKADI")));
    EXPECT_EQ(grid.dataModel()->data(grid.currentIndex()).toString(), QString::fromUtf8("TÜRKİYE"));
    // Delete on a lookup cell puts the record in Edit and nulls its key field UYRUKID, so the cell
    // shows empty.
    QTest::keyClick(&grid, Qt::Key_Delete);
    EXPECT_EQ(guests.state(), TDDSet::State::Edit);
    EXPECT_TRUE(guests.fieldByName(u"UYRUKID").isNull());
    EXPECT_EQ(grid.dataModel()->data(grid.currentIndex()).toString(), "");
}

TEST_F(GridTest, ColumnWidthsComeFromTheFields) {
    // Widths come from character counts, so ADI at 20 characters is more than three times MID at
    // 4.
    grid.setColumns({{QStringLiteral("ADI"), {}, 20, {}}, {QStringLiteral("MID"), {}, 4, {}}});
    EXPECT_GT(grid.columnWidth(0), grid.columnWidth(1) * 3);
    // An empty column list shows every field, sized from the fields themselves.
    grid.setColumns({});
    EXPECT_GT(grid.columnWidth(col("SOYADI")), grid.columnWidth(col("MID")));
    // A user's widths survive a re-open of the same columns.
    grid.setColumnWidth(col("ADI"), 333);
    guests.close();
    guests.open();
    EXPECT_EQ(grid.columnWidth(col("ADI")), 333);
}

TEST_F(GridTest, LargeRegister) {
    guests.close();
    // 12504 rows: last() selects grid row 12503 and Up moves the record to 12502.
    addGuests(5, 12504);
    guests.open();
    EXPECT_EQ(grid.dataModel()->rowCount(), 12504);
    guests.last();
    EXPECT_EQ(grid.currentIndex().row(), 12503);
    QTest::keyClick(&grid, Qt::Key_Up);
    EXPECT_EQ(guests.recNo(), 12502);
}

TEST_F(GridTest, WheelMovesTheRecordWhenAsked) {
    grid.setWheelMovesRecord(true);
    // An angle delta of (0, -120) is one wheel notch down. The record moves by the system's
    // wheelScrollLines, at most 3.
    QWheelEvent down(QPointF(50, 50), grid.viewport()->mapToGlobal(QPointF(50, 50)), {}, QPoint(0, -120),
                     Qt::NoButton, {}, Qt::NoScrollPhase, false);
    QApplication::sendEvent(grid.viewport(), &down);
    EXPECT_EQ(guests.recNo(), std::min(3, QApplication::wheelScrollLines()));
}

} // namespace

// The grid draws plain cells itself; selected or not, a cell must come out as the style's own
// item drawing would make it (the grid line at its right and bottom edge aside).
TEST_F(GridTest, CellsLookAsTheStyleDrawsThem) {
    // Row 1 is the selected case; row 2 is the unselected case, drawn with its own row colours.
    grid.selectRows(1, 1);
    // Row 2 in the colours of a marked guest: its own background and text colour.
    grid.dataModel()->rowColour = [](int row) { return row == 2 ? QColor(Qt::darkGreen) : QColor(); };
    grid.dataModel()->rowTextColour = [](int row) { return row == 2 ? QColor(Qt::white) : QColor(); };
    const QStyledItemDelegate styled;
    // Several row heights, both odd and even, each with both selection states and three fields.
    for (const int height : {16, 17, 18, 19, 20, 21, 24, 27}) {
        grid.verticalHeader()->setMinimumSectionSize(10);
        grid.verticalHeader()->setDefaultSectionSize(height);
        for (const bool selected : {false, true})
            for (const char* field : {"MID", "ADI", "SOYADI"}) {
                const QModelIndex index = grid.dataModel()->index(selected ? 1 : 2, col(field));
                // The option is filled the way the view fills it: no focus frame, active window,
                // selected state only for the marked row.
                QStyleOptionViewItem option; // as the view fills it for a cell
                option.initFrom(grid.viewport());
                option.widget = &grid;
                option.font = grid.font();
                option.fontMetrics = grid.fontMetrics();
                option.showDecorationSelected = true;
                option.state &= ~QStyle::State_HasFocus;
                option.state |= QStyle::State_Active;
                if (selected) option.state |= QStyle::State_Selected;
                option.rect = QRect(QPoint(0, 0), grid.visualRect(index).size());
                ASSERT_EQ(option.rect.height(), height);
                QStyleOptionViewItem inCell = option;
                // The style's drawing is one pixel smaller at the right and bottom, leaving out
                // the grid line; only that inner area is compared.
                inCell.rect = option.rect.adjusted(0, 0, -1, -1);
                QImage drawn(option.rect.size(), QImage::Format_ARGB32_Premultiplied);
                QImage expected = drawn;
                // Both images start white, so pixels left unpainted compare equal.
                drawn.fill(Qt::white);
                expected.fill(Qt::white);
                {
                    QPainter p(&drawn);
                    grid.itemDelegate()->paint(&p, option, index);
                }
                {
                    QPainter p(&expected);
                    styled.paint(&p, inCell, index);
                }
                EXPECT_EQ(drawn.copy(inCell.rect), expected.copy(inCell.rect))
                    << field << " selected " << selected << " height " << height;
            }
    }
}

// The grid's lines lie on the right and bottom pixel of every cell and nowhere past the last row
// and column: with a hidden column, and with the list scrolled sideways.
TEST_F(GridTest, LinesOnTheLastPixelsOfEveryCell) {
    // SOYADI is hidden to check that no line is drawn for it.
    grid.setColumnHidden(col("SOYADI"), true);
    const auto check = [&](const char* state) {
        QApplication::processEvents();
        const QImage image = grid.viewport()->grab().toImage();
        const QHeaderView* h = grid.horizontalHeader();
        const QModelIndex first = grid.dataModel()->index(0, h->logicalIndexAt(0));
        // The line colour is read at the right edge of the first visible cell and must differ from
        // the base colour.
        const QRgb line = image.pixel(grid.visualRect(first).right(), grid.visualRect(first).center().y());
        const QRgb base = grid.palette().color(QPalette::Base).rgb();
        ASSERT_NE(line, base) << state;
        const auto inside = [&](int x, int y) { return image.rect().contains(x, y); };
        const int rows = grid.dataModel()->rowCount();
        for (int c = 0; c < grid.dataModel()->columnCount(); ++c) {
            if (grid.isColumnHidden(c)) continue;
            for (int r = 0; r < rows; ++r) {
                const QRect cell = grid.visualRect(grid.dataModel()->index(r, c));
                const int x = cell.center().x(), y = cell.center().y();
                // The right and bottom pixels of each visible cell must be line-coloured; pixels
                // outside the grabbed viewport are skipped.
                if (inside(cell.right(), y)) {
                    EXPECT_EQ(image.pixel(cell.right(), y), line) << state << r << c;
                }
                if (inside(x, cell.bottom())) {
                    EXPECT_EQ(image.pixel(x, cell.bottom()), line) << state << r << c;
                }
            }
        }
        // Two pixels below the last row's bottom edge lies empty space, which must be the base
        // colour across the whole width.
        const int below = grid.visualRect(grid.dataModel()->index(rows - 1, 0)).bottom() + 2;
        for (int x = 0; x < image.width(); ++x)
            EXPECT_EQ(image.pixel(x, below), base) << state << " below the last row at " << x;
        // The header length minus the scroll offset gives the last column's right edge in viewport
        // coordinates; one pixel past it must be base.
        const int pastRight = h->length() - h->offset() + 1;
        for (int y = 0; inside(pastRight, y); ++y)
            EXPECT_EQ(image.pixel(pastRight, y), base) << state << " right of the last column at " << y;
    };
    // Wide: 120 pixels of empty space to the right of the columns.
    grid.resize(grid.horizontalHeader()->length() + 120, 300);
    check("wide");
    // Narrow and scrolled by 2, so the lines are checked with a nonzero header offset.
    grid.resize(250, 300);
    grid.horizontalScrollBar()->setValue(2);
    ASSERT_GT(grid.horizontalHeader()->offset(), 0);
    check("scrolled");
}
