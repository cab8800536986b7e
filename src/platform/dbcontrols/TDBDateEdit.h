#pragma once
// Data-aware date edit: dd/mm/yyyy typed over "_" blanks. All blanks write NULL; a text that
// is no date is refused with a message and stays in the edit for correction. A date-time
// value keeps its time of day when only the date is changed. A click leaves the cursor where typing
// goes in: at the first blank, or at the start of a whole date clicked behind its end.
#include "platform/dbcontrols/TDBEdit.h"

namespace tavio {

class TDBDateEdit : public TDBEdit {
    Q_OBJECT
public:
    explicit TDBDateEdit(QWidget* parent = nullptr);
    ~TDBDateEdit() override;

    // The edit mask of date columns in the form definitions, and the input mask it stands for.
    static constexpr const char* dateEditMask = "!99/99/0000;1;_";
    static constexpr const char* dateInputMask = "99/99/9999;_";

    // The date the text holds: null for all blanks; throws Error for anything that is no date.
    static QVariant parseDate(const QString& shownText);

protected:
    QString textOfValue() const override;
    QVariant valueOfText() const override;
    void mouseReleaseEvent(QMouseEvent* e) override;
};

} // namespace tavio
