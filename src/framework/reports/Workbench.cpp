/*
 * Holds the report workbench's statement rules and the text it generates, with no screen of its
 * own. Before a statement runs, the text guard refuses it by keyword and the database guard
 * refuses it by what it touches. Then "BUGUN" is replaced and isWorkbenchQuery decides whether
 * rows come back. The wizard helpers build a SELECT from the chosen table, fields, condition and
 * sort field. They can then cap it at 100 rows or flatten it into one line for the design memo.
 */
#include "framework/reports/Workbench.h"

#include "framework/data/SqlDialect.h"
#include "framework/data/StatementPolicy.h"
#include "framework/data/TKestromDB.h"
#include "platform/Errors.h"
#include "platform/TurkishText.h"

namespace tavio {

// Tests the upper-cased text for substrings anywhere in it, so a column, alias or literal that
// contains USER or CONFIG refuses the statement too. FOLYOISL is refused only together with DELETE
// or UPDATE.
void checkWorkbenchStatement(const QString& sql) {
    const QString upper = sql.toUpper();
    if (upper.contains(QLatin1String("USER")) || upper.contains(QLatin1String("CONFIG")) ||
        (upper.contains(QLatin1String("FOLYOISL")) &&
         (upper.contains(QLatin1String("DELETE")) || upper.contains(QLatin1String("UPDATE")))))
        throw Error(QStringLiteral("Bu tablolarla bu islemler yapilamaz"));
}

// The writesAllowed policy lets data changes through, so a forbidden table is the only refusal
// that uses the fixed message. Every other refusal reports the database's reason.
StatementCheck checkWorkbenchStatement(TKestromDB& db, const QString& sql) {
    StatementCheck check = db.checkStatement(sql, StatementPolicy::writesAllowed());
    if (check.forbiddenTable) throw Error(QStringLiteral("Bu tablolarla bu islemler yapilamaz"));
    if (!check.allowed && !check.notUnderstood) throw Error(check.why); // that one fails as it runs
    return check;
}

// The replace is case-sensitive and hits every occurrence, inside string literals too, so "bugun"
// stays as typed.
QString prepareWorkbenchStatement(const QString& sql, const QString& programDateLiteral) {
    QString s = sql;
    return s.replace(QLatin1String("BUGUN"), programDateLiteral);
}

// Only leading text counts. "  select" (index 2) and "(SELECT" (index 1) are queries, but "WITH x
// AS (SELECT ..." is not, because its SELECT starts after index 3.
bool isWorkbenchQuery(const QString& sql) {
    const QString upper = sql.toUpper();
    const qsizetype select = upper.indexOf(QLatin1String("SELECT"));
    const qsizetype transform = upper.indexOf(QLatin1String("TRANSFORM"));
    return (select >= 0 && select < 4) || (transform >= 0 && transform < 9);
}

// The first nine lines form a fixed header. The last three hold the titles, the dashes and the
// braced field tokens, each column padded to the same width.
QStringList workbenchTemplateLines(const std::vector<WorkbenchColumn>& columns) {
    const QString margin(78, u' ');
    QStringList lines;
    lines << QString() << QStringLiteral("Kestrom") << margin + QStringLiteral("Tarih       : [BUGUN   ]")
          << margin + QStringLiteral("Saat        :   [BUSAAT]")
          << margin + QStringLiteral("Alındığı T. : [GTARIH  ]") << QString()
          << QStringLiteral("                         ............      LİSTESİ  ") << QString() << QString();
    QString titles, dashes, tokens;
    for (const WorkbenchColumn& c : columns) {
        // Columns of 7 pixels or narrower are left out of all three lines.
        if (c.pixelWidth <= 7) continue;
        QString name = c.field;
        switch (c.type) {
        case FieldType::SmallInt:
        case FieldType::Integer:
        case FieldType::Boolean:
        case FieldType::AutoInc:
        case FieldType::LargeInt:
            name = u'>' + c.field + QStringLiteral(":N");
            break;
        case FieldType::Float:
        case FieldType::Currency:
            name = u'$' + c.field + QStringLiteral(":N");
            break;
        case FieldType::Date:
        case FieldType::Time:
        case FieldType::DateTime:
            name = c.field + QStringLiteral(":D");
            break;
        default:
            break;
        }
        // Example: pixelWidth 80 gives w = 10. A Float field "TUTAR" becomes "$TUTAR:N" (8 chars),
        // so w stays max(10, 10) = 10. The title is cut or padded to 10 and the token is "
        // [$TUTAR:N]", 11 chars like " " plus 10 dashes.
        int w = c.pixelWidth >= 168 ? 20 : c.pixelWidth / 8;
        w = std::max(w, int(name.size()) + 2);
        titles += u' ' + c.title.leftJustified(w, u' ', true);
        dashes += u' ' + QString(w, u'-');
        // The token is never truncated, because w is at least the name's length plus 2 for the
        // brackets.
        tokens += QStringLiteral(" [") + name.leftJustified(w - 2, u' ') + u']';
    }
    lines << u' ' + titles << u' ' + dashes << u'{' + tokens + u'}';
    return lines;
}

QString workbenchTableListStatement(const SqlDialect& dialect) {
    switch (dialect.kind()) {
    case SqlDialect::Kind::SqlServer:
        return QStringLiteral("SELECT TABLE_NAME FROM INFORMATION_SCHEMA.TABLES ORDER BY TABLE_NAME");
    case SqlDialect::Kind::Postgres:
        // Unquoted names are kept in small letters; the program writes them in capitals.
        return QStringLiteral("SELECT upper(table_name) FROM information_schema.tables "
                              "WHERE table_schema = current_schema() ORDER BY 1");
    case SqlDialect::Kind::Sqlite:
        break;
    }
    // Sqlite, and any kind the switch does not return for, falls through to this catalogue query.
    return QStringLiteral("SELECT name FROM sqlite_master WHERE type IN ('table','view') "
                          "AND name NOT LIKE 'sqlite_%' ORDER BY name");
}

// Only names are bracketed. The condition goes in as typed after trimming, and an empty field list
// selects "*".
QString wizardStatement(const QString& table, const QStringList& fields, const QString& condition,
                        const QString& orderField) {
    QStringList columns;
    for (const QString& f : fields)
        columns << SqlDialect::bracketed(f);
    QString sql = QStringLiteral("SELECT ") +
                  (columns.isEmpty() ? QStringLiteral("*") : columns.join(QStringLiteral(", ")));
    sql += QStringLiteral("\nFROM ") + SqlDialect::bracketed(table);
    if (!condition.trimmed().isEmpty()) sql += QStringLiteral("\nWHERE ") + condition.trimmed();
    if (!orderField.trimmed().isEmpty())
        sql += QStringLiteral("\nORDER BY ") + SqlDialect::bracketed(orderField.trimmed());
    return sql;
}

QString wizardFirstRows(const QString& statement, const SqlDialect& dialect) {
    const QString s = statement.trimmed();
    // Needs "SELECT" followed by a space. Any other statement comes back trimmed and without a row
    // limit.
    if (!s.startsWith(QLatin1String("SELECT "), Qt::CaseInsensitive)) return s;
    const QString rows = QStringLiteral("100");
    // mid(7) drops the leading "SELECT ", then topClause's text goes right after SELECT and
    // limitClause's text goes at the end.
    return QStringLiteral("SELECT ") + dialect.topClause(rows) + s.mid(7) + dialect.limitClause(rows);
}

QString wizardDesignLine(const QString& statement) {
    QString line = statement;
    // "\r\n" is handled first so a Windows line break becomes one space, not two. Spaces inside a
    // line are not collapsed.
    line.replace(QLatin1String("\r\n"), QLatin1String(" "));
    line.replace(u'\n', u' ');
    line.replace(u'\r', u' ');
    return line.trimmed();
}

QString joinedLines(const QString& lines) {
    QStringList parts;
    // Blank lines are dropped. For example, "a \n\n  b" gives "a b", and trimmed() also removes a
    // trailing "\r".
    for (const QString& line : lines.split(u'\n'))
        if (!line.trimmed().isEmpty()) parts << line.trimmed();
    return parts.join(u' ');
}

QString upperCasedLines(const QString& lines) { return turkishUpper(lines); }

} // namespace tavio
