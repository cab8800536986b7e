/*
 * Builds and drives the police notification form. Preparing fills the list dataset through
 * NotificationList, appends its warnings, shows the signed file text on the "Dosya" page and lists
 * arrivals and departures against the last archived file. Saving turns the page text back into CR
 * LF code page 1254 bytes, offers re-signing when the digest no longer matches, writes a new file
 * and records it in the archive; sending starts the police client and marks the last saved file as
 * sent. The status panel shows the program date and facility code and is refreshed on each show
 * and after each settings change, which needs the system password.
 */
#include "police/TFPolis.h"

#include "framework/data/TDDSet.h"
#include "framework/forms/NamedButton.h"
#include "framework/forms/RightsDialogs.h"
#include "framework/rights/Rights.h"
#include "framework/session/TFSDM.h"
#include "framework/widgets/TDBGrid.h"
#include "platform/CodePage.h"
#include "platform/Errors.h"
#include "platform/Interaction.h"
#include "platform/Paths.h"
#include "police/NotificationArchive.h"
#include "police/NotificationFile.h"
#include "police/NotificationHistory.h"
#include "police/NotificationList.h"
#include "police/PolicePrint.h"
#include "police/PoliceReport.h"
#include "police/RetentionSetting.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace tavio {

// Shared by every form; while it is empty the default openGuest does nothing.
std::function<void(int mid)> TFPolis::registerOpener;

// Uses the running session, so FSDM must be set before this constructor runs.
TFPolis::TFPolis(QWidget* parent) : TFPolis(*FSDM, parent) {}

TFPolis::TFPolis(TFSDM& session, QWidget* parent)
    : TForm(parent, Kind::Plain), m_session(session), m_list(std::make_unique<TDDSet>()) {
    setObjectName(QStringLiteral("FPolis"));
    setCaption(QStringLiteral("Polis Listesi"));
    m_list->setObjectName(QStringLiteral("QKB"));
    m_list->connection = &session.DB;
    // The default reads registerOpener when it is called, so a later assignment to the static also
    // reaches forms that are already open.
    openGuest = [](int mid) {
        if (registerOpener) registerOpener(mid);
    };

    auto* root = new QVBoxLayout(this);
    auto* title = new QLabel(QStringLiteral("Kimlik Bildirim Listesi"), this);
    QFont big = title->font();
    big.setBold(true);
    big.setPointSizeF(big.pointSizeF() * 1.3);
    title->setFont(big);
    root->addWidget(title);

    auto* bp = new QFrame(this);
    bp->setObjectName(QStringLiteral("BP"));
    bp->setFrameShape(QFrame::StyledPanel);
    auto* bpLayout = new QHBoxLayout(bp);
    bpLayout->setContentsMargins(6, 2, 6, 2);
    m_status = new QLabel(bp);
    auto* codeButton = new QToolButton(bp);
    codeButton->setObjectName(QStringLiteral("SBTesisKodu"));
    codeButton->setText(QStringLiteral("..."));
    codeButton->setToolTip(QStringLiteral("Tesis Kodunu Tanımlamak İçin Tıklayınız"));
    bpLayout->addWidget(m_status);
    bpLayout->addWidget(codeButton);
    bpLayout->addStretch();
    root->addWidget(bp);

    auto* buttons = new QHBoxLayout;
    QPushButton* prepareButton = namedButton(this, "Tamam", QStringLiteral("&Hazırla"));
    QPushButton* saveButton = namedButton(this, "BitBtn2", QStringLiteral("&Kaydet"));
    QPushButton* sendButton = namedButton(this, "BitBtn3", QStringLiteral("&Gönder"));
    QPushButton* closeButton = namedButton(this, "BitBtn1", QStringLiteral("&Çıkış"));
    QPushButton* printButton = namedButton(this, "PrintRec", QStringLiteral("Ya&z"));
    QPushButton* historyButton = namedButton(this, "BtnGecmis", QStringLiteral("Geç&miş"));
    historyButton->setToolTip(QStringLiteral("Kaydedilmiş bildirimler, doğrulama ve yeniden gönderme"));
    QPushButton* settingsButton = namedButton(this, "BtnAyarlar", QStringLiteral("&Ayarlar"));
    settingsButton->setToolTip(QStringLiteral("Tesis kodu ve gönderen program"));
    printButton->setToolTip(QStringLiteral("Seçili kaydı yazdırır"));
    connect(printButton, &QPushButton::clicked, this,
            [this] { guarded([&] { PrintPoliceList(*m_list, *m_grid); }); });
    for (QPushButton* b :
         {prepareButton, saveButton, sendButton, closeButton, printButton, historyButton, settingsButton})
        buttons->addWidget(b);
    buttons->addStretch();
    root->addLayout(buttons);
    m_result = new QLabel(this);
    m_result->setObjectName(QStringLiteral("LDurum"));
    m_result->setTextInteractionFlags(Qt::TextSelectableByMouse);
    root->addWidget(m_result);

    auto* pages = new QTabWidget(this);
    pages->setObjectName(QStringLiteral("PC"));
    auto* statusPage = new QWidget(pages);
    auto* statusLayout = new QVBoxLayout(statusPage);
    auto* warningsBox = new QGroupBox(QStringLiteral("Uyarı Mesajları"), statusPage);
    auto* warningsLayout = new QVBoxLayout(warningsBox);
    m_warnings = new QPlainTextEdit(warningsBox);
    m_warnings->setObjectName(QStringLiteral("MMesaj"));
    // The warnings are read only, whereas the file page below stays editable, which is why save
    // checks the digest.
    m_warnings->setReadOnly(true);
    m_warnings->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_warnings->setMaximumHeight(140);
    m_warnings->setContextMenuPolicy(Qt::CustomContextMenu);
    // The warnings box replaces the standard context menu with one holding only the print action,
    // shown at the click point.
    connect(m_warnings, &QWidget::customContextMenuRequested, this, [this](const QPoint& pos) {
        QMenu menu(this);
        menu.addAction(QStringLiteral("Uyarı Listesini Yazdır"), this,
                       [this] { guarded([this] { PrintWarnings(*m_warnings); }); });
        menu.exec(m_warnings->mapToGlobal(pos));
    });
    warningsLayout->addWidget(m_warnings);
    auto* gridBox = new QGroupBox(QStringLiteral("Konaklayan Misafir Bilgileri"), statusPage);
    auto* gridLayout = new QVBoxLayout(gridBox);
    m_grid = new TDBGrid(gridBox);
    m_grid->setObjectName(QStringLiteral("DBG"));
    m_grid->setDataSet(m_list.get());
    gridLayout->addWidget(m_grid);
    auto* differenceBox = new QGroupBox(QStringLiteral("Son Bildirime Göre Gelen ve Ayrılanlar"), statusPage);
    auto* differenceLayout = new QVBoxLayout(differenceBox);
    m_difference = new QPlainTextEdit(differenceBox);
    m_difference->setObjectName(QStringLiteral("MFark"));
    m_difference->setReadOnly(true);
    m_difference->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_difference->setMaximumHeight(90);
    // Small enough that the form still fits where the user left it.
    m_difference->setMinimumHeight(28);
    differenceLayout->addWidget(m_difference);
    statusLayout->addWidget(warningsBox);
    statusLayout->addWidget(differenceBox);
    // Stretch factor 1 gives the grid all extra height; the two text boxes stay capped at 140 and
    // 90 pixels.
    statusLayout->addWidget(gridBox, 1);
    pages->addTab(statusPage, QStringLiteral("Durum"));

    auto* filePage = new QWidget(pages);
    auto* fileLayout = new QVBoxLayout(filePage);
    m_file = new QPlainTextEdit(filePage);
    m_file->setObjectName(QStringLiteral("MKimlik"));
    m_file->setLineWrapMode(QPlainTextEdit::NoWrap);
    QFont fixed(QStringLiteral("Monospace"));
    fixed.setStyleHint(QFont::TypeWriter);
    m_file->setFont(fixed);
    fileLayout->addWidget(m_file);
    pages->addTab(filePage, QStringLiteral("Dosya"));
    root->addWidget(pages, 1);

    connect(prepareButton, &QPushButton::clicked, this, [this] { guarded([this] { prepare(); }); });
    connect(saveButton, &QPushButton::clicked, this, [this] { guarded([this] { save(); }); });
    connect(sendButton, &QPushButton::clicked, this, [this] { guarded([this] { send(); }); });
    connect(closeButton, &QPushButton::clicked, this, &QWidget::close);
    connect(codeButton, &QToolButton::clicked, this, [this] { guarded([this] { setFacilityCode(); }); });
    connect(historyButton, &QPushButton::clicked, this, [this] { guarded([this] { showHistory(); }); });
    connect(settingsButton, &QPushButton::clicked, this, [this] { guarded([this] { editSettings(); }); });
    connect(m_grid, &TDBGrid::rowActivated, this, [this](int row) {
        guarded([this, row] {
            // An activated row's MNO value is passed on as the guest number; a closed list or a
            // null value opens nothing.
            const QVariant mid = m_list->active() ? m_list->valueAt(row, colMNO) : QVariant();
            if (!mid.isNull() && openGuest) openGuest(mid.toInt());
        });
    });
    // Filled here once so the panel is not blank before the first show.
    refreshStatusPanel();
    // Wide enough for the list's columns at first; later openings restore the user's size.
    resize(1000, 640);
}

TFPolis::~TFPolis() = default;

void TFPolis::showEvent(QShowEvent* event) {
    TForm::showEvent(event);
    // Refreshed on every show so that a code or date changed elsewhere appears when the form comes
    // back.
    refreshStatusPanel();
}

void TFPolis::refreshStatusPanel() {
    QString date;
    try {
        date = TFSDM::shortDate(m_session.ProgramDate());
    } catch (const Error&) {
        // A program date that cannot be read is shown as text instead of failing the form.
        date = QStringLiteral("okunamadı");
    }
    m_status->setText(QStringLiteral("Tarih : ") + date + QStringLiteral("     Tesis Kodu :") +
                      facilityCode(m_session));
}

QStringList TFPolis::warnings() const {
    const QString text = m_warnings->toPlainText();
    // An empty box gives an empty list, not the single empty string that split would return.
    return text.isEmpty() ? QStringList() : text.split(u'\n');
}

QString TFPolis::fileText() const { return m_file->toPlainText(); }

QString TFPolis::statusText() const { return m_result->text(); }

QStringList TFPolis::differenceLines() const {
    const QString text = m_difference->toPlainText();
    return text.isEmpty() ? QStringList() : text.split(u'\n');
}

void TFPolis::prepare() {
    // Both scopes last until prepare returns, including when it throws.
    BusyScope busy;
    TKestromDB::LockWaitScope lockWait(m_session.DB);
    NotificationList list(m_session);
    // The list gets the form's opener so its checks can open an offending guest in the register.
    list.openGuest = openGuest;
    QStringList lines;
    list.prepare(*m_list, lines);
    for (const QString& line : lines)
        m_warnings->appendPlainText(line);
    // clock, when set, decides the moment written into the file.
    const QDateTime now = clock ? clock() : QDateTime::currentDateTime();
    QString text = fromCp1254(notification::buildSignedText(*m_list, facilityCode(m_session), now));
    // The signed text ends lines with CR LF; plain newlines plus the chop below give the editor
    // one line per record, which save reverses.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.chop(1); // the last line's end
    m_file->setPlainText(text);
    // m_prepared stops save from asking about an empty file, and m_warningCount goes into the
    // archive record.
    m_prepared = true;
    m_warningCount = int(lines.size());

    // Who came and who left since the last saved file.
    QStringList change;
    NotificationArchive archive(m_session);
    const NotificationArchive::Difference d = archive.differenceToLast(*m_list);
    // An id of 0 means no file has been archived yet.
    if (d.lastFile.id != 0) {
        change << QStringLiteral("Son bildirim ") + QFileInfo(d.lastFile.path).fileName() +
                      QStringLiteral(" (") + TFSDM::shortDate(d.lastFile.savedAt.date()) + u' ' +
                      TFSDM::longTime(d.lastFile.savedAt.time()) + QStringLiteral("): ") +
                      QString::number(d.arrivals.size()) + QStringLiteral(" gelen, ") +
                      QString::number(d.departures.size()) + QStringLiteral(" ayrılan");
        for (const ArchivedPerson& p : d.arrivals)
            change << QStringLiteral("+ ") + p.room + QStringLiteral(" Nolu Oda ") + p.name;
        for (const ArchivedPerson& p : d.departures)
            change << QStringLiteral("- ") + p.room + QStringLiteral(" Nolu Oda ") + p.name.simplified();
    } else {
        change << QStringLiteral("Daha önce kaydedilmiş bildirim yok.");
    }
    m_difference->setPlainText(change.join(u'\n'));

    const int persons = m_list->recordCount();
    // E.g. 12 guests with 3 warnings gives "Hazırlandı: 12 kişi, 3 uyarı."; the same text goes to
    // the session's status line.
    const QString result = persons == 0 ? QStringLiteral("Konaklayan misafir yok; bildirim boş.")
                                        : QStringLiteral("Hazırlandı: ") + QString::number(persons) +
                                              QStringLiteral(" kişi, ") + QString::number(m_warningCount) +
                                              QStringLiteral(" uyarı.");
    m_result->setText(result);
    m_session.ShowStatus(result, 0);
}

bool TFPolis::save() {
    // Without a preparation the user must agree first; any text typed on the page is still what
    // gets saved.
    if (!m_prepared &&
        !m_session.AskYesNo(QStringLiteral("Bildirim hazırlanmadı; boş bir dosya kaydedilsin mi?")))
        return false;
    // The file is the page's text as it stands, every line ended by CR LF.
    const QString text = m_file->toPlainText();
    QByteArray bytes;
    // An empty page gives no bytes at all rather than a lone CR LF; "a\nb" becomes "a\r\nb\r\n".
    if (!text.isEmpty()) {
        QString lines = text;
        lines.replace(u'\n', QStringLiteral("\r\n"));
        lines += QStringLiteral("\r\n");
        bytes = toCp1254(lines);
    }
    // A text changed on the "Dosya" page no longer matches its digest.
    if (!bytes.isEmpty() && notification::verify(bytes) != notification::Check::Matches) {
        if (m_session.AskYesNo(
                QStringLiteral("Dosya metni değiştirilmiş; özet metne uymuyor. Yeniden imzalansın mı?"))) {
            bytes = notification::resign(bytes);
            QString signedText = fromCp1254(bytes);
            signedText.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
            signedText.chop(1);
            m_file->setPlainText(signedText);
        } else {
            m_session.ShowWarning(
                QStringLiteral("Dosya yazıldığı gibi kaydedilecek. Özeti tutmayan dosya emniyet "
                               "tarafından reddedilir."));
        }
    }
    // The folder is created before the file dialog proposes a name inside it.
    ensurePrivateFolder(homePath(QStringLiteral("XMLPolis")));
    // A saved file is never replaced: the proposal is the day's first name still free.
    QString first, proposed;
    // If the program date or the default name throws, the proposal falls back to the folder itself
    // and first stays empty, so the save can only go through the user's own name.
    try {
        first = homePath(notification::defaultFileName(m_session.ProgramDate()));
        proposed = notification::freeName(first);
    } catch (const Error&) {
        proposed = homePath(QStringLiteral("XMLPolis/"));
    }
    const QString chosen = interaction().saveFileName(QStringLiteral("Kaydet"), proposed,
                                                      QStringLiteral("XML (*.xml)"), QStringLiteral("xml"));
    if (chosen.isEmpty()) return false;
    // The proposal taken meanwhile (another desk, the nightly run) moves on to the day's next
    // name; a name the user chose that exists is refused.
    const bool asProposed =
        !first.isEmpty() && QFileInfo(chosen).absoluteFilePath() == QFileInfo(proposed).absoluteFilePath();
    const QString path =
        asProposed ? notification::saveNew(first, bytes, true) : notification::saveNew(chosen, bytes, false);
    // The path saveNew returns, not the one chosen, is shown and archived.
    m_result->setText(QStringLiteral("Kaydedildi: ") + path);
    m_session.ShowStatus(m_result->text(), 0);
    NotificationArchive archive(m_session);
    // Recorded with 0 warnings when nothing was prepared; the archive number it returns is what
    // send marks as sent.
    m_lastSaved = archive.record(QFileInfo(path).absoluteFilePath(), bytes, *m_list,
                                 m_prepared ? m_warningCount : 0, QDateTime::currentDateTime());
    return true;
}

void TFPolis::send() {
    // When the client cannot start the user has already been told, and nothing is marked.
    if (!startSendingClient(m_session)) return;
    // Only the file saved last from this form is marked, and only when one was saved.
    if (m_lastSaved != 0) NotificationArchive(m_session).markSent(m_lastSaved, QDateTime::currentDateTime());
}

void TFPolis::setFacilityCode() {
    // Without the system password neither the setting nor the panel changes.
    if (!AskSystemPassword(QStringLiteral("Emniyet Tesis Kodu"))) return;
    // Filled with the code in use (the default too), so cancelling never stores an empty code.
    const auto code = interaction().inputText(QStringLiteral("Tesis Kodu"),
                                              QStringLiteral("Emniyetten Alınan Tesis Kodunu Giriniz"),
                                              facilityCode(m_session));
    // A cancelled input gives no value and stores nothing; the panel is refreshed in every case
    // past the password.
    if (code) {
        const QString entered = code->trimmed();
        // Trimmed first, so " 1234 " is stored as "1234"; "12a4" is warned about and not stored.
        if (validFacilityCode(entered))
            m_session.WriteConfig(QStringLiteral("Polis Raporu"), QStringLiteral("Tesis Kodu"), entered);
        else
            m_session.ShowWarning(
                QStringLiteral("Tesis kodu yalnız rakamlardan oluşmalı ve boş olmamalıdır; kaydedilmedi."));
    }
    refreshStatusPanel();
}

void TFPolis::editSettings() {
    if (!AskSystemPassword(QStringLiteral("Emniyet Tesis Kodu"))) return;
    QDialog dialog(this);
    dialog.setObjectName(QStringLiteral("FPolisAyarlari"));
    dialog.setWindowTitle(QStringLiteral("Polis Bildirimi Ayarları"));
    auto* form = new QFormLayout(&dialog);
    auto* code = new QLineEdit(facilityCode(m_session), &dialog);
    code->setObjectName(QStringLiteral("ETesisKodu"));
    auto* client = new QLineEdit(sendingClientPath(m_session), &dialog);
    client->setObjectName(QStringLiteral("EGonderenProgram"));
    client->setMinimumWidth(360);
    form->addRow(QStringLiteral("Tesis Kodu"), code);
    form->addRow(QStringLiteral("Gönderen Program"), client);
    // The field shows years() as read, so a stored value below five appears as 0.
    auto* years = new QLineEdit(QString::number(retention::years(m_session)), &dialog);
    years->setObjectName(QStringLiteral("ESaklamaSuresi"));
    years->setToolTip(retention::helpText());
    form->addRow(retention::caption(), years);
    auto* help = new QLabel(retention::helpText(), &dialog);
    help->setObjectName(QStringLiteral("LSaklamaSuresi"));
    help->setWordWrap(true);
    form->addRow(help);
    auto* box = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    box->button(QDialogButtonBox::Ok)->setText(QStringLiteral("Tamam"));
    box->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Vazgeç"));
    form->addRow(box);
    connect(box, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    connect(box, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    // Nothing is stored when the dialog is cancelled.
    if (interaction().execDialog(dialog) != QDialog::Accepted) return;
    const QString newCode = code->text().trimmed();
    // The code and the period are both checked before anything is written, so one bad field saves
    // none of the three settings.
    if (!validFacilityCode(newCode)) {
        m_session.ShowWarning(QStringLiteral(
            "Tesis kodu yalnız rakamlardan oluşmalı ve boş olmamalıdır; ayarlar kaydedilmedi."));
        return;
    }
    if (const QString why = retention::refusal(years->text()); !why.isEmpty()) {
        m_session.ShowWarning(why + QStringLiteral(" Ayarlar kaydedilmedi."));
        return;
    }
    // setYears repeats refusal's check, which has just passed, so it does not throw here.
    retention::setYears(m_session, years->text());
    m_session.WriteConfig(QStringLiteral("Polis Raporu"), QStringLiteral("Tesis Kodu"), newCode);
    m_session.WriteConfig(QStringLiteral("Polis Raporu"), QStringLiteral("Gönderen Program"),
                          client->text().trimmed());
    refreshStatusPanel();
}

void TFPolis::showHistory() {
    // Guest number of the current row; 0 is passed when the list is closed or empty, has no
    // current row, or the value is null.
    const QVariant mid = m_list->active() && !m_list->isEmpty() && m_list->recNo() >= 0
                             ? m_list->valueAt(m_list->recNo(), colMNO)
                             : QVariant();
    showNotificationHistory(m_session, this, mid.isNull() ? 0 : mid.toInt());
}

} // namespace tavio
