/*
 * Runs the report workbench. The first memo line is checked and then handled one of two ways: it
 * is listed into qRapor and shown in the grid, or, for users allowed to change data, it is
 * executed and logged. A text template can be appended to the memo from the listed columns. The
 * memo is saved as a report under "Rpr/" by title and handed to the filter screen, or saved
 * anywhere by file dialog; the statement and grid widths are saved as an ini design under "RprX/".
 * The wizard tab and "SQL Olustur" write statements into the memo, the export buttons write the
 * listed rows out, and F1–F5 repeat the first five buttons.
 */
#include "framework/reportscreens/TFRaporTas.h"

#include "framework/data/ChangeLog.h"
#include "framework/data/StatementPolicy.h"
#include "framework/data/TDDSet.h"
#include "framework/data/TKestromDB.h"
#include "framework/forms/NamedButton.h"
#include "framework/forms/TFAlanSec.h"
#include "framework/reports/FilterReport.h"
#include "framework/reports/OutputKind.h"
#include "framework/reports/ReportContext.h"
#include "framework/reports/Workbench.h"
#include "framework/reportscreens/ExcelExport.h"
#include "framework/reportscreens/GridExport.h"
#include "framework/reportscreens/TextReport.h"
#include "framework/rights/Rights.h"
#include "framework/session/TFSDM.h"
#include "framework/widgets/TDBGrid.h"
#include "platform/Errors.h"
#include "platform/IniFile.h"
#include "platform/Interaction.h"
#include "platform/Paths.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSaveFile>
#include <QSplitter>
#include <QTabWidget>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextStream>
#include <QVBoxLayout>

namespace tavio {

// Empty unless set elsewhere; ShowReport calls it only when it is set, so without it the report is
// still saved but no screen opens.
std::function<void(const QString&, const QString&)> TFRaporTas::openFilterScreen;

namespace {

// A title names a file of a folder ("RprX/" designs, "Rpr/" reports): no folders in it.
QString titledFile(const QString& folder, const QString& title) {
    // Rejecting separators and ".." keeps the file inside the given folder: a title such as
    // "Satış/Ay" throws here instead of reaching a sub-folder.
    if (title.contains(u'/') || title.contains(u'\\') || title.contains(QLatin1String("..")))
        throw Error(QStringLiteral("Rapor adında \"/\", \"\\\" ve \"..\" kullanılamaz."));
    // Folder and title are joined and then placed under homePath, so "Rpr/" + "Stok Listesi" names
    // a file in the "Rpr" folder there.
    return homePath(folder + title);
}

} // namespace

// qRapor exists before the grid is bound to it below and lives as long as the form.
TFRaporTas::TFRaporTas(QWidget* parent) : TForm(parent), qRapor(std::make_unique<TDDSet>()) {
    setObjectName(QStringLiteral("FRaporTas"));
    setCaption(QStringLiteral("Rapor Tasarim "));
    resize(1100, 720);
    qRapor->setObjectName(QStringLiteral("qRapor"));
    auto* layout = new QVBoxLayout(this);
    auto* tools = new QHBoxLayout;
    layout->addLayout(tools);
    // tools is captured by reference, so each later reassignment of tools (exports, edits,
    // wizardButtons) sends the buttons added after it to that row. Each click runs the member
    // through guarded, the same way keyPressEvent does.
    const auto add = [this, &tools](const QString& text, const char* name, void (TFRaporTas::*slot)()) {
        QPushButton* b = namedButton(this, tools, name, text);
        connect(b, &QPushButton::clicked, this, [this, slot] { guarded([this, slot] { (this->*slot)(); }); });
    };
    add(QStringLiteral("F1 Raporu Seç"), "BtnF1", &TFRaporTas::LoadReport);
    add(QStringLiteral("F2 SQL Çalıştır"), "BtnF2", &TFRaporTas::RunSql);
    add(QStringLiteral("F3 Şablonu Oluştur"), "BtnF3", &TFRaporTas::BuildTemplate);
    add(QStringLiteral("F4 Raporu Göster"), "BtnF4", &TFRaporTas::ShowReport);
    add(QStringLiteral("F5 Tasarımı Kaydet"), "BtnF5", &TFRaporTas::SaveReport);
    add(QStringLiteral("Tasarımı Kaydet"), "BtnTasarimKaydet", &TFRaporTas::SaveDesign);
    add(QStringLiteral("Tasarımı Aç"), "BtnTasarimAc", &TFRaporTas::OpenDesign);
    add(QStringLiteral("Tablo Yapısı "), "BtnTabloYapisi", &TFRaporTas::TableStructure);
    tools->addStretch();
    auto* exports = new QHBoxLayout;
    layout->addLayout(exports);
    tools = exports;
    add(QStringLiteral("Listeyi Excel e Gonder"), "BtnExcel", &TFRaporTas::ExportList);
    add(QStringLiteral("Listeyi HTML Gönder"), "BtnHtml", &TFRaporTas::ExportHtml);
    add(QStringLiteral("Listeyi Text Olarak Gönder"), "BtnText", &TFRaporTas::ExportText);
    add(QStringLiteral("XML Olarak Kaydet"), "BtnXml", &TFRaporTas::SaveXml);
    exports->addStretch();
    auto* edits = new QHBoxLayout;
    layout->addLayout(edits);
    tools = edits;
    edits->addWidget(new QLabel(QStringLiteral("Tablo :"), this));
    cbTablolar = new QComboBox(this);
    cbTablolar->setObjectName(QStringLiteral("cbTablolar"));
    cbTablolar->setMinimumWidth(200);
    edits->addWidget(cbTablolar);
    add(QStringLiteral("SQL Olustur"), "BtnSqlOlustur", &TFRaporTas::CreateSql);
    add(QStringLiteral("Seçili Satirlari Birlestir"), "BtnBirlestir", &TFRaporTas::JoinSelectedLines);
    add(QStringLiteral("Seçili Satirlari Büyük Harfe Çevir"), "BtnBuyukHarf",
        &TFRaporTas::UpperSelectedLines);
    add(QStringLiteral("Çiktilari Ekranda Göster"), "BtnCiktiEkran", &TFRaporTas::OutputsOnScreen);
    add(QStringLiteral("Çiktilari DOS Modunda Yazdir"), "BtnCiktiDos", &TFRaporTas::OutputsToDosPrinter);
    edits->addStretch();

    auto* titleRow = new QHBoxLayout;
    titleRow->addWidget(new QLabel(QStringLiteral("Başlık"), this));
    edBaslik = new QLineEdit(this);
    edBaslik->setObjectName(QStringLiteral("edBaslik"));
    titleRow->addWidget(edBaslik, 1);
    layout->addLayout(titleRow);

    PC = new QTabWidget(this);
    PC->setObjectName(QStringLiteral("PC"));
    // The design tab stacks the memo above the grid in one splitter, so the statement and its
    // listed result are seen together.
    auto* split = new QSplitter(Qt::Vertical, PC);
    split->setObjectName(QStringLiteral("TSTasarim"));
    PC->addTab(split, QStringLiteral("Tasarım"));
    MM = new QPlainTextEdit(split);
    MM->setObjectName(QStringLiteral("MM"));
    MM->setLineWrapMode(QPlainTextEdit::NoWrap);
    // A fixed-width font keeps the column layout of template lines readable; the wizard memo
    // reuses it.
    QFont mono(QStringLiteral("Lucida Console"));
    mono.setStyleHint(QFont::Monospace);
    mono.setPointSize(9);
    MM->setFont(mono);
    DBG = new TDBGrid(split);
    DBG->setObjectName(QStringLiteral("DBG"));
    // BuildTemplate, SaveDesign and the exports read columns and widths back from this grid, not
    // from the dataset alone.
    DBG->setDataSet(qRapor.get());
    layout->addWidget(PC, 1);

    auto* wizard = new QWidget(PC);
    wizard->setObjectName(QStringLiteral("TSSihirbaz"));
    auto* wl = new QVBoxLayout(wizard);
    auto* tableRow = new QHBoxLayout;
    tableRow->addWidget(new QLabel(QStringLiteral("Tablo :"), wizard));
    cbTablo = new QComboBox(wizard);
    cbTablo->setObjectName(QStringLiteral("cbTablo"));
    cbTablo->setMinimumWidth(240);
    tableRow->addWidget(cbTablo);
    tableRow->addWidget(new QLabel(QStringLiteral("Koşul :"), wizard));
    edKosul = new QLineEdit(wizard);
    edKosul->setObjectName(QStringLiteral("edKosul"));
    tableRow->addWidget(edKosul, 1);
    tableRow->addWidget(new QLabel(QStringLiteral("Sıralama :"), wizard));
    cbSiralama = new QComboBox(wizard);
    cbSiralama->setObjectName(QStringLiteral("cbSiralama"));
    cbSiralama->setMinimumWidth(160);
    tableRow->addWidget(cbSiralama);
    wl->addLayout(tableRow);
    auto* wsplit = new QSplitter(Qt::Horizontal, wizard);
    lbAlanlar = new QListWidget(wsplit);
    lbAlanlar->setObjectName(QStringLiteral("lbAlanlar"));
    MSihirbaz = new QPlainTextEdit(wsplit);
    MSihirbaz->setObjectName(QStringLiteral("MSihirbaz"));
    MSihirbaz->setFont(mono);
    wsplit->setStretchFactor(1, 2);
    wl->addWidget(wsplit, 1);
    auto* wizardButtons = new QHBoxLayout;
    wl->addLayout(wizardButtons);
    tools = wizardButtons;
    add(QStringLiteral("Sql Hazırla"), "BtnSqlHazirla", &TFRaporTas::PrepareWizardSql);
    add(QStringLiteral("Tasarıma Gönder"), "BtnTasarimaGonder", &TFRaporTas::SendWizardToDesign);
    wizardButtons->addStretch();
    PC->addTab(wizard, QStringLiteral("SQL Sihirbazı"));
    // Index 1 is the wizard tab, added second; its table lists are loaded when it is opened, which
    // does nothing once they are filled.
    connect(PC, &QTabWidget::currentChanged, this, [this](int index) {
        if (index == 1) guarded([this] { FillWizardTables(); });
    });
    // Choosing another wizard table rebuilds its field list and sort choices.
    connect(cbTablo, &QComboBox::currentIndexChanged, this,
            [this] { guarded([this] { fillWizardFields(); }); });
    LStatus = new QLabel(this);
    LStatus->setObjectName(QStringLiteral("LStatus"));
    layout->addWidget(LStatus);
}

TFRaporTas::~TFRaporTas() = default;

// Only the text before the first newline, trimmed: "select * from X\n[...]" gives "select * from
// X"; an empty memo gives an empty string.
QString TFRaporTas::firstLine() const { return MM->toPlainText().section(u'\n', 0, 0).trimmed(); }

void TFRaporTas::setMemoLines(const QStringList& lines) { MM->setPlainText(lines.join(u'\n')); }

// The statement is checked as typed, expanded with the session's program date, then checked again
// against the connection, so the prepared text is checked as well.
void TFRaporTas::RunSql() {
    const QString line = firstLine();
    // An empty first line does nothing and shows no message.
    if (line.isEmpty()) return;
    checkWorkbenchStatement(line);
    const QString sql = prepareWorkbenchStatement(line, FSDM->SQLProgramDate());
    checkWorkbenchStatement(FSDM->DB, sql);
    // Anything not taken as a query is executed rather than listed and needs the right to run
    // statements; without it nothing is sent to the database.
    if (!isWorkbenchQuery(sql)) {
        if (!CanRunStatements())
            throw Error(QStringLiteral("Veri değiştiren sorgular için yetkiniz yok; değişiklik yapılmadı."));
        // The change-log entry and the success message follow only when RunSQLW reports success.
        if (FSDM->RunSQLW(sql)) {
            // Who changed what by hand stays in the change log.
            writeStatementLog(FSDM->DB, sql);
            FSDM->ShowInfo(QStringLiteral("İşlem Başarıyla Tamamlandı"));
        }
        return;
    }
    // qRapor is closed first so the new timeout and statement take effect when it opens again.
    BusyScope busy;
    qRapor->close();
    qRapor->commandTimeout = ReportTimeoutSeconds(SessionReportContext(*FSDM));
    qRapor->commandText = sql;
    qRapor->open();
    // Only the first 100 characters of the statement go to the log.
    FSDM->WriteLog(QStringLiteral("SQL"), QString(), QStringLiteral("UPDDEL"), sql.left(100));
    LStatus->setText(QStringLiteral(" Listelenen  : ") + QString::number(qRapor->recordCount()));
    // A blank title is filled from the listed table's name plus " Listesi"; that title later names
    // the file in ShowReport and SaveDesign.
    if (edBaslik->text().trimmed().isEmpty())
        edBaslik->setText(qRapor->TableNameFind() + QStringLiteral(" Listesi"));
    DBG->applyColumnWidths();
}

// Columns come from the grid, not from qRapor directly, so hidden columns are left out and each
// column carries its shown width.
void TFRaporTas::BuildTemplate() {
    if (!qRapor->active()) {
        FSDM->ShowInfo(QStringLiteral("Önce SQL i Yazıp, Çalıştırmalısınız."));
        return;
    }
    QStringList lines = MM->toPlainText().split(u'\n');
    // Four or more memo lines are taken as an earlier design; after a yes the new lines are still
    // appended below the old ones, not put in their place.
    if (lines.size() >= 4 && !FSDM->AskYesNo(QStringLiteral("Önceki Tasarım Silinmemiş ; Emin misiniz ?  ")))
        return;
    std::vector<WorkbenchColumn> columns;
    const TDDSetModel* model = DBG->dataModel();
    for (int c = 0; c < model->columnCount(); ++c) {
        if (DBG->isColumnHidden(c)) continue;
        const TField* f = model->fieldAt(c);
        // Grid columns with no field behind them are skipped.
        if (!f) continue;
        columns.push_back(WorkbenchColumn{f->fieldName(), f->label(), f->dataType(), DBG->columnWidth(c)});
    }
    lines << workbenchTemplateLines(columns);
    setMemoLines(lines);
}

void TFRaporTas::ShowReport() {
    // The report is kept under its title, so the filter screen can add it to the menu by name.
    const QString title = edBaslik->text().trimmed();
    if (title.isEmpty()) {
        FSDM->ShowInfo(QStringLiteral("Lütfen Rapor Adını/Başlığını Giriniz"));
        return;
    }
    const QString path = titledFile(QStringLiteral("Rpr/"), title);
    const QByteArray text = MM->toPlainText().toUtf8();
    QFile existing(path);
    // The overwrite question comes only when a file of that name exists and its bytes differ from
    // the memo's UTF-8 text; an identical or missing file is written without asking.
    if (existing.open(QIODevice::ReadOnly) && existing.readAll() != text &&
        !FSDM->AskYesNo(title + QStringLiteral(" Adlı Rapor Zaten Var; Üzerine Yazılacak ; Emin misiniz ?")))
        return;
    ensureFolder(QFileInfo(path).absolutePath());
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed
    // write leaves the earlier report as it was.
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(text) < 0 || !f.commit())
        throw Error(path + QStringLiteral(" yazılamadı."));
    // The filter screen gets only the file name, not the full path, with the caption "Sorgu".
    if (openFilterScreen) openFilterScreen(QFileInfo(path).fileName(), QStringLiteral("Sorgu"));
}

// The chosen file, read as UTF-8, replaces the whole memo; the title is left as it is.
void TFRaporTas::LoadReport() {
    const QString file = interaction().openFileName(
        QStringLiteral("Rapor Seç"), homePath(QStringLiteral("Rpr/")), QStringLiteral("Tümü (*)"));
    if (file.isEmpty()) return;
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly)) throw Error(file + QStringLiteral(" okunamadı."));
    MM->setPlainText(QString::fromUtf8(f.readAll()));
}

// Unlike ShowReport, the target is whatever the dialog returns, so no title check applies; the
// folder is made first so the dialog can start in it.
void TFRaporTas::SaveReport() {
    ensureFolder(homePath(QStringLiteral("Rpr")));
    const QString file =
        interaction().saveFileName(QStringLiteral("Tasarımı Kaydet"), homePath(QStringLiteral("Rpr/")),
                                   QStringLiteral("Tümü (*)"), QString());
    if (file.isEmpty()) return;
    QSaveFile f(file);
    if (!f.open(QIODevice::WriteOnly) || f.write(MM->toPlainText().toUtf8()) < 0 || !f.commit())
        throw Error(file + QStringLiteral(" yazılamadı."));
}

// Two confirmations: one every time, and one more when the design file already exists.
void TFRaporTas::SaveDesign() {
    const QString title = edBaslik->text().trimmed();
    if (title.isEmpty()) {
        FSDM->ShowInfo(QStringLiteral("Lütfen Rapor Adını/Başlığını Giriniz"));
        return;
    }
    const QString path = titledFile(QStringLiteral("RprX/"), title);
    if (!FSDM->AskYesNo(title + QStringLiteral(" Adlı Rapor Tasarımı Saklanacak ; Emin misiniz ?"))) return;
    if (QFileInfo::exists(path) &&
        !FSDM->AskYesNo(title + QStringLiteral(" Eski Tasarımın Üzerine Kopyalanacak ; Emin misiniz ?")))
        return;
    ensureFolder(QFileInfo(path).absolutePath());
    // The design keeps only the statement (first memo line) and the grid's column widths, not any
    // template lines below the statement.
    IniFile ini(path);
    ini.writeString(QStringLiteral("Rapor Tasarim"), QStringLiteral("SQL"), firstLine());
    QStringList widths;
    // Hidden columns are written as width 0: three columns with the second hidden give "120,0,80".
    for (int c = 0; c < DBG->model()->columnCount(); ++c)
        widths << QString::number(DBG->isColumnHidden(c) ? 0 : DBG->columnWidth(c));
    ini.writeString(QStringLiteral("Grid"), QStringLiteral("Widths"), widths.join(u','));
}

// The memo is replaced by the stored statement alone and the title set to the file name, so a
// later SaveDesign writes back to the same file.
void TFRaporTas::OpenDesign() {
    const QString file = interaction().openFileName(
        QStringLiteral("Tasarımı Aç"), homePath(QStringLiteral("RprX/")), QStringLiteral("Tümü (*)"));
    if (file.isEmpty()) return;
    const IniFile ini(file);
    MM->setPlainText(ini.readString(QStringLiteral("Rapor Tasarim"), QStringLiteral("SQL"), QString()));
    edBaslik->setText(QFileInfo(file).fileName());
    // The statement runs before widths are applied because the widths refer to the columns of its
    // result; if RunSql throws, no widths are applied.
    RunSql();
    const QStringList widths =
        ini.readString(QStringLiteral("Grid"), QStringLiteral("Widths"), QString()).split(u',');
    // Widths pair with columns by position up to the shorter of the two lists: "120,0,80" shows
    // column 0 at 120, hides column 1 and shows column 2 at 80.
    for (int c = 0; c < widths.size() && c < DBG->model()->columnCount(); ++c) {
        const int w = widths[c].toInt();
        DBG->setColumnHidden(c, w == 0);
        if (w > 0) DBG->setColumnWidth(c, w);
    }
}

// The Excel export takes the dataset with the window title, while the HTML and text exports below
// take only the grid's shown columns.
void TFRaporTas::ExportList() {
    if (!qRapor->active()) return;
    ExportReportToExcel(qRapor.get(), windowTitle().trimmed());
}

// Slashes in the window title become underscores so the name stays one file: a title "A/B" with
// ".html" gives "A_B.html".
QString TFRaporTas::exportPath(const QString& extension) const {
    QString name = windowTitle().trimmed();
    name.replace(u'/', u'_');
    name.replace(u'\\', u'_');
    return homePath(name + extension);
}

void TFRaporTas::ExportHtml() {
    if (!qRapor->active()) return;
    openExportedFile(ExportRowsAsHtml(*qRapor, ShownGridColumns(*DBG), edBaslik->text().trimmed(),
                                      exportPath(QStringLiteral(".html"))));
}

void TFRaporTas::ExportText() {
    if (!qRapor->active()) return;
    openExportedFile(ExportRowsAsText(*qRapor, ShownGridColumns(*DBG), exportPath(QStringLiteral(".txt"))));
}

// The file name is fixed, so each save replaces the previous XML; an empty result from
// SaveDatasetAsXml counts as failure.
void TFRaporTas::SaveXml() {
    if (!qRapor->active()) return;
    const QString path = homePath(QStringLiteral("Rapor.XML"));
    if (SaveDatasetAsXml(*qRapor, path).isEmpty()) throw Error(path + QStringLiteral(" dosyası yazılamadı."));
}

// The lists are loaded once: after any name is in cbTablo they stay until the form is recreated,
// while an empty result leaves the next call to query again.
void TFRaporTas::FillWizardTables() {
    if (cbTablo->count() > 0) return;
    TDDSet tables;
    tables.commandText = workbenchTableListStatement(FSDM->DB.dialect());
    tables.open();
    QStringList names;
    // Column 0 of each row is read as the table name.
    for (int row = 0; row < tables.recordCount(); ++row)
        names << tables.valueAt(row, 0).toString();
    // Both choosers get the same names: the wizard's and the one of "SQL Olustur".
    cbTablo->addItems(names);
    cbTablolar->addItems(names);
}

void TFRaporTas::CreateSql() {
    // Called first because this button can be pressed before showing the form or the wizard tab
    // has filled cbTablolar.
    FillWizardTables();
    const QString table = cbTablolar->currentText();
    if (table.isEmpty()) return;
    // Asks only when the memo holds more than whitespace.
    if (!MM->toPlainText().trimmed().isEmpty() &&
        !FSDM->AskYesNo(QStringLiteral("SQL Yeniden Oluşturulacaktır ; Emin misiniz ?")))
        return;
    TFAlanSec picker;
    picker.TableName = table;
    // The design stays until the picker gives a statement in its place.
    if (interaction().execDialog(picker) != QDialog::Accepted || picker.Statement.isEmpty()) return;
    MM->setPlainText(picker.Statement);
    // Each later step needs its own yes and a no ends the chain, but the closing reminder is shown
    // on every path that got past the picker.
    if (FSDM->AskYesNo(QStringLiteral("SQL Oluşturuldu, Çalıştırılacaktır ; Devam Edilsin mi ?"))) {
        RunSql();
        if (FSDM->AskYesNo(
                QStringLiteral("SQL Çalıştırıldı, Rapor Şablonu Oluşturulacaktır ; Devam Edilsin mi ?"))) {
            BuildTemplate();
            if (FSDM->AskYesNo(
                    QStringLiteral("Rapor Tasarımı Tamamlandı , Rapor Örneğini Görmek İster misiniz ?")))
                ShowReport();
        }
    }
    FSDM->ShowInfo(QStringLiteral("Gerekli Değişiklikleri Yaptıktan Sonra Tasarımı Kaydetmeyi Unutmayınız"));
}

void TFRaporTas::changeSelectedLines(QString (*change)(const QString&)) {
    QTextCursor c = MM->textCursor();
    if (!c.hasSelection()) return;
    const QTextBlock first = MM->document()->findBlock(c.selectionStart());
    QTextBlock last = MM->document()->findBlock(c.selectionEnd());
    // A selection that ends at the start of a line leaves that line out.
    if (c.selectionEnd() == last.position() && last != first) last = last.previous();
    // The cursor is widened to whole lines: from the first line's start to the last line's end,
    // minus one so the block's closing separator stays out.
    c.setPosition(first.position());
    c.setPosition(last.position() + last.length() - 1, QTextCursor::KeepAnchor);
    QString text = c.selectedText();
    // selectedText marks line breaks with U+2029; they become '\n' before change sees the text.
    text.replace(QChar::ParagraphSeparator, u'\n');
    // The result is inserted over the widened selection as one memo edit.
    c.insertText(change(text));
    MM->setTextCursor(c);
}

void TFRaporTas::JoinSelectedLines() { changeSelectedLines(&joinedLines); }

void TFRaporTas::UpperSelectedLines() { changeSelectedLines(&upperCasedLines); }

void TFRaporTas::setDefaultOutput(int kind) {
    // The output kind lists start from on this computer, now and after the next start.
    FSDM->WriteStationConfig(
        QStringLiteral("Printer"),
        QStringLiteral("Listeden Çıktı Türü (0:EkranI 1:EkranII 2:Excel 3:Dosya 5:XML 9:Yazici)"),
        QString::number(kind));
    // The session value is set as well, so the new kind applies without a restart.
    FSDM->DefaultOutputKind = kind;
}

void TFRaporTas::OutputsOnScreen() { setDefaultOutput(okPreview); }

void TFRaporTas::OutputsToDosPrinter() { setDefaultOutput(okTextPrinter); }

// Both lists are rebuilt from the connection's columns of the chosen table, each field starting
// unchecked.
void TFRaporTas::fillWizardFields() {
    lbAlanlar->clear();
    cbSiralama->clear();
    // The empty first entry gives a choice of no sort field.
    cbSiralama->addItem(QString());
    const QString table = cbTablo->currentText();
    if (table.isEmpty()) return;
    for (const auto& [name, type] : FSDM->DB.tableColumns(table)) {
        auto* item = new QListWidgetItem(name, lbAlanlar);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
        cbSiralama->addItem(name);
    }
}

// Only checked fields are passed, in list order, and the statement goes through wizardFirstRows
// for the connection's dialect before it is shown.
void TFRaporTas::PrepareWizardSql() {
    const QString table = cbTablo->currentText();
    if (table.isEmpty()) return;
    QStringList fields;
    for (int i = 0; i < lbAlanlar->count(); ++i)
        if (lbAlanlar->item(i)->checkState() == Qt::Checked) fields << lbAlanlar->item(i)->text();
    MSihirbaz->setPlainText(wizardFirstRows(
        wizardStatement(table, fields, edKosul->text(), cbSiralama->currentText()), FSDM->DB.dialect()));
}

void TFRaporTas::SendWizardToDesign() {
    // The wizard text becomes one memo line; an empty result does nothing.
    const QString line = wizardDesignLine(MSihirbaz->toPlainText());
    if (line.isEmpty()) return;
    QStringList lines = MM->toPlainText().split(u'\n');
    // An empty memo splits into one empty line, which is replaced; otherwise the statement goes in
    // front, since RunSql runs only the first line.
    if (lines.size() == 1 && lines.first().isEmpty())
        lines.first() = line;
    else
        lines.prepend(line);
    setMemoLines(lines);
    PC->setCurrentIndex(0);
}

// The listing is appended under the memo's text, one line per field: the name padded to 20
// characters, then the type name picked from names by the type's numeric value.
void TFRaporTas::TableStructure() {
    if (!qRapor->active()) return;
    QStringList lines{QStringLiteral("Field Name          Field Type ")};
    static const char* const names[] = {"Unknown",  "String",  "Memo",     "SmallInt", "Integer",
                                        "LargeInt", "AutoInc", "Float",    "Currency", "Boolean",
                                        "Date",     "Time",    "DateTime", "Blob"};
    for (const TField* f : qRapor->fields())
        lines << f->fieldName().leftJustified(20, u' ') + QLatin1String(names[int(f->dataType())]);
    MM->appendPlainText(lines.join(u'\n'));
}

void TFRaporTas::showEvent(QShowEvent* event) {
    TForm::showEvent(event);
    // Runs on every show; after the first filled load it does nothing.
    guarded([this] { FillWizardTables(); });
}

// F1 to F5 run the same members as the first five buttons, through guarded; every other key goes
// to TForm.
void TFRaporTas::keyPressEvent(QKeyEvent* event) {
    void (TFRaporTas::*slot)() = nullptr;
    switch (event->key()) {
    case Qt::Key_F1:
        slot = &TFRaporTas::LoadReport;
        break;
    case Qt::Key_F2:
        slot = &TFRaporTas::RunSql;
        break;
    case Qt::Key_F3:
        slot = &TFRaporTas::BuildTemplate;
        break;
    case Qt::Key_F4:
        slot = &TFRaporTas::ShowReport;
        break;
    case Qt::Key_F5:
        slot = &TFRaporTas::SaveReport;
        break;
    default:
        TForm::keyPressEvent(event);
        return;
    }
    guarded([this, slot] { (this->*slot)(); });
}

} // namespace tavio
