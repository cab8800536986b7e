/*
 * Builds a modal dialog of two stacked pages and sends the memo's text to the recipients that the
 * constructor's callback returns, through an SmsRun that works over the owned SmsGateway. send()
 * locks the message page, hands the text and list to the run, and gets an SmsRunResult back; then
 * it unlocks the page and closes the dialog on a finished or cancelled run. While the run works,
 * its progress callback shows the bar, status label and stop button and copies the run's account
 * into the hidden page. stop() and reject() both reach the run only through cancel().
 */
#include "tools/TFSendSMS.h"

#include "tools/SmsGateway.h"
#include "tools/SmsRun.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace tavio {

namespace {
// Sets a Latin-1 object name and returns the same pointer, so a widget can be named where it is
// created and tests can find it with findChild.
template <class W> W* named(W* w, const char* name) {
    w->setObjectName(QString::fromLatin1(name));
    return w;
}
} // namespace

// m_run is handed *m_gateway, so m_gateway must be declared before m_run in the class and so be
// built first; destruction runs in reverse, so the run goes before the gateway it refers to.
TFSendSMS::TFSendSMS(std::function<QList<SmsRecipient>()> recipients, QWidget* parent)
    : QDialog(parent), m_recipients(std::move(recipients)), m_gateway(std::make_unique<SmsGateway>()),
      m_run(std::make_unique<SmsRun>(*m_gateway)) {
    setObjectName(QStringLiteral("FSendSMS"));
    setWindowTitle(QStringLiteral("Mobilus SMS"));
    build();
    // Hooked after build(), because showProgress() touches widgets that only build() creates.
    m_run->progress = [this](int done, int total) { showProgress(done, total); };
}

// Defaulted here, where SmsGateway and SmsRun are complete, because the header only
// forward-declares them for its unique_ptr members.
TFSendSMS::~TFSendSMS() = default;

void TFSendSMS::build() {
    auto* top = new QVBoxLayout(this);
    PageControl = named(new QStackedWidget(this), "PageControl1");
    top->addWidget(PageControl);

    // Message page.
    TSMesaj = named(new QWidget, "TabSheet1");
    auto* page = new QVBoxLayout(TSMesaj);
    auto* box = named(new QGroupBox(QStringLiteral("Mesajınız"), TSMesaj), "GroupBox1");
    auto* boxLayout = new QVBoxLayout(box);
    Memo = named(new QPlainTextEdit(box), "Memo1");
    Memo->setTabChangesFocus(true);
    Memo->setMinimumSize(360, 140);
    boxLayout->addWidget(Memo);
    page->addWidget(box);

    // The bar, status label and Durdur button stay hidden until the run's first progress call, and
    // send() hides them again afterwards.
    Progress = named(new QProgressBar(TSMesaj), "ProgressBar1");
    Progress->setVisible(false);
    LDurum = named(new QLabel(TSMesaj), "LDurum");
    LDurum->setVisible(false);
    page->addWidget(LDurum);
    page->addWidget(Progress);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    BtnGonder = named(new QPushButton(QStringLiteral("&Mesajı Gönder"), TSMesaj), "BtnGonder");
    BtnGonder->setDefault(true);
    BtnDurdur = named(new QPushButton(QStringLiteral("&Durdur"), TSMesaj), "BtnDurdur");
    BtnDurdur->setVisible(false);
    BtnVazgec = named(new QPushButton(QStringLiteral("&Vazgeç"), TSMesaj), "BtnVazgec");
    buttons->addWidget(BtnGonder);
    buttons->addWidget(BtnDurdur);
    buttons->addWidget(BtnVazgec);
    page->addLayout(buttons);
    PageControl->addWidget(TSMesaj);

    // Account page: never shown to the user; the run fills it.
    TSHesap = named(new QWidget, "TabSheet2");
    auto* form = new QFormLayout(TSHesap);
    EKullanici = named(new QLineEdit(TSHesap), "EUser");
    ESifre = named(new QLineEdit(TSHesap), "EPass");
    ESifre->setEchoMode(QLineEdit::Password);
    ESirket = named(new QLineEdit(TSHesap), "ECompany");
    LKredi = named(new QLabel(TSHesap), "LKredi");
    CBOriginator = named(new QComboBox(TSHesap), "CBOriginator");
    BtnBilgi = named(new QPushButton(QStringLiteral("Bilgileri İste"), TSHesap), "BtnBilgi");
    BtnSend = named(new QPushButton(QStringLiteral("Gönder"), TSHesap), "BtnSend");
    form->addRow(QStringLiteral("Kullanıcı"), EKullanici);
    form->addRow(QStringLiteral("Şifre"), ESifre);
    form->addRow(QStringLiteral("Şirket"), ESirket);
    form->addRow(QStringLiteral("Kredi"), LKredi);
    form->addRow(QStringLiteral("Originator"), CBOriginator);
    form->addRow(BtnBilgi, BtnSend);
    PageControl->addWidget(TSHesap);
    // The account page is a member of the stack but never made current, so the user cannot reach
    // it.
    PageControl->setCurrentWidget(TSMesaj);

    connect(BtnGonder, &QPushButton::clicked, this, [this] { send(); });
    connect(BtnVazgec, &QPushButton::clicked, this, &TFSendSMS::reject);
    connect(BtnDurdur, &QPushButton::clicked, this, &TFSendSMS::stop);
}

bool TFSendSMS::sending() const { return m_run->running(); }

// If the run is already active, this returns an empty result and does nothing else. An empty
// m_recipients callback gives an empty list. Outcomes other than Finished or Cancelled leave the
// dialog open with the memo editable again, so the user can retry.
SmsRunResult TFSendSMS::send() {
    if (sending()) return {};
    BtnGonder->setEnabled(false);
    BtnVazgec->setEnabled(false);
    Memo->setReadOnly(true);
    const QList<SmsRecipient> recipients = m_recipients ? m_recipients() : QList<SmsRecipient>();
    const SmsRunResult result = m_run->run(Memo->toPlainText(), recipients);
    // Refreshes the account page from the run's final state even when no progress call came.
    showAccount();
    Progress->setVisible(false);
    LDurum->setVisible(false);
    BtnDurdur->setVisible(false);
    BtnGonder->setEnabled(true);
    BtnVazgec->setEnabled(true);
    Memo->setReadOnly(false);
    if (result.outcome == SmsRunResult::Finished || result.outcome == SmsRunResult::Cancelled) accept();
    return result;
}

void TFSendSMS::stop() { m_run->cancel(); }

void TFSendSMS::reject() {
    // Closing the window while sending stops the run first; the run then ends the dialog.
    if (sending()) {
        stop();
        return;
    }
    // Closes with Rejected only when no run is active.
    QDialog::reject();
}

void TFSendSMS::showProgress(int done, int total) {
    Progress->setVisible(true);
    LDurum->setVisible(true);
    BtnDurdur->setVisible(true);
    // A total of at least 1 keeps the range from being 0..0, which QProgressBar draws as a busy
    // indicator. With total 0 and done 0, the range is 0..1 and the value is 0. With done 5 and
    // total 3, the bar stops at 3 while the label still reads "5 / 3 kayıt".
    Progress->setRange(0, std::max(total, 1));
    Progress->setValue(std::min(done, std::max(total, 1)));
    LDurum->setText(QStringLiteral("%1 / %2 kayıt").arg(done).arg(total));
    showAccount();
}

void TFSendSMS::showAccount() {
    const SmsAccount& account = m_run->account();
    EKullanici->setText(account.user);
    ESirket->setText(account.company);
    ESifre->clear(); // the password stays in the run alone
    LKredi->setText(account.credit);
    // Clearing first keeps repeated progress calls from piling up duplicate originators.
    CBOriginator->clear();
    CBOriginator->addItems(account.originators);
    CBOriginator->setCurrentText(account.originator);
}

} // namespace tavio
