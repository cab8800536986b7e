#pragma once
// The generic list: a standard form on any table or statement, named after the table so it
// has a definition file of its own, with one menu command per key of that file's section
// "Fonksiyonlar" (caption = key, statement = value).
#include <QString>

namespace tavio {

class TFStdAdo;

// Builds the form (not shown): component name "F" + table, caption text + " Listesi".
TFStdAdo* CreateGenericList(const QString& tableOrStatement, const QString& filter);
// Shows the generic list modally and returns its dialog result.
int OpenGenericList(const QString& tableOrStatement, const QString& filter = {});

} // namespace tavio
