// The notification file, its digest check and its saving on hostile values and odd targets.
#include "platform/Errors.h"
#include "police/NotificationFile.h"
#include "police/NotificationList.h"
#include "police/PoliceFixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QXmlStreamReader>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace tavio;
using tavio::test::PoliceFixture;

namespace {

// Fixture whose SetUp stores the facility code in the configuration before each test; tests fill
// the database through the base fixture and read back the file built from it.
class HostileData : public PoliceFixture {
protected:
    void SetUp() override {
        PoliceFixture::SetUp();
        sdm->WriteConfig("Polis Raporu", "Tesis Kodu", "1234");
    }
    // Rebuilds qkb from the current database; warnings is cleared first so each case sees only its
    // own notes.
    void prepare() {
        NotificationList list(*sdm);
        warnings.clear();
        list.prepare(qkb, warnings);
    }
    // Signs with a fixed facility code and time, so the text depends only on what prepare put in
    // qkb.
    QByteArray fileText() {
        return notification::buildSignedText(qkb, "1234", QDateTime(QDate(2026, 12, 12), QTime(0, 30)));
    }
    // The value written for one attribute of the first person, between its quotation marks.
    QByteArray attribute(const QByteArray& text, const char* name) {
        // Attribute lines are indented by eight spaces, so the first match belongs to the first
        // person. The value runs to the last quotation mark before that line's CRLF: for a line
        // holding Isi="A-B" followed by CRLF, the result is A-B.
        const QByteArray head = QByteArray("        ") + name + "=\"";
        const qsizetype at = text.indexOf(head);
        if (at < 0) return "<none>";
        const qsizetype from = at + head.size();
        return text.mid(from, text.lastIndexOf('"', text.indexOf("\r\n", from)) - from);
    }
    TDDSet qkb;
    QStringList warnings;
};

// Every file must parse as XML with one Kisi per listed person.
int personsIn(QByteArray file) {
    // The declaration's encoding is renamed to iso-8859-1 before parsing, and any XML error yields
    // -1, so a broken file can never count as one person.
    file.replace("iso-8859-9", "iso-8859-1");
    QXmlStreamReader xml(file);
    int persons = 0;
    while (!xml.atEnd())
        if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == QLatin1String("Kisi"))
            ++persons;
    return xml.hasError() ? -1 : persons;
}

// Each case stores a hostile value in one guest column, then checks the written attribute, that
// the file still parses with one person, and that its digest still matches. The column is reset to
// NULL afterwards so cases do not carry over.
TEST_F(HostileData, ValuesAreCleanedAndEscapedAfterStrictDecoding) {
    struct Case {
        const char* column; // MISAFIR column
        const char* value;  // SQL expression stored there
        const char* attribute;
        QByteArray written; // the attribute's value
    } cases[] = {
        {"ISI", "'A'||char(31)||'B'", "Isi", "A-B"},
        {"ISI", "'A'||char(30)||char(9)||'B'", "Isi", "A--B"},
        {"PLAKANO", "x'3334004142'", "AracPlakaNo", "34-AB"}, // a blob holding NUL
        {"PLAKANO", "'34'||char(10)||char(31)||'AB'", "AracPlakaNo", "34--AB"},
        {"PLAKANO", "'X'||char(133)||char(128)||char(159)||'Y'", "AracPlakaNo", "X---Y"},
        {"ISI", "'X'||char(133)||'Y'", "Isi", "X-Y"},
        // Overlong forms of '"' and '<' and a forged element: never decoded.
        {"NCILT", "CAST(x'C0A2C0BC4B697369' AS TEXT)", "NufusCilt", "????Kisi"},
        {"NCILT", "CAST(x'E080A2' AS TEXT)", "NufusCilt", "???"},
        {"NCILT", "CAST(x'F08080BC' AS TEXT)", "NufusCilt", "????"},
        {"NCILT", "CAST(x'EDA080' AS TEXT)", "NufusCilt", "???"}, // a surrogate
        {"NCILT", "CAST(x'41F09F' AS TEXT)", "NufusCilt", "A??"}, // cut off at the end
        {"NCILT", "CAST(x'80BF41' AS TEXT)", "NufusCilt", "??A"}, // stray continuation bytes
        {"NCILT", "CAST(x'F09F9880' AS TEXT)", "NufusCilt", "?"}, // outside the code page
        {"NCILT", "'\"<&>'", "NufusCilt", "&quot;&lt;&amp;&gt;"},
        // Sound values keep their bytes.
        {"NCILT", "'ŞĞİ€'", "NufusCilt", "\xDE\xD0\xDD\x80"},
    };
    guest(1, "AHMET YILMAZ");
    stay(1, "101", "ACN", {1});
    for (const Case& c : cases) {
        // The value is an SQL expression rather than a literal, so control characters and raw
        // blobs reach the column byte for byte.
        exec(QStringLiteral("UPDATE MISAFIR SET %1=%2")
                 .arg(QString::fromLatin1(c.column), QString::fromUtf8(c.value)));
        prepare();
        const QByteArray text = fileText();
        EXPECT_EQ(attribute(text, c.attribute), c.written) << c.value;
        EXPECT_EQ(personsIn(text), 1) << c.value;
        EXPECT_EQ(notification::verify(text), notification::Check::Matches) << c.value;
        exec(QStringLiteral("UPDATE MISAFIR SET %1=NULL").arg(QString::fromLatin1(c.column)));
    }
}

// Each case starts from empty CIN and MISAFIR tables with one guest, so the single bad value is
// the only cause of the one DİKKAT line required.
TEST_F(HostileData, ValuesWrittenAsMissingGetANote) {
    struct Case {
        const char* update; // statement run before preparing
        const char* attribute;
        QByteArray written;
        const char* note; // expected in the one DİKKAT line
    } cases[] = {
        {"UPDATE MISAFIR SET DOGUMTARIHI='abc'", "DogumTarihi", "1899-12-30", "DogumTarihi \"abc\""},
        {"UPDATE MISAFIR SET DOGUMTARIHI='2024-13-45'", "DogumTarihi", "1899-12-30",
         "DogumTarihi \"2024-13-45\""},
        {"UPDATE MISAFIR SET DOGUMTARIHI='2023-02-29'", "DogumTarihi", "1899-12-30",
         "DogumTarihi \"2023-02-29\""},
        // An arrival is never written as the zero date: left empty.
        {"UPDATE CIN SET GCISAATI='1'", "GelisTarihi", "",
         "GelisTarihi \"2026-12-11 1\" tarih değil, dosyaya boş"},
        {"UPDATE CIN SET GCISAATI='12:3'", "GelisTarihi", "",
         "GelisTarihi \"2026-12-11 12:3\" tarih değil, dosyaya boş"},
        {"UPDATE CIN SET COUTTARIHI='yarın'", "AyrilisTarihi", "1899-12-30 00:00:00",
         "AyrilisTarihi \"yarın\""},
        {"UPDATE MISAFIR SET ADI='CHER'", "Adi", "", "Adi boş (adı soyadı \"CHER\")"},
        {"UPDATE MISAFIR SET ADI='   '", "Soyadi", "", "Adi boş (adı soyadı \"\") ;Soyadi boş"},
    };
    for (const Case& c : cases) {
        exec("DELETE FROM CIN");
        exec("DELETE FROM MISAFIR");
        guest(1, "AHMET YILMAZ");
        stay(1, "101", "ACN", {1});
        exec(QString::fromUtf8(c.update));
        prepare();
        EXPECT_EQ(attribute(fileText(), c.attribute), c.written) << c.update;
        // ASSERT rather than EXPECT: without exactly one warning, the warnings[0] reads below
        // would be wrong or out of range.
        ASSERT_EQ(warnings.size(), 1) << c.update;
        EXPECT_TRUE(warnings[0].startsWith(QStringLiteral("DİKKAT : 101 Nolu Odada ")))
            << warnings[0].toStdString();
        EXPECT_TRUE(warnings[0].contains(QString::fromUtf8(c.note))) << warnings[0].toStdString();
    }
    // Sound values give no note, and a NULL stays an "UYARI : " line alone.
    exec("DELETE FROM CIN");
    exec("DELETE FROM MISAFIR");
    // The first guest has a NULL birth date and the second is sound, so the whole list must be one
    // UYARI line for the first guest and nothing for the second.
    guest(1, "AHMET YILMAZ", "DOGUMTARIHI=NULL");
    guest(2, "AYŞE KAYA");
    stay(1, "101", "ACN", {1, 2});
    prepare();
    EXPECT_EQ(warnings, QStringList{"UYARI : 101 Nolu Odada 10000000146 AHMET  : DogumTarihi Boş ;"});
}

// Builds a minimal signed file and alters it around the digest. The offsets assume the digest
// begins 7 bytes after the declaration and runs 32 characters, with the body starting 43 bytes
// after the declaration.
TEST(NotificationVerify, OnlyTheTwoHeaderLinesMayPrecedeTheBody) {
    const QByteArray declaration = "<?xml version=\"1.0\" encoding=\"iso-8859-9\" ?>\r\n";
    const QByteArray body = "<Konaklama\r\n    TesisKodu=\"1234\">\r\n</Konaklama>\r\n";
    const QByteArray good = notification::sign(declaration + body);
    const auto lowerDigest = [&] {
        QByteArray t = good;
        // Lowers the 32 digest characters; the case list expects Matches, so the digest comparison
        // ignores case.
        for (qsizetype i = declaration.size() + 7; i < declaration.size() + 39; ++i)
            t[i] = char(std::tolower(static_cast<unsigned char>(t[i])));
        return t;
    };
    QByteArray altered = good;
    altered.replace("1234", "1235");
    QByteArray shortDigest = good;
    // Dropping one digest character makes it malformed, which verify reports as NotNotification
    // rather than Differs.
    shortDigest.remove(declaration.size() + 7, 1);
    struct Case {
        const char* name;
        QByteArray file;
        notification::Check expected;
    } cases[] = {
        {"as written", good, notification::Check::Matches},
        {"digest in lower case", lowerDigest(), notification::Check::Matches},
        {"altered body", altered, notification::Check::Differs},
        {"unsigned", declaration + body, notification::Check::NoDigest},
        {"bytes before the declaration", "<Kisi/>" + good, notification::Check::NotNotification},
        {"a line between digest and body", QByteArray(good).insert(declaration.size() + 43, "<Kisi/>\r\n"),
         notification::Check::NotNotification},
        {"no declaration", good.mid(declaration.size()), notification::Check::NotNotification},
        {"declaration ended by LF only", QByteArray(good).remove(declaration.size() - 2, 1),
         notification::Check::NotNotification},
        {"short digest", shortDigest, notification::Check::NotNotification},
        {"empty", QByteArray(), notification::Check::NotNotification},
    };
    for (const Case& c : cases)
        EXPECT_EQ(notification::verify(c.file), c.expected) << c.name;
}

// Each path must make verifyFile throw an Error whose message holds the expected phrase; reaching
// ADD_FAILURE means the path was accepted.
TEST_F(HostileData, VerifyFileRefusesWhatIsNotARegularFileOfSaneSize) {
    const QString fifo = path("boru");
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString large = path("buyuk.xml");
    {
        // One byte over notification::maxFileSize, so the size limit is tested right at its
        // boundary.
        QFile f(large);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_TRUE(f.resize(notification::maxFileSize + 1)); // sparse: no disk used
    }
    struct Case {
        QString path;
        const char* message;
    } cases[] = {{fifo, "olağan bir dosya değil"},
                 {home.path(), "olağan bir dosya değil"},
                 {large, "fazla büyük"},
                 {path("yok.xml"), "Dosya okunamadı"}};
    for (const Case& c : cases) {
        try {
            notification::verifyFile(c.path);
            ADD_FAILURE() << "accepted " << c.path.toStdString();
        } catch (const Error& e) {
            EXPECT_TRUE(e.message().contains(QString::fromUtf8(c.message))) << e.message().toStdString();
        }
    }
}

// kind gives the file-type bits of st_mode, or 0 when stat fails, so each kind check also proves
// the target still exists.
TEST_F(HostileData, SaveKeepsDevicesAndFifosAndRefusesFolders) {
    const auto kind = [](const QString& p) {
        struct stat st {};
        return ::stat(QFile::encodeName(p).constData(), &st) == 0 ? (st.st_mode & S_IFMT) : 0u;
    };
    const QString fifo = path("boru");
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    // Nobody reads: refused at once, not waited for.
    try {
        notification::save(fifo, "x");
        ADD_FAILURE() << "a FIFO without a reader was written";
    } catch (const Error& e) {
        EXPECT_TRUE(e.message().contains("Okuyan bir program yok")) << e.message().toStdString();
    }
    // With a reader the bytes go through the FIFO, which stays one.
    const int reader = ::open(QFile::encodeName(fifo).constData(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    // The reader opened without blocking above lets save go through; the read must return exactly
    // the 8 bytes written.
    notification::save(fifo, "bildirim");
    char got[16] = {};
    // got is zero-filled with room for 16, so the 8 bytes read form a terminated string for
    // EXPECT_STREQ.
    EXPECT_EQ(::read(reader, got, sizeof got), 8);
    EXPECT_STREQ(got, "bildirim");
    ::close(reader);
    ASSERT_EQ(kind(fifo), unsigned(S_IFIFO));
    // A full device says so in Turkish and stays a device.
    if (QFileInfo::exists("/dev/full")) {
        try {
            notification::save("/dev/full", "x");
            ADD_FAILURE() << "writing to a full device succeeded";
        } catch (const Error& e) {
            EXPECT_TRUE(e.message().contains("Diskte yer yok")) << e.message().toStdString();
        }
        EXPECT_EQ(kind("/dev/full"), unsigned(S_IFCHR));
    }
    // A folder is refused and left as it is.
    ASSERT_TRUE(QDir().mkpath(path("XMLPolis/45292.xml")));
    EXPECT_THROW(notification::save(path("XMLPolis/45292.xml"), "x"), Error);
    EXPECT_EQ(kind(path("XMLPolis/45292.xml")), unsigned(S_IFDIR));
}

// Temporaries are named .<target>.tavio-<pid>-<suffix>. save must delete those whose pid has
// ended, keep one of a living process, and leave other dot files alone.
TEST_F(HostileData, SaveRemovesTemporariesOfKilledSavesAndIsOwnerOnly) {
    // A process that has ended left a temporary; a living one's is in use.
    QProcess gone;
    gone.start("sleep", {"0.05"});
    ASSERT_TRUE(gone.waitForStarted());
    const qint64 deadPid = gone.processId();
    ASSERT_TRUE(gone.waitForFinished());
    const QString folder = path("yeni/XML");
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString stray = folder + QStringLiteral("/.1.xml.tavio-%1-AbC123").arg(deadPid);
    // The test process's parent stays alive for the whole test, so its pid marks a temporary that
    // is in use.
    const QString inUse = folder + QStringLiteral("/.1.xml.tavio-%1-AbC123").arg(::getppid());
    const QString other = folder + QStringLiteral("/.gizli");
    for (const QString& f : {stray, inUse, other}) {
        QFile t(f);
        ASSERT_TRUE(t.open(QIODevice::WriteOnly));
    }
    // With umask 0, the mode checks show that save itself makes files 0600 and new folders 0700,
    // rather than the inherited mask doing so.
    const mode_t old = ::umask(0);
    notification::save(folder + QStringLiteral("/2.xml"), "x");
    // None of this target's folders exist yet, so save must create them.
    notification::save(path("taze/klasor/3.xml"), "x");
    ::umask(old);
    EXPECT_FALSE(QFileInfo::exists(stray));
    EXPECT_TRUE(QFileInfo::exists(inUse));
    EXPECT_TRUE(QFileInfo::exists(other));
    const auto mode = [](const QString& p) {
        struct stat st {};
        ::stat(QFile::encodeName(p).constData(), &st);
        return st.st_mode & 0777;
    };
    EXPECT_EQ(mode(folder + QStringLiteral("/2.xml")), 0600u);
    EXPECT_EQ(mode(path("taze/klasor/3.xml")), 0600u);
    EXPECT_EQ(mode(path("taze/klasor")), 0700u);
}

} // namespace
