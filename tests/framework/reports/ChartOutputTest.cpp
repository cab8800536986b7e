// The chart window says why it draws nothing, and prints through the printer dialog.
#include "common/SessionFixture.h"
#include "framework/data/TDDSet.h"
#include "framework/reportscreens/TFGrafik.h"

#include <QChartView>
#include <QComboBox>
#include <QFileInfo>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>

namespace tavio::test {
namespace {

// Every test starts a session with table TG: two text columns, ODANO and ADI, one integer column,
// KISI, and two rows.
class ChartOutput : public SessionFixture {
protected:
    void SetUp() override {
        SessionFixture::SetUp();
        startSession();
        exec("CREATE TABLE TG (ODANO NVARCHAR(5), ADI NVARCHAR(20), KISI INTEGER)");
        exec("INSERT INTO TG VALUES ('101', 'Ali', 2), ('102', 'Can', 1)");
    }
};

TEST_F(ChartOutput, NoNumberToDrawIsSaid) {
    TDDSet q;
    q.commandText = "SELECT ODANO, ADI FROM TG";
    q.open();
    // With only text columns selected there is nothing for Y: FormShow posts exactly one warning
    // and draws no series, or no chart at all.
    TFGrafik form(&q);
    form.FormShow();
    ASSERT_EQ(ui.messages(MsgIcon::Warning).size(), 1);
    EXPECT_TRUE(ui.messages(MsgIcon::Warning)[0].contains("sayısal bir alan yok"));
    EXPECT_TRUE(form.GChart->chart() == nullptr || form.GChart->chart()->series().isEmpty());
}

TEST_F(ChartOutput, PrintingAsksForThePrinter) {
    TDDSet q;
    q.commandText = "SELECT * FROM TG";
    q.open();
    TFGrafik form(&q);
    form.FormShow();
    EXPECT_TRUE(ui.messages(MsgIcon::Warning).isEmpty());
    const QString pdf = path("grafik.pdf");
    // Closing the dialog prints nothing; accepting it prints on the chosen printer.
    for (const int answer : {int(QDialog::Rejected), int(QDialog::Accepted)}) {
        // The handler turns the print dialog's printer into a PDF file writer, so the test can
        // check printing by file size. Rejected runs first, before the file exists.
        ui.answerDialog([&](QDialog& d) {
            QPrinter* p = dynamic_cast<QPrintDialog&>(d).printer();
            p->setOutputFormat(QPrinter::PdfFormat);
            p->setOutputFileName(pdf);
            return answer;
        });
        form.BtnYazdir->click();
        EXPECT_EQ(QFileInfo(pdf).size() > 0, answer == int(QDialog::Accepted));
    }
    // Any dialog the recorder did not expect fails the test.
    EXPECT_TRUE(ui.unexpected().isEmpty()) << ui.unexpected().join(u'|').toStdString();
}

} // namespace
} // namespace tavio::test
