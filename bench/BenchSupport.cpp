#include "BenchSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTextStream>

namespace tavio::bench {

QString cachedDatabase(const QString& name, const std::function<void(const QString&)>& make) {
    QString dir = qEnvironmentVariable("TAVIO_BENCH_DIR");
    if (dir.isEmpty())
        dir = QDir::temp().filePath(QStringLiteral("tavio-bench"));
    QDir().mkpath(dir);
    const QString path = QDir(dir).filePath(name);
    if (!QFileInfo::exists(path)) {
        const QString temp = path + QStringLiteral(".yeni");
        QFile::remove(temp);
        make(temp);
        QFile::rename(temp, path);
    }
    return path;
}

double peakResidentMiB() {
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024.0;
    return 0;
}

} // namespace tavio::bench
