#pragma once
// The change-log row in table LOG that every post and delete of a dataset writes while its
// connection carries a user code.
#include "framework/data/RowWriter.h"

#include <vector>

namespace tavio {

enum class ChangeKind { Insert, Modify, Delete };

// Writes the row for a record of a table (as the dataset names it) with bound values; an edit
// that changed no value writes nothing. Passwords (column SIFRESI) never go into it. Throws Error.
void writeChangeLog(TKestromDB& db, const QString& table, ChangeKind kind,
                    const std::vector<RecordColumn>& columns);

// Writes the row for a statement a user ran by hand that may have changed data: the user, the
// statement's first words as the change and the whole statement as its content. Throws Error.
void writeStatementLog(TKestromDB& db, const QString& sql);

} // namespace tavio
