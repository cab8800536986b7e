/*
 * Tests for the report design editor and for the designer form built around it. The first two
 * tests drive a DesignEditor directly: bands are kept in print order, object edits are undone step
 * by step, and hit testing works over the stacked bands. The form tests start a session and then
 * work through the form's public editor member. After each change of the selected band they call
 * refresh() so that the dataset box matches that band. They also cover keys, a mouse drag, the
 * apply button, a save and reload, and the refusal of a file that is not a design.
 */
#include "common/SessionFixture.h"
#include "framework/reports/DesignEditor.h"
#include "framework/reportscreens/TFReportDesigner.h"

#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

using namespace tavio;

namespace {

// Collects band names in the order bands() returns them, so each expectation reads as the print
// order the editor keeps.
QStringList bandNames(const DesignEditor& e) {
    QStringList names;
    for (const ReportBand& b : e.bands())
        names << b.name;
    return names;
}

// Bands are added out of print order. Each one comes back in its fixed place and is named by its
// kind with the count 1, because it is the first of its kind.
TEST(DesignEditor, BandsKeepPrintOrderAndStepsUndo) {
    DesignEditor e;
    e.reset(ReportDesign(), QString());
    e.addBand(BandKind::MasterData);
    e.addBand(BandKind::PageFooter);
    e.addBand(BandKind::ReportTitle);
    e.addBand(BandKind::GroupHeader);
    e.addBand(BandKind::GroupFooter);
    EXPECT_EQ(bandNames(e), (QStringList{QStringLiteral("ReportTitle1"), QStringLiteral("GroupHeader1"),
                                         QStringLiteral("MasterData1"), QStringLiteral("GroupFooter1"),
                                         QStringLiteral("PageFooter1")}));
    // Index 2 of the sorted list is MasterData1. New objects go into the band this field selects.
    e.band = 2;
    e.addObject(ObjectKind::Text, {10, 2});
    e.addObject(ObjectKind::Text, {200, 2});
    ASSERT_NE(e.selectedObject(), nullptr);
    EXPECT_EQ(e.selectedObject()->name, QStringLiteral("Memo2"));
    // The requested x would be 200 - 500 = -300, which is clamped to 0. The y goes from 2 + 3 to
    // 5.
    e.moveSelected(-500, 3); // kept inside the page
    EXPECT_EQ(e.selectedObject()->rect.topLeft(), QPointF(0, 5));
    // The size is 100 x 16 plus (20, 4), which gives 120 x 20.
    e.resizeSelected(20, 4);
    EXPECT_EQ(e.selectedObject()->rect.size(), QSizeF(120, 20));
    e.changeSelected([](ReportObject& o) { o.bold = true; });
    e.deleteSelected();
    // Deleting the selected Memo2 leaves only Memo1 in the band.
    EXPECT_EQ(e.bands()[2].objects.size(), 1u);
    // Undo walks back: the delete, the bold, the size, the move.
    ASSERT_TRUE(e.undo());
    EXPECT_TRUE(e.bands()[2].objects[1].bold);
    // After the delete and the bold are undone, these three undo the size, the move, and then
    // presumably something before them. The rect is checked against the place where the object was
    // added.
    e.undo();
    e.undo();
    e.undo();
    EXPECT_EQ(e.bands()[2].objects[1].rect, QRectF(200, 2, 100, 16));
    // undo() returns false once the history is used up. The history reaches back through the
    // objects and the band additions, so the band list ends empty.
    while (e.undo()) {
    }
    EXPECT_TRUE(e.bands().empty());
}

// Each band is drawn below a caption strip of height BandCaption. The top of band 1 is therefore
// two captions plus the 60 units of the title band above it.
TEST(DesignEditor, HitTestFollowsBandsAndObjects) {
    DesignEditor e;
    e.reset(ReportDesign(), QString());
    e.addBand(BandKind::ReportTitle); // 60 high
    e.addBand(BandKind::MasterData);  // 20 high
    e.addObject(ObjectKind::Text, {10, 2});
    int band = -1, object = -1;
    const double top = e.bandTop(1);
    EXPECT_DOUBLE_EQ(top, DesignEditor::BandCaption * 2 + 60);
    // Five units into band 1 at x = 20 falls inside Memo1, which spans x 10 to 110. So the object
    // index is 0.
    e.hitTest(QPointF(20, top + 5), &band, &object);
    EXPECT_EQ(band, 1);
    EXPECT_EQ(object, 0);
    // x = 300 lies past the right edge of Memo1. The band is still found, but the object index is
    // -1.
    e.hitTest(QPointF(300, top + 5), &band, &object);
    EXPECT_EQ(band, 1);
    EXPECT_EQ(object, -1);
    // y = 30 lies within band 0, the report title, so the band index is 0 and no object is checked
    // here.
    e.hitTest(QPointF(20, 30), &band, &object);
    EXPECT_EQ(band, 0);
}

using DesignerForm = test::SessionFixture;

// A detail band prints under the master band (group footers after both) and reads frDB2 until
// another dataset is chosen for it.
TEST_F(DesignerForm, DetailBandFollowsTheMasterAndItsDatasetIsChosen) {
    // The session is started before the form is built; the form works on its editor member.
    startSession();
    TFReportDesigner form;
    form.editor.addBand(BandKind::MasterData);
    form.editor.addBand(BandKind::GroupFooter);
    form.editor.addBand(BandKind::DetailData);
    // The detail band is placed between the master band and the group footer, whatever order they
    // were added in.
    EXPECT_EQ(bandNames(form.editor),
              (QStringList{QStringLiteral("MasterData1"), QStringLiteral("DetailData1"),
                           QStringLiteral("GroupFooter1")}));
    // Index 1 is DetailData1. refresh() updates the dataset box from the selected band.
    form.editor.band = 1;
    form.refresh();
    EXPECT_TRUE(form.cbDataSet->isEnabled());
    EXPECT_EQ(form.cbDataSet->currentText(), QStringLiteral("frDB2"));
    // Changing the box text writes the dataset straight into the band, with no separate apply
    // step.
    form.cbDataSet->setCurrentText(QStringLiteral("frDB3"));
    EXPECT_EQ(form.editor.bands()[1].dataSet, QStringLiteral("frDB3"));
    // The group footer has no dataset, so after refresh the box is disabled.
    form.editor.band = 2;
    form.refresh();
    EXPECT_FALSE(form.cbDataSet->isEnabled());
    // The dataset change was recorded as its own undo step, so one undo restores frDB2.
    ASSERT_TRUE(form.editor.undo());
    EXPECT_EQ(form.editor.bands()[1].dataSet, QStringLiteral("frDB2"));
}

TEST_F(DesignerForm, KeysMoveAndSizeTheSelectionAndTheDesignIsSaved) {
    startSession();
    QTemporaryDir dir;
    TFReportDesigner form;
    form.editor.addBand(BandKind::MasterData);
    form.editor.addObject(ObjectKind::Text, {10, 2});
    form.refresh();
    form.show();
    DesignCanvas* canvas = form.canvas();
    canvas->setFocus();
    // Working from the expected rect: Right moves x by 1 (10 to 11), Ctrl+Down moves y by 8 (2 to
    // 10), and Shift+Right widens the object by 1 (100 to 101).
    QTest::keyClick(canvas, Qt::Key_Right);
    QTest::keyClick(canvas, Qt::Key_Down, Qt::ControlModifier);
    QTest::keyClick(canvas, Qt::Key_Right, Qt::ShiftModifier);
    EXPECT_EQ(form.editor.selectedObject()->rect, QRectF(11, 10, 101, 16));
    // Ctrl+Z on the canvas undoes only the last step, the widening.
    QTest::keyClick(canvas, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(form.editor.selectedObject()->rect, QRectF(11, 10, 100, 16));
    // Mouse: the object is dragged by 30 units.
    const QPoint at(8 + 20, 8 + int(form.editor.bandTop(0)) + 16);
    // The press lands inside the selected object. Dragging it 30 units to the right moves x from
    // 11 to 41.
    QTest::mousePress(canvas, Qt::LeftButton, {}, at);
    QTest::mouseMove(canvas, at + QPoint(30, 0));
    QTest::mouseRelease(canvas, Qt::LeftButton, {}, at + QPoint(30, 0));
    EXPECT_EQ(form.editor.selectedObject()->rect.x(), 41);
    // The text and name are typed into the property editors. They reach the object only when
    // BtnUygula is clicked.
    form.edText->setPlainText(QStringLiteral("[frDB.\"ADI\"]"));
    form.edName->setText(QStringLiteral("Unvan1"));
    form.findChild<QPushButton*>(QStringLiteral("BtnUygula"))->click();
    const QString file = dir.filePath(QStringLiteral("T.FR3"));
    // The design is saved and then reloaded from disk, which shows that the applied name and text
    // were written.
    ASSERT_TRUE(form.saveFile(file));
    const ReportDesign back = ReportDesign::load(file);
    ASSERT_NE(back.findObject(u"Unvan1"), nullptr);
    EXPECT_EQ(back.findObject(u"Unvan1")->text, QStringLiteral("[frDB.\"ADI\"]"));

    // A foreign file is refused and the open design stays.
    QFile foreign(dir.filePath(QStringLiteral("X.FR3")));
    // This file is plain text whose content the design loader is expected to reject.
    ASSERT_TRUE(foreign.open(QIODevice::WriteOnly));
    foreign.write("object frReport: TfrReport\nend\n");
    foreign.close();
    // The refused open shows exactly one error and leaves the current design untouched.
    EXPECT_FALSE(form.openFile(foreign.fileName()));
    EXPECT_EQ(ui.messages(MsgIcon::Error).size(), 1);
    EXPECT_NE(form.editor.design.findObject(u"Unvan1"), nullptr);
    form.editor.reset(ReportDesign(), QString()); // nothing to ask on close
}

} // namespace
