#pragma once
// What the phone book does without a window: its pick lists kept in text files of the home
// folder, the e-mail link of the selected entries, and the way to the desktop's mail program.
#include <QStringList>
#include <functional>

class QUrl;

namespace tavio::phonebook {

// Pick-list files and their built-in entries.
inline constexpr const char* GroupFile = "TelGrup.txt";
inline constexpr const char* GenderFile = "Cins.txt";
QStringList builtInGroups();
QStringList builtInGenders();

// Entries of a pick-list file of the home folder, one a line (blank lines skipped). A file that
// cannot be read is written from the built-in list, which is returned.
QStringList loadPickList(const QString& fileName, const QStringList& builtIn);

// "mailto:" followed by every non-empty address and ";", in the order given. Characters that
// would start or separate the link's other parts ("?", "&", "#", ";", ",", "%", blanks and
// control characters) are percent-encoded, so an address can add no subject, body or recipient.
QString mailtoText(const QStringList& addresses);

// Opens a link with the desktop's handler; tests replace it. False when nothing could open it.
std::function<bool(const QUrl&)>& desktopOpener();

} // namespace tavio::phonebook

namespace tavio {
// Opens the phone book "Rehber" (every standard form's menu and keys reach it).
void openPhoneBook();
} // namespace tavio
