/*
 * Reads, checks and writes the identity-data retention period kept under section "Misafir". years
 * turns any stored value that is not a number or is below five into 0. refusal gives the reason
 * text for input that cannot be stored, and setYears stores only what refusal accepts.
 */
#include "police/RetentionSetting.h"

#include "framework/session/TFSDM.h"
#include "platform/Errors.h"

namespace tavio::retention {

namespace {

const QString kSection = QStringLiteral("Misafir");
const QString kKey = QStringLiteral("Kimlik Bilgisi Saklama Süresi (Yıl)");
constexpr int kRegisterYears = 5;

} // namespace

QString caption() { return QStringLiteral("Kimlik Bilgisi Saklama Süresi (Yıl)"); }

QString helpText() {
    return QStringLiteral(
        "Bu kadar yıldır konaklaması, rezervasyonu ya da bildirimi olmayan misafirlerin kimlik "
        "bilgileri \"--anonymise\" ile silinir (ad yerine \"ANONİM\" yazılır; misafir numarası, "
        "uyruk, sayılar ve konaklama geçmişi kalır). Bu süreden eski kaydedilmiş polis bildirim "
        "dosyaları da kayıtlarıyla birlikte silinir: onlar gönderilenin yalnız otelde kalan "
        "kopyasıdır. 0: hiçbir şey silinmez. Konaklama defteri beş yıl saklanmalıdır; 1 ile 4 "
        "arası kabul edilmez.");
}

int years(TFSDM& session) {
    bool ok = false;
    const int y = session.ReadConfig(kSection, kKey, QStringLiteral("0")).trimmed().toInt(&ok);
    // E.g. a stored "3" or "-2" reads as 0 and "7" as 7, so a hand-edited value below five means
    // keep everything.
    return ok && y >= kRegisterYears ? y : 0;
}

QString refusal(const QString& text) {
    bool ok = false;
    const int y = text.trimmed().toInt(&ok);
    // Input is trimmed before parsing: "  12 " gives 12 and passes, "abc" or "-1" fails here.
    if (!ok || y < 0)
        return QStringLiteral("Saklama süresi yıl olarak bir sayı olmalıdır (0: süresiz saklanır).");
    // 0 passes as keep-everything; only 1 to 4 are refused by this rule.
    if (y > 0 && y < kRegisterYears)
        return QStringLiteral("Konaklama defteri beş yıl saklanmalıdır; saklama süresi 0 (süresiz) ya da "
                              "en az 5 yıl olmalıdır.");
    return {};
}

void setYears(TFSDM& session, const QString& text) {
    const QString why = refusal(text);
    if (!why.isEmpty()) throw Error(why);
    // Stored normalised, so "  05 " is written as "5".
    session.WriteConfig(kSection, kKey, QString::number(text.trimmed().toInt()));
}

} // namespace tavio::retention
