#pragma once
// Interaction for tests: answers come from a queue filled beforehand, every call is recorded.
// A question that finds no answer of its kind at the head of the queue is answered as the console
// would (No, cancelled, rejected), leaves the queue as it is, and is listed in unexpected().
#include "platform/Interaction.h"

#include <QStringList>
#include <deque>
#include <functional>
#include <vector>

namespace tavio {

class ScriptedInteraction : public Interaction {
public:
    struct Record {
        enum Kind { Message, Question, Input, File, Dialog };
        Kind kind = Message;
        MsgIcon icon = MsgIcon::None; // messages only
        QString text;                 // message or question text, input prompt, file start path,
                                      // dialog object name
        QString caption;              // input, file dialog or dialog caption
        bool unexpected = false;      // no scripted answer of its kind was waiting
    };

    // Answers, consumed in order.
    void answerYes();
    void answerNo();
    void answerCancel();
    void answerInput(std::optional<QString> text);
    void answerFile(QString path);
    // fill may set the dialog's controls; its return value is the dialog's result. The dialog is
    // not shown.
    void answerDialog(std::function<int(QDialog&)> fill);

    const std::vector<Record>& records() const { return m_records; }
    QStringList texts() const; // message and question texts in order
    QStringList messages(MsgIcon icon) const;
    QStringList questions() const;
    QStringList unexpected() const; // "kind: text" of each call that found no answer
    int pendingAnswers() const { return int(m_answers.size()); }
    int busyDepth() const { return m_busyDepth; }
    // Forgets records, unexpected calls and answers not yet used.
    void clear();

    void message(MsgIcon icon, const QString& text) override;
    bool askYesNo(const QString& text) override;
    Answer askYesNoCancel(const QString& text) override;
    std::optional<QString> inputText(const QString& caption, const QString& prompt, const QString& initial,
                                     bool password = false) override;
    QString openFileName(const QString& caption, const QString& startPath, const QString& filter) override;
    QString saveFileName(const QString& caption, const QString& startPath, const QString& filter,
                         const QString& defaultSuffix) override;
    int execDialog(QDialog& dialog) override;
    void setBusy(bool busy) override { m_busyDepth += busy ? 1 : -1; }

private:
    struct Scripted {
        enum Kind { Yes, No, Cancel, Input, File, Dialog };
        Kind kind;
        std::optional<QString> text;
        std::function<int(QDialog&)> fill;
    };
    // Takes the head answer when it is of one of the kinds; records the call either way.
    std::optional<Scripted> take(std::initializer_list<Scripted::Kind> kinds, Record record);
    QString fileAnswer(const QString& caption, const QString& startPath);

    std::deque<Scripted> m_answers;
    std::vector<Record> m_records;
    int m_busyDepth = 0;
};

} // namespace tavio
