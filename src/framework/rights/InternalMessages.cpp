/*
 * Builds the SQL for the message table MESAJ from the session's logged-in user code and the
 * current dialect. Sends and counts through the session's shared connection and query. The filter
 * string is built for the caller's dataset to use.
 */
#include "framework/rights/InternalMessages.h"

#include "framework/data/SqlDialect.h"
#include "framework/data/TDDSet.h"
#include "framework/session/TFSDM.h"

#include <QDateTime>

namespace tavio {

QString MessageListFilter(const QString& userCode, bool showRead) {
    QString filter = QStringLiteral("ALAN = ") + QuoteSQL(userCode);
    if (!showRead) filter += QStringLiteral(" AND OKUNDU=0");
    return filter;
}

void NewMessageDefaults(TDDSet& messages) {
    messages.fieldByName(u"GONDEREN").setValue(FSDM->UserCode);
    messages.fieldByName(u"TARIH").setValue(QDateTime::currentDateTime());
    messages.fieldByName(u"OKUNDU").setValue(0);
}

QString TrimMessage(const QString& text) { return text.trimmed(); }

int SendToEverybody(const QString& text) {
    const QString now = currentDialect().dateTime(QDateTime::currentDateTime());
    // The SELECT gives one row for each USER row that is not a group, with KODU as recipient; the
    // result of execute is the count written.
    return FSDM->DB.execute(QStringLiteral("INSERT INTO MESAJ (TARIH,GONDEREN,ALAN,MESAJ,OKUNDU) SELECT ") +
                            now + u',' + QuoteSQL(FSDM->UserCode) + QStringLiteral(",KODU,") +
                            QuoteSQL(TrimMessage(text)) +
                            QStringLiteral(",0 FROM [USER] WHERE (YGRUBU=0 OR YGRUBU IS NULL)"));
}

int UnreadMessageCount(const QString& userCode) {
    // A failing or empty select gives 0; otherwise the count is read from the session's shared
    // query FSDM->q, which this call leaves open.
    if (!FSDM->RunSQLW(QStringLiteral("SELECT * FROM MESAJ WHERE ALAN=") + QuoteSQL(userCode) +
                       QStringLiteral(" AND OKUNDU = 0 ")))
        return 0;
    return FSDM->q.recordCount();
}

} // namespace tavio
