/*
 * Stands in for the user in tests. Answers queued by the answer* methods wait in a queue, and
 * every call is appended to a record list that texts(), messages(), questions() and unexpected()
 * filter afterwards. Each asking method builds a Record and passes it to take(), which pops the
 * head answer only when its kind fits the question, so a head of the wrong kind stays there for a
 * later call. Messages need no answer and never touch the queue.
 */
#include "platform/ScriptedInteraction.h"

#include <QDialog>
#include <algorithm>

namespace tavio {
namespace {

// Label for the entries of unexpected().
QString kindName(ScriptedInteraction::Record::Kind kind) {
    switch (kind) {
    case ScriptedInteraction::Record::Message:
        return QStringLiteral("Message");
    case ScriptedInteraction::Record::Question:
        return QStringLiteral("Question");
    case ScriptedInteraction::Record::Input:
        return QStringLiteral("Input");
    case ScriptedInteraction::Record::File:
        return QStringLiteral("File");
    case ScriptedInteraction::Record::Dialog:
        return QStringLiteral("Dialog");
    }
    return QString();
}

} // namespace

void ScriptedInteraction::answerYes() { m_answers.push_back({Scripted::Yes, std::nullopt, {}}); }
void ScriptedInteraction::answerNo() { m_answers.push_back({Scripted::No, std::nullopt, {}}); }
void ScriptedInteraction::answerCancel() { m_answers.push_back({Scripted::Cancel, std::nullopt, {}}); }
void ScriptedInteraction::answerInput(std::optional<QString> text) {
    m_answers.push_back({Scripted::Input, std::move(text), {}});
}
void ScriptedInteraction::answerFile(QString path) {
    m_answers.push_back({Scripted::File, std::move(path), {}});
}
void ScriptedInteraction::answerDialog(std::function<int(QDialog&)> fill) {
    m_answers.push_back({Scripted::Dialog, std::nullopt, std::move(fill)});
}

QStringList ScriptedInteraction::texts() const {
    QStringList result;
    for (const Record& r : m_records)
        if (r.kind == Record::Message || r.kind == Record::Question) result.append(r.text);
    return result;
}

QStringList ScriptedInteraction::messages(MsgIcon icon) const {
    QStringList result;
    for (const Record& r : m_records)
        if (r.kind == Record::Message && r.icon == icon) result.append(r.text);
    return result;
}

QStringList ScriptedInteraction::questions() const {
    QStringList result;
    for (const Record& r : m_records)
        if (r.kind == Record::Question) result.append(r.text);
    return result;
}

QStringList ScriptedInteraction::unexpected() const {
    QStringList result;
    // The entry shows the prompt, the start path or the dialog object name; a call that had none
    // is shown by its caption instead, e.g. "Dialog: Settings" for an unnamed dialog with that
    // title.
    for (const Record& r : m_records)
        if (r.unexpected)
            result.append(kindName(r.kind) + QStringLiteral(": ") + (r.text.isEmpty() ? r.caption : r.text));
    return result;
}

void ScriptedInteraction::clear() {
    m_records.clear();
    m_answers.clear();
}

std::optional<ScriptedInteraction::Scripted>
ScriptedInteraction::take(std::initializer_list<Scripted::Kind> kinds, Record record) {
    std::optional<Scripted> answer;
    // Only the head answer is looked at. With Yes then Input queued, an input call finds Yes at
    // the head, gets nullopt and is marked unexpected, while Yes stays for the next question.
    if (!m_answers.empty() && std::find(kinds.begin(), kinds.end(), m_answers.front().kind) != kinds.end()) {
        answer = std::move(m_answers.front());
        m_answers.pop_front();
    }
    // The call is recorded whether or not an answer was found, so records() keeps the full order
    // of calls.
    record.unexpected = !answer;
    m_records.push_back(std::move(record));
    return answer;
}

void ScriptedInteraction::message(MsgIcon icon, const QString& text) {
    Record r;
    r.kind = Record::Message;
    r.icon = icon;
    r.text = text;
    m_records.push_back(std::move(r));
}

bool ScriptedInteraction::askYesNo(const QString& text) {
    Record r;
    r.kind = Record::Question;
    r.text = text;
    const auto answer = take({Scripted::Yes, Scripted::No}, std::move(r));
    // A queued Cancel is not taken here, because take() is given only Yes and No.
    return answer && answer->kind == Scripted::Yes;
}

Answer ScriptedInteraction::askYesNoCancel(const QString& text) {
    Record r;
    r.kind = Record::Question;
    r.text = text;
    const auto answer = take({Scripted::Yes, Scripted::No, Scripted::Cancel}, std::move(r));
    // When no fitting answer is queued, the result is No, not Cancel.
    if (!answer) return Answer::No;
    return answer->kind == Scripted::Yes      ? Answer::Yes
           : answer->kind == Scripted::Cancel ? Answer::Cancel
                                              : Answer::No;
}

std::optional<QString> ScriptedInteraction::inputText(const QString& caption, const QString& prompt,
                                                      const QString&, bool) {
    Record r;
    r.kind = Record::Input;
    r.text = prompt;
    r.caption = caption;
    const auto answer = take({Scripted::Input}, std::move(r));
    // A queued answerInput(std::nullopt) yields nullopt just as a missing answer does, so a test
    // can script a cancelled input.
    return answer ? answer->text : std::nullopt;
}

QString ScriptedInteraction::fileAnswer(const QString& caption, const QString& startPath) {
    Record r;
    r.kind = Record::File;
    r.text = startPath;
    r.caption = caption;
    const auto answer = take({Scripted::File}, std::move(r));
    // An empty path, whether scripted or missing, reads as a cancelled file dialog.
    return answer ? answer->text.value_or(QString()) : QString();
}

QString ScriptedInteraction::openFileName(const QString& caption, const QString& startPath, const QString&) {
    return fileAnswer(caption, startPath);
}

QString ScriptedInteraction::saveFileName(const QString& caption, const QString& startPath, const QString&,
                                          const QString&) {
    return fileAnswer(caption, startPath);
}

int ScriptedInteraction::execDialog(QDialog& dialog) {
    Record r;
    r.kind = Record::Dialog;
    r.text = dialog.objectName();
    r.caption = dialog.windowTitle();
    const auto answer = take({Scripted::Dialog}, std::move(r));
    // A Dialog answer without a fill function, or no answer at all, rejects the dialog. setResult
    // lets code that later reads dialog.result() see the same value as the return.
    const int result = answer && answer->fill ? answer->fill(dialog) : int(QDialog::Rejected);
    dialog.setResult(result);
    return result;
}

} // namespace tavio
