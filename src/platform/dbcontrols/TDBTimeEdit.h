#pragma once
// Data-aware time-of-day edit for a time kept as text "HH:MM:SS": hh:mm typed over "_" blanks.
// All blanks write NULL; a text that is no time is refused with a message and stays in the edit
// for correction. A stored value that carries a date is read by its last eight characters.
#include "platform/dbcontrols/TDBEdit.h"

namespace tavio {

class TDBTimeEdit : public TDBEdit {
    Q_OBJECT
public:
    explicit TDBTimeEdit(QWidget* parent = nullptr);
    ~TDBTimeEdit() override;

    // The time the shown text holds as "HH:MM:00": null for all blanks; throws Error for
    // anything that is no time of day.
    static QVariant parseTime(const QString& shownText);

protected:
    QString textOfValue() const override;
    QVariant valueOfText() const override;
};

} // namespace tavio
