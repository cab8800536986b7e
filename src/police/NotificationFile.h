#pragma once
// The notification file handed to the police: its exact bytes (Windows-1254, CR LF), the MD5
// digest of its body on line 2, its default name and its safe saving.
#include <QByteArray>
#include <QDateTime>
#include <QString>

namespace tavio {

class TDDSet;

namespace notification {

// The file text without the digest line, for the list in qkb (columns as the notification list
// gives them), the facility code and the moment written into the Tarih attribute.
QByteArray buildText(const TDDSet& qkb, const QString& facilityCode, const QDateTime& now);

// The same text signed: the digest line is written in place, without copying the text.
QByteArray buildSignedText(const TDDSet& qkb, const QString& facilityCode, const QDateTime& now);

// MD5 of the bytes, as 32 upper-case hexadecimal digits.
QByteArray digest(QByteArrayView bytes);

// Inserts "<?hash DIGEST?>" CR LF before the first "<Konaklama", the digest taken from there to
// the end of the text. A text without "<Konaklama" is returned unchanged.
QByteArray sign(const QByteArray& text);

enum class Check { Matches, Differs, NoDigest };
// Recomputes the digest of a signed file; stated and computed receive the two digests.
Check verify(const QByteArray& file, QByteArray* stated = nullptr, QByteArray* computed = nullptr);

// "XMLPolis/" + the working date's day number (days since 30 December 1899) + ".xml".
QString defaultFileName(const QDate& programDate);

// Writes the bytes through a temporary file in the same folder renamed over the target (the
// folder is created when missing); throws Error and leaves no partial file on failure.
void save(const QString& path, const QByteArray& bytes);

} // namespace notification
} // namespace tavio
