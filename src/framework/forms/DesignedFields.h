#pragma once
// Fields placed on a standard form's record page at run time, kept as rows of FORMDETAY: one
// row per control (a label, or an edit, memo, check box, combo box or date edit bound to a field
// of the form's table) with its class, field, caption and place. Nothing here needs a screen.
#include <QList>
#include <QRect>
#include <QString>
#include <QStringList>

namespace tavio {

struct DesignedField {
    QString className;  // one of designedClassNames()
    QString objectName; // component name on the form
    QString field;      // bound field (empty for a label)
    QString caption;    // text of a label or check box
    QString items;      // choices of a combo box, one a line
    QRect geometry;     // on the record page
    bool visible = true;
};

// "TLabel", "TDBEdit", "TDBMemo", "TDBCheckBox", "TDBComboBox", "TDBDateEdit".
QStringList designedClassNames();
// Turkish name of a class for menus ("Etiket", "Metin Kutusu" ...).
QString designedClassTitle(const QString& className);
// Whether the class binds a field.
bool designedClassBinds(const QString& className);
// A value moved to the designer's grid of 4 pixels.
int snapToGrid(int value);
QRect snapToGrid(const QRect& r);

// The rows of FORMDETAY for a form, in their order (SIRALAMA, then key). A row that cannot be
// read as a field (an unknown class, no size) is reported in failures as
// "LoadControl Hata :" + message and left out.
QList<DesignedField> loadDesignedFields(const QString& formName, QStringList* failures = nullptr);
// Replaces the form's rows with the fields, all or nothing; throws Error.
void saveDesignedFields(const QString& formName, const QString& tableName,
                        const QList<DesignedField>& fields);

} // namespace tavio
