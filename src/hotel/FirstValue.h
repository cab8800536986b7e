#pragma once
// One value read from the database with bound values, for the desk's small look-ups.
#include <QString>
#include <QVariant>

namespace tavio {

class TKestromDB;

// The first column of the first row; an invalid value when there is no row. Throws Error.
QVariant firstValue(TKestromDB& db, const QString& sql, const QVariantList& binds = {});

} // namespace tavio
