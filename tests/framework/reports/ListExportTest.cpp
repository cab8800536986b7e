// The standard form's detail list sent to a spreadsheet or printed, and its list layout designed
// again, on a real embedded database, shown offscreen.
#include "ReportFiles.h"
#include "app/Wiring.h"
#include "common/SessionFixture.h"
#include "framework/data/TDDSet.h"
#include "framework/data/TDataSource.h"
#include "framework/forms/StdFormServices.h"
#include "framework/forms/TFStdDev.h"
#include "framework/reports/Cp1254Lines.h"
#include "framework/reportscreens/DesignedReports.h"
#include "framework/reportscreens/ExcelExport.h"
#include "framework/reportscreens/ReportOutputs.h"
#include "framework/reportscreens/TFCikti.h"
#include "framework/reportscreens/TextReport.h"
#include "platform/Paths.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>

using namespace tavio;
using namespace tavio::test;

namespace {

// Rooms with their stays on the detail page.
class TFOda : public TFStdDev {
public:
    TFOda() {
        setObjectName(QStringLiteral("FOdaListe"));
        setCaption(QStringLiteral("Odalar"));
        tDBG->eTableName = QStringLiteral("TODA");
        tDBG->eOrder = QStringLiteral("OID");
        stays.eTableName = QStringLiteral("TKONAK");
        stays.eOrder = QStringLiteral("KID");
        dsDBD = new TDataSource(&stays, this);
    }
    TDDSet stays;
};

// Each test gets a fresh session with the report screens wired in. It also gets two small tables
// whose text holds angle brackets, a tab, an ampersand, Turkish letters and a NULL price, which
// exported and printed output must carry through.
class ListExport : public SessionFixture {
protected:
    void SetUp() override {
        SessionFixture::SetUp();
        startSession();
        wireReports();
        // The real spreadsheet opener is swapped for one that only records the path, so no outside
        // program starts; TearDown puts the saved one back.
        savedOpen = openSpreadsheet;
        openSpreadsheet = [this](const QString& p) { opened << p; };
        exec(QStringLiteral("CREATE TABLE TODA (OID INTEGER PRIMARY KEY, ADI NVARCHAR(30), FIYAT FLOAT)"));
        exec(QStringLiteral(
            "CREATE TABLE TKONAK (KID INTEGER PRIMARY KEY, OID INTEGER, MISAFIR NVARCHAR(30))"));
        exec(QStringLiteral("INSERT INTO TODA VALUES (1,'Deniz <Manzaralı>',1250.5),(2,'Şömine\tOdası',900),"
                            "(3,'Bahçe & Havuz',NULL)"));
        // Both stays belong to room 1, which is why the first room's detail page holds exactly two
        // rows.
        exec(QStringLiteral("INSERT INTO TKONAK VALUES (1,1,'Ayşe Işık'),(2,1,'Ömer Çelik')"));
    }
    void TearDown() override {
        // The form goes first, while the session and the tables it reads are still there.
        form.reset();
        openSpreadsheet = savedOpen;
        SessionFixture::TearDown();
    }
    TFOda& show() {
        // Any earlier form is replaced; processing events lets the new form finish opening before
        // the test presses anything.
        form = std::make_unique<TFOda>();
        form->show();
        QApplication::processEvents();
        return *form;
    }
    QString read(const QString& file) {
        QFile f(file);
        // A file that cannot be opened is reported but not fatal, and the text read is then empty.
        EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << file.toStdString();
        return QString::fromUtf8(f.readAll());
    }

    std::unique_ptr<TFOda> form;
    std::function<void(const QString&)> savedOpen;
    QStringList opened;
};

TEST_F(ListExport, DetailPageExcelAndPrint) {
    TFOda& f = show();
    f.BtnDetayClick();
    ASSERT_TRUE(f.stays.active());
    ASSERT_EQ(f.stays.recordCount(), 2);

    // "&Excel": a spreadsheet of the detail list.
    f.BitBtn8->click();
    // One click opens one spreadsheet, and the file it names is already on disk.
    ASSERT_EQ(opened.size(), 1);
    EXPECT_TRUE(QFile::exists(opened.first()));

    // With the spreadsheet turned off the detail list is printed from its own list layout.
    FSDM->WriteConfig(QStringLiteral("StdForm"), QStringLiteral("Detay Listede Excel Aktif"),
                      QStringLiteral("0"));
    FSDM->DefaultOutputKind = okTextFile;
    const QString listed = path(QStringLiteral("detay.txt"));
    ui.answerYes();
    ui.answerFile(listed);
    f.BitBtn8->click();
    // An empty list of unexpected dialogs means every prompt was met by a queued answer.
    EXPECT_TRUE(ui.unexpected().isEmpty()) << ui.unexpected().join(u'|').toStdString();
    EXPECT_TRUE(ui.questions().last().endsWith(QStringLiteral(" Raporu Yazdırılacaktır. Emin misiniz ? ")));
    // The output is read back as Windows-1254 lines, so the Turkish name must survive that
    // encoding.
    EXPECT_FALSE(ReadTemplate(QStringLiteral("DFOdaLis.Lst")).isEmpty());
    EXPECT_TRUE(ReadCp1254Lines(listed).join(u'\n').contains(QStringLiteral("Ayşe Işık")));

    // "Ya&zdır": the detail's record layout is written from its fields, then shown.
    QStringList shown;
    ui.answerYes();
    // The output window is caught as it opens: its lines are kept and it is rejected. The
    // reference cast throws if some other dialog appears instead.
    ui.answerDialog([&](QDialog& d) {
        shown = dynamic_cast<TFCikti&>(d).lines();
        return int(QDialog::Rejected);
    });
    f.BitBtn7->click();
    EXPECT_TRUE(ui.unexpected().isEmpty()) << ui.unexpected().join(u'|').toStdString();
    EXPECT_EQ(ui.questions().last(), QStringLiteral("Kayıt Yazdırılacaktır. Emin misiniz ? "));
    // TKONAK has three columns (KID, OID and MISAFIR), so the written layout has three lines, and
    // the last is the padded MISAFIR label with its placeholder.
    const QStringList layout = ReadTemplate(QStringLiteral("DFOdaLis.Rpf"));
    ASSERT_EQ(layout.size(), 3);
    EXPECT_EQ(layout[2], QStringLiteral("MISAFIR              : [MISAFIR]"));
    EXPECT_TRUE(shown.join(u'\n').contains(QStringLiteral("Ayşe Işık"))) << shown.join(u'\n').toStdString();
}

TEST_F(ListExport, ListLayoutIsDesignedAgainFromTheGrid) {
    TFStdAdo plain;
    plain.setObjectName(QStringLiteral("FOdaDuzen"));
    plain.setCaption(QStringLiteral("Oda Düzeni"));
    plain.tDBG->eTableName = QStringLiteral("TODA");
    plain.show();
    QApplication::processEvents();
    QDir().mkpath(path(QStringLiteral("Tsr")));
    ASSERT_TRUE(WriteCp1254Lines(homePath(QStringLiteral("Tsr/FOdaDuze.Lst")), {QStringLiteral("eski")}));
    QAction* redesign = nullptr;
    // The menu entry is found by its exact text, so renaming it breaks the lookup.
    for (QAction* a : plain.PupM->actions())
        if (a->text() == QStringLiteral("Liste Çıktısını Otomatik Dizayn Et")) redesign = a;
    ASSERT_NE(redesign, nullptr);
    // The no answer comes first, leaving the old first line "eski" and no [ADI placeholder. The
    // yes answer then rebuilds the layout from the grid's columns. In the other order, the yes
    // would already have overwritten the marker.
    for (bool yes : {false, true}) {
        ui.clear();
        yes ? ui.answerYes() : ui.answerNo();
        redesign->trigger();
        const QStringList layout = ReadTemplate(QStringLiteral("FOdaDuze.Lst"));
        EXPECT_EQ(layout.first() == QStringLiteral("eski"), !yes);
        EXPECT_EQ(layout.join(u'\n').contains(QStringLiteral("[ADI")), yes);
    }
    EXPECT_EQ(ui.texts().last(), QStringLiteral("Mevcut Forma Göre Liste Çıktı Dizaynı Yapıldı"));
}

} // namespace
