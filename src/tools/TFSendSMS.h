#pragma once
// "Mobilus SMS": the text-message dialog of the phone book. The user sees only the message page
// (the memo under "Mesajınız", "&Mesajı Gönder" and "&Vazgeç"); a second page that the user
// cannot reach holds the gateway account, credit and originators, filled by the run itself.
// While the run sends, a progress bar over the selected entries and a cancel button show, and the
// window keeps answering.
#include <QDialog>
#include <QList>
#include <functional>
#include <memory>

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QStackedWidget;

namespace tavio {

class SmsGateway;
class SmsRun;
struct SmsRecipient;
struct SmsRunResult;

class TFSendSMS : public QDialog {
    Q_OBJECT
public:
    // recipients gives the phone book's selected entries in the order of sending; the gateway's
    // address and account come from the settings.
    explicit TFSendSMS(std::function<QList<SmsRecipient>()> recipients, QWidget* parent = nullptr);
    ~TFSendSMS() override;

    QStackedWidget* PageControl = nullptr;
    QWidget *TSMesaj = nullptr, *TSHesap = nullptr;
    QPlainTextEdit* Memo = nullptr;
    QPushButton *BtnGonder = nullptr, *BtnVazgec = nullptr, *BtnDurdur = nullptr;
    QProgressBar* Progress = nullptr;
    QLabel* LDurum = nullptr;
    // The hidden account page.
    QLineEdit *EKullanici = nullptr, *ESifre = nullptr, *ESirket = nullptr;
    QLabel* LKredi = nullptr;
    QComboBox* CBOriginator = nullptr;
    QPushButton *BtnBilgi = nullptr, *BtnSend = nullptr;

    // "&Mesajı Gönder"; closes the dialog with "accept" when the run got to its end.
    SmsRunResult send();
    // The cancel button while sending.
    void stop();
    bool sending() const;

    void reject() override;

private:
    void build();
    void showProgress(int done, int total);
    void showAccount();

    std::function<QList<SmsRecipient>()> m_recipients;
    std::unique_ptr<SmsGateway> m_gateway;
    std::unique_ptr<SmsRun> m_run;
};

} // namespace tavio
