/*
 * Tests IniFile, a reader and writer for Windows-style INI files, on real files in a temporary
 * folder. The tests cover case-insensitive lookup with Turkish letters, how values are parsed,
 * rewrites that keep untouched lines, encoding and line-end detection, numbers and flags, failed
 * writes, and writers working side by side. Most tests write the starting bytes with writeBytes,
 * let IniFile act, and compare the resulting bytes from readBytes. Writes appear on disk at once
 * and keep what other writers stored since loading, while reads use what was loaded until
 * reload().
 */
#include "platform/IniFile.h"
#include "platform/Errors.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using tavio::IniFile;

namespace {

// Files are compared as std::string so that a failure prints them readably.
std::string readBytes(const QString& path) {
    QFile f(path);
    // A missing file reads as "<missing>", so an expected absence shows up as a plain text
    // mismatch.
    if (!f.open(QIODevice::ReadOnly)) return "<missing>";
    return f.readAll().toStdString();
}

void writeBytes(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    // A failed ASSERT returns only from this helper. The calling test still records the failure.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(f.write(bytes), bytes.size());
}

class IniFileTest : public ::testing::Test {
protected:
    // Each test gets its own QTemporaryDir, removed with the fixture, so no file carries over from
    // one test to the next.
    QString file(const QString& name = QStringLiteral("Database.Ini")) const { return dir.filePath(name); }
    QTemporaryDir dir;
};

} // namespace

TEST_F(IniFileTest, KeepsFileOrderAndFindsNamesInAnyLetterCase) {
    writeBytes(file(), "; ayarlar\n"
                       "[Genel]\n"
                       "Veri Tabanı Dosyası=DB\\KESTROM.db\n"
                       "Zeta=1\n"
                       "Program Tarihi Gece Raporu Alınca Değişsin=Evet\n"
                       "Alfa=2\n"
                       "[Yazıcı]\n"
                       "Çıktı=LPT1\n"
                       "[Boş]\n");
    IniFile ini(file());
    // Sections keep their file order, and the section with no keys is listed too.
    EXPECT_EQ(ini.sections(), QStringList({"Genel", "Yazıcı", "Boş"}));
    // Section names match in any letter case, and keys come back in file order with the spelling
    // of the file.
    EXPECT_EQ(ini.keys("GENEL"), QStringList({"Veri Tabanı Dosyası", "Zeta",
                                              "Program Tarihi Gece Raporu Alınca Değişsin", "Alfa"}));
    EXPECT_TRUE(ini.keys("Boş").isEmpty());
    EXPECT_TRUE(ini.keys("Yok").isEmpty());
    EXPECT_TRUE(ini.hasSection("BOŞ"));

    struct Case {
        const char* section;
        const char* key;
        const char* expected;
    } cases[] = {
        {"Genel", "Veri Tabanı Dosyası", "DB\\KESTROM.db"},
        {"genel", "veri tabanı dosyası", "DB\\KESTROM.db"},
        {"GENEL", "VERİ TABANI DOSYASI", "DB\\KESTROM.db"},
        {"GENEL", "VERI TABANI DOSYASI", "DB\\KESTROM.db"},
        {"Genel", "PROGRAM TARİHİ GECE RAPORU ALINCA DEĞİŞSİN", "Evet"},
        {"yazıcı", "ÇIKTI", "LPT1"},
        {"YAZICI", "çıktı", "LPT1"},
        {" Genel ", " Zeta ", "1"},
        {"Genel", "Yok", "<yok>"},
        {"Yok", "Zeta", "<yok>"},
        {"Yazıcı", "Zeta", "<yok>"},
    };
    // Each row is checked with both readString and hasKey, where the default "<yok>" marks a key
    // that must not be found. The rows show that Turkish and plain casing both match ("VERİ" and
    // "VERI" both find "Veri"), and that blanks around names are ignored.
    for (const Case& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1/%2").arg(c.section, c.key).toStdString());
        EXPECT_EQ(ini.readString(c.section, c.key, "<yok>"), QString::fromUtf8(c.expected));
        EXPECT_EQ(ini.hasKey(c.section, c.key), QString::fromUtf8(c.expected) != "<yok>");
    }
}

TEST_F(IniFileTest, ValuesReadAsWindowsReadsThem) {
    writeBytes(file(), "[S]\r\n"
                       "eq=a=b=c\r\n"
                       "  blanks  =   x y  \t\r\n"
                       "dq=\"  quoted  \"\r\n"
                       "sq='single'\r\n"
                       "open=\"half\r\n"
                       "mixed=\"x'\r\n"
                       "one=\"\r\n"
                       "emptyq=\"\"\r\n"
                       "empty=\r\n"
                       "inner=a \"b\" c\r\n"
                       "; comment=not a key\r\n"
                       "no equals sign\r\n"
                       "=no name\r\n"
                       "dup=first\r\n"
                       "DUP=second\r\n"
                       "[S]\r\n"
                       "later=hidden by the first [S]\r\n");
    IniFile ini(file());
    const std::pair<const char*, const char*> cases[] = {
        {"eq", "a=b=c"},    {"blanks", "x y"},      {"dq", "  quoted  "}, {"sq", "single"},
        {"open", "\"half"}, {"mixed", "\"x'"},      {"one", "\""},        {"emptyq", ""},
        {"empty", ""},      {"inner", "a \"b\" c"}, {"dup", "first"},
    };
    // Only the first '=' splits name from value. Blanks and tabs around both are trimmed. A value
    // wrapped in matching double or single quotes loses the quotes and keeps its inner blanks,
    // while an unmatched or lone quote stays.
    for (const auto& [key, expected] : cases) {
        SCOPED_TRACE(key);
        EXPECT_TRUE(ini.hasKey("S", key));
        EXPECT_EQ(ini.readString("S", key, "<yok>"), QString::fromUtf8(expected));
    }
    // Lines starting with ';' and lines without '=' are not keys.
    EXPECT_FALSE(ini.hasKey("S", "; comment"));
    EXPECT_FALSE(ini.hasKey("S", "no equals sign"));
    // "later" sits in the repeated [S], which only the first [S] counts for.
    EXPECT_FALSE(ini.hasKey("S", "later"));
    EXPECT_EQ(ini.sections(), QStringList({"S"}));
    // DUP repeats dup in another case, so keys lists it once, and "=no name" gives no key.
    EXPECT_EQ(ini.keys("S"), QStringList({"eq", "blanks", "dq", "sq", "open", "mixed", "one", "emptyq",
                                          "empty", "inner", "dup"}));
}

TEST_F(IniFileTest, Windows1254FileIsRewrittenInWindows1254WithItsLineEnds) {
    // "Otel Adı=Şirin Otel", "Çıktı=LPT1", "İl=İzmir" in Windows-1254 bytes.
    const QByteArray before = "; Ayarlar \xfe\xf0\xfd\r\n"
                              "[Genel]\r\n"
                              "Otel Ad\xfd=\xdeirin Otel\r\n"
                              "\xddl=\xddzmir\r\n"
                              "\r\n"
                              "[Yaz\xfd\x63\xfd]\r\n"
                              "\xc7\xfdkt\xfd=LPT1\r\n";
    writeBytes(file(), before);
    IniFile ini(file());
    // The non-UTF-8 bytes make the file read as Windows-1254. CRLF ends are noted so that rewrites
    // keep them.
    EXPECT_EQ(ini.encoding(), IniFile::Encoding::Cp1254);
    EXPECT_TRUE(ini.usesCrLf());
    EXPECT_EQ(ini.readString("Genel", "Otel Adı", ""), "Şirin Otel");
    EXPECT_EQ(ini.readString("Genel", "İl", ""), "İzmir");
    EXPECT_EQ(ini.readString("Yazıcı", "Çıktı", ""), "LPT1");

    // An existing key written in another case keeps the file's spelling. A new key goes after the
    // section's last key, before its blank line. A new section goes at the end after a blank line,
    // all in Windows-1254 bytes.
    ini.writeString("Genel", "OTEL ADI", "Güneş Otel");
    ini.writeString("Genel", "Şehir", "Muğla");
    ini.writeString("Yeni Bölüm", "Anahtar", "Değer");
    const QByteArray after = "; Ayarlar \xfe\xf0\xfd\r\n"
                             "[Genel]\r\n"
                             "Otel Ad\xfd=G\xfcne\xfe Otel\r\n"
                             "\xddl=\xddzmir\r\n"
                             "\xde"
                             "ehir=Mu\xf0la\r\n"
                             "\r\n"
                             "[Yaz\xfd\x63\xfd]\r\n"
                             "\xc7\xfdkt\xfd=LPT1\r\n"
                             "\r\n"
                             "[Yeni B\xf6l\xfcm]\r\n"
                             "Anahtar=De\xf0\x65r\r\n";
    EXPECT_EQ(readBytes(file()), after.toStdString());
    EXPECT_EQ(IniFile(file()).readString("genel", "şehir", ""), "Muğla");
}

TEST_F(IniFileTest, TextWindows1254CannotHoldTurnsTheFileToUtf8) {
    writeBytes(file(), "[A]\r\nk=\xfe\r\n");
    IniFile ini(file());
    // 中文 has no Windows-1254 byte, so the whole file is rewritten in UTF-8, including the earlier
    // ş.
    ini.writeString("A", "k2", "中文");
    EXPECT_EQ(readBytes(file()), QStringLiteral("[A]\r\nk=ş\r\nk2=中文\r\n").toUtf8().toStdString());
    EXPECT_EQ(IniFile(file()).readString("A", "k2", ""), "中文");
}

TEST_F(IniFileTest, NewFileIsUtf8WithCrLfAndItsFolderIsCreated) {
    const QString path = dir.filePath("Tnm/alt/Yeni.ini");
    // A missing file opens as an empty one. The first write creates the Tnm/alt folders.
    IniFile ini(path);
    EXPECT_TRUE(ini.sections().isEmpty());
    EXPECT_EQ(ini.readString("Veritabanı", "Tür", "yok"), "yok");
    ini.writeString("Veritabanı", "Tür", "SQLite");
    ini.writeString("Genel", "Şube", "Çeşme");
    ini.writeString("Veritabanı", "Dosya", "DB\\KESTROM.db");
    // A new file gets CRLF ends and a blank line before each section after the first.
    EXPECT_EQ(readBytes(path), QStringLiteral("[Veritabanı]\r\nTür=SQLite\r\nDosya=DB\\KESTROM.db\r\n\r\n"
                                              "[Genel]\r\nŞube=Çeşme\r\n")
                                   .toUtf8()
                                   .toStdString());
    EXPECT_EQ(IniFile(path).encoding(), IniFile::Encoding::Utf8);
}

// Each case: the file as it stands, one change, the file expected afterwards.
TEST_F(IniFileTest, RewriteKeepsEverythingItDoesNotChange) {
    struct Case {
        const char* name;
        QByteArray before;
        std::function<void(IniFile&)> change;
        QByteArray after;
    };
    // Among the cases: a changed last line keeps its missing line end, but an added line gets one.
    // A rewritten line loses its blanks ("x = 1" becomes "x=2"). eraseSection removes repeats of
    // the section in any case. deleteKey removes "x" and "X" only within its own section.
    const Case cases[] = {
        {"LF file stays LF", "[A]\nx=1\n", [](IniFile& i) { i.writeString("A", "y", "2"); },
         "[A]\nx=1\ny=2\n"},
        {"BOM kept", "\xEF\xBB\xBF[A]\r\nx=1\r\n", [](IniFile& i) { i.writeString("a", "X", "ş"); },
         "\xEF\xBB\xBF[A]\r\nx=\xC5\x9F\r\n"},
        {"last line without end", "[A]\r\nx=1", [](IniFile& i) { i.writeString("A", "y", "2"); },
         "[A]\r\nx=1\r\ny=2\r\n"},
        {"last line without end, changed", "[A]\r\nx=1", [](IniFile& i) { i.writeString("A", "x", "2"); },
         "[A]\r\nx=2"},
        {"comments and unknown lines survive",
         "; top\r\n[A]\r\n; about x\r\nx = 1\r\n  odd line\r\n\r\n;tail\r\n[B]\r\nz=3\r\n",
         [](IniFile& i) { i.writeString("A", "X", "2"); },
         "; top\r\n[A]\r\n; about x\r\nx=2\r\n  odd line\r\n\r\n;tail\r\n[B]\r\nz=3\r\n"},
        {"new key after the last key, before closing comment", "[A]\r\nx=1\r\n;tail\r\n\r\n[B]\r\n",
         [](IniFile& i) { i.writeString("A", "y", "2"); }, "[A]\r\nx=1\r\ny=2\r\n;tail\r\n\r\n[B]\r\n"},
        {"new key in a section without keys", "[A]\r\n; nothing\r\n[B]\r\nz=3\r\n",
         [](IniFile& i) { i.writeString("A", "y", "2"); }, "[A]\r\ny=2\r\n; nothing\r\n[B]\r\nz=3\r\n"},
        {"mixed line ends kept per line", "[A]\nx=1\r\ny=2\n",
         [](IniFile& i) { i.writeString("A", "y", "3"); }, "[A]\nx=1\r\ny=3\n"},
        {"line breaks in a value become blanks", "[A]\r\n",
         [](IniFile& i) { i.writeString("A", "x", "a\r\nb\nc=d"); }, "[A]\r\nx=a b c=d\r\n"},
        {"value with = kept", "",
         [](IniFile& i) { i.writeString("A", "bağlantı", "Server=.;Database=KESTROM"); },
         "[A]\r\nba\xC4\x9Flant\xC4\xB1=Server=.;Database=KESTROM\r\n"},
        {"erase section, all its lines and repeats", "[A]\r\nx=1\r\n; a\r\n[B]\r\ny=2\r\n[a]\r\nz=3\r\n",
         [](IniFile& i) { i.eraseSection("A"); }, "[B]\r\ny=2\r\n"},
        {"delete key", "[A]\r\nx=1\r\ny=2\r\nX=3\r\n[B]\r\nx=4\r\n",
         [](IniFile& i) { i.deleteKey("a", "x"); }, "[A]\r\ny=2\r\n[B]\r\nx=4\r\n"},
        {"delete missing key leaves the file", "[A]\nx = 1 \n",
         [](IniFile& i) {
             // None of these names exist, so the file must stay byte for byte, with its blanks
             // around '=' and its LF ends.
             i.deleteKey("A", "q");
             i.deleteKey("Q", "x");
             i.eraseSection("Q");
         },
         "[A]\nx = 1 \n"},
        {"integers and booleans", "[A]\r\n",
         [](IniFile& i) {
             // Integers are written in decimal, and booleans as 1 and 0.
             i.writeInteger("A", "n", -42);
             i.writeBool("A", "b", true);
             i.writeBool("A", "c", false);
         },
         "[A]\r\nn=-42\r\nb=1\r\nc=0\r\n"},
    };
    // Each case writes a fresh t.ini and removes it afterwards, so no case sees another's file.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = file(QStringLiteral("t.ini"));
        writeBytes(path, c.before);
        IniFile ini(path);
        c.change(ini);
        EXPECT_EQ(readBytes(path), c.after.toStdString());
        QFile::remove(path);
    }
}

TEST_F(IniFileTest, ReadsDecimalAndHexNumbersAndFlagsWithDefaults) {
    writeBytes(file(),
               "[N]\r\ndec=42\r\nneg= -7 \r\nhex=$1F\r\nhex2=0x10\r\nbad=12abc\r\nempty=\r\nzero=0\r\n");
    IniFile ini(file());
    // readInteger takes decimal with blanks around it, and '$' or '0x' hex ($1F is 31, 0x10 is
    // 16). "12abc", an empty value and a missing key give the default, 5. readBool returns false
    // for 0, the default for a missing key, and true for the other values here.
    const std::tuple<const char*, int, bool> cases[] = {
        {"dec", 42, true}, {"neg", -7, true},  {"hex", 31, true},  {"hex2", 16, true},
        {"bad", 5, true},  {"empty", 5, true}, {"zero", 0, false}, {"missing", 5, true},
    };
    for (const auto& [key, number, flag] : cases) {
        SCOPED_TRACE(key);
        EXPECT_EQ(ini.readInteger("N", key, 5), number);
        EXPECT_EQ(ini.readBool("N", key, true), flag);
    }
    // With a default of false, the missing key reads false.
    EXPECT_FALSE(ini.readBool("N", "missing", false));
}

TEST_F(IniFileTest, WritesLeaveNoTemporaryFilesBehind) {
    IniFile ini(file());
    // Twenty writes over the five keys k0 to k4, then a delete, an erase and a new section.
    // Afterwards the folder must hold the INI file alone.
    for (int i = 0; i < 20; ++i)
        ini.writeString("S", QStringLiteral("k%1").arg(i % 5), QString::number(i));
    ini.deleteKey("S", "k0");
    ini.eraseSection("S");
    ini.writeString("T", "x", "1");
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList({"Database.Ini"}));
}

TEST_F(IniFileTest, FailedWriteThrowsTurkishErrorAndChangesNothing) {
    // A plain file named engel stands where a folder is needed, so the write cannot create the
    // path.
    writeBytes(file("engel"), "a plain file where a folder is needed");
    const QString path = file("engel/Database.Ini");
    IniFile ini(path);
    try {
        ini.writeString("A", "x", "1");
        FAIL() << "no error";
    } catch (const tavio::Error& e) {
        EXPECT_TRUE(e.message().contains("yazılamadı")) << e.what();
        EXPECT_TRUE(e.message().contains("Database.Ini")) << e.what();
    }
    // The failed write is not kept in memory either, and the blocking file is left unchanged.
    EXPECT_FALSE(ini.hasKey("A", "x"));
    EXPECT_EQ(readBytes(file("engel")), "a plain file where a folder is needed");
}

TEST_F(IniFileTest, UnusableNamesAreRefused) {
    IniFile ini(file());
    // Refused are an empty section or key, '=' or a line break in a name, a leading ';' and a
    // bracketed key.
    const std::pair<const char*, const char*> cases[] = {
        {"", "k"}, {"S", ""}, {"S", "a=b"}, {"S", "a\nb"}, {"a\r\nb", "k"}, {"S", ";k"}, {"S", "[k]"},
    };
    for (const auto& [section, key] : cases) {
        SCOPED_TRACE(QStringLiteral("%1/%2").arg(section, key).toStdString());
        EXPECT_THROW(ini.writeString(section, key, "v"), tavio::Error);
    }
    // Refused writes do not create the file.
    EXPECT_FALSE(QFile::exists(file()));
}

TEST_F(IniFileTest, ChangesMadeBySomeoneElseAreNotLost) {
    IniFile first(file());
    IniFile second(file());
    IniFile reader(file());
    // The three objects loaded the file before any writes. Each write keeps what the others stored
    // in the meantime.
    first.writeString("S", "a", "1");
    second.writeString("S", "b", "2"); // must not drop a=1
    first.writeString("S", "c", "3");  // must not drop b=2
    EXPECT_EQ(readBytes(file()), "[S]\r\na=1\r\nb=2\r\nc=3\r\n");

    // reader keeps what it loaded until reload() is called.
    EXPECT_FALSE(reader.hasKey("S", "a"));
    reader.reload();
    EXPECT_EQ(reader.keys("S"), QStringList({"a", "b", "c"}));

    // An outside edit drops b and c. first's next write keeps the edited content, not its own
    // older copy.
    writeBytes(file(), "[S]\r\na=edited\r\n");
    EXPECT_EQ(IniFile(file()).readString("S", "a", ""), "edited");
    first.writeString("S", "d", "4");
    EXPECT_EQ(readBytes(file()), "[S]\r\na=edited\r\nd=4\r\n");
}

TEST_F(IniFileTest, ReplacingASectionKeepsItsPlaceAndTheOtherLines) {
    writeBytes(file(), "[Genel]\na=1\n; sütunlar\n[Alanlar]\nMID=No,50\n; "
                       "not\nADI=Adı,100\n\n[Son]\nx=1\n[alanlar]\nEK=Ek,5\n");
    IniFile ini(file());
    // The name matches [Alanlar] in any case. The new entries take the place of its old keys, its
    // comment and blank lines stay after them, and the later [alanlar] repeat with EK is removed.
    ini.replaceSection("ALANLAR", {{"SOYADI", "Soyadı,90"}, {"ADI", "Adı,80"}});
    EXPECT_EQ(readBytes(file()),
              "[Genel]\na=1\n; sütunlar\n[Alanlar]\nSOYADI=Soyadı,90\nADI=Adı,80\n; not\n\n"
              "[Son]\nx=1\n");
    EXPECT_EQ(ini.keys("Alanlar"), QStringList({"SOYADI", "ADI"}));
    // A new section goes to the end; no entries take the section away.
    ini.replaceSection("Yeni", {{"k", "v"}});
    // Empty entries remove the Genel section completely.
    ini.replaceSection("Genel", {});
    EXPECT_EQ(ini.sections(), QStringList({"Alanlar", "Son", "Yeni"}));
    // A refused key throws, and Son stays in the file as it was.
    EXPECT_THROW(ini.replaceSection("Son", {{"a=b", "v"}}), tavio::Error);
    EXPECT_EQ(IniFile(file()).readString("Son", "x", ""), "1");
}
