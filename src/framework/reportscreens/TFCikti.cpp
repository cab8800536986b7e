/*
 * Implements the report output dialog and the line printing it uses. The constructor builds the
 * tool bar, the Windows print box and the text view, then fills them from this computer's settings
 * in the Printer section. The text view M holds the report, and lines() reads it back for every
 * operation: save, print, mail and line count. The F keys and the tool bar actions call the same
 * methods, most of them through guarded. PrintLinesOnPrinter paints the lines page by page; it
 * finds the column heading in the text itself and repeats it, with a page footer, at every page
 * break.
 */
#include "framework/reportscreens/TFCikti.h"

#include "framework/forms/FormOpening.h"
#include "framework/reports/Cp1254Lines.h"
#include "framework/reportscreens/PlainTextPrint.h"
#include "framework/reportscreens/ReportOutputs.h"
#include "framework/reportscreens/TFDosCikti.h"
#include "framework/reportscreens/TFPrnSetup.h"
#include "framework/reportscreens/TextOutputs.h"
#include "framework/reportscreens/TextReport.h"
#include "framework/session/TFSDM.h"
#include "platform/Interaction.h"
#include "platform/Paths.h"

#include <QAction>
#include <QDesktopServices>
#include <QFile>
#include <QFontDialog>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QStatusBar>
#include <QTextEdit>
#include <QToolBar>
#include <QToolButton>
#include <QUrl>
#include <QUrlQuery>
#include <QVBoxLayout>

namespace tavio {
namespace {

// Each constructor sets this, and only the dialog it points to clears it. With two dialogs open it
// names the newer one, and closing that one leaves it null even though the older one is still
// open.
TFCikti* openDialog = nullptr;
const QString printerSection = QStringLiteral("Printer");

// Reads a key from this computer's Printer settings through the session, giving def when the key
// is not set.
QString station(const QString& key, const QString& def) {
    return FSDM->ReadStationConfig(printerSection, key, def);
}

// The text is trimmed and then parsed, and anything that is not a whole number gives def: " 12 "
// gives 12, while "" or "9a" give def.
int intOr(const QString& text, int def) {
    bool ok = false;
    const int v = text.trimmed().toInt(&ok);
    return ok ? v : def;
}

// True only for a line made of mark and spaces with at least one of each: "--- ---" is true, while
// "------" (no space) and "" are false. PrintLinesOnPrinter reads a dash line as the column
// heading's underline and an equals line as a cue for bold.
bool onlyOf(const QString& line, QChar mark) {
    bool hasMark = false, hasSpace = false;
    for (QChar c : line) {
        if (c == mark)
            hasMark = true;
        else if (c == u' ')
            hasSpace = true;
        else
            return false;
    }
    return hasMark && hasSpace;
}

} // namespace

TFCikti::TFCikti(QWidget* parent) : TForm(parent) {
    setObjectName(QStringLiteral("FCikti"));
    setCaption(QStringLiteral("Rapor Çiktisi"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    auto* top = new QWidget(this);
    auto* topLayout = new QHBoxLayout(top);
    topLayout->setContentsMargins(2, 2, 2, 2);
    ToolBar = new QToolBar(top);
    ToolBar->setObjectName(QStringLiteral("ToolBar1"));
    ToolBar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    // The filter catches a double click on the tool bar to show the line count.
    ToolBar->installEventFilter(this);
    // Each tool bar action runs its operation through guarded, as most of the F keys do.
    const auto button = [&](const char* name, const QString& text, const std::function<void()>& run) {
        QAction* a = ToolBar->addAction(text);
        a->setObjectName(QString::fromLatin1(name));
        connect(a, &QAction::triggered, this, [run] { guarded(run); });
        return a;
    };
    button("TBKaydet", QStringLiteral("F1 : Kaydet"), [this] { save(); });
    button("TBBuyut", QStringLiteral("F2 : Büyüt"), [this] { enlarge(); });
    button("TBAc", QStringLiteral("F3 : Aç"), [this] { openFile(); });
    button("TBGrafik", QStringLiteral("F4 : Grafik"), [this] { printWindows(); });
    button("TBText", QStringLiteral("F5 : Text"), [this] { printText(); });
    // This action puts the whole text, percent-encoded, in the mail body with no subject, while F7
    // goes through mail().
    SendMail1 = button("SendMail1", QStringLiteral("F7 EMail..."), [this] {
        QDesktopServices::openUrl(QUrl(QStringLiteral("mailto:?body=") +
                                       QString::fromLatin1(QUrl::toPercentEncoding(M->toPlainText()))));
    });
    button("TBAyarlar", QStringLiteral("F8 : Ayarlar"), [this] { settings(); });
    // Close rejects the dialog directly, not through guarded.
    QAction* close = ToolBar->addAction(QStringLiteral("F9 : Kapat"));
    close->setObjectName(QStringLiteral("TBKapat"));
    connect(close, &QAction::triggered, this, &QDialog::reject);
    topLayout->addWidget(ToolBar, 1);

    GBWindows = new QGroupBox(QStringLiteral("Windowsta Yazdirirken"), top);
    auto* gbLayout = new QHBoxLayout(GBWindows);
    gbLayout->setContentsMargins(4, 2, 4, 2);
    gbLayout->addWidget(new QLabel(QStringLiteral("Satir"), GBWindows));
    ESS = new QLineEdit(GBWindows);
    ESS->setObjectName(QStringLiteral("ESS"));
    ESS->setMaximumWidth(40);
    gbLayout->addWidget(ESS);
    gbLayout->addWidget(new QLabel(QStringLiteral("Font"), GBWindows));
    EFB = new QLineEdit(GBWindows);
    EFB->setObjectName(QStringLiteral("EFB"));
    EFB->setMaximumWidth(40);
    gbLayout->addWidget(EFB);
    topLayout->addWidget(GBWindows);
    layout->addWidget(top);

    M = new QTextEdit(this);
    M->setObjectName(QStringLiteral("M"));
    M->setAcceptRichText(false);
    M->setLineWrapMode(QTextEdit::NoWrap);
    M->setToolTip(QStringLiteral("Sag tus menüsü ile fontu degistirebilirsiniz."));
    M->setContextMenuPolicy(Qt::CustomContextMenu);
    // The text view has its own popup, which holds only the font change.
    connect(M, &QWidget::customContextMenuRequested, this, [this](const QPoint& pos) {
        QMenu menu(this);
        menu.addAction(QStringLiteral("Fontu Degistir"), this, [this] { changeFont(); });
        menu.exec(M->mapToGlobal(pos));
    });
    layout->addWidget(M, 1);
    StatusBar = new QStatusBar(this);
    layout->addWidget(StatusBar);

    // The settings of this computer.
    ESS->setText(station(QStringLiteral("Windows Çıktısında Satır Sayısı"), QStringLiteral("75")));
    EFB->setText(station(QStringLiteral("Windows Çıktısındaki Font Büyüklüğü"), QStringLiteral("9")));
    // A font size that is not a number falls back to 9.
    applyScreenFont(station(QStringLiteral("Ekran Çıktı Font Adı"), QStringLiteral("Courier")),
                    intOr(station(QStringLiteral("Ekran Çıktı Font Büyüklüğü"), QStringLiteral("9")), 9));
    // The session setting decides whether the shown report may be edited before it is printed or
    // saved.
    M->setReadOnly(FSDM->ScreenOutputReadOnly);
    resize(900, 600);
    openDialog = this;
}

TFCikti::~TFCikti() {
    if (openDialog == this) openDialog = nullptr;
}

TFCikti* TFCikti::current() { return openDialog; }

void TFCikti::applyScreenFont(const QString& name, int size) {
    // A size of zero or less falls back to 9; this also covers the -1 that QFont gives as the
    // point size of a pixel-sized font.
    QFont f(name, size > 0 ? size : 9);
    f.setStyleHint(QFont::TypeWriter);
    f.setFixedPitch(true);
    M->setFont(f);
    // The document's default font is set as well, so the document itself carries the same font as
    // the view.
    M->document()->setDefaultFont(f);
}

void TFCikti::setLines(const QStringList& lines) {
    M->setPlainText(lines.join(u'\n'));
    // The page estimate uses the plain-text page length (default 55), not the Windows line count
    // in ESS.
    StatusBar->showMessage(PageCountText(
        int(lines.size()), station(QStringLiteral("DOS Çıktı Satır Sayısı"), QStringLiteral("55"))));
}

QStringList TFCikti::lines() const {
    const QString text = M->toPlainText();
    // Empty text gives no lines instead of the single empty line that split would return.
    return text.isEmpty() ? QStringList() : text.split(u'\n');
}

void TFCikti::keyPressEvent(QKeyEvent* event) {
    // Alt combinations such as Alt+F4 go to the base form untouched.
    if (event->modifiers() & Qt::AltModifier) {
        TForm::keyPressEvent(event);
        return;
    }
    switch (event->key()) {
    case Qt::Key_F1:
        guarded([&] { save(); });
        return;
    case Qt::Key_F2:
        guarded([&] { enlarge(); });
        return;
    case Qt::Key_F3:
        guarded([&] { openFile(); });
        return;
    case Qt::Key_F4:
        guarded([&] { printWindows(); });
        return;
    case Qt::Key_F5:
        guarded([&] { printText(); });
        return;
    case Qt::Key_F6:
        // F6 prints nothing; it only tells the user to pick spreadsheet output in the filter
        // screen.
        FSDM->ShowInfo(QStringLiteral("Filitreleme Ekranindayken Cikti Turu Olarak Excel Seciniz"));
        return;
    case Qt::Key_F7:
        mail();
        return;
    case Qt::Key_F8:
        guarded([&] { settings(); });
        return;
    case Qt::Key_F9:
        reject();
        return;
    default:
        TForm::keyPressEvent(event);
    }
}

bool TFCikti::eventFilter(QObject* watched, QEvent* event) {
    // The double click is consumed, so the tool bar does not also handle it.
    if (watched == ToolBar && event->type() == QEvent::MouseButtonDblClick) {
        showLineCount();
        return true;
    }
    return TForm::eventFilter(watched, event);
}

void TFCikti::showLineCount() {
    FSDM->ShowInfo(PageCountText(int(lines().size()),
                                 station(QStringLiteral("DOS Çıktı Satır Sayısı"), QStringLiteral("55"))));
}

void TFCikti::save() {
    const QString folder = homePath(QStringLiteral("Text"));
    // The Text folder under home is made ready before the save dialog opens in it.
    ensurePrivateFolder(folder);
    const QString path = interaction().saveFileName(QStringLiteral("Kaydet"), folder,
                                                    QStringLiteral("Text (*.txt)"), QStringLiteral("TXT"));
    if (path.isEmpty()) return;
    // The user confirms once more, and any answer but yes leaves the file unwritten.
    if (!FSDM->AskYesNoCancel(path + u' ' + FSDM->Translate(QStringLiteral("Kaydedilsin mi ?")))) return;
    // The lines are written in code page 1254, and a write failure throws Error naming the path.
    if (!WriteCp1254Lines(path, lines())) throw Error(QStringLiteral("Dosya yazılamadı: ") + path);
}

// F2 starts the dialog from the view's font and the popup starts from a default QFont. The chosen
// font is applied and saved to this computer's settings, so later dialogs open with it.
void TFCikti::chooseFont(bool fromCurrent) {
    QFontDialog dialog(fromCurrent ? M->font() : QFont(), this);
    if (interaction().execDialog(dialog) != QDialog::Accepted) return;
    const QFont f = dialog.selectedFont();
    applyScreenFont(f.family(), f.pointSize());
    FSDM->WriteStationConfig(printerSection, QStringLiteral("Ekran Çıktı Font Adı"), f.family());
    FSDM->WriteStationConfig(printerSection, QStringLiteral("Ekran Çıktı Font Büyüklüğü"),
                             QString::number(f.pointSize()));
}

void TFCikti::enlarge() { chooseFont(true); }
void TFCikti::changeFont() { chooseFont(false); }

void TFCikti::openFile() {
    const QString path = interaction().openFileName(QStringLiteral("Aç"), homePath(QStringLiteral("Text")),
                                                    QStringLiteral("Text (*.txt);;Tüm dosyalar (*)"));
    if (path.isEmpty()) return;
    // The file is read as code page 1254 lines and replaces the shown report and its page count.
    const QStringList read = ReadCp1254Lines(path);
    setLines(read);
}

bool TFCikti::printWindows() {
    QPrinter printer(QPrinter::HighResolution);
    QPrintDialog dialog(&printer, this);
    // Returns false when the user cancels the printer dialog, and then nothing is printed.
    if (interaction().execDialog(dialog) != QDialog::Accepted) return false;
    printWindowsTo(printer);
    return true;
}

void TFCikti::printWindowsTo(QPrinter& printer) {
    const QStringList all = lines();
    // The report width is the longest of at most the first 16 lines.
    int width = 0;
    for (int i = 0; i < std::min<qsizetype>(16, all.size()); ++i)
        width = std::max<int>(width, int(all[i].size()));
    const int limit = intOr(
        station(QStringLiteral("Windows Çıktısında Yatay Baskıya Geçiş Sınırı"), QStringLiteral("105")), 105);
    const int fontSize = intOr(EFB->text(), 9);
    // Worked with the limit at 105: a 132-wide report on a portrait sheet asks to turn landscape.
    // An 80-wide report on a landscape sheet asks to turn portrait, but only when the font size is
    // below 10. A width equal to the limit asks nothing.
    if (printer.pageLayout().orientation() == QPageLayout::Portrait) {
        if (width > limit &&
            FSDM->AskYesNoCancel(
                QString::number(width) + QStringLiteral(" : ") +
                FSDM->Translate(QStringLiteral("Rapor genişliği çok fazla, yatay baskı yapılsın mı ?"))))
            printer.setPageOrientation(QPageLayout::Landscape);
    } else if (width < limit && fontSize < 10 &&
               FSDM->AskYesNoCancel(
                   QString::number(width) + QStringLiteral(" : ") +
                   FSDM->Translate(QStringLiteral(
                       "Rapor genişliği dikey baskı için uygun , dikey baskı yapılsın mı ? ")))) {
        printer.setPageOrientation(QPageLayout::Portrait);
    }
    // With this setting at "1", the text view prints itself, and the line count and font size in
    // the Windows print box are not used.
    if (station(QStringLiteral("Rich Editten Direk Yazdır"), QStringLiteral("0")) == QLatin1String("1")) {
        printer.setDocName(QStringLiteral("Ekrandan Yazıcıya"));
        M->print(&printer);
        return;
    }
    // Otherwise the page rules below apply, with the page length from ESS (75 when it is not a
    // number) and the font name from the settings.
    PrintLinesOnPrinter(
        printer, all, intOr(ESS->text(), 75), fontSize,
        station(QStringLiteral("Windows Çıktısındaki Font Adı"), QStringLiteral("Courier New")),
        station(QStringLiteral("Font Genişliğini Sabitle"), QStringLiteral("1")) == QLatin1String("1"));
}

bool TFCikti::printText() {
    // Plain-text printing repeats the page header lines that the report run left in
    // reportSession().
    return PrintLinesToDosPrinter(lines(), reportSession().PageHeader1, reportSession().PageHeader2,
                                  QString());
}

void TFCikti::mail() {
    // A new message of the desktop's e-mail program with the report as its text (the start of a
    // long one: an address carries a few thousand characters at most).
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("subject"), caption());
    // Lines are joined with CRLF and cut to 1800 characters.
    query.addQueryItem(QStringLiteral("body"), lines().join(QStringLiteral("\r\n")).left(1800));
    QUrl url(QStringLiteral("mailto:"));
    url.setQuery(query);
    // When no mail program takes the address, the user is told to save with F1 and attach the
    // file.
    if (!QDesktopServices::openUrl(url))
        FSDM->ShowError(QStringLiteral("E-posta programı açılamadı; rapor gönderilmedi. Raporu F1 ile "
                                       "dosyaya kaydedip e-postanıza ekleyebilirsiniz."));
}

void TFCikti::settings() {
    QPointer<TFPrnSetup> setup;
    OpenModal(setup);
}

void PrintLinesOnPrinter(QPrinter& printer, const QStringList& lines, int pageLengthSetting, int fontSize,
                         const QString& fontName, bool fixedPitch) {
    // The orientation decides how the page length setting is scaled below.
    const bool landscape = printer.pageLayout().orientation() == QPageLayout::Landscape;
    QFont font(fontName, fontSize > 0 ? fontSize : 9);
    if (fixedPitch) {
        font.setFixedPitch(true);
        font.setStyleHint(QFont::TypeWriter);
    }
    // Lines before the dashed heading underline print bold.
    font.setBold(true);
    // Constructing the painter opens the printer, so an inactive painter means the printer could
    // not be opened.
    QPainter painter(&printer);
    if (!painter.isActive()) throw Error(QStringLiteral("Yazıcı açılamadı."));
    const QRect page = painter.viewport();
    // The line height is measured again on each call, because the font's bold state changes while
    // printing.
    const auto lineHeight = [&] { return QFontMetrics(font, &printer).lineSpacing(); };
    // A page never holds more lines than the sheet has room for beside its three footer lines,
    // whatever the setting says.
    const int fit = std::max(4, page.height() / std::max(1, lineHeight()) - 3);
    // Landscape shrinks the setting by 210/297, so 75 becomes 53; the result is kept between 4 and
    // fit. Worked for fit: a 13000-pixel viewport with 200-pixel lines gives 65 - 3 = 62.
    const auto pageLength = [&] {
        return std::min(fit, std::max(4, landscape ? pageLengthSetting * 210 / 297 : pageLengthSetting));
    };
    int P = pageLength();
    int y = 0;
    // A new sheet starts only when something is printed on it: no blank last page.
    bool sheetDue = false;
    // A line ending in a form feed (char 12) is drawn without it and makes the next line start a
    // new sheet. A line that would pass the viewport's bottom also starts one.
    const auto print = [&](const QString& text) {
        if (sheetDue || y + lineHeight() > page.height()) {
            printer.newPage();
            y = 0;
            sheetDue = false;
        }
        painter.setFont(font);
        QString shown = text;
        const bool feed = shown.endsWith(QChar(12));
        if (feed) shown.chop(1);
        // Text is drawn on its baseline, one ascent below the line's top.
        painter.drawText(0, y + QFontMetrics(font, &printer).ascent(), shown);
        y += lineHeight();
        sheetDue = feed;
    };
    QString header1, header2;
    bool headerKnown = false;
    for (int i = 0; i < lines.size(); ++i) {
        // Breaks count source lines and begin only once the heading underline has been seen;
        // before that, lines run on and change sheets only on overflow. The footer's page number
        // is (i-1)/P+1.
        if (headerKnown && i > 0 && i % P == 0) {
            print(QString());
            font.setBold(true);
            print(QStringLiteral(" ___________"));
            print(QStringLiteral(" Sayfa : ") + QString::number((i - 1) / P + 1) + u' ' + QChar(12));
            // No heading is repeated when the break falls on the last line.
            if (i != lines.size() - 1) {
                print(QString());
                print(QString());
                print(QString());
                // The repeated heading prints while the font is still bold.
                print(header1);
                print(header2);
            }
            font.setBold(false);
            P = pageLength() - 3;
        }
        const QString& line = lines[i];
        // A dash-and-space line marks the column heading. It and the line above it are kept for
        // the repeated header, and the lines after it print in regular weight.
        if (onlyOf(line, u'-')) {
            header1 = i > 0 ? lines[i - 1] : QString();
            header2 = line;
            headerKnown = true;
            font.setBold(false);
        } else if (headerKnown && onlyOf(line, u'=')) {
            font.setBold(true);
        }
        print(line);
    }
    const int n = int(lines.size());
    // The last page is padded with blank lines and gets a footer only when fewer than P-3 of its
    // lines are used. Worked with P = 52 and 130 lines: 130 % 52 = 26, so 24 blank lines follow,
    // then "Sayfa : 3" (129/52+1).
    if (headerKnown && n > 0 && n % P < P - 3) {
        for (int k = 0; k < P - n % P - 2; ++k)
            print(QString());
        print(QStringLiteral(" ___________"));
        print(QStringLiteral(" Sayfa : ") + QString::number((n - 1) / P + 1));
    }
}

} // namespace tavio
