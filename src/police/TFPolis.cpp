#include "police/TFPolis.h"

#include "framework/data/TDBGrid.h"
#include "framework/data/TDDSet.h"
#include "framework/rights/Rights.h"
#include "framework/session/TFSDM.h"
#include "platform/CodePage.h"
#include "platform/Interaction.h"
#include "platform/Paths.h"
#include "police/NotificationFile.h"
#include "police/NotificationList.h"
#include "police/PolicePrint.h"
#include "police/PoliceReport.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace tavio {

namespace {

QPushButton* button(QWidget* parent, const char* name, const QString& text) {
    auto* b = new QPushButton(text, parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setAutoDefault(false);
    return b;
}

} // namespace

TFPolis::TFPolis(QWidget* parent) : TFPolis(*FSDM, parent) {}

TFPolis::TFPolis(TFSDM& session, QWidget* parent)
    : TForm(parent, Kind::Plain), m_session(session), m_list(std::make_unique<TDDSet>()) {
    setObjectName(QStringLiteral("FPolis"));
    setCaption(QStringLiteral("Polis Listesi"));
    m_list->setObjectName(QStringLiteral("QKB"));
    m_list->connection = &session.DB;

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
    QPushButton* prepareButton = button(this, "Tamam", QStringLiteral("&Hazırla"));
    QPushButton* saveButton = button(this, "BitBtn2", QStringLiteral("&Kaydet"));
    QPushButton* sendButton = button(this, "BitBtn3", QStringLiteral("&Gönder"));
    QPushButton* closeButton = button(this, "BitBtn1", QStringLiteral("&Çıkış"));
    QPushButton* printButton = button(this, "PrintRec", QStringLiteral("Ya&z"));
    printButton->setToolTip(QStringLiteral("Seçili kaydı yazdırır"));
    connect(printButton, &QPushButton::clicked, this, [this] { guarded([&] { PrintPoliceList(*m_list, *m_grid); }); });
    for (QPushButton* b : {prepareButton, saveButton, sendButton, closeButton, printButton})
        buttons->addWidget(b);
    buttons->addStretch();
    root->addLayout(buttons);

    auto* pages = new QTabWidget(this);
    pages->setObjectName(QStringLiteral("PC"));
    auto* statusPage = new QWidget(pages);
    auto* statusLayout = new QVBoxLayout(statusPage);
    auto* warningsBox = new QGroupBox(QStringLiteral("Uyarı Mesajları"), statusPage);
    auto* warningsLayout = new QVBoxLayout(warningsBox);
    m_warnings = new QPlainTextEdit(warningsBox);
    m_warnings->setObjectName(QStringLiteral("MMesaj"));
    m_warnings->setReadOnly(true);
    m_warnings->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_warnings->setMaximumHeight(140);
    m_warnings->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_warnings, &QWidget::customContextMenuRequested, this, [this](const QPoint& pos) {
        QMenu menu(this);
        menu.addAction(QStringLiteral("Uyarı Listesini Yazdır"), this, [this] {
            QPrinter printer;
            PrintWarnings(*m_warnings, printer);
        });
        menu.exec(m_warnings->mapToGlobal(pos));
    });
    warningsLayout->addWidget(m_warnings);
    auto* gridBox = new QGroupBox(QStringLiteral("Konaklayan Misafir Bilgileri"), statusPage);
    auto* gridLayout = new QVBoxLayout(gridBox);
    m_grid = new TDBGrid(gridBox);
    m_grid->setObjectName(QStringLiteral("DBG"));
    m_grid->setDataSet(m_list.get());
    gridLayout->addWidget(m_grid);
    statusLayout->addWidget(warningsBox);
    statusLayout->addWidget(gridBox, 1);
    pages->addTab(statusPage, QStringLiteral("Statu"));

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
    connect(m_grid, &TDBGrid::rowActivated, this, [this](int row) {
        guarded([this, row] {
            const QVariant mid = m_list->active() ? m_list->valueAt(row, colMNO) : QVariant();
            if (!mid.isNull() && openGuest)
                openGuest(mid.toInt());
        });
    });
    refreshStatusPanel();
}

TFPolis::~TFPolis() = default;

void TFPolis::showEvent(QShowEvent* event) {
    TForm::showEvent(event);
    refreshStatusPanel();
}

void TFPolis::refreshStatusPanel() {
    m_status->setText(QStringLiteral("Tarih : ") + TFSDM::shortDate(m_session.ProgramDate()) +
                      QStringLiteral("     Tesis Kodu :") + facilityCode(m_session));
}

QStringList TFPolis::warnings() const {
    const QString text = m_warnings->toPlainText();
    return text.isEmpty() ? QStringList() : text.split(u'\n');
}

QString TFPolis::fileText() const { return m_file->toPlainText(); }

void TFPolis::prepare() {
    BusyScope busy;
    NotificationList list(m_session);
    list.openGuest = openGuest;
    QStringList lines;
    list.prepare(*m_list, lines);
    for (const QString& line : lines)
        m_warnings->appendPlainText(line);
    const QDateTime now = clock ? clock() : QDateTime::currentDateTime();
    QString text = fromCp1254(notification::buildSignedText(*m_list, facilityCode(m_session), now));
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.chop(1);  // the last line's end
    m_file->setPlainText(text);
}

bool TFPolis::save() {
    const QString folder = homePath(QStringLiteral("XMLPolis"));
    ensureFolder(folder);
    const QString proposed = homePath(notification::defaultFileName(m_session.ProgramDate()));
    const QString path =
        interaction().saveFileName(QStringLiteral("Kaydet"), proposed, QStringLiteral("XML (*.xml)"), QStringLiteral("xml"));
    if (path.isEmpty())
        return false;
    // The file is the page's text as it stands, every line ended by CR LF.
    const QString text = m_file->toPlainText();
    QByteArray bytes;
    if (!text.isEmpty()) {
        QString lines = text;
        lines.replace(u'\n', QStringLiteral("\r\n"));
        lines += QStringLiteral("\r\n");
        bytes = toCp1254(lines);
    }
    notification::save(path, bytes);
    return true;
}

void TFPolis::send() { startSendingClient(m_session); }

void TFPolis::setFacilityCode() {
    if (!AskSystemPassword(QStringLiteral("Emniyet Tesis Kodu")))
        return;
    // Filled with the code in use (the default too), so cancelling never stores an empty code.
    const auto code = interaction().inputText(QStringLiteral("Tesis Kodu"), QStringLiteral("Emniyetten Alınan Tesis Kodunu Giriniz"),
                                              facilityCode(m_session));
    if (code)
        m_session.WriteConfig(QStringLiteral("Polis Raporu"), QStringLiteral("Tesis Kodu"), *code);
    refreshStatusPanel();
}

} // namespace tavio
