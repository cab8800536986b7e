// The workbench's SQL wizard and its exports, the designed-report picker of the database-defined
// form, and the record print of the standard form reaching the designed report.
#include "app/Wiring.h"
#include "common/SessionFixture.h"
#include "framework/data/SqlDialect.h"
#include "framework/data/TDDSet.h"
#include "framework/forms/StdFormServices.h"
#include "framework/forms/TFAlanSec.h"
#include "framework/forms/TFSifreGir.h"
#include "framework/forms/TFStdAdo.h"
#include "framework/forms/TFStdDev.h"
#include "framework/reports/ReportDesign.h"
#include "framework/reports/Workbench.h"
#include "framework/reportscreens/DesignedReports.h"
#include "framework/reportscreens/GridExport.h"
#include "framework/reportscreens/ReportOutputs.h"
#include "framework/reportscreens/TFCikti.h"
#include "framework/reportscreens/TFRaporSec.h"
#include "framework/reportscreens/TFRaporTas.h"
#include "framework/reportscreens/TextReport.h"
#include "framework/widgets/TDBGrid.h"
#include "platform/Errors.h"
#include "platform/IniFile.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <gtest/gtest.h>

using namespace tavio;

namespace {

// wizardStatement brackets the table and each field and trims the condition. It leaves out WHERE
// and ORDER BY when those parts are empty, and it selects * when no field is given.
TEST(WorkbenchWizard, StatementFirstRowsAndDesignLine) {
    const QString sql =
        wizardStatement(QStringLiteral("MISAFIR"), {QStringLiteral("ADI"), QStringLiteral("SOYADI")},
                        QStringLiteral(" UYRUK = 'TC' "), QStringLiteral("SOYADI"));
    EXPECT_EQ(
        sql, QStringLiteral("SELECT [ADI], [SOYADI]\nFROM [MISAFIR]\nWHERE UYRUK = 'TC'\nORDER BY [SOYADI]"));
    EXPECT_EQ(wizardStatement(QStringLiteral("T"), {}, {}, {}), QStringLiteral("SELECT *\nFROM [T]"));
    // On SQL Server the first-rows form puts TOP 100 right after SELECT; on SQLite and Postgres it
    // appends LIMIT 100 to the end.
    EXPECT_EQ(wizardFirstRows(sql, SqlDialect::sqlServer()),
              QStringLiteral(
                  "SELECT TOP 100 [ADI], [SOYADI]\nFROM [MISAFIR]\nWHERE UYRUK = 'TC'\nORDER BY [SOYADI]"));
    EXPECT_EQ(wizardFirstRows(sql, SqlDialect::sqlite()), sql + QStringLiteral(" LIMIT 100"));
    EXPECT_EQ(wizardFirstRows(sql, SqlDialect::postgres()), sql + QStringLiteral(" LIMIT 100"));
    // wizardDesignLine joins lines split by CRLF or LF into one line, with single spaces between
    // them.
    EXPECT_EQ(wizardDesignLine(QStringLiteral("SELECT *\r\nFROM [T]\nWHERE A=1")),
              QStringLiteral("SELECT * FROM [T] WHERE A=1"));
    // The table-list query for SQL Server is only checked to compile on a live server, not run
    // here.
    test::expectCompilesOnLiveServer({workbenchTableListStatement(SqlDialect::sqlServer())});
}

// Each test gets a session with a TW table of two rows whose text holds an HTML tag and a tab, so
// escaping in the exports can be checked. openExportedFile is swapped for a recorder in SetUp and
// put back in TearDown, so exports list the files they would open instead of opening them.
class WorkbenchTools : public test::SessionFixture {
protected:
    void SetUp() override {
        SessionFixture::SetUp();
        startSession();
        exec(QStringLiteral("CREATE TABLE TW (ADI NVARCHAR(20), ADET INTEGER, TUTAR FLOAT)"));
        exec(QStringLiteral("INSERT INTO TW VALUES ('Bir <b>', 1, 1.5), ('İki\tsekme', 2, 1234.25)"));
        savedOpen = openExportedFile;
        openExportedFile = [this](const QString& p) { opened << p; };
    }
    void TearDown() override {
        openExportedFile = savedOpen;
        SessionFixture::TearDown();
    }
    // Returns the file's contents decoded as UTF-8, or an empty string when the file cannot be
    // opened.
    static QString read(const QString& file) {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }
    QStringList opened;
    // Holds the hook installed before SetUp, so TearDown can restore it.
    decltype(openExportedFile) savedOpen;
};

TEST_F(WorkbenchTools, WizardBuildsTheStatementAndSendsItToTheDesign) {
    TFRaporTas form;
    form.MM->setPlainText(QStringLiteral("eski satır"));
    // The wizard's controls are on tab 1. Sending to the design switches back to tab 0, as checked
    // below.
    form.PC->setCurrentIndex(1);
    ASSERT_GE(form.cbTablo->findText(QStringLiteral("TW")), 0);
    form.cbTablo->setCurrentText(QStringLiteral("TW"));
    // TW's three columns are listed, and the first two, ADI and ADET, are checked.
    ASSERT_EQ(form.lbAlanlar->count(), 3);
    form.lbAlanlar->item(0)->setCheckState(Qt::Checked);
    form.lbAlanlar->item(1)->setCheckState(Qt::Checked);
    form.edKosul->setText(QStringLiteral("ADET > 1"));
    form.cbSiralama->setCurrentText(QStringLiteral("ADI"));
    form.findChild<QPushButton*>(QStringLiteral("BtnSqlHazirla"))->click();
    // The prepared statement ends in LIMIT 100, the way wizardFirstRows builds it for the SQLite
    // and Postgres dialects.
    EXPECT_EQ(form.MSihirbaz->toPlainText(),
              QStringLiteral("SELECT [ADI], [ADET]\nFROM [TW]\nWHERE ADET > 1\nORDER BY [ADI] LIMIT 100"));
    form.findChild<QPushButton*>(QStringLiteral("BtnTasarimaGonder"))->click();
    EXPECT_EQ(form.PC->currentIndex(), 0);
    // The statement is flattened to one line by wizardDesignLine's rule and placed ahead of the
    // old memo text, which moves to the next line.
    EXPECT_EQ(
        form.MM->toPlainText(),
        QStringLiteral("SELECT [ADI], [ADET] FROM [TW] WHERE ADET > 1 ORDER BY [ADI] LIMIT 100\neski satır"));
    // The sent statement runs as typed.
    form.RunSql();
    // Of the two rows, only "İki\tsekme" has ADET > 1, so one record is returned and its column 1
    // (ADET) is 2.
    ASSERT_EQ(form.qRapor->recordCount(), 1);
    EXPECT_EQ(form.qRapor->valueAt(0, 1).toInt(), 2);
    EXPECT_TRUE(ui.unexpected().isEmpty());
}

TEST_F(WorkbenchTools, ListGoesToHtmlTextAndXmlFiles) {
    TFRaporTas form;
    form.MM->setPlainText(QStringLiteral("SELECT * FROM TW ORDER BY ADET"));
    form.RunSql();
    form.DBG->setColumnHidden(2, true); // TUTAR is not shown, so not exported
    form.ExportHtml();
    form.ExportText();
    form.SaveXml();
    const QString html = path(QStringLiteral("Rapor Tasarim.html"));
    const QString text = path(QStringLiteral("Rapor Tasarim.txt"));
    // Only the HTML and text exports are handed to openExportedFile; the XML save is not opened.
    EXPECT_EQ(opened, (QStringList{html, text}));
    const QString h = read(html);
    EXPECT_TRUE(h.contains(QStringLiteral("<h3>TW Listesi</h3>"))) << h.toStdString();
    // The HTML export escapes < and > in cell text and right-aligns the numeric ADET cell.
    EXPECT_TRUE(h.contains(QStringLiteral("<td>Bir &lt;b&gt;</td><td align=\"right\">1</td></tr>")))
        << h.toStdString();
    EXPECT_FALSE(h.contains(QStringLiteral("TUTAR")));
    // The text export is tab-separated with CRLF line ends, and the tab inside "İki\tsekme" is
    // written as a space.
    EXPECT_EQ(read(text), QStringLiteral("ADI\tADET\r\nBir <b>\t1\r\nİki sekme\t2\r\n"));
    const QString x = read(path(QStringLiteral("Rapor.XML")));
    // The XML export uses the rowset namespace and, unlike the other two exports, still carries
    // the hidden TUTAR column.
    EXPECT_TRUE(x.contains(QStringLiteral("urn:schemas-microsoft-com:rowset")));
    EXPECT_TRUE(x.contains(QStringLiteral("TUTAR=\"1234.25\""))) << x.toStdString();
    // A file that cannot be written is told, never reported as written.
    ASSERT_TRUE(QFile::remove(html));
    // A folder now occupies the HTML file's path, so the file cannot be created there and
    // ExportRowsAsHtml must throw Error.
    ASSERT_TRUE(QDir().mkpath(html + QStringLiteral("/engel")));
    EXPECT_THROW(ExportRowsAsHtml(*form.qRapor, {}, {}, html), Error);
}

TEST_F(WorkbenchTools, SelectedLinesAreJoinedAndCapitalisedAndTheOutputKindIsChosen) {
    TFRaporTas form;
    form.MM->setPlainText(QStringLiteral("select adı,\n  soyadı\nfrom misafir\nwhere il = 'izmir'"));
    // Moves the cursor from (fromLine, fromColumn) to (toLine, toColumn), using block numbers and
    // offsets within each block, with the anchor at the start.
    const auto select = [&form](int fromLine, int fromColumn, int toLine, int toColumn) {
        QTextCursor c = form.MM->textCursor();
        c.setPosition(form.MM->document()->findBlockByNumber(fromLine).position() + fromColumn);
        c.setPosition(form.MM->document()->findBlockByNumber(toLine).position() + toColumn,
                      QTextCursor::KeepAnchor);
        form.MM->setTextCursor(c);
    };
    // Every line the selection touches, whole.
    select(0, 3, 2, 2);
    form.findChild<QPushButton*>(QStringLiteral("BtnBirlestir"))->click();
    EXPECT_EQ(form.MM->toPlainText(), QStringLiteral("select adı, soyadı from misafir\nwhere il = 'izmir'"));
    // Capitals of Turkish: i becomes İ, ı becomes I.
    select(1, 1, 1, 3);
    form.findChild<QPushButton*>(QStringLiteral("BtnBuyukHarf"))->click();
    EXPECT_EQ(form.MM->toPlainText(), QStringLiteral("select adı, soyadı from misafir\nWHERE İL = 'İZMİR'"));
    // A selection that ends at the start of a line leaves that line alone.
    select(0, 0, 1, 0);
    form.findChild<QPushButton*>(QStringLiteral("BtnBuyukHarf"))->click();
    EXPECT_EQ(form.MM->toPlainText(), QStringLiteral("SELECT ADI, SOYADI FROM MİSAFİR\nWHERE İL = 'İZMİR'"));

    // Lists go to the plain-text printer, or to the screen, on this computer from now on.
    const QString key =
        QStringLiteral("Listeden Çıktı Türü (0:EkranI 1:EkranII 2:Excel 3:Dosya 5:XML 9:Yazici)");
    // BtnCiktiDos sets output kind 9, and BtnCiktiEkran sets kind 0. Each is kept both in the
    // session's DefaultOutputKind and in the station settings under Printer with this key.
    form.findChild<QPushButton*>(QStringLiteral("BtnCiktiDos"))->click();
    EXPECT_EQ(sdm->DefaultOutputKind, 9);
    EXPECT_EQ(sdm->ReadStationConfig(QStringLiteral("Printer"), key, {}), QStringLiteral("9"));
    form.findChild<QPushButton*>(QStringLiteral("BtnCiktiEkran"))->click();
    EXPECT_EQ(sdm->DefaultOutputKind, 0);
    EXPECT_EQ(sdm->ReadStationConfig(QStringLiteral("Printer"), key, {}), QStringLiteral("0"));
}

// Runs on each server with UYRUK reduced to exactly the two rows TC and DE. TearDown clears the
// static filter-screen hook, because the test installs it and every TFRaporTas shares it.
class WorkbenchServers : public test::ServerFixture {
protected:
    void SetUp() override {
        test::ServerFixture::SetUp();
        startSession();
        exec(QStringLiteral("DELETE FROM UYRUK"));
        exec(QStringLiteral("INSERT INTO UYRUK (KODU, ADI) VALUES ('TC', 'TÜRKİYE'), ('DE', 'ALMANYA')"));
    }
    void TearDown() override {
        TFRaporTas::openFilterScreen = nullptr;
        test::ServerFixture::TearDown();
    }
};

// "SQL Olustur": the tables of the database, the field picker's statement in place of the old
// design, then run, template and report, each after its question.
TEST_P(WorkbenchServers, CreateSqlPicksTheFieldsOfAListedTable) {
    QString report;
    // Records the report file that CreateSql hands to the filter screen, instead of opening the
    // screen.
    TFRaporTas::openFilterScreen = [&report](const QString& file, const QString&) { report = file; };
    TFRaporTas form;
    form.MM->setPlainText(QStringLiteral("eski tasarım"));
    form.FillWizardTables();
    EXPECT_GE(form.cbTablolar->findText(QStringLiteral("MISAFIR")), 0);
    ASSERT_GE(form.cbTablolar->findText(QStringLiteral("UYRUK")), 0);
    form.cbTablolar->setCurrentText(QStringLiteral("UYRUK"));
    // Answers are queued in the order CreateSql asks: yes to rebuilding the SQL, then the field
    // picker, then yes to the run, the template and the sample questions.
    ui.answerYes();
    ui.answerDialog([](QDialog& d) {
        // The dialog must be the field picker; the reference dynamic_cast throws std::bad_cast for
        // any other dialog.
        auto& picker = dynamic_cast<TFAlanSec&>(d);
        picker.show();
        EXPECT_EQ(picker.TableName, QStringLiteral("UYRUK"));
        for (const char* field : {"KODU", "ADI"}) {
            const QList<QListWidgetItem*> found =
                picker.SrcList->findItems(QString::fromLatin1(field), Qt::MatchFixedString);
            // When a field is not offered, the picker is rejected, and the statement checks below
            // then fail.
            if (found.isEmpty()) return int(QDialog::Rejected);
            // Clearing the selection first makes IncludeBtn move only the one item just found.
            picker.SrcList->clearSelection();
            found.first()->setSelected(true);
            picker.IncludeBtn->click();
        }
        picker.OkBtn->click();
        return picker.result();
    });
    ui.answerYes();
    ui.answerYes();
    ui.answerYes();
    form.CreateSql();
    EXPECT_EQ(
        ui.questions(),
        (QStringList{QStringLiteral("SQL Yeniden Oluşturulacaktır ; Emin misiniz ?"),
                     QStringLiteral("SQL Oluşturuldu, Çalıştırılacaktır ; Devam Edilsin mi ?"),
                     QStringLiteral("SQL Çalıştırıldı, Rapor Şablonu Oluşturulacaktır ; Devam Edilsin mi ?"),
                     QStringLiteral("Rapor Tasarımı Tamamlandı , Rapor Örneğini Görmek İster misiniz ?")}));
    const QString memo = form.MM->toPlainText();
    // The picker's two fields start the new statement, comma-separated without a space; letter
    // case is ignored.
    EXPECT_TRUE(memo.startsWith(QStringLiteral("SELECT KODU,ADI"), Qt::CaseInsensitive))
        << memo.toStdString();
    EXPECT_FALSE(memo.contains(QStringLiteral("eski tasarım")));
    EXPECT_TRUE(memo.contains(QStringLiteral("LİSTESİ")));
    // UYRUK holds only the two rows inserted in SetUp, so running the statement returns 2.
    EXPECT_EQ(form.qRapor->recordCount(), 2);
    EXPECT_FALSE(report.isEmpty());
    EXPECT_EQ(ui.messages(MsgIcon::Information).value(0),
              QStringLiteral("Gerekli Değişiklikleri Yaptıktan Sonra Tasarımı Kaydetmeyi Unutmayınız"));
    EXPECT_TRUE(ui.unexpected().isEmpty()) << ui.unexpected().join(u'|').toStdString();
}

INSTANTIATE_SERVER_TESTS(WorkbenchServers);

// The program's hooks as installed at start-up, put back after the test.
class InstalledOutputs {
public:
    // Copies the current form services and the filter-screen hook before wireReports installs the
    // program's own hooks, so the destructor can put the copies back.
    InstalledOutputs() : m_services(stdFormServices()), m_filter(DesignedReportHooks::filterScreenOpen) {
        wireReports();
    }
    // The workbench's filter-screen hook and the designed outputs are not saved by the
    // constructor, so they are cleared here instead of restored.
    ~InstalledOutputs() {
        stdFormServices() = m_services;
        DesignedReportHooks::filterScreenOpen = m_filter;
        TFRaporTas::openFilterScreen = nullptr;
        setDesignedOutputs(nullptr);
    }

private:
    StdFormServices m_services;
    std::function<bool()> m_filter;
};

// The log's "SQL Rapor Tasarıma Gönder" (and the standard form's "Rapor Tasarımı") open the
// workbench on the statement.
TEST_F(WorkbenchTools, StatementsReachTheWorkbenchOfThoseWithTheRight) {
    const InstalledOutputs installed;
    // Without the right the workbench does not open.
    sdm->LoggedIn = true;
    sdm->UserCode = sdm->RightsCode = QStringLiteral("AYSE");
    sdm->UserLevel = 2;
    stdFormServices().openReportDesigner(QStringLiteral("SELECT * FROM TW"));
    EXPECT_EQ(
        ui.messages(MsgIcon::Information).value(0),
        QStringLiteral(
            "Rapor Tasarımı'nda kendi sorgularınızı çalıştırma yetkiniz yok; yöneticinize başvurunuz."));
    // At level 7 the workbench dialog opens; the handler records its memo and rejects it.
    sdm->UserLevel = 7;
    QString memo;
    ui.answerDialog([&memo](QDialog& d) {
        if (auto* w = dynamic_cast<TFRaporTas*>(&d)) memo = w->MM->toPlainText();
        return int(QDialog::Rejected);
    });
    ASSERT_TRUE(stdFormServices().openReportDesigner);
    stdFormServices().openReportDesigner(QStringLiteral("SELECT * FROM TW WHERE ADI = 'Bir'"));
    EXPECT_EQ(memo, QStringLiteral("SELECT * FROM TW WHERE ADI = 'Bir'"));
}

// "Rapor Tasarımı" of the standard form and the database-defined form's action ask the
// workbench's password once.
TEST_F(WorkbenchTools, ReportDesignFromAFormAsksThePasswordOnce) {
    const InstalledOutputs installed;
    // With a workbench password configured, both commands below must ask for it exactly once.
    sdm->WriteConfig("Sistem", QStringLiteral("Rapor Tasarıma Giriş Şifresi"), "1234");
    sdm->LoggedIn = true;
    sdm->UserCode = sdm->RightsCode = QStringLiteral("AYSE");
    sdm->UserLevel = 7;
    int passwords = 0;
    QString memo;
    // Serves both dialogs. The password prompt is counted, filled with 1234 and accepted; the
    // workbench has its memo recorded and is rejected.
    const auto answer = [&](QDialog& d) {
        if (auto* p = dynamic_cast<TFSifreGir*>(&d)) {
            ++passwords;
            p->ESifre->setText(QStringLiteral("1234"));
            return int(QDialog::Accepted);
        }
        if (auto* w = dynamic_cast<TFRaporTas*>(&d)) memo = w->MM->toPlainText();
        return int(QDialog::Rejected);
    };
    // Runs one form's command with two answers queued, password then workbench. It expects one
    // prompt, a memo that names the form's table as [TW], and nothing unexpected from ui.
    const auto check = [&](TFStdAdo& form, const std::function<void()>& command) {
        passwords = 0;
        memo.clear();
        ui.clear();
        form.tDBG->eTableName = QStringLiteral("TW");
        form.show();
        QApplication::processEvents();
        ui.answerDialog(answer);
        ui.answerDialog(answer);
        command();
        EXPECT_EQ(passwords, 1) << form.metaObject()->className();
        EXPECT_TRUE(memo.contains(QStringLiteral("[TW]"))) << memo.toStdString();
        EXPECT_TRUE(ui.unexpected().isEmpty()) << ui.unexpected().join(u'|').toStdString();
        form.close();
    };
    TFStdAdo standard;
    check(standard, [&] {
        // Finds the popup menu's report-design action by its text and triggers it.
        for (QAction* a : standard.PupM->actions())
            if (a->text() == QStringLiteral("Rapor Tasarımı")) a->trigger();
    });
    TFStdDev defined;
    check(defined, [&] {
        QAction* a = defined.findChild<QAction*>(QStringLiteral("ARaporlama"));
        ASSERT_NE(a, nullptr);
        a->trigger();
    });
}

// Swaps the designed-report preview and designer hooks for recorders. The preview keeps the plain
// text of the first rendered page, and the designer keeps the path it would open. Both are
// restored in TearDown before the base fixture's own TearDown runs.
class Picker : public WorkbenchTools {
protected:
    void SetUp() override {
        WorkbenchTools::SetUp();
        savedPreview = DesignedReportHooks::preview;
        savedDesigner = DesignedReportHooks::openDesigner;
        DesignedReportHooks::preview = [this](const RenderedReport& r, const QString&) {
            shown << r.pages.front().plainText();
        };
        DesignedReportHooks::openDesigner = [this](const QString& p) { designed << p; };
    }
    void TearDown() override {
        DesignedReportHooks::preview = savedPreview;
        DesignedReportHooks::openDesigner = savedDesigner;
        WorkbenchTools::TearDown();
    }
    QStringList shown, designed;
    decltype(DesignedReportHooks::preview) savedPreview;
    decltype(DesignedReportHooks::openDesigner) savedDesigner;
};

// Designs of RPRTSR/<form>/ shown once for each selected record, with the heading objects filled;
// the file commands only for level 5 and up; the chosen printer kept per computer.
TEST_F(Picker, ShowsEachSelectedRecordAndKeepsThePrinter) {
    // The title band holds two objects: a text with the ADI and ADET fields, and an empty object
    // named Unvan1, which the expected output shows filled with "Deneme Otel".
    ReportDesign d;
    ReportBand title;
    title.kind = BandKind::ReportTitle;
    title.name = QStringLiteral("ReportTitle1");
    for (const char* text : {"[frDB.\"ADI\"] [frDB.\"ADET\"]", ""}) {
        ReportObject o;
        o.text = QString::fromUtf8(text);
        o.rect = QRectF(0, 0, 200, 16);
        // Only the second, empty text skips the loop's name check and is named Unvan1.
        if (!*text) o.name = QStringLiteral("Unvan1");
        title.objects.push_back(o);
    }
    d.pages.front().bands = {title};
    // Designs are looked up in a folder named after the form's object name, so the folder here is
    // FTWDev.
    QDir().mkpath(path(QStringLiteral("RPRTSR/FTWDev")));
    d.save(path(QStringLiteral("RPRTSR/FTWDev/Tek.FR3")));

    TFStdDev form;
    form.setObjectName(QStringLiteral("FTWDev"));
    form.tDBG->eTableName = QStringLiteral("TW");
    form.tDBG->eOrder = QStringLiteral("ADET");
    form.show();
    ASSERT_EQ(form.tDBG->recordCount(), 2);
    // At level 4, below 5, the file commands panel PDosya stays hidden.
    sdm->UserLevel = 4;
    {
        TFRaporSec picker(form);
        EXPECT_EQ(picker.caption(), QStringLiteral("Rapor Seç"));
        EXPECT_TRUE(picker.PDosya->isHidden());
        ASSERT_EQ(picker.LB->count(), 1);
        EXPECT_EQ(picker.currentFile(), path(QStringLiteral("RPRTSR/FTWDev/Tek.FR3")));
        picker.BtnEkran->click(); // the focused record only
        form.DBG->selectAll();
        picker.BtnEkran->click(); // both
    }
    // The first click shows only the focused first row by ADET. The second shows both selected
    // rows in ADET order, so three pages are expected in all.
    EXPECT_EQ(shown,
              (QStringList{QStringLiteral("Bir <b> 1\nDeneme Otel"), QStringLiteral("Bir <b> 1\nDeneme Otel"),
                           QStringLiteral("İki\tsekme 2\nDeneme Otel")}));
    sdm->UserLevel = 5;
    TFRaporSec picker(form);
    EXPECT_FALSE(picker.PDosya->isHidden());
    picker.CBYazici->setEditable(true);
    picker.CBYazici->setCurrentText(QStringLiteral("Kat2"));
    // Keeps the chosen printer in the station settings under StdPrinter, keyed by this computer's
    // name.
    picker.BtnSabitle->click();
    EXPECT_EQ(sdm->ReadStationConfig(QStringLiteral("StdPrinter"),
                                     sdm->ComputerName + QStringLiteral(" Std Yazıcı"), QString()),
              QStringLiteral("Kat2"));
    picker.BtnTasarla->click();
    EXPECT_EQ(designed, QStringList{path(QStringLiteral("RPRTSR/FTWDev/Tek.FR3"))});
    ui.answerYes();
    // After a yes to the question, the design is moved into SIL with a " Sil-1" suffix rather than
    // removed, and the list empties.
    picker.BtnSil->click();
    EXPECT_EQ(picker.LB->count(), 0);
    EXPECT_TRUE(QFile::exists(path(QStringLiteral("RPRTSR/FTWDev/SIL/Tek.FR3 Sil-1"))));
    EXPECT_TRUE(ui.unexpected().isEmpty());
}

// "Ya&z" of the standard form: the record form of the definition file printed as a designed
// report (the older design when its file exists, else the newer one, created on first use) or as
// the text template <stem>.Rpf.
TEST_F(Picker, RecordPrintReachesTheDesignedForm) {
    const InstalledOutputs installed;
    QDir().mkpath(path(QStringLiteral("Tnm")));
    {
        QFile tnm(path(QStringLiteral("Tnm/FTWAdo.tnm"))); // one record form: the form's own name
        ASSERT_TRUE(tnm.open(QIODevice::WriteOnly));
    }
    TFStdAdo form;
    form.setObjectName(QStringLiteral("FTWAdo"));
    form.tDBG->eTableName = QStringLiteral("TW");
    form.tDBG->eOrder = QStringLiteral("ADET");
    form.show();
    // Makes the row the print shows current, "İki\tsekme", which is the second row by ADET order.
    form.tDBG->setRecNo(1);
    sdm->UserLevel = 1;

    form.PrintRec->click(); // no design yet: created empty and opened in the designer
    EXPECT_EQ(designed, QStringList{path(QStringLiteral("FR3/FTWAdo.FR3"))});
    // The first print also writes 1 under this key in the definition file, which is why the FRF
    // design is tried next.
    EXPECT_EQ(IniFile(path(QStringLiteral("Tnm/FTWAdo.tnm")))
                  .readString(QStringLiteral("Yazdır"), QStringLiteral("FRF Dizaynı Kullan"), QString()),
              QStringLiteral("1"));

    ReportDesign d;
    ReportBand title;
    title.kind = BandKind::ReportTitle;
    title.name = QStringLiteral("ReportTitle1");
    ReportObject o;
    o.text = QStringLiteral("Kayıt: [frDB.\"ADI\"]");
    o.rect = QRectF(0, 0, 200, 16);
    title.objects.push_back(o);
    d.pages.front().bands = {title};
    QDir().mkpath(path(QStringLiteral("FRF")));
    d.save(path(QStringLiteral("FRF/FTWAdo.FRF")));
    form.PrintRec->click(); // the older design wins when it exists
    EXPECT_EQ(shown, QStringList{QStringLiteral("Kayıt: İki\tsekme")});

    {
        IniFile ini(path(QStringLiteral("Tnm/FTWAdo.tnm")));
        // Writing 0 under this key turns designed printing off, so the next print falls back to
        // the text template Tsr/FTWAdo.Rpf.
        ini.writeString(QStringLiteral("Yazdır"), QStringLiteral("FRF Dizaynı Kullan"), QStringLiteral("0"));
    }
    QDir().mkpath(path(QStringLiteral("Tsr")));
    {
        QFile t(path(QStringLiteral("Tsr/FTWAdo.Rpf")));
        ASSERT_TRUE(t.open(QIODevice::WriteOnly));
        t.write("Kayit [ADI     ]\r\n");
    }
    // Output kind 0 sends the text report to the on-screen output dialog, whose lines the handler
    // collects before rejecting it.
    sdm->DefaultOutputKind = 0;
    QStringList lines;
    ui.answerDialog([&lines](QDialog& dialog) {
        if (auto* out = dynamic_cast<TFCikti*>(&dialog)) lines = out->lines();
        return int(QDialog::Rejected);
    });
    form.PrintRec->click();
    EXPECT_TRUE(lines.value(0).startsWith(QStringLiteral("Kayit İki"))) << lines.join(u'\n').toStdString();
    // The preview hook was not called by the template print, so shown still holds only the
    // designed print.
    EXPECT_EQ(shown.size(), 1);
}

// The database-defined form's "Listeyi ... Gönder" commands write the shown columns beside the
// program under the form's caption.
TEST_F(WorkbenchTools, DevGridListGoesToFiles) {
    const InstalledOutputs installed;
    TFStdDev form;
    form.setObjectName(QStringLiteral("FTWDev"));
    form.setCaption(QStringLiteral("Sayımlar"));
    form.tDBG->eTableName = QStringLiteral("TW");
    form.tDBG->eOrder = QStringLiteral("ADET");
    form.show();
    form.ATextGonder->trigger();
    form.AXMLGonder->trigger();
    // Both files are named after the form's caption, not its object name, and only these two are
    // handed to openExportedFile.
    EXPECT_EQ(opened,
              (QStringList{path(QStringLiteral("Sayımlar.txt")), path(QStringLiteral("Sayımlar.XML"))}));
    // No column is hidden here, so all three columns, TUTAR included, are written.
    EXPECT_TRUE(read(opened.value(0)).startsWith(QStringLiteral("ADI\tADET\tTUTAR\r\nBir <b>\t1\t")));
    EXPECT_TRUE(ui.unexpected().isEmpty());
}

TEST(ReportPickerFiles, CopyDeleteAndRenameFindFreeNames) {
    QTemporaryDir dir;
    const QString file = dir.path() + QStringLiteral("/Fatura.FR3");
    for (const QString& f : QStringList{file, file + QStringLiteral(" Kopya 1")}) {
        QFile out(f);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    }
    // "Kopya 1" is already taken, so the copy gets "Kopya 2".
    EXPECT_EQ(copyReportFile(file), file + QStringLiteral(" Kopya 2"));
    // Deleting moves the file into a SIL subfolder with the first free " Sil-N" suffix.
    EXPECT_EQ(moveReportToBin(file + QStringLiteral(" Kopya 1")),
              dir.path() + QStringLiteral("/SIL/Fatura.FR3 Kopya 1 Sil-1"));
    EXPECT_EQ(renameReportFile(file + QStringLiteral(" Kopya 2"), QStringLiteral("Makbuz.FR3")),
              dir.path() + QStringLiteral("/Makbuz.FR3"));
    // A new name that reaches outside the folder is refused with Error.
    EXPECT_THROW(renameReportFile(file, QStringLiteral("../Dışarı.FR3")), Error);
    EXPECT_THROW(renameReportFile(file, QStringLiteral("Makbuz.FR3")), Error); // taken
    // The refused renames leave the original file where it was.
    EXPECT_TRUE(QFile::exists(file));
}

} // namespace

namespace {

// Pictures of the workbench's wizard and of the report picker, for looking at them: written only
// when TAVIO_SHOT_DIR names a folder.
TEST_F(Picker, Screenshots) {
    const QString folder = qEnvironmentVariable("TAVIO_SHOT_DIR");
    // Without the folder the test is skipped, so ordinary runs write no pictures.
    if (folder.isEmpty()) GTEST_SKIP() << "TAVIO_SHOT_DIR is not set";
    TFRaporTas bench;
    bench.MM->setPlainText(QStringLiteral("SELECT * FROM TW"));
    bench.RunSql();
    bench.PC->setCurrentIndex(1);
    bench.cbTablo->setCurrentText(QStringLiteral("TW"));
    bench.lbAlanlar->item(0)->setCheckState(Qt::Checked);
    bench.edKosul->setText(QStringLiteral("ADET > 0"));
    bench.PrepareWizardSql();
    bench.show();
    bench.grab().save(folder + QStringLiteral("/workbench-wizard.png"));
    QDir().mkpath(path(QStringLiteral("RPRTSR/FTWDev")));
    // Three empty designs give the picker a list to show.
    for (const char* name : {"Fatura.FR3", "Giriş Kartı.FR3", "Makbuz.FR3"})
        ReportDesign().save(path(QStringLiteral("RPRTSR/FTWDev/")) + QString::fromUtf8(name));
    TFStdDev form;
    form.setObjectName(QStringLiteral("FTWDev"));
    form.tDBG->eTableName = QStringLiteral("TW");
    form.show();
    // Level 9 is above 5, so the picture includes the file commands panel.
    sdm->UserLevel = 9;
    TFRaporSec picker(form);
    picker.show();
    picker.grab().save(folder + QStringLiteral("/report-picker.png"));
}

} // namespace
