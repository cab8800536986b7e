/*
 * Checks a T.C. identity number offline and returns the first rule it breaks as a Turkish message.
 * The rules are tested in this order: only digits, exactly eleven of them, no leading 0, the tenth
 * check digit, then the eleventh.
 */
#include "police/IdentityNumber.h"

namespace tavio {

QString tcKimlikNoError(QStringView number) {
    const QStringView n = number.trimmed();
    for (const QChar c : n)
        if (c < u'0' || c > u'9') return QStringLiteral("T.C. Kimlik No yalnız rakamlardan oluşmalıdır.");
    // An empty or blank input passes the digit test and fails here with a count of 0.
    if (n.size() != 11)
        return QStringLiteral("T.C. Kimlik No 11 haneli olmalıdır (girilen %1 hane).").arg(n.size());
    int d[11];
    for (int i = 0; i < 11; ++i)
        d[i] = n[i].unicode() - u'0';
    if (d[0] == 0) return QStringLiteral("T.C. Kimlik No 0 ile başlayamaz.");
    const int odd = d[0] + d[2] + d[4] + d[6] + d[8];
    const int even = d[1] + d[3] + d[5] + d[7];
    // The double modulo keeps the result in 0..9 when the difference is negative: odd 1 and even
    // 36 give -29, whose C++ remainder -9 becomes 1.
    if (((odd * 7 - even) % 10 + 10) % 10 != d[9])
        return QStringLiteral(
            "T.C. Kimlik No hatalı: 10. hane, 1, 3, 5, 7 ve 9. hanelerin toplamının 7 katından "
            "2, 4, 6 ve 8. hanelerin toplamı çıkarılarak bulunan sayının birler basamağı "
            "olmalıdır.");
    int sum = 0;
    for (int i = 0; i < 10; ++i)
        sum += d[i];
    if (sum % 10 != d[10])
        return QStringLiteral(
            "T.C. Kimlik No hatalı: 11. hane, ilk 10 hanenin toplamının birler basamağı olmalıdır.");
    return {};
}

} // namespace tavio
