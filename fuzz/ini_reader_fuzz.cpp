// The ini reader on any file: reading every section and key must not crash, and a value written
// into the file afterwards must read back the same after reloading.
#include "FuzzSupport.h"
#include "platform/Errors.h"
#include "platform/IniFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

using namespace tavio;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::ensureApplication();
    static QTemporaryDir dir;
    const QString path = QDir(dir.path()).filePath(QStringLiteral("Fuzz.Ini"));
    {
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            fuzz::fail("the temporary ini file cannot be written");
        f.write(reinterpret_cast<const char*>(data), qint64(size));
    }
    try {
        IniFile ini(path);
        for (const QString& section : ini.sections())
            for (const QString& key : ini.keys(section))
                ini.readString(section, key, QString());
        const QString value = QStringLiteral("değer; \"tırnak\" = [x]");
        ini.writeString(QStringLiteral("Fuzz Bölüm"), QStringLiteral("Anahtar İ"), value);
        IniFile again(path);
        if (again.readString(QStringLiteral("Fuzz Bölüm"), QStringLiteral("Anahtar İ"), QString()) != value)
            fuzz::fail("a written value does not read back");
    } catch (const Error&) {
        // A file the reader refuses with a message is a fine outcome.
    }
    return 0;
}
