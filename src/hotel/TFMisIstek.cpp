/*
 * Shows the guests' extra requests from table MISISTEK on the standard form, with Turkish column
 * titles. Given a guest number, the list is filtered to that guest and the guest column is locked.
 * Each new row then gets that guest, today's date at midnight and, when the guest is found in one
 * of the five guest columns of CIN, the stay's room.
 */
#include "hotel/TFMisIstek.h"

#include "framework/data/TDDSet.h"
#include "framework/session/TFSDM.h"

#include <QDateTime>

namespace tavio {

TFMisIstek::TFMisIstek(QWidget* parent, qint64 guest) : TFStdAdo(parent), m_guest(guest) {
    setCaption(QStringLiteral("Misafir Ek İstekleri"));
    tDBG->eTableName = QStringLiteral("MISISTEK");
    // Returns the field itself, so a caller can also set readOnly on it, as the first two calls
    // do.
    const auto label = [this](const char* field, const char* text) -> TField& {
        TField& f = tDBG->defineField(QString::fromLatin1(field));
        f.displayLabel = QString::fromUtf8(text);
        return f;
    };
    label("MISISTEKID", "No").readOnly = true;
    label("MID", "Misafir No").readOnly = guest != 0;
    label("TARIH", "Tarih");
    label("ODANO", "Oda No");
    label("ISTEK", "İstek");
    label("YAPILDI", "Yapıldı");
    // With guest 0 there is no filter and no OnNewRecord, so each column of a new row starts
    // unset.
    if (!guest) return;
    const QString mid = QString::number(guest);
    tDBG->eFilter = QStringLiteral("MID=0") + mid;
    // Both guest and mid are captured by value, because the hook runs long after the constructor
    // returns.
    tDBG->OnNewRecord = [guest, mid](TDDSet& ds) {
        ds.fieldByName(u"MID").setValue(guest);
        ds.fieldByName(u"TARIH").setValue(QDateTime(QDate::currentDate(), QTime(0, 0)));
        if (!FSDM) return;
        const QString room =
            FSDM->SQLLookup(QStringLiteral("SELECT ODANO FROM CIN WHERE MID1=0") + mid +
                            QStringLiteral(" OR MID2=0") + mid + QStringLiteral(" OR MID3=0") + mid +
                            QStringLiteral(" OR MID4=0") + mid + QStringLiteral(" OR MID5=0") + mid);
        // A guest who is not staying gives an empty lookup, and ODANO is then left unset.
        if (!room.isEmpty()) ds.fieldByName(u"ODANO").setValue(room);
    };
}

TFMisIstek::~TFMisIstek() = default;

} // namespace tavio
