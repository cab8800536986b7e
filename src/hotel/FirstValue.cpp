/*
 * Runs a prepared query with positional binds and returns the first row's first column, or an
 * invalid value when there is no row; a failed prepare or exec throws db.failure.
 */
#include "hotel/FirstValue.h"

#include "framework/data/TKestromDB.h"
#include "platform/Errors.h"

#include <QSqlError>
#include <QSqlQuery>

namespace tavio {

QVariant firstValue(TKestromDB& db, const QString& sql, const QVariantList& binds) {
    db.open();
    db.notify(sql);
    QSqlQuery q(db.database());
    q.setForwardOnly(true);
    bool ok = q.prepare(db.serverText(sql));
    for (const QVariant& v : binds)
        q.addBindValue(v);
    ok = ok && q.exec();
    if (!ok) throw db.failure(q.lastError());
    return q.next() ? q.value(0) : QVariant();
}

} // namespace tavio
