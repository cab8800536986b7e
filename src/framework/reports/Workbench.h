#pragma once
// The report workbench's rules, without a screen: which statements it refuses, how a statement
// is prepared before it runs, and the text template it writes from a result's columns.
#include "framework/data/TField.h"

#include <QString>
#include <QStringList>
#include <vector>

namespace tavio {

class SqlDialect;
class TKestromDB;
struct StatementCheck;

// Throws Error("Bu tablolarla bu islemler yapilamaz") for statements on the user and settings
// tables, and for deletes and updates on the folio lines.
void checkWorkbenchStatement(const QString& sql);
// The database's own check of the prepared statement before it runs (TKestromDB::checkStatement):
// statements that change data are allowed, nothing of the user and settings tables (the same
// Error as above); anything else refused throws its reason, except a statement the database
// cannot read, which fails as it runs. The check tells whether the statement changes data.
StatementCheck checkWorkbenchStatement(TKestromDB& db, const QString& sql);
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

// --- the "SQL Sihirbazı" tab -------------------------------------------------------------------
// The statement that lists the connection's tables and views by name (those of the current schema
// on PostgreSQL).
QString workbenchTableListStatement(const SqlDialect& dialect);
// The statement the wizard builds: the chosen fields (all when none) of a table, the condition as
// typed, the sort field; one clause per line.
QString wizardStatement(const QString& table, const QStringList& fields, const QString& condition,
                        const QString& orderField);
// "Sql Hazırla": the statement limited to its first 100 rows ("SELECT TOP 100 " in place of its
// "SELECT " on SQL Server, " LIMIT 100" at its end elsewhere).
QString wizardFirstRows(const QString& statement, const SqlDialect& dialect);
// "Tasarıma Gönder": the statement as one line, to stand first in the design memo.
QString wizardDesignLine(const QString& statement);

// --- the design memo's line commands ---------------------------------------------------------
// "Seçili Satirlari Birlestir": the lines as one, each trimmed, joined by a space.
QString joinedLines(const QString& lines);
// "Seçili Satirlari Büyük Harfe Çevir": the text in capitals, Turkish letters included (i -> İ).
QString upperCasedLines(const QString& lines);

} // namespace tavio
