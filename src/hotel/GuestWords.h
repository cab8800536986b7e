#pragma once
// The word index of the guest register (table MISAFIRKELIME): every word of a guest's first
// name, surname and full name, folded by the Turkish letter rules, beside the guest's number, so
// a guest is found by the start of any word of the name without reading the register. The
// program folds a guest's words when it saves the guest; guests written by other programs are
// queued by triggers (MISAFIRKELIMEKUYRUK) and folded before the next look-up.
#include <QString>
#include <QStringList>
#include <vector>

class QSqlDatabase;

namespace tavio {

class SqlDialect;
class TKestromDB;

namespace guestwords {

// Text in upper case by the Turkish rules (i to İ, ı to I), as the words are stored and looked up.
QString fold(QStringView text);
// The folded words of some names, each once, in their order; letters and digits make words,
// anything else separates them.
QStringList wordsOf(const QStringList& names);

// Makes sure the database has the word tables with every guest's words: a database made before
// them gets the tables and triggers of the schema and is filled, in one transaction. Checked
// once per database in a run. Throws Error.
void ensure(TKestromDB& db);
// Folds the words of these guests anew (a guest that no longer exists loses its words) and takes
// them off the queue; runs in the caller's transaction. Throws Error.
void refold(const QSqlDatabase& db, const std::vector<qint64>& mids);
// Folds the guests the triggers queued, in a transaction of its own (or the caller's).
void catchUp(TKestromDB& db);
// Folds every guest's words anew into empty tables (upgrade, demo data); in the caller's
// transaction. Throws Error.
void rebuild(const QSqlDatabase& db);

// Conditions on the alias K of MISAFIRKELIME: K is a word of a guest that starts with the first
// typed word, and the guest has a word starting with each further one. typed: folded words.
QString wordConditions(const SqlDialect& d, const QStringList& typed);
// Condition on a guest-number column of another statement: the guest matches the typed words.
QString guestCondition(const SqlDialect& d, const QString& midColumn, const QStringList& typed);
// The condition of a list's name filter box on a guest-number column: the guest matches the
// words typed. Empty when the text uses comparisons or wildcards ("<", ">", "=", "%", "_"),
// which keep the standard meaning of a filter box.
QString nameFilterCondition(const SqlDialect& d, const QString& midColumn, const QString& text);
// Brings the word index up to date before a list filters by names; a failure is logged and told
// on the status line (the list may then miss the newest guests).
void catchUpForList();

// The pickers' look-up: the matched word, MID, AD, SOYAD and ADI of the first limit guests
// matching the typed words, in the order of the word index (matched word, then number). A guest
// two of whose words match may come twice.
QString findStatement(const SqlDialect& d, const QStringList& typed, int limit);

} // namespace guestwords
} // namespace tavio
