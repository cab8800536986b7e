// Pictures of the standard form's question about an unsaved detail row and of the workbench's
// "SQL Olustur", for looking at them: written only when TAVIO_SHOT_DIR names a folder (run under
// Xvfb with QT_QPA_PLATFORM=xcb). The questions are the desktop's own message boxes.
#include "common/SessionFixture.h"
#include "framework/data/TDDSet.h"
#include "framework/data/TDataSource.h"
#include "framework/forms/TFAlanSec.h"
#include "framework/forms/TFStdAdo.h"
#include "framework/reportscreens/TFRaporTas.h"
#include "platform/QtInteraction.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QListWidget>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>

using namespace tavio;
using namespace tavio::test;

namespace {

// The whole fixture is skipped when TAVIO_SHOT_DIR is empty. The skip happens before the folder is
// made or a session is started.
class StdFormScreenshot : public SessionFixture {
protected:
    void SetUp() override {
        SessionFixture::SetUp();
        folder = qEnvironmentVariable("TAVIO_SHOT_DIR");
        if (folder.isEmpty()) GTEST_SKIP() << "TAVIO_SHOT_DIR is not set";
        QDir().mkpath(folder);
        startSession();
    }
    // The whole screen, with the windows and the box on it.
    void shoot(const QString& name) {
        // Pending events are run and there is a 200 ms wait so the windows and boxes are painted
        // before the grab.
        QApplication::processEvents();
        QTest::qWait(200);
        // grabWindow(0) takes the whole screen; the image format follows the file name's
        // extension.
        EXPECT_TRUE(QGuiApplication::primaryScreen()->grabWindow(0).save(QDir(folder).filePath(name)));
    }
    // Answers the desktop's questions as they come: the box whose text begins with a key gets
    // its button, after its picture when one is named.
    struct Reply {
        QString text, shot;
        QMessageBox::StandardButton button;
    };
    // Every 300 ms the timer looks at the active modal widget. Any unanswered message box whose
    // text starts with a key is tagged, optionally photographed and answered, so one reply can
    // serve several boxes.
    void answerBoxes(const QList<Reply>& replies) {
        // Parented to watcher, so the timer is deleted with the fixture.
        auto* timer = new QTimer(&watcher);
        QObject::connect(timer, &QTimer::timeout, [this, timer, replies] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            // The "answered" property keeps a box that is still on screen from being handled
            // twice.
            if (!box || box->property("answered").toBool()) return;
            for (const Reply& r : replies)
                if (box->text().startsWith(r.text)) {
                    box->setProperty("answered", true);
                    // Stopped while shoot runs, because shoot processes events and waits, which
                    // would let timeouts fire in the middle of the picture.
                    timer->stop();
                    if (!r.shot.isEmpty()) shoot(r.shot);
                    timer->start();
                    // The box is closed only after its picture is taken.
                    box->button(r.button)->click();
                    return;
                }
        });
        timer->start(300);
    }
    QObject watcher;
    QString folder;
    QtInteraction desktop;
};

// A standard form with TCARI as master and THAREKET as detail, linked through dsDBD.
class TFHesap : public TFStdAdo {
public:
    TFHesap() {
        setObjectName(QStringLiteral("FHesap"));
        setCaption(QStringLiteral("Cari Hesaplar"));
        tDBG->eTableName = QStringLiteral("TCARI");
        moves.eTableName = QStringLiteral("THAREKET");
        // The data source is parented to the form and reads the moves member.
        dsDBD = new TDataSource(&moves, this);
    }
    TDDSet moves;
};

TEST_F(StdFormScreenshot, UnsavedDetailRowQuestion) {
    exec(QStringLiteral("CREATE TABLE TCARI (CID INTEGER PRIMARY KEY, ADI NVARCHAR(30))"));
    exec(QStringLiteral(
        "CREATE TABLE THAREKET (HID INTEGER PRIMARY KEY, CID INTEGER, ACIKLAMA NVARCHAR(30), BORC FLOAT)"));
    exec(QStringLiteral("INSERT INTO TCARI VALUES (1,'Ahmet Çelik'),(2,'Ayşe Güneş')"));
    exec(QStringLiteral("INSERT INTO THAREKET VALUES (1,1,'Fatura',1500),(2,1,'Ödeme',250.5)"));
    const ScopedInteraction onDesktop(desktop);
    TFHesap form;
    form.resize(900, 560);
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    // The detail is opened and its first row edited without posting, so BitBtn1 raises the
    // unsaved-changes question. Answering Yes writes the row, which the query below shows.
    form.BtnDetay->click();
    form.moves.setRecNo(0);
    form.moves.edit();
    form.moves.fieldByName(u"ACIKLAMA").setValue(QStringLiteral("Fatura düzeltildi"));
    answerBoxes({{QStringLiteral("Yaptığınız Değişiklikler"), QStringLiteral("detail-unsaved-question.png"),
                  QMessageBox::Yes}});
    form.BitBtn1->click();
    EXPECT_EQ(scalar(QStringLiteral("SELECT ACIKLAMA FROM THAREKET WHERE HID=1")).toString(),
              QStringLiteral("Fatura düzeltildi"));
}

// The workbench builds a statement for UYRUK. CreateSql opens the field picker, handled by the
// single shot, and then the message boxes listed below, in order.
TEST_F(StdFormScreenshot, WorkbenchCreatesTheStatement) {
    const ScopedInteraction onDesktop(desktop);
    TFRaporTas form;
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    form.cbTablolar->setCurrentText(QStringLiteral("UYRUK"));
    shoot(QStringLiteral("workbench-tables.png"));
    answerBoxes({{QStringLiteral("SQL Oluşturuldu"), QString(), QMessageBox::Yes},
                 {QStringLiteral("SQL Çalıştırıldı"), QStringLiteral("workbench-template-question.png"),
                  QMessageBox::Yes},
                 {QStringLiteral("Rapor Tasarımı Tamamlandı"), QString(), QMessageBox::No},
                 {QStringLiteral("Gerekli Değişiklikleri"), QStringLiteral("workbench-reminder.png"),
                  QMessageBox::Ok}});
    // The field picker: two fields chosen.
    QTimer::singleShot(400, [this] {
        // The single shot fires inside the picker's modal loop; if no picker is up at that moment,
        // it does nothing.
        auto* picker = qobject_cast<TFAlanSec*>(QApplication::activeModalWidget());
        if (!picker) return;
        // The first source row is taken twice, so two fields are chosen.
        for (int i = 0; i < 2; ++i) {
            picker->SrcList->setCurrentRow(0);
            picker->IncludeBtn->click();
        }
        shoot(QStringLiteral("workbench-field-picker.png"));
        picker->OkBtn->click();
    });
    form.CreateSql();
    shoot(QStringLiteral("workbench-created.png"));
    // The created statement is in the memo and starts with SELECT.
    EXPECT_TRUE(form.MM->toPlainText().startsWith(QStringLiteral("SELECT ")));
}

} // namespace
