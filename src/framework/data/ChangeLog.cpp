/*
 * Writes audit rows into table LOG with bound values: writeChangeLog for one posted or deleted
 * record, writeStatementLog for a statement run by hand. Both bind date, time, user code, action
 * and table before a summary and a full text. writeChangeLog first builds a short summary of the
 * changed columns and a one-line-per-column image, then fills KAYITNO either from the record's
 * first column or from a subquery for the number the table hands out next.
 */
#include "framework/data/ChangeLog.h"

#include "framework/data/SqlDialect.h"
#include "framework/data/TField.h"
#include "framework/data/TKestromDB.h"

#include <QDate>
#include <QTime>
#include <algorithm>

namespace tavio {

void writeChangeLog(TKestromDB& db, const QString& table, ChangeKind kind,
                    const std::vector<RecordColumn>& columns) {
    const bool deleting = kind == ChangeKind::Delete;
    const bool editing = kind == ChangeKind::Modify;
    // An edit whose non-blob columns all read as their stored text writes nothing; blob columns
    // never count as changed, and an empty column list counts as unchanged.
    if (editing && std::all_of(columns.begin(), columns.end(), [](const RecordColumn& c) {
            return isBlobType(c.field->dataType()) || variantText(c.value) == variantText(c.stored);
        }))
        return;
    // Deletes start the summary with "BD"; others with "BP : ", to which only edits append
    // changes.
    QString summary = deleting ? QStringLiteral("BD") : QStringLiteral("BP : ");
    QString image;
    for (const RecordColumn& c : columns) {
        const QString& name = c.field->fieldName();
        if (name.compare(QLatin1String("SIFRESI"), Qt::CaseInsensitive) == 0) continue;
        // Each line pads the name to 12 characters: "ADI         : Ali\t--> Veli" for a changed
        // edit, "ADI         : Veli" otherwise.
        QString line = name.leftJustified(12, u' ') + u':';
        const QString newText = variantText(c.value);
        if (editing) {
            const QString oldText = variantText(c.stored);
            if (oldText != newText) {
                // Appends changes such as "ADI:Ali->Veli / ".
                summary += name + u':' + oldText + QStringLiteral("->") + newText + QStringLiteral(" / ");
                line += u' ' + oldText + QStringLiteral("\t-->");
            }
        }
        line += u' ' + newText;
        // Except on a delete, a line of 1000 characters or more is left out of the image; each
        // kept line ends in '\r'.
        if (deleting || line.size() < 1000) image += line + u'\r';
    }
    // Only the first 100 characters of the summary are kept, and single quotes in summary and
    // image become spaces.
    summary = summary.left(100);
    summary.replace(u'\'', u' ');
    image.replace(u'\'', u' ');

    // The record number is the first column's value; a new record without one gets the number
    // the table hands out next.
    const QString plainTable = SqlDialect::unbracketed(table);
    const QString firstText = columns.empty() ? QString() : variantText(columns.front().value);
    // User code and (except on a delete) table name are cut to 15 characters.
    QVariantList binds{RowWriter::storedForm(db, QDate::currentDate()),
                       QTime::currentTime().toString(QStringLiteral("HH:mm:ss")), db.eUserCode.left(15),
                       deleting  ? QStringLiteral("SIL")
                       : editing ? QStringLiteral("YENILE")
                                 : QStringLiteral("EKLE"),
                       deleting ? table : table.left(15)};
    QString recordNo = QStringLiteral("?");
    if (!firstText.isEmpty() || deleting) {
        // A delete without a first value binds an empty string; a given value is cut to 25
        // characters.
        binds << (firstText.isEmpty() ? QStringLiteral("") : firstText.left(25));
    } else if (db.dialect().isSqlServer()) {
        // On SQL Server the table's current identity plus its increment, with the unbracketed name
        // bound twice.
        recordNo = QStringLiteral("IDENT_CURRENT(?) + IDENT_INCR(?)");
        binds << plainTable << plainTable;
    } else {
        // Elsewhere the SQLite sequence plus one, or 1 when the table has no sequence row yet.
        recordNo = QStringLiteral("(SELECT IFNULL(MAX(seq),0)+1 FROM sqlite_sequence WHERE name=?)");
        binds << plainTable;
    }
    binds << summary << image;
    // recordNo is spliced in as either "?" or a subquery with its own placeholders, and binds
    // matches it in order.
    db.execute(QStringLiteral("INSERT INTO LOG (TARIH,SAAT,[USER],ISLEM,[TABLE],KAYITNO,DEGISIKLIK,ICERIK1) "
                              "VALUES (?,?,?,?,?,") +
                   recordNo + QStringLiteral(",?,?)"),
               binds);
}

void writeStatementLog(TKestromDB& db, const QString& sql) {
    // The summary is the statement with its whitespace collapsed, cut to 100 characters; action
    // and table are "SQL", KAYITNO is empty and the full statement is the content.
    QString summary = sql.simplified().left(100);
    db.execute(QStringLiteral("INSERT INTO LOG (TARIH,SAAT,[USER],ISLEM,[TABLE],KAYITNO,DEGISIKLIK,ICERIK1) "
                              "VALUES (?,?,?,?,?,?,?,?)"),
               {RowWriter::storedForm(db, QDate::currentDate()),
                QTime::currentTime().toString(QStringLiteral("HH:mm:ss")), db.eUserCode.left(15),
                QStringLiteral("SQL"), QStringLiteral("SQL"), QString(), summary, sql});
}

} // namespace tavio
