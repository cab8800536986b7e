#pragma once
// Sequential numbers per name from table SAYACLAR ([TABLENAME], SIRANO: the next number to hand
// out), shared by every workstation of the database.
#include <QString>
#include <functional>
#include <optional>

namespace tavio {

class SqlDialect;
class TKestromDB;

// Takes the next number of a counter. A name without a counter row, or with a NULL number,
// starts at firstNumber() and the counter keeps the number after it. Otherwise the stored number
// is the result and the counter is raised until it is greater (another workstation may take
// numbers at the same time); the raise is written in the given dialect. Throws Error;
// *numberRead receives the number once it was read.
int takeCounter(TKestromDB& db, const SqlDialect& dialect, const QString& name,
                const std::function<int()>& firstNumber, std::optional<int>* numberRead = nullptr);

// First record number of a table without a counter: its largest first-column value plus one
// (1 on an empty table). Throws Error.
int nextAfterLargest(TKestromDB& db, const QString& table, const QString& column);

} // namespace tavio
