// The main window, the guest record page and the identity lookup dialog on the demo hotel; their
// pictures are saved when TAVIO_SHOT_DIR names a folder (for looking at the screens).
#include "common/SessionFixture.h"
#include "demo/DemoHotel.h"
#include "framework/data/TDDSet.h"
#include "framework/widgets/TDBGrid.h"
#include "hotel/TFCin.h"
#include "hotel/TFMisafir.h"
#include "police/TFTcKimlikNo.h"

#include <QPushButton>
#include <QTabWidget>
#include <QTest>

using namespace tavio;
using namespace tavio::test;

namespace {

void shot(QWidget& w, const char* name) {
    const QString dir = qEnvironmentVariable("TAVIO_SHOT_DIR");
    if (!dir.isEmpty()) w.grab().save(dir + u'/' + QLatin1String(name));
}

class Screens : public SessionFixture {
protected:
    void SetUp() override {
        SessionFixture::SetUp();
        startSession();
        exec(QStringLiteral("DELETE FROM OTEL"));
        exec(QStringLiteral("DELETE FROM PTARIH"));
        QSqlDatabase db = sdm->DB.database();
        fillDemoHotel(db, 20);
        ui.clear();
    }
};

TEST_F(Screens, MainWindowRecordPageAndLookup) {
    TFCin main;
    main.login = [] { return true; };
    main.resize(1180, 640);
    main.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&main));
    QTest::qWait(100);
    ASSERT_GT(main.tDBG->recordCount(), 10);
    // Every stay of the demo hotel shows the name of its first guest.
    for (int r = 0; r < main.tDBG->recordCount(); ++r) {
        main.tDBG->setRecNo(r);
        EXPECT_FALSE(main.tDBG->fieldByName(u"LMISAFIR1").asString().isEmpty()) << r;
    }
    main.tDBG->first();
    shot(main, "guests-main.png");

    const qint64 mid = main.tDBG->fieldByName(u"MID1").asLargeInt();
    TFMisafir form;
    form.tDBG->eFilter = QStringLiteral("MID=") + QString::number(mid);
    form.resize(1180, 760);
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    ASSERT_EQ(form.tDBG->recordCount(), 1);
    form.EditRec->click();
    EXPECT_EQ(form.PC->currentWidget(), form.TSR);
    QTest::qWait(100);
    shot(form, "guests-record.png");

    bool shown = false;
    ui.answerDialog([&](QDialog& d) {
        d.show();
        shown = QTest::qWaitForWindowExposed(&d);
        QTest::qWait(100);
        shot(d, "guests-lookup.png");
        return int(QDialog::Rejected);
    });
    form.BtnInternet->click();
    EXPECT_TRUE(shown);
    form.BtnVazgec->click();
}

} // namespace
