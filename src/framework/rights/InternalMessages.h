#pragma once
// Short text messages between the users of the program (table MESAJ): the list filter of the
// logged-in user, new-message defaults, sending to everybody, marking as read and the count of
// unread messages the login offers. Texts are plain: stored trimmed, never read as markup.
#include <QString>

namespace tavio {

class TDDSet;

// The messages to a user: unread ones only, or all of them.
QString MessageListFilter(const QString& userCode, bool showRead);
// A new message: from the logged-in user, now, unread.
void NewMessageDefaults(TDDSet& messages);
// The text as stored: blanks and empty lines before and after it removed.
QString TrimMessage(const QString& text);
// One unread message per person of table USER (the sender included), groups left out. Returns
// the messages written; throws Error when the statement fails.
int SendToEverybody(const QString& text);
// Unread messages to a user; 0 when they cannot be counted.
int UnreadMessageCount(const QString& userCode);

} // namespace tavio
