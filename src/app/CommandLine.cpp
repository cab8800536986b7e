/*
 * Turns the program's argument list into a CommandLine in one pass, then checks the options that
 * only work together, and supplies the usage and version texts. Each recognised option sets one
 * field. A value may follow as "--opt=VALUE" or as the next argument. The scan stops at the first
 * error, and each later combination check runs only while no error is set, so error holds just the
 * first problem found. Arguments that are neither options nor Qt's own are kept as database
 * arguments.
 */
#include "app/CommandLine.h"

#include "tavio-version.h"

namespace tavio {

// Expects the arguments without the program name. The value lambda takes the index by reference:
// it either splits the "opt=VALUE" form or consumes the next argument by advancing i. For example,
// with ["--out", "x.xml"] at i = 0 it returns "x.xml" and leaves i at 1, so the loop's ++i moves
// on to 2. With no next argument it sets error and returns an empty string.
CommandLine parseCommandLine(const QStringList& args) {
    CommandLine c;
    const auto value = [&](int& i, const QString& opt) -> QString {
        const QString& a = args[i];
        // The value starts after the option and its '='. For "--out=a.xml" that is mid(5 + 1),
        // which gives "a.xml".
        if (a.startsWith(opt + u'=')) return a.mid(opt.size() + 1);
        if (i + 1 >= args.size()) {
            c.error = opt + QStringLiteral(" bir değer bekliyor");
            return {};
        }
        return args[++i];
    };
    for (int i = 0; i < args.size(); ++i) {
        const QString& a = args[i];
        // Matches only the exact option or its "=" form, so an argument such as "--outx" falls
        // through to the unknown-option branch instead of being taken as --out.
        const auto is = [&](const char* opt) {
            const QString o = QString::fromLatin1(opt);
            return a == o || a.startsWith(o + u'=');
        };
        if (is("--home")) {
            c.home = value(i, QStringLiteral("--home"));
        } else if (a == QLatin1String("--init-db")) {
            c.initDb = true;
        } else if (is("--demo")) {
            bool ok = false;
            c.demoRooms = value(i, QStringLiteral("--demo")).toInt(&ok);
            // A missing or non-numeric value leaves ok false, and this message replaces the
            // lambda's. Negative counts are refused too, so -1 keeps meaning that --demo was not
            // given.
            if (!ok || c.demoRooms < 0) c.error = QStringLiteral("--demo bir oda sayısı bekliyor");
        } else if (a == QLatin1String("--notify")) {
            c.notify = true;
        } else if (a == QLatin1String("--check")) {
            c.check = true;
        } else if (a == QLatin1String("--send")) {
            c.send = true;
        } else if (a == QLatin1String("--replace")) {
            c.replace = true;
        } else if (a == QLatin1String("--backup") || a.startsWith(QLatin1String("--backup="))) {
            c.backup = true;
            if (a.startsWith(QLatin1String("--backup=")))
                c.backupFile = a.mid(9);
            else if (i + 1 < args.size() && !args[i + 1].startsWith(u'-'))
                c.backupFile = args[++i];
        } else if (is("--restore")) {
            c.restoreFile = value(i, QStringLiteral("--restore"));
        } else if (is("--copy-db")) {
            c.copyTarget = value(i, QStringLiteral("--copy-db"));
            // Catches an empty "--copy-db=" value. This message is set only if the lambda has not
            // already reported a missing argument.
            if (c.copyTarget.isEmpty() && c.error.isEmpty())
                c.error = QStringLiteral("--copy-db bir hedef bekliyor");
        } else if (a == QLatin1String("--anonymise")) {
            c.anonymise = true;
        } else if (a == QLatin1String("--dry-run")) {
            c.dryRun = true;
        } else if (a == QLatin1String("--mrz")) {
            c.mrz = true;
        } else if (a == QLatin1String("--install-timers")) {
            c.installTimers = true;
        } else if (is("--out")) {
            c.out = value(i, QStringLiteral("--out"));
        } else if (is("--now")) {
            c.now = value(i, QStringLiteral("--now"));
        } else if (is("--verify")) {
            c.verifyFile = value(i, QStringLiteral("--verify"));
        } else if (is("--report")) {
            c.report = value(i, QStringLiteral("--report"));
        } else if (is("--kosul")) {
            // Repeated --kosul options each append one condition, in the order given.
            c.conditions << value(i, QStringLiteral("--kosul"));
        } else if (is("--sql")) {
            c.sql = value(i, QStringLiteral("--sql"));
        } else if (a == QLatin1String("--help") || a == QLatin1String("-h")) {
            c.help = true;
        } else if (a == QLatin1String("--version")) {
            c.version = true;
        } else if (a.startsWith(QLatin1String("--"))) {
            c.error = QStringLiteral("Bilinmeyen seçenek: ") + a;
        } else if (a.startsWith(QLatin1String("-platform")) || a.startsWith(QLatin1String("-style"))) {
            // The argument after -platform or -style is skipped as that option's value, so it is
            // not taken as a database argument.
            ++i; // Qt's own options
        } else {
            // Collects a database file, SQL Server's four values, or, with --mrz, the lines to
            // read.
            c.databaseArgs << a;
        }
        // Stops at the first error, so later arguments are never looked at and cannot overwrite
        // the message.
        if (!c.error.isEmpty()) break;
    }
    // demoRooms >= 0 means that --demo was given, since the field starts at -1.
    if (c.error.isEmpty() && c.demoRooms >= 0 && !c.initDb)
        c.error = QStringLiteral("--demo yalnız --init-db ile kullanılır");
    if (c.error.isEmpty() && (c.check || c.send) && !c.notify)
        c.error = QStringLiteral("--check ve --send yalnız --notify ile kullanılır");
    // An existing file can only be replaced when --notify names it with --out.
    if (c.error.isEmpty() && c.replace && (!c.notify || c.out.isEmpty()))
        c.error = QStringLiteral("--replace yalnız --notify --out DOSYA ile kullanılır");
    // A check writes nothing and sends nothing, so --send and --out are refused with it.
    if (c.error.isEmpty() && c.check && (c.send || !c.out.isEmpty()))
        c.error = QStringLiteral("--check dosya yazmaz; --send ve --out ile birlikte kullanılmaz");
    if (c.error.isEmpty() && c.dryRun && !c.anonymise)
        c.error = QStringLiteral("--dry-run yalnız --anonymise ile kullanılır");
    // A report always needs --out. From here on, --sql needs --report, and --kosul needs --report
    // without --sql, because the conditions are the other way of selecting the rows.
    if (c.error.isEmpty() && !c.report.isEmpty() && c.out.isEmpty())
        c.error = QStringLiteral("--report bir --out DOSYA bekliyor");
    if (c.error.isEmpty() && !c.sql.isEmpty() && c.report.isEmpty())
        c.error = QStringLiteral("--sql yalnız --report ile kullanılır");
    if (c.error.isEmpty() && !c.conditions.isEmpty() && (c.report.isEmpty() || !c.sql.isEmpty()))
        c.error = QStringLiteral("--kosul yalnız --report ile ve --sql olmadan kullanılır");
    return c;
}

// Returned unchanged. Whoever calls it decides whether it goes to standard output or to the error
// stream.
QString usageText() {
    return QStringLiteral(
        "Kullanım: tavio-pdkb [--home KLASÖR] [veri tabanı]\n"
        "  veri tabanı: bir veri tabanı dosyası (ör. DB/KESTROM.db) ya da\n"
        "               SQL Server için: VERITABANI SUNUCU KULLANICI ŞİFRE\n"
        "  --home KLASÖR            ev klasörü (verilmezse TAVIO_HOME, o da yoksa\n"
        "                           ~/.local/share/TavioPDKB)\n"
        "  --init-db [--demo ODA]   gömülü veri tabanını kurar (istenirse örnek otelle)\n"
        "  --notify [--out DOSYA [--replace]] [--now \"YYYY-AA-GG SS:DD:SS\"]\n"
        "                           polis bildirim dosyasını hazırlar, imzalar ve kaydeder (günün\n"
        "                           dosyası varsa sonraki adla: 45292_02.xml ...; var olan bir\n"
        "                           --out DOSYA'nın üzerine yalnız --replace ile yazılır)\n"
        "  --notify --check         yalnız denetler: uyarıları yazar, dosya yazmaz, veri tabanını\n"
        "                           değiştirmez (uyarı varsa çıkış kodu 3)\n"
        "  --notify --send          kaydettikten sonra gönderen programı başlatır\n"
        "  --install-timers         gece bildirimi ve yedeği (00:30) ile denetimi (23:00) için\n"
        "                           systemd kullanıcı zamanlayıcılarını kurar (paketten kurulan\n"
        "                           program paketle gelenleri bu kullanıcı için etkinleştirir)\n"
        "  --verify DOSYA           bildirim dosyasının özetini denetler\n"
        "  --backup [DOSYA]         gömülü veri tabanının denetlenmiş bir kopyasını alır (program\n"
        "                           açıkken de; varsayılan: Yedek/ klasörüne, anın adıyla)\n"
        "  --restore DOSYA          denetlenmiş bir yedeği, şimdiki veri tabanını Yedek/ klasörüne\n"
        "                           ayırdıktan sonra geri yükler\n"
        "  --copy-db HEDEF          gömülü veri tabanını boş bir PostgreSQL veri tabanına aktarır ve\n"
        "                           tablo tablo denetler; HEDEF: [PostgreSQL] bölümlü bir ini dosyası\n"
        "                           ya da \"host=SUNUCU port=5432 dbname=VT user=KULLANICI\" (şifre\n"
        "                           yalnız ini dosyasında ya da ~/.pgpass'ta)\n"
        "  --anonymise [--dry-run] [--now \"YYYY-AA-GG SS:DD:SS\"]\n"
        "                           saklama süresi dolan misafirlerin kimlik bilgilerini siler ve\n"
        "                           süreden eski polis bildirim dosyalarını kaldırır (--dry-run:\n"
        "                           yalnız kimlerin gideceğini yazar, hiçbir şey değiştirmez)\n"
        "  --mrz [SATIR...]         pasaport ya da kimlik kartının makinece okunabilir bölgesini\n"
        "                           (satırlar verilmezse standart girdiden) okur, alanlarını\n"
        "                           anahtar=değer satırları olarak yazar (bozuksa çıkış kodu 2)\n"
        "  --report ŞABLON --out DOSYA [--sql \"SELECT ...\"] [--now \"YYYY-AA-GG SS:DD:SS\"]\n"
        "                           Tsr/ŞABLON raporunu dosyaya yazar (Windows-1254, CRLF); .pdf ile\n"
        "                           tasarımlı liste raporu, .xlsx ile tablo\n"
        "  --report RAPOR --out DOSYA --kosul \"ALAN=İLK..SON\" [--kosul ...]\n"
        "                           Rpr/RAPOR kullanıcı raporunu Sorgu ekranındaki gibi koşullarla\n"
        "                           çalıştırır (yalnız ilk değer: ALAN=İLK.., yalnız son: ALAN=..SON)\n"
        "  --version                programın sürümünü yazar\n"
        "  --help                   bu özeti yazar\n");
}

// TAVIO_VERSION is pasted into the literal when the program is built, giving text such as
// "tavio-pdkb 1.2".
QString versionText() { return QStringLiteral("tavio-pdkb " TAVIO_VERSION); }

} // namespace tavio
