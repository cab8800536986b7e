// The notification form's list print: output kind dialog, its own template on first use, the
// report; cancelling prints nothing and creates nothing.
#include "framework/data/TDDSet.h"
#include "framework/reports/TFLCTuru.h"
#include "platform/CodePage.h"
#include "platform/Paths.h"
#include "police/PoliceFixture.h"
#include "police/TFPolis.h"

#include <QButtonGroup>
#include <QFile>
#include <QPushButton>

using namespace tavio;
using tavio::test::PoliceFixture;

namespace {

class PolicePrint : public PoliceFixture {
protected:
    void SetUp() override {
        PoliceFixture::SetUp();
        guest(1, "AHMET YILMAZ");
        stay(1, "101", "ACN", {1});
        form = std::make_unique<TFPolis>(*sdm);
        form->clock = [] { return QDateTime(QDate(2026, 12, 12), QTime(10, 0)); };
    }
    // The output kind dialog answered with a kind ("&Raporla"), or closed.
    void chooseKind(int kind) {
        ui.answerDialog([kind](QDialog& d) {
            auto& k = dynamic_cast<TFLCTuru&>(d);
            if (kind < 0) return int(QDialog::Rejected);
            k.setItemIndex(kind);
            k.Raporla->click();
            return k.result();
        });
    }
    void print() { form->findChild<QPushButton*>(QStringLiteral("PrintRec"))->click(); }
    QString templatePath() const { return homePath(QStringLiteral("Tsr/FPolis.Lst")); }
    QString read(const QString& file) {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? fromCp1254(f.readAll()) : QStringLiteral("?");
    }
    std::unique_ptr<TFPolis> form;
};

TEST_F(PolicePrint, CancelPrintsAndCreatesNothing) {
    form->prepare();
    ui.clear();
    chooseKind(-1);
    print();
    EXPECT_FALSE(QFile::exists(templatePath()));
    EXPECT_TRUE(ui.unexpected().isEmpty()) << ui.unexpected().join(u'\n').toStdString();
}

TEST_F(PolicePrint, EmptyListSaysSoBeforeTouchingTheTemplate) {
    chooseKind(3);
    print();
    EXPECT_EQ(ui.messages(MsgIcon::Error), QStringList{QStringLiteral("Yazdırılacak Kayıt Yok ! ")});
    EXPECT_FALSE(QFile::exists(templatePath()));
}

TEST_F(PolicePrint, FirstPrintWritesTheTemplateLaterPrintsUseTheEditedOne) {
    form->prepare();
    ui.clear();
    chooseKind(3);
    ui.answerYes();
    ui.answerFile(path(QStringLiteral("Text/polis1.txt")));
    print();
    ASSERT_TRUE(QFile::exists(templatePath()))
        << ui.texts().join(u'\n').toStdString() << ui.unexpected().join(u'\n').toStdString();
    const QString templ = read(templatePath());
    EXPECT_TRUE(templ.startsWith(QStringLiteral("\r\n Kestrom Bilisim") + QString(71, u' ') +
                                 QStringLiteral("Tarih : [BUGUN   ]\r\n")));
    EXPECT_TRUE(templ.contains(QStringLiteral("\r\n Polis Listesi\r\n")));
    EXPECT_TRUE(templ.contains(QStringLiteral("{[>MNO")));
    EXPECT_EQ(ui.questions(), QStringList{QStringLiteral(" Yazdırılacaktır. Emin misiniz ? ")});
    const QString first = read(path(QStringLiteral("Text/polis1.txt")));
    EXPECT_TRUE(first.contains(QStringLiteral("AHMET"))) << first.toStdString();
    EXPECT_TRUE(first.contains(QStringLiteral(" Listelenen    1")));
    EXPECT_EQ(sdm->DefaultOutputKind, 3);

    // The user edits the template; the next print uses it as it is.
    QFile f(templatePath());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("Kendi Listem\r\n\r\n\r\n{[ADI      ]}\r\n");
    f.close();
    chooseKind(3);
    ui.answerYes();
    ui.answerFile(path(QStringLiteral("Text/polis2.txt")));
    print();
    const QString second = read(path(QStringLiteral("Text/polis2.txt")));
    EXPECT_TRUE(second.startsWith(QStringLiteral("Kendi Listem\r\n"))) << second.toStdString();
    EXPECT_EQ(read(templatePath()), QStringLiteral("Kendi Listem\r\n\r\n\r\n{[ADI      ]}\r\n"));
}

} // namespace
