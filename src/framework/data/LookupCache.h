#pragma once
// Values of a dataset's lookup fields. For each lookup field the rows of its lookup dataset are
// indexed once by the text of their key values, and indexed again only after that dataset's
// rows changed (its generation moved on).
#include <QHash>
#include <QString>

namespace tavio {

class TDDSet;
class TField;

class LookupCache {
public:
    // The value lookup field f shows at a row of owner; NULL when no lookup row matches.
    QVariant value(const TDDSet& owner, int row, const TField& f);
    // Sets the key fields of owner's current record so that f shows the value; an empty value
    // clears them. Throws Error when no lookup row shows it.
    static void choose(TDDSet& owner, const TField& f, const QVariant& shown);
    void clear() { m_fields.clear(); }

private:
    struct Index {
        quint64 generation = ~0ull; // generation of the lookup dataset the index was made from
        QHash<QString, int> rows;   // key values joined by 0x1f -> first row holding them
    };
    QHash<const TField*, Index> m_fields;
};

} // namespace tavio
