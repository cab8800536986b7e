#pragma once
// The notification file handed to the police: its exact bytes (Windows-1254, CR LF), the MD5
// digest of its body on line 2, its default name and its safe saving.
#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>

class QIODevice;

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

// A file whose text was edited by hand signed again: the digest line before the first
// "<Konaklama" (when there is one) is dropped and the text signed as sign does.
QByteArray resign(const QByteArray& file);

// Values the file cannot carry as stored (a date that is not a date, an empty first name or
// surname): one "DİKKAT : " line per guest naming the room, the guest, the column and the value.
QStringList valueWarnings(const TDDSet& qkb);

// NoDigest: the header is followed directly by the body (an unsigned text). NotNotification:
// the file does not begin with the declaration line and the digest line.
enum class Check { Matches, Differs, NoDigest, NotNotification };
// Recomputes the digest of a signed file; stated and computed receive the two digests. The
// stated digest is compared without regard to letter case.
Check verify(const QByteArray& file, QByteArray* stated = nullptr, QByteArray* computed = nullptr);
// The same, read from a device in pieces.
Check verify(QIODevice& in, QByteArray* stated = nullptr, QByteArray* computed = nullptr);
// Checks a file on disk without loading it whole; throws Error for what is not a regular file,
// is larger than maxFileSize or cannot be read.
Check verifyFile(const QString& path, QByteArray* stated = nullptr, QByteArray* computed = nullptr);
// Far above the notification of a large hotel (100,000 persons are under 100 MB).
constexpr qint64 maxFileSize = qint64(256) * 1024 * 1024;

// "XMLPolis/" + the working date's day number (days since 30 December 1899) + ".xml".
QString defaultFileName(const QDate& programDate);

// Writes the bytes through a temporary file in the same folder renamed over the target (the
// folder is created when missing, owner-only); the file is the owner's alone. A device or a FIFO
// is written in place, a folder refused. Throws Error and leaves no partial file on failure;
// temporary files of earlier saves that were killed are removed.
void save(const QString& path, const QByteArray& bytes);

// Saved notification files are never replaced: later files of a day take the next name of the
// day's series, "45292.xml", "45292_02.xml", "45292_03.xml" ... (two digits up to 99, so a
// listing sorts them in order). numberedName gives the n-th name of the series path begins.
constexpr int maxSeries = 999;
QString numberedName(const QString& path, int n);
// The first name of the series that nothing has taken yet.
QString freeName(const QString& path);
// Writes a new file as save does, but gives it its name only when no file has that name, in one
// step (no other save can slip in between). A taken name: with nextFree the next name of the
// series is tried, else Error saying the file exists. A device or a FIFO named without nextFree
// is written in place. Returns the name written.
QString saveNew(const QString& path, const QByteArray& bytes, bool nextFree);

} // namespace notification
} // namespace tavio
