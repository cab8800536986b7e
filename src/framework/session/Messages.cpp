// Messages, questions and the status line, with translation of texts for users of other
// languages through table LANG, and captions through table LANGCAPT.
#include "framework/data/SqlDialect.h"
#include "framework/session/TFSDM.h"
#include "platform/Errors.h"
#include "platform/Interaction.h"

#include <QMetaProperty>
#include <QSqlError>
#include <QSqlQuery>
#include <QWidget>

namespace tavio {

namespace {
// An empty language or "TURKISH" counts as the base language, and no lookup is made for it.
bool foreign(const QString& language) { return !language.isEmpty() && language != QLatin1String("TURKISH"); }
} // namespace

// Looks the text up in LANG for the session's language. An unknown text is stored with itself as
// its translation and returned unchanged. A stored translation equal to the text asks the user to
// type one, which is saved only when it differs, so the prompt returns each time the text stays
// untranslated.
QString TFSDM::Translate(const QString& text) {
    if (!foreign(Language)) return text;
    try {
        DB.open();
        QSqlQuery query(DB.database());
        query.prepare(QStringLiteral("SELECT TRANSLATION FROM LANG WHERE LANG=? AND SENTENCE=?"));
        query.addBindValue(Language);
        query.addBindValue(text);
        if (!query.exec()) throw Error(TKestromDB::errorText(query.lastError()));
        if (!query.next()) {
            query.finish();
            DB.execute(QStringLiteral("INSERT INTO LANG (LANG,SENTENCE,TRANSLATION) VALUES (?,?,?)"),
                       {Language, text, text});
            return text;
        }
        const QString translation = query.value(0).toString();
        query.finish();
        if (translation != text) return translation;
        const auto typed = interaction().inputText(
            QStringLiteral("Please Enter ") + Language + QStringLiteral(" Translation :"), text, text);
        if (typed && *typed != text) {
            DB.execute(QStringLiteral("UPDATE LANG SET TRANSLATION=? WHERE LANG=? AND SENTENCE=?"),
                       {*typed, Language, text});
            return *typed;
        }
        return text;
    } catch (const Error& e) {
        // Shown directly rather than through ShowError, which would call Translate again when
        // TranslationOn is set.
        interaction().message(MsgIcon::None, e.message());
        return text;
    }
}

void TFSDM::ShowInfo(const QString& text) {
    // Info, warning and error texts are translated only when TranslationOn is set, while
    // ShowMessage never translates.
    interaction().message(MsgIcon::Information, TranslationOn ? Translate(text) : text);
}

void TFSDM::ShowWarning(const QString& text) {
    interaction().message(MsgIcon::Warning, TranslationOn ? Translate(text) : text);
}

void TFSDM::ShowError(const QString& text) {
    interaction().message(MsgIcon::Error, TranslationOn ? Translate(text) : text);
}

void TFSDM::ShowMessage(const QString& text) { interaction().message(MsgIcon::None, text); }

bool TFSDM::AskYesNo(const QString& text) {
    // Questions are translated by language alone, whatever TranslationOn says.
    return interaction().askYesNo(foreign(Language) ? Translate(text) : text);
}

// No and Cancel both give false; only Yes gives true.
bool TFSDM::AskYesNoCancel(const QString& text) { return interaction().askYesNoCancel(text) == Answer::Yes; }

void TFSDM::ShowStatus(const QString& text, int panel) {
    // With no statusSink set, the status text is dropped.
    if (statusSink) statusSink(text, panel);
}

void TFSDM::BusyCursor() { interaction().setBusy(true); }
void TFSDM::NormalCursor() { interaction().setBusy(false); }

void TFSDM::TranslateCaptions(QObject* form, const QString& digit) {
    if (!form) return;
    std::unique_ptr<TDDSet> rows;
    OpenNewQuery(rows,
                 QStringLiteral("SELECT * FROM LANGCAPT WHERE FORMNAME=") + QuoteSQL(form->objectName()));
    if (!rows || !rows->active()) return;
    // Digit "0" selects the Turkish CAPTION column, and any other digit selects LANG<digit>, so
    // "2" selects LANG2.
    const QString column =
        digit == QLatin1String("0") ? QStringLiteral("CAPTION") : QStringLiteral("LANG") + digit;
    const TField* captionField = rows->findField(column);
    const TField& compField = rows->fieldByName(u"COMPNAME");
    // A LANGCAPT without the chosen column leaves the form as it is.
    if (!captionField) return;
    for (int r = 0; r < rows->recordCount(); ++r) {
        const QString caption = rows->valueAt(r, *captionField).toString();
        const QString comp = rows->valueAt(r, compField).toString();
        if (caption.isEmpty() || comp.isEmpty()) continue;
        // A row naming the form itself captions the window. Otherwise the first child with that
        // object name is used, and rows that name no object are skipped.
        QObject* target = form->objectName() == comp ? form : form->findChild<QObject*>(comp);
        if (!target) continue;
        // The caption of a control is its text, a group's its title, a window's its title.
        const QMetaObject* mo = target->metaObject();
        if (target == form && target->isWidgetType())
            static_cast<QWidget*>(target)->setWindowTitle(caption);
        else if (mo->indexOfProperty("text") >= 0)
            target->setProperty("text", caption);
        else if (mo->indexOfProperty("title") >= 0)
            target->setProperty("title", caption);
        else if (target->isWidgetType())
            static_cast<QWidget*>(target)->setWindowTitle(caption);
    }
}

QString TFSDM::CaptionLanguageDigit() const {
    const QString language = Language.toUpper();
    if (language == QLatin1String("ENGLISH")) return QStringLiteral("1");
    if (language == QLatin1String("GERMAN")) return QStringLiteral("2");
    if (language == QLatin1String("RUSSIAN")) return QStringLiteral("3");
    // Any other language gives an empty digit, which CaptionTranslations treats as no translation.
    return {};
}

// Maps each Turkish caption of the form to its text in LANG<digit>. Rows with either side empty
// are skipped, and a Turkish caption found on two rows keeps the later row's text.
QHash<QString, QString> TFSDM::CaptionTranslations(const QString& formName, const QString& digit) {
    QHash<QString, QString> out;
    if (digit.isEmpty() || digit == QLatin1String("0")) return out;
    std::unique_ptr<TDDSet> rows;
    OpenNewQuery(rows, QStringLiteral("SELECT * FROM LANGCAPT WHERE FORMNAME=") + QuoteSQL(formName));
    if (!rows || !rows->active()) return out;
    const TField* translated = rows->findField(QString(QStringLiteral("LANG") + digit));
    const TField* turkish = rows->findField(u"CAPTION");
    if (!translated || !turkish) return out;
    for (int r = 0; r < rows->recordCount(); ++r) {
        const QString from = rows->valueAt(r, *turkish).toString();
        const QString to = rows->valueAt(r, *translated).toString();
        if (!from.isEmpty() && !to.isEmpty()) out.insert(from, to);
    }
    return out;
}

} // namespace tavio
