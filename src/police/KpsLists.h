#pragma once
// The province and district lists of the identity lookup, kept in "Il.txt" and "Ilce.txt" in the
// home folder. Both files are UTF-8 text with one record per line and the fields separated by a
// tab: "KOD<tab>AD" for provinces, "KOD<tab>AD<tab>ILKOD" for districts.
#include "police/KpsTypes.h"

#include <QList>
#include <QString>

namespace tavio {

class KpsLists {
public:
    static constexpr const char* ProvinceFile = "Il.txt";
    static constexpr const char* DistrictFile = "Ilce.txt";

    const QList<IlBilgisi>& provinces() const { return m_provinces; }
    const QList<IlceBilgisi>& districts() const { return m_districts; }
    // The districts whose ILKOD is ilKod, in list order.
    QList<IlceBilgisi> districtsOf(int ilKod) const;

    void setProvinces(QList<IlBilgisi> provinces) { m_provinces = std::move(provinces); }
    void setDistricts(QList<IlceBilgisi> districts) { m_districts = std::move(districts); }
    void clear();

    // Reads both files of the folder; a missing file leaves its list empty. Lines that are not
    // records are skipped; the result is one Turkish line per file that had such lines.
    QStringList load(const QString& folder);
    // Replaces both files (each written whole or not at all). Throws Error.
    void save(const QString& folder) const;

private:
    QList<IlBilgisi> m_provinces;
    QList<IlceBilgisi> m_districts;
};

} // namespace tavio
