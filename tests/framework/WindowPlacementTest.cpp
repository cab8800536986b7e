#include "framework/forms/WindowPlacement.h"
#include "common/SessionFixture.h"
#include "framework/admin/TFLogin.h"
#include "framework/forms/FormOpening.h"
#include "framework/forms/TFSimple.h"
#include "framework/forms/TForm.h"

#include <QGuiApplication>
#include <QScreen>

using namespace tavio;
using tavio::test::SessionFixture;

namespace {

class TFKonum : public TForm {
    Q_OBJECT
public:
    TFKonum() { setWindowTitle(QStringLiteral("Konum Formu")); }
};

class TFKonumBasit : public TFSimple {
    Q_OBJECT
public:
    TFKonumBasit() { setWindowTitle(QStringLiteral("Basit Konum")); }
};

QPointer<TFKonum> FKonum;
QPointer<TFKonumBasit> FKonumBasit;

class Placements : public SessionFixture {
protected:
    void SetUp() override {
        SessionFixture::SetUp();
        startSession();
        sdm->UserCode = "AYSE";
        sdm->ComputerName = "ONBURO1";
        ui.clear();
    }
    // The user moves and resizes the form, then closes it.
    void closeAt(const QRect& where, bool maximized = false) {
        ui.answerDialog([where, maximized](QDialog& d) {
            d.show();
            d.setGeometry(where);
            if (maximized) d.showMaximized();
            d.done(QDialog::Accepted);
            return int(QDialog::Accepted);
        });
    }
    // Where the form is when the opening hands it to the dialog runner.
    void lookAt(QRect& geometry, bool& maximized) {
        ui.answerDialog([&](QDialog& d) {
            geometry = d.geometry();
            maximized = d.windowState() & Qt::WindowMaximized;
            return int(QDialog::Rejected);
        });
    }
    QString stored(const QString& form) {
        return scalar("SELECT VALUESTR FROM CONFIG WHERE SECTIONSTR='ONBURO1-Pencere Konumları' AND "
                      "KEYNAME='AYSE " +
                      form + "'")
            .toString();
    }
};

} // namespace

TEST_F(Placements, FormsOpenWhereTheUserLeftThem) {
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    const QRect where(screen.left() + 30, screen.top() + 40, 520, 380);

    closeAt(where);
    OpenForm(FKonum, omList, true);
    EXPECT_EQ(stored("FKonum"), QStringLiteral("%1,%2,520,380").arg(where.left()).arg(where.top()));
    QRect seen;
    bool maximized = true;
    lookAt(seen, maximized);
    OpenForm(FKonum, omList, true);
    EXPECT_EQ(seen, where);
    EXPECT_FALSE(maximized);

    // A simple dialog opened modally keeps its place the same way.
    closeAt(where.translated(10, 10));
    OpenModal(FKonumBasit);
    lookAt(seen, maximized);
    OpenModal(FKonumBasit);
    EXPECT_EQ(seen, where.translated(10, 10));

    // Maximized forms open maximized, over their last normal size.
    closeAt(where, true);
    OpenForm(FKonum, omList, true);
    EXPECT_EQ(stored("FKonum").right(2), ",M");
    lookAt(seen, maximized);
    OpenForm(FKonum, omList, true);
    EXPECT_TRUE(maximized);

    // Another user on this computer, or this user on another computer, starts afresh.
    for (const auto& [user, computer] : {std::pair{"MEHMET", "ONBURO1"}, std::pair{"AYSE", "ONBURO2"}}) {
        sdm->UserCode = user;
        sdm->ComputerName = computer;
        lookAt(seen, maximized);
        OpenForm(FKonum, omList, true);
        EXPECT_NE(seen, where) << user << " " << computer;
        EXPECT_FALSE(maximized);
    }

    // The login dialog is centred every time: its place is not kept.
    QPointer<TFLogin> login;
    closeAt(where);
    OpenModal(login);
    EXPECT_TRUE(scalar("SELECT COUNT(*) FROM CONFIG WHERE KEYNAME LIKE '%FLogin'").toInt() == 0);
}

TEST_F(Placements, StoredValuesAreReadSafely) {
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    struct Case {
        const char* text;
        bool valid;
    } texts[] = {
        {"10,20,300,200", true},    {"10,20,300,200,M", true}, {"", false},
        {"10,20,300", false},       {"a,b,c,d", false},        {"10,20,0,200", false},
        {"10,20,300,200,X", false},
    };
    for (const Case& c : texts)
        EXPECT_EQ(parsePlacement(c.text).has_value(), c.valid) << c.text;

    // Fitting onto the screens: a window beyond every screen comes back, a huge one shrinks.
    const Placement away = fitToScreens({QRect(screen.right() + 4000, 50, 300, 200), false}, QSize());
    EXPECT_TRUE(screen.contains(away.normal));
    EXPECT_EQ(away.normal.size(), QSize(300, 200));
    const Placement huge = fitToScreens({QRect(screen.topLeft(), screen.size() * 2), false}, QSize());
    EXPECT_TRUE(screen.contains(huge.normal));
    const Placement small = fitToScreens({QRect(screen.topLeft(), QSize(50, 40)), false}, QSize(200, 100));
    EXPECT_EQ(small.normal.size(), QSize(200, 100));

    // A damaged stored value leaves the form at its own size.
    sdm->WriteStationConfig("Pencere Konumları", "AYSE FKonum", "10;20;x");
    QRect seen;
    ui.answerDialog([&](QDialog& d) {
        seen = d.geometry();
        return int(QDialog::Rejected);
    });
    OpenForm(FKonum, omList, true);
    EXPECT_NE(seen.topLeft(), QPoint(10, 20));
}

#include "WindowPlacementTest.moc"
