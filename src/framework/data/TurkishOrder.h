#pragma once
// Sorting text in the Turkish alphabet (a b c ç d ... ö p r s ş t u ü v y z) in statements.
#include <QString>

namespace tavio {

class SqlDialect;

// An ORDER BY list ("ADI, GELIS DESC") that sorts text in the Turkish alphabet. On SQLite each
// term gets the connection's collation TURKCE (numbers and dates keep their order: a collation
// compares text only; a column number stays as it is); the other servers sort with their own
// collation.
QString turkishOrderBy(const SqlDialect& dialect, const QString& list);

} // namespace tavio
