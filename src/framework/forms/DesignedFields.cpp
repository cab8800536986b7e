/*
 * Reads and writes the controls designed onto a form's record page as rows of FORMDETAY.
 * loadDesignedFields turns each row into a DesignedField, using empty or zero values for missing
 * and null columns, and drops rows that fail the class, size or field checks. saveDesignedFields
 * deletes the form's rows and inserts the list inside one transaction, numbering SIRALAMA from 1
 * so that a later load returns the same order. The class helpers all rely on designedClassNames,
 * whose order matches the title table in designedClassTitle.
 */
#include "framework/forms/DesignedFields.h"

#include "framework/data/TDDSet.h"
#include "framework/session/TFSDM.h"
#include "platform/Errors.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <algorithm>
#include <memory>

namespace tavio {

QStringList designedClassNames() {
    return {QStringLiteral("TLabel"),      QStringLiteral("TDBEdit"),     QStringLiteral("TDBMemo"),
            QStringLiteral("TDBCheckBox"), QStringLiteral("TDBComboBox"), QStringLiteral("TDBDateEdit")};
}

QString designedClassTitle(const QString& className) {
    static const QStringList titles{QStringLiteral("Etiket"),       QStringLiteral("Metin Kutusu"),
                                    QStringLiteral("Not Alanı"),    QStringLiteral("Onay Kutusu"),
                                    QStringLiteral("Seçim Kutusu"), QStringLiteral("Tarih Kutusu")};
    // The title is found by the class's position in designedClassNames, so both lists must keep
    // the same order; an unknown class gives back its own name.
    const qsizetype i = designedClassNames().indexOf(className);
    return i < 0 ? className : titles[i];
}

bool designedClassBinds(const QString& className) {
    return designedClassNames().contains(className) && className != QLatin1String("TLabel");
}

// Rounds half away from zero to the nearest multiple of 4, and integer division truncates toward
// zero: 5 gives 7/4*4 = 4, 6 gives 8, -5 gives -7/4*4 = -4, -6 gives -8.
int snapToGrid(int value) {
    constexpr int grid = 4;
    return (value >= 0 ? value + grid / 2 : value - grid / 2) / grid * grid;
}

QRect snapToGrid(const QRect& r) {
    // Width and height are kept at 4 or more, so a width of 1, which snaps to 0, comes back as 4.
    return QRect(snapToGrid(r.x()), snapToGrid(r.y()), std::max(4, snapToGrid(r.width())),
                 std::max(4, snapToGrid(r.height())));
}

QList<DesignedField> loadDesignedFields(const QString& formName, QStringList* failures) {
    QList<DesignedField> fields;
    std::unique_ptr<TDDSet> q;
    // A query that fails or yields no dataset gives an empty list, and nothing is added to
    // failures.
    if (!FSDM->OpenNewQuery(q, QStringLiteral("SELECT * FROM FORMDETAY WHERE FORMADI=") + QuoteSQL(formName) +
                                   QStringLiteral(" ORDER BY SIRALAMA, FORMDETAYID")) ||
        !q)
        return fields;
    const auto text = [&](const char* name) {
        const TField* f = q->findField(QString::fromLatin1(name));
        return f ? f->asString().trimmed() : QString();
    };
    const auto number = [&](const char* name) {
        const TField* f = q->findField(QString::fromLatin1(name));
        return f && !f->isNull() ? f->value().toInt() : 0;
    };
    for (q->first(); !q->eof(); q->next()) {
        DesignedField d;
        d.className = text("CLASSNAME");
        d.objectName = text("OBJEADI");
        d.field = text("ALANADI");
        // Unlike text(), caption and choice list keep their blanks.
        d.caption = q->findField(u"ALANETIKETI") ? q->fieldByName(u"ALANETIKETI").asString() : QString();
        d.items = q->findField(u"SECIMLISTESI") ? q->fieldByName(u"SECIMLISTESI").asString() : QString();
        d.geometry = QRect(number("SOL"), number("UST"), number("GENISLIK"), number("YUKSEKLIK"));
        const TField* shown = q->findField(u"GORUNUR");
        // A missing or null GORUNUR counts as visible; only a value of 0 hides the control.
        d.visible = !shown || shown->isNull() || shown->value().toInt() != 0;
        QString problem;
        // Only the first failed check is reported for a row, in the order class, size, bound
        // field.
        if (!designedClassNames().contains(d.className))
            problem = QStringLiteral("Bilinmeyen denetim türü: ") + d.className;
        else if (d.geometry.width() <= 0 || d.geometry.height() <= 0)
            problem = d.objectName + QStringLiteral(": genişlik ve yükseklik sıfırdan büyük olmalı");
        else if (designedClassBinds(d.className) && d.field.isEmpty())
            problem = d.objectName + QStringLiteral(": alan adı boş");
        if (!problem.isEmpty()) {
            // Rows with a problem are skipped even when no failures list was passed.
            if (failures) *failures << QStringLiteral("LoadControl Hata :") + problem;
            continue;
        }
        fields << d;
    }
    return fields;
}

void saveDesignedFields(const QString& formName, const QString& tableName,
                        const QList<DesignedField>& fields) {
    TKestromDB& db = FSDM->DB;
    QSqlDatabase handle = db.database();
    // A transaction that cannot start throws before any row is deleted.
    if (!handle.transaction())
        throw Error(QStringLiteral("Form dizaynı kaydedilemedi: işlem başlatılamadı."));
    try {
        // All of the form's rows are deleted first, so a field left out of the list is gone after
        // the commit.
        db.execute(QStringLiteral("DELETE FROM FORMDETAY WHERE FORMADI=?"), {formName});
        int order = 0;
        for (const DesignedField& d : fields) {
            // UST takes y and SOL takes x, matching how loadDesignedFields builds the rectangle;
            // PARENT is always "Panel3" and SAHIBI is the form name.
            db.execute(
                QStringLiteral("INSERT INTO FORMDETAY (FORMADI, SAHIBI, TABLOADI, ALANADI, ALANETIKETI, "
                               "UST, SOL, YUKSEKLIK, GENISLIK, GORUNUR, SIRALAMA, SECIMLISTESI, OBJEADI, "
                               "CLASSNAME, PARENT) VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)"),
                {formName, formName, tableName, d.field, d.caption, d.geometry.y(), d.geometry.x(),
                 d.geometry.height(), d.geometry.width(), d.visible ? 1 : 0, ++order, d.items, d.objectName,
                 d.className, QStringLiteral("Panel3")});
        }
    } catch (const Error& e) {
        // An Error from a statement rolls back, so the form keeps its earlier rows.
        handle.rollback();
        throw Error(QStringLiteral("Form dizaynı kaydedilemedi: ") + e.message());
    }
    if (!handle.commit()) {
        // A failed commit is rolled back, and the driver's error text goes into the message.
        handle.rollback();
        throw Error(QStringLiteral("Form dizaynı kaydedilemedi: ") + handle.lastError().text());
    }
}

} // namespace tavio
