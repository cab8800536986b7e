/*
 * Keeps a line edit's text in upper or lower case through a helper object attached as the edit's
 * child. Its event filter recases each typed key before the edit handles it, and its textEdited
 * slot recases whatever else the user puts in. setTypedCase finds that helper by object name, so
 * repeated calls reuse or remove one helper instead of stacking filters.
 */
#include "platform/TypedLetterCase.h"

#include "platform/TurkishText.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>

namespace tavio {

namespace {

const char* const kHelperName = "tavioTypedCase";

class CaseHelper : public QObject {
public:
    CaseHelper(QLineEdit* edit, TypedCase letterCase) : QObject(edit), m_edit(edit), m_case(letterCase) {
        setObjectName(QString::fromLatin1(kHelperName));
        edit->installEventFilter(this);
        connect(edit, &QLineEdit::textEdited, this, &CaseHelper::caseText);
    }
    void setCase(TypedCase letterCase) { m_case = letterCase; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched != m_edit || event->type() != QEvent::KeyPress) return false;
        auto* key = static_cast<QKeyEvent*>(event);
        const QString text = key->text();
        if (text.isEmpty() || (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)))
            return false;
        const QString cased = apply(text);
        // Keys whose text the casing leaves unchanged, such as digits or letters already in the
        // right case, pass untouched.
        if (cased == text) return false;
        // The same key with cased text; this filter lets it through unchanged.
        QKeyEvent replacement(QEvent::KeyPress, key->key(), key->modifiers(), key->nativeScanCode(),
                              key->nativeVirtualKey(), key->nativeModifiers(), cased, key->isAutoRepeat(),
                              quint16(key->count()));
        // The replacement runs through this filter again, but its text is already cased, so it
        // passes and the recursion stops after one level.
        QCoreApplication::sendEvent(m_edit, &replacement);
        // The original key is swallowed, so the edit inserts only the cased text.
        return true;
    }

private:
    QString apply(const QString& s) const { return applyLetterCase(s, m_case); }

    // Pasted or composed text.
    void caseText(const QString& text) {
        const QString cased = apply(text);
        if (cased == text) return;
        const int pos = m_edit->cursorPosition();
        // setText moves the cursor to the end, so the old position is put back, limited to the new
        // length.
        m_edit->setText(cased);
        m_edit->setCursorPosition(std::min(pos, int(cased.size())));
    }

    QLineEdit* m_edit;
    TypedCase m_case;
};

} // namespace

QString applyLetterCase(QStringView text, TypedCase letterCase) {
    switch (letterCase) {
    case TypedCase::Upper:
        return turkishUpper(text);
    case TypedCase::Lower:
        return turkishLower(text);
    case TypedCase::Normal:
        break;
    }
    return text.toString();
}

void setTypedCase(QLineEdit* edit, TypedCase letterCase) {
    // Only this file names a child so.
    auto* helper = static_cast<CaseHelper*>(
        edit->findChild<QObject*>(QString::fromLatin1(kHelperName), Qt::FindDirectChildrenOnly));
    if (letterCase == TypedCase::Normal) {
        // Deleting the helper also removes its event filter and its connection; when there is no
        // helper, delete does nothing.
        delete helper;
        return;
    }
    if (helper)
        helper->setCase(letterCase);
    else
        new CaseHelper(edit, letterCase);
}

} // namespace tavio
