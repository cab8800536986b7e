#pragma once
// "Kimlik Erişim Kayıtları": a supervisor's read-only list of who looked at guests' identity
// data, by guest number and/or by user. It has no way to change or delete a row.
#include <QDialog>

class QLineEdit;
class QTableWidget;

namespace tavio {

class TFKimlikErisim : public QDialog {
    Q_OBJECT
public:
    explicit TFKimlikErisim(QWidget* parent = nullptr);

    QLineEdit *EMisafirNo = nullptr, *EKullanici = nullptr;
    QTableWidget* DBG = nullptr;

    // Reads the rows for the typed guest number and user (both may be empty); a guest number
    // that is not a number is told and nothing is listed.
    void Listele();
};

} // namespace tavio
