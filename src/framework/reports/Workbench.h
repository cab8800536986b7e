#pragma once
// The report workbench's rules, without a screen: which statements it refuses, how a statement
// is prepared before it runs, and the text template it writes from a result's columns.
#include "framework/data/TField.h"

#include <QString>
#include <QStringList>
#include <vector>

namespace tavio {

// Throws Error("Bu tablolarla bu islemler yapilamaz") for statements on the user and settings
// tables, and for deletes and updates on the folio lines.
void checkWorkbenchStatement(const QString& sql);
// "BUGUN" becomes the working date literal.
QString prepareWorkbenchStatement(const QString& sql, const QString& programDateLiteral);
// A statement that returns rows: "SELECT" within its first four characters or "TRANSFORM"
// within its first nine.
bool isWorkbenchQuery(const QString& sql);

struct WorkbenchColumn {
    QString field;
    QString title;
    FieldType type = FieldType::String;
    int pixelWidth = 0;
};

// The lines "F3 Şablonu Oluştur" appends to the design memo.
QStringList workbenchTemplateLines(const std::vector<WorkbenchColumn>& columns);

} // namespace tavio
