#pragma once
// "Rehber": the phone book on table REHBER, a database-defined standard form with the group and
// gender pick lists of TelGrup.txt and Cins.txt, address prints (labels, envelopes), e-mail to
// the selected entries ("F4 EMail At") and text messages to them ("F2 SMS Gönder").
#include "framework/forms/TFStdDev.h"

#include <QList>

class QAction;
class QToolButton;

namespace tavio {

class TDBComboBox;
struct SmsRecipient;
enum class AddressPrintKind;

class TFRehber : public TFStdDev {
    Q_OBJECT
public:
    explicit TFRehber(QWidget* parent = nullptr);
    ~TFRehber() override;

    TDBComboBox* CBGrubu = nullptr;
    TDBComboBox* CBCinsiyeti = nullptr;
    TDBComboBox* CBYazisma = nullptr;
    QToolButton* SBGrupDuzelt = nullptr; // edits TelGrup.txt
    QAction *MnEtiket = nullptr, *MnKucukZarf = nullptr, *MnBuyukZarf = nullptr, *MnSMS = nullptr,
            *MnEMail = nullptr;

    void FormShow() override;

    // Reloads the group and gender lists from their files.
    void LoadPickLists();
    // The small button of "Özet Bilgi": edit TelGrup.txt, then reload the groups.
    void GrupDuzeltClick();
    // "&1 Adres Yazdır" items.
    bool PrintAddressesClick(AddressPrintKind kind);
    // "F4 EMail At": the link given to the mail program ("mailto:" + addresses).
    QString EMailClick();
    // "F2 SMS Gönder".
    void SMSClick();

    // Selected rows of the list, from the last to the first.
    QList<int> SelectedRowsLastToFirst() const;
    // Name and mobile number of the selected entries in that order; each becomes the current row
    // as it is read.
    QList<SmsRecipient> SelectedRecipients();

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void buildRecordPage();
    void buildMenu();
};

} // namespace tavio
