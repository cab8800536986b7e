#pragma once
// Check-in from the document: the box that takes a passport's or identity card's machine-readable
// zone as a desk reader types it (or as pasted), and the rules that put the zone's fields onto a
// guest record. Only the fields are kept: neither the zone's text nor an image is stored.
#include "police/Mrz.h"

#include <QDialog>
#include <optional>

class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace tavio {

class TDDSet;
class TKestromDB;

// "Belgeden Oku": the zone's lines go into the box; once they read as a sound zone the fields
// are shown and "&Aktar" takes them. A reader ends its burst with Enter, which then takes them
// at once.
class TFBelgeOku : public QDialog {
    Q_OBJECT
public:
    explicit TFBelgeOku(QWidget* parent = nullptr);
    ~TFBelgeOku() override;

    QPlainTextEdit* MZone = nullptr;
    QLabel* LSonuc = nullptr;
    QPushButton* BtnAktar = nullptr;

    // The document read; valid after the box was accepted.
    const std::optional<mrz::Document>& document() const { return m_document; }

private:
    void readZone();
    std::optional<mrz::Document> m_document;
};

// Opens the box (through the interaction, so tests answer it) and gives the document read, or
// nothing when the clerk gave up.
std::optional<mrz::Document> readGuestDocument(QWidget* parent);

namespace documents {

// The register's document type for the document: "PASAPORT", "NÜFUS CUZDANI" for a Turkish
// card, "AVRUPA BİRLİĞİ KİMLİĞİ" for a card of a European Union state, else "DİĞER".
QString documentType(const mrz::Document& d);

// The guest of the register that holds the document's number or its T.C. identity number,
// other than the one given; 0 when there is none.
qint64 existingGuest(TKestromDB& db, const mrz::Document& d, qint64 except = 0);

// That guest, when the clerk takes them: "Bu belge kayıtlı misafir <name> adına kayıtlı. " and
// the offer is asked; 0 when there is none or the clerk declines.
qint64 offeredHolder(TKestromDB& db, const mrz::Document& d, qint64 except, const QString& offer);

// Puts the document's fields onto the guest record being edited: surname, given names,
// nationality (when the hotel's table has the state's code), birth date, sex, document type and
// number, the T.C. number of a Turkish card. Returns what the clerk should be told: an expired
// document, a nationality to choose by hand.
QStringList fillGuest(TDDSet& guest, TKestromDB& db, const mrz::Document& d,
                      const QDate& today = QDate::currentDate());

} // namespace documents
} // namespace tavio
