/*
 * Resolves lookup fields in both directions. value finds the shown value for a row of the owning
 * dataset through a hash, kept per field, from joined key values to lookup rows, rebuilt whenever
 * the lookup dataset's generation changes; choose finds a shown value among the lookup rows and
 * copies that row's keys into the owner's key fields.
 */
#include "framework/data/LookupCache.h"

#include "framework/data/TDDSet.h"
#include "platform/Errors.h"

namespace tavio {

namespace {

// Field lists are separated by ';' with empty parts dropped; names are trimmed where they are
// used.
QStringList fieldList(const QString& names) { return names.split(u';', Qt::SkipEmptyParts); }

} // namespace

QVariant LookupCache::value(const TDDSet& owner, int row, const TField& f) {
    // A field's own lookupValue function takes precedence over the lookup dataset.
    if (f.lookupValue) return f.lookupValue(owner, row);
    const TDDSet* lds = f.lookupDataSet;
    if (!lds || !lds->active()) return {};
    const QStringList keys = fieldList(f.keyFields);
    const QStringList lkeys = fieldList(f.lookupKeyFields);
    // Both key lists must be non-empty and of equal length, otherwise the value is null.
    if (keys.isEmpty() || keys.size() != lkeys.size()) return {};
    // One index per field, keyed by the field's address and created empty on first use.
    Index& index = m_fields[&f];
    if (index.generation != lds->generation()) {
        index.rows.clear();
        std::vector<const TField*> lfields;
        for (const QString& k : lkeys)
            lfields.push_back(&lds->fieldByName(k.trimmed()));
        for (int r = 0; r < lds->recordCount(); ++r) {
            QString key;
            for (const TField* lf : lfields)
                key += lds->valueAt(r, *lf).toString() + QChar(0x1f);
            // With duplicate keys the first row wins.
            if (!index.rows.contains(key)) index.rows.insert(key, r);
        }
        index.generation = lds->generation();
    }
    QString key;
    for (const QString& k : keys) {
        const TField* kf = owner.findField(k.trimmed());
        // An owner key field that does not exist gives a null value.
        if (!kf) return {};
        key += owner.valueAt(row, *kf).toString() + QChar(0x1f);
    }
    const auto it = index.rows.constFind(key);
    if (it == index.rows.constEnd()) return {};
    return lds->valueAt(*it, lds->fieldByName(f.lookupResultField));
}

void LookupCache::choose(TDDSet& owner, const TField& f, const QVariant& shown) {
    const TDDSet* lds = f.lookupDataSet;
    if (!lds) return;
    const QStringList keys = fieldList(f.keyFields);
    const QStringList lkeys = fieldList(f.lookupKeyFields);
    // A null or empty choice clears every key field of the owner.
    if (shown.isNull() || shown.toString().isEmpty()) {
        for (const QString& k : keys)
            owner.fieldByName(k.trimmed()).setValue(QVariant());
        return;
    }
    const TField& rf = lds->fieldByName(f.lookupResultField);
    for (int r = 0; r < lds->recordCount(); ++r) {
        // Compared as text in a linear scan; the first match copies its keys pair by pair, up to
        // the shorter key list.
        if (lds->valueAt(r, rf).toString() == shown.toString()) {
            for (int i = 0; i < keys.size() && i < lkeys.size(); ++i)
                owner.fieldByName(keys[i].trimmed())
                    .setValue(lds->valueAt(r, lds->fieldByName(lkeys[i].trimmed())));
            return;
        }
    }
    // A value not found among the lookup rows throws Error naming it and the field's label.
    throw Error(u'\'' + shown.toString() + QStringLiteral("' listede yok (") + f.label() + u')');
}

} // namespace tavio
