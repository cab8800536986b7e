#pragma once
// The plain-grid standard form the generic list uses: the standard form with a single date
// filter in its title bar, a "Lo&g" button, a record count by COUNT(*) and its own button and
// menu captions. The opener sets the list's table or statement.
#include "framework/forms/TFStdAdo.h"

class QCheckBox;
class QDateEdit;

namespace tavio {

class TFStdDao : public TFStdAdo {
    Q_OBJECT
public:
    explicit TFStdDao(QWidget* parent = nullptr);
    ~TFStdDao() override;

    QWidget* pnlTarihFilter = nullptr;
    QCheckBox* cbTarihFilter = nullptr; // "&Tarih Filitresi"
    QDateEdit* dtpTarihFilter = nullptr;
    QToolButton* BtnLog = nullptr; // "Lo&g"

    void RecordNoShow() override;
    // "SELECT COUNT(*) FROM (" + the statement without its ORDER BY + ") AS TBL1 ".
    static QString countStatement(const QString& statement);

protected:
    FormSettings readFormSettings() override;
    QStringList listConditions() const override;
    bool searchBothNames() const override;

private:
    QString m_dateField;
};

} // namespace tavio
