/*
 * Turns a typed or pasted machine-readable zone into a Document. zoneLines normalises the text and
 * rejects any character outside A–Z, 0–9 and "<". parse then picks the layout from the line count
 * and width. readTd1 or readTwoLines cut the fields at fixed positions, and expectCheck verifies
 * each check digit before its field is used. zoneDate places two-digit years against the caller's
 * today, and splitNames divides the name field. Every failure throws Error with a Turkish message.
 * nationalityCode stands apart: it looks a state up in a table read once from a resource.
 */
#include "police/Mrz.h"

#include "platform/Errors.h"
#include "police/IdentityNumber.h"

#include <QFile>
#include <QHash>
#include <QRegularExpression>

namespace tavio::mrz {

namespace {

Error notAZone() {
    return Error(QStringLiteral("Okunan metin bir belgenin makinece okunabilir bölgesi değil: pasaportta 2 "
                                "satır 44, kimlik kartında 3 satır 30 ya da 2 satır 36 karakter olmalıdır."));
}

// The zone's lines: blanks around each line and empty lines dropped, letters in upper case; a
// zone pasted as one line is cut into its lines.
QStringList zoneLines(const QString& text) {
    QStringList lines;
    for (const QString& raw : text.split(QRegularExpression(QStringLiteral("\r\n|\r|\n")))) {
        const QString line = raw.trimmed().toUpper();
        if (!line.isEmpty()) lines << line;
    }
    if (lines.size() == 1) {
        const QString one = lines.first();
        // One pasted line is cut by its length: 88 is 2×44, 72 is 2×36 and 90 is 3×30. Any other
        // length stays one line, which parse then refuses.
        const int width = one.size() == 88 ? 44 : one.size() == 72 ? 36 : one.size() == 90 ? 30 : 0;
        if (width) {
            lines.clear();
            for (int i = 0; i < one.size(); i += width)
                lines << one.mid(i, width);
        }
    }
    // This is checked after trimming and cutting, so a blank inside a line, or any lower-level
    // punctuation, makes the whole text not a zone.
    static const QRegularExpression allowed(QStringLiteral("^[A-Z0-9<]+$"));
    for (const QString& line : lines)
        if (!allowed.match(line).hasMatch()) throw notAZone();
    return lines;
}

QString withoutFillers(QStringView field) {
    QString s = field.toString();
    s.remove(u'<');
    return s;
}

// A name field: "<" becomes a blank, runs of blanks one, trimmed.
QString nameText(QStringView field) {
    QString s = field.toString();
    s.replace(u'<', u' ');
    return s.simplified();
}

// Only the first "<<" divides the names. For example, "ERIKSSON<<ANNA<MARIA<<<<" gives the surname
// "ERIKSSON" and the given names "ANNA MARIA". With no "<<", the whole field is the surname and
// givenNames stays empty.
void splitNames(QStringView field, Document& d) {
    const qsizetype split = field.indexOf(QStringLiteral("<<"));
    if (split < 0) {
        d.surname = nameText(field);
        return;
    }
    d.surname = nameText(field.left(split));
    d.givenNames = nameText(field.mid(split + 2));
}

void expectCheck(QStringView field, QChar digit, const QString& name) {
    const int computed = checkDigit(field);
    // A check digit read as "<" or a letter fails here, as does a field holding a character
    // checkDigit refuses.
    if (computed < 0 || !digit.isDigit() || digit.digitValue() != computed)
        throw Error(name + QStringLiteral(" denetim basamağı tutmuyor; belge yanlış okunmuş olabilir, "
                                          "yeniden okutunuz."));
}

// Examples with today 2024-05-01: birth "991231" first gives 2099-12-31, which is after today, so
// it becomes 1999-12-31. Expiry "300101" stays 2030-01-01, while "800101" (2080, past 2074)
// becomes 1980-01-01. A month such as 13 gives an invalid date and throws.
QDate zoneDate(QStringView yymmdd, bool birth, const QDate& today, const QString& name) {
    bool ok = false;
    const int yy = yymmdd.left(2).toInt(&ok);
    const int mm = ok ? yymmdd.mid(2, 2).toInt(&ok) : 0;
    const int dd = ok ? yymmdd.mid(4, 2).toInt(&ok) : 0;
    QDate date = ok ? QDate(2000 + yy, mm, dd) : QDate();
    if (date.isValid() && (birth ? date > today : date > today.addYears(50))) date = date.addYears(-100);
    if (!date.isValid()) throw Error(name + QStringLiteral(" okunamadı (") + yymmdd.toString() + u')');
    return date;
}

QString sexOf(QChar c) {
    // An unspecified sex, "<" or "X", is stored as "X". Any other character throws.
    if (c == u'M' || c == u'F') return QString(c);
    if (c == u'<' || c == u'X') return QStringLiteral("X");
    throw Error(QStringLiteral("Cinsiyet okunamadı (") + c + u')');
}

// Birth date, sex, expiry and their check digits as TD1's line 2 and TD2/TD3's line 2 carry
// them from the given positions.
void readDatesAndSex(QStringView line, int birthAt, int sexAt, int expiryAt, const QDate& today,
                     Document& d) {
    // Both check digits are verified before the dates are read, so a misread digit is reported as
    // a failed check rather than as an unreadable date.
    expectCheck(line.mid(birthAt, 6), line[birthAt + 6], QStringLiteral("Doğum tarihinin"));
    expectCheck(line.mid(expiryAt, 6), line[expiryAt + 6], QStringLiteral("Son geçerlilik tarihinin"));
    d.birthDate = zoneDate(line.mid(birthAt, 6), true, today, QStringLiteral("Doğum tarihi"));
    d.expiry = zoneDate(line.mid(expiryAt, 6), false, today, QStringLiteral("Son geçerlilik tarihi"));
    d.sex = sexOf(line[sexAt]);
}

const QString kNumber = QStringLiteral("Belge numarasının");
const QString kComposite = QStringLiteral("Bileşik");

Document readTd1(const QStringList& l, const QDate& today) {
    Document d;
    d.format = QStringLiteral("TD1");
    d.type = withoutFillers(QStringView(l[0]).left(2));
    d.issuer = withoutFillers(QStringView(l[0]).mid(2, 3));
    QString optional = l[0].mid(15, 15);
    // A filler in the check position while the ninth number character is not a filler marks a long
    // number. For example, optional "4561<<…" gives rest "4561", so the number is the nine
    // characters plus "456" and the check digit is "1". The optional data then keeps only what
    // follows rest.
    if (l[0][14] == u'<' && l[0][5 + 8] != u'<') {
        // A number longer than nine characters runs on into the optional data, its check digit
        // last before the fillers.
        const qsizetype end = optional.indexOf(u'<');
        const QString rest = optional.left(end < 0 ? optional.size() : end);
        if (rest.isEmpty()) throw Error(kNumber + QStringLiteral(" denetim basamağı bulunamadı."));
        const QString number = l[0].mid(5, 9) + rest.left(rest.size() - 1);
        expectCheck(number, rest.back(), kNumber);
        d.number = number;
        optional = optional.mid(rest.size());
    } else {
        expectCheck(QStringView(l[0]).mid(5, 9), l[0][14], kNumber);
        d.number = withoutFillers(QStringView(l[0]).mid(5, 9));
    }
    readDatesAndSex(l[1], 0, 7, 8, today, d);
    d.nationality = withoutFillers(QStringView(l[1]).mid(15, 3));
    expectCheck(QString(l[0].mid(5, 25) + l[1].mid(0, 7) + l[1].mid(8, 7) + l[1].mid(18, 11)), l[1][29],
                kComposite);
    d.optional = withoutFillers(optional);
    d.optional2 = withoutFillers(QStringView(l[1]).mid(18, 11));
    splitNames(l[2], d);
    // On Turkish cards, the first optional field whose first 11 characters pass validTcKimlikNo
    // wins, with optional tried before optional2.
    if (d.issuer == QLatin1String("TUR")) {
        for (const QString& candidate : {d.optional, d.optional2})
            if (candidate.size() >= 11 && validTcKimlikNo(QStringView(candidate).left(11))) {
                d.tcKimlikNo = candidate.left(11);
                break;
            }
    }
    return d;
}

// TD2 and TD3: the same fields, TD3 with a 14-character personal number and its own check.
Document readTwoLines(const QStringList& l, const QDate& today) {
    const bool td3 = l[0].size() == 44;
    Document d;
    d.format = td3 ? QStringLiteral("TD3") : QStringLiteral("TD2");
    d.type = withoutFillers(QStringView(l[0]).left(2));
    d.issuer = withoutFillers(QStringView(l[0]).mid(2, 3));
    splitNames(QStringView(l[0]).mid(5), d);
    const QStringView two(l[1]);
    expectCheck(two.left(9), two[9], kNumber);
    d.number = withoutFillers(two.left(9));
    d.nationality = withoutFillers(two.mid(10, 3));
    readDatesAndSex(two, 13, 20, 21, today, d);
    const int last = td3 ? 43 : 35;
    if (td3) {
        const QStringView personal = two.mid(28, 14);
        // An empty personal number may carry "<" for its check digit.
        if (!(withoutFillers(personal).isEmpty() && two[42] == u'<'))
            expectCheck(personal, two[42], QStringLiteral("Kişisel numaranın"));
        d.optional = withoutFillers(personal);
    } else {
        d.optional = withoutFillers(two.mid(28, 7));
    }
    // For TD3 (last = 43), the tail 21–42 takes in the expiry, its check, the personal number and
    // the personal number's check. For TD2 (last = 35), it ends with the optional data 28–34.
    expectCheck(QString(two.left(10) + two.mid(13, 7) + two.mid(21, last - 21)), two[last], kComposite);
    return d;
}

} // namespace

// Example: "520727" gives 5·7 + 2·3 + 0·1 + 7·7 + 2·3 + 7·1 = 103, so the check digit is 3. An
// empty field gives 0.
int checkDigit(QStringView field) {
    static const int weights[3] = {7, 3, 1};
    int sum = 0;
    for (qsizetype i = 0; i < field.size(); ++i) {
        const QChar c = field[i];
        int value;
        if (c >= u'0' && c <= u'9')
            value = c.unicode() - u'0';
        else if (c >= u'A' && c <= u'Z')
            value = c.unicode() - u'A' + 10;
        else if (c == u'<')
            value = 0;
        else
            return -1;
        sum += value * weights[i % 3];
    }
    return sum % 10;
}

Document parse(const QString& text, const QDate& today) {
    const QStringList lines = zoneLines(text);
    const auto all = [&](int count, int width) {
        if (lines.size() != count) return false;
        for (const QString& line : lines)
            if (line.size() != width) return false;
        return true;
    };
    // Every line must have exactly the given width, so a ragged or truncated zone falls through to
    // notAZone.
    if (all(3, 30)) return readTd1(lines, today);
    if (all(2, 44) || all(2, 36)) return readTwoLines(lines, today);
    throw notAZone();
}

QStringList keyValueLines(const Document& d) {
    // An invalid date is written as an empty value, not as text Qt makes for it.
    const auto date = [](const QDate& v) { return v.isValid() ? v.toString(Qt::ISODate) : QString(); };
    return {QStringLiteral("format=") + d.format,           QStringLiteral("type=") + d.type,
            QStringLiteral("issuer=") + d.issuer,           QStringLiteral("number=") + d.number,
            QStringLiteral("surname=") + d.surname,         QStringLiteral("given_names=") + d.givenNames,
            QStringLiteral("nationality=") + d.nationality, QStringLiteral("birth_date=") + date(d.birthDate),
            QStringLiteral("expiry=") + date(d.expiry),     QStringLiteral("sex=") + d.sex,
            QStringLiteral("optional=") + d.optional,       QStringLiteral("optional2=") + d.optional2,
            QStringLiteral("tc_kimlik_no=") + d.tcKimlikNo};
}

QString nationalityCode(const QString& state) {
    // The table is filled once, on first call. Lines starting with "#" are skipped, and each other
    // line split at a tab into exactly two parts maps its first part to its second. If the
    // resource cannot be opened, the map stays empty and every lookup returns empty.
    static const QHash<QString, QString> codes = [] {
        QHash<QString, QString> map;
        QFile file(QStringLiteral(":/data/mrz-states.txt"));
        if (file.open(QIODevice::ReadOnly | QIODevice::Text))
            for (const QString& line : QString::fromUtf8(file.readAll()).split(u'\n')) {
                if (line.startsWith(u'#')) continue;
                const QStringList parts = line.trimmed().split(u'\t');
                if (parts.size() == 2) map.insert(parts[0], parts[1]);
            }
        return map;
    }();
    // The state is trimmed and upper-cased, so " tur" finds the entry of "TUR".
    return codes.value(state.trimmed().toUpper());
}

} // namespace tavio::mrz
