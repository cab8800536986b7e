// Pictures of the database-defined form and its designer, for looking at them: written only when
// TAVIO_SHOT_DIR names a folder (run under Xvfb with QT_QPA_PLATFORM=xcb).
#include "common/SessionFixture.h"
#include "framework/data/TDDSet.h"
#include "framework/forms/FormDesigner.h"
#include "framework/forms/TFStdDev.h"

#include <QApplication>
#include <QDateEdit>
#include <QDir>
#include <QMouseEvent>
#include <QPushButton>
#include <QTest>

using namespace tavio;
using namespace tavio::test;

namespace {

// The fixture adds nothing to SessionFixture. The test itself starts the session, so a skipped run
// opens none.
class StdDevScreenshot : public SessionFixture {};

TEST_F(StdDevScreenshot, DatabaseDefinedFormAndDesigner) {
    const QString folder = qEnvironmentVariable("TAVIO_SHOT_DIR");
    // Without TAVIO_SHOT_DIR the test is skipped before any table or file is made.
    if (folder.isEmpty()) GTEST_SKIP() << "TAVIO_SHOT_DIR is not set";
    startSession();
    exec(QStringLiteral("CREATE TABLE KISI (KID INTEGER PRIMARY KEY, ADI NVARCHAR(30), SEHIR NVARCHAR(20), "
                        "YAS INTEGER, TARIH DATETIME, GRUP NVARCHAR(10))"));
    const char* rows[] = {
        "'ŞENOL ÇELİK', 'İSTANBUL', 30, '2026-12-01', 'A'", "'AYŞE GÜNEŞ', 'İZMİR', 25, '2026-12-02', 'B'",
        "'ALİ ÖZTÜRK', 'ANKARA', 41, '2026-12-05', 'A'", "'İSMAİL ŞAHİN', 'BURSA', 52, '2026-12-07', 'B'",
        "'ÖZGE IŞIK', 'ANTALYA', 19, '2026-12-09', 'A'"};
    int id = 0;
    for (const char* row : rows)
        exec(QStringLiteral("INSERT INTO KISI VALUES (%1, %2)").arg(++id).arg(QString::fromUtf8(row)));
    // The form row gives the list and card titles, TARIH as the date field, GRUP as the tab field
    // with tabs A and B, ADI as required, and labels for ADI and SEHIR.
    exec(QStringLiteral(
        "INSERT INTO FORMLAR (FORMADI, CAPTION, MAXKAYIT, LBASLIK, KBASLIK, TARIHALANI, TABALAN, "
        "TABS, ZORUNLUALAN, ETIKETLER, WIDTH, HEIGHT) VALUES ('FKisiDev', 'Kişi Kartları', 100, "
        "'Kişi Listesi (FORMLAR tanımlı)', 'Kişi Kartı', 'TARIH', 'GRUP', 'A,B', 'ADI,', "
        "'ADI=Adı Soyadı;SEHIR=Şehir;', 1000, 640)"));
    TFStdDev form;
    form.setObjectName(QStringLiteral("FKisiDev"));
    form.setCaption(QStringLiteral("Kişiler"));
    form.tDBG->eTableName = QStringLiteral("KISI");
    form.tDBG->eOrder = QStringLiteral("KID");
    form.dtpIlk->setProperty("tag", 2);
    form.show();
    // The range 1 to 31 December takes in every TARIH value of the five rows, from the 1st to the
    // 9th.
    form.dtpIlk->setDate(QDate(2026, 12, 1));
    form.dtpSon->setDate(QDate(2026, 12, 31));
    form.Filitrele();
    // The wait lets the filtered list paint before it is grabbed.
    QTest::qWait(300);
    QDir().mkpath(folder);
    ASSERT_TRUE(form.grab().save(QDir(folder).filePath(QStringLiteral("stddev-list.png"))));

    form.AYenile->trigger();
    form.SetDesignMode(true);
    DesignSurface* d = form.Designer;
    QWidget* name = d->control(QStringLiteral("EADI"));
    ASSERT_NE(name, nullptr);
    const QPoint start = name->geometry().center();
    const QPoint end = start + QPoint(120, 36);
    QTest::mousePress(d, Qt::LeftButton, {}, start);
    // QTest::mouseMove sends no held button, so the drag's move event is built by hand with the
    // left button held.
    QMouseEvent move(QEvent::MouseMove, QPointF(end), QPointF(d->mapToGlobal(end)), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(d, &move);
    QTest::mouseRelease(d, Qt::LeftButton, {}, end);
    QTest::qWait(300);
    ASSERT_TRUE(form.grab().save(QDir(folder).filePath(QStringLiteral("stddev-designer.png"))));
    // The drag is only for the picture: its modified mark is cleared before design mode is left.
    d->setModified(false);
    form.SetDesignMode(false);
    form.BtnVazgec->click();
}

} // namespace
