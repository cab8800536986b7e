/*
 * Tests the interaction layer that code reaches through interaction(). ScriptedInteraction serves
 * queued answers in order and records every call. ScopedInteraction installs one implementation
 * for a scope and puts the previous one back. BusyScope keeps a nesting count, ConsoleInteraction
 * prints messages and declines questions, and openWithDesktop reports the path when nothing can
 * open a file. makeDialog gives the dialog calls a named dialog with one named line edit to fill
 * and record.
 */
#include "platform/ConsoleInteraction.h"
#include "platform/ScriptedInteraction.h"

#include <QDialog>
#include <QLineEdit>
#include <cstdio>
#include <gtest/gtest.h>
#include <stdexcept>

using namespace tavio;
using Record = ScriptedInteraction::Record;

namespace {

// The caller owns the returned dialog. Its window title becomes a dialog record's caption, and its
// object name becomes the record's text and the name in an unexpected-call line; scripted answers
// find the line edit by its name.
QDialog* makeDialog() {
    auto* dialog = new QDialog;
    dialog->setObjectName("FOtelSec");
    dialog->setWindowTitle("Otel Seçimi");
    auto* edit = new QLineEdit(dialog);
    edit->setObjectName("EdtOtel");
    return dialog;
}

} // namespace

TEST(ScriptedInteraction, AnswersInOrderAndRecordsEveryCall) {
    ScriptedInteraction ui;
    ScopedInteraction scope(ui);
    // Answers are queued in the order the calls below take them; messages take none, so they can
    // sit anywhere without shifting the queue.
    ui.answerYes();
    ui.answerInput(QStringLiteral("1234"));
    ui.answerFile("/tmp/liste.xml");
    // A dialog answer runs on the real dialog instead of showing it; its return value is both the
    // exec result and the dialog's result(), and the dialog stays hidden.
    ui.answerDialog([](QDialog& d) {
        d.findChild<QLineEdit*>("EdtOtel")->setText("Deniz Otel");
        return int(QDialog::Accepted);
    });
    ui.answerCancel();
    // nullopt makes the matching inputText return no value, as a cancelled box does.
    ui.answerInput(std::nullopt);

    interaction().message(MsgIcon::Information, "Kayıt tamam.");
    EXPECT_TRUE(interaction().askYesNo("Silinsin mi?"));
    interaction().message(MsgIcon::Warning, "Dikkat!");
    EXPECT_EQ(interaction().inputText("Şifre", "Şifrenizi girin", "", true), QStringLiteral("1234"));
    EXPECT_EQ(interaction().saveFileName("Kaydet", "/tmp", "XML (*.xml)", "xml"), "/tmp/liste.xml");
    std::unique_ptr<QDialog> dialog(makeDialog());
    EXPECT_EQ(interaction().execDialog(*dialog), QDialog::Accepted);
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(dialog->findChild<QLineEdit*>("EdtOtel")->text(), "Deniz Otel");
    EXPECT_EQ(interaction().askYesNoCancel("Değişiklikler kaydedilsin mi?"), Answer::Cancel);
    EXPECT_EQ(interaction().inputText("Ad", "Adı girin", "x"), std::nullopt);
    interaction().message(MsgIcon::Warning, "Yine dikkat!");

    // unexpected() holds one line per call that found no fitting answer; joining it into the
    // failure text shows which call went astray.
    EXPECT_TRUE(ui.unexpected().isEmpty()) << ui.unexpected().join('\n').toStdString();
    EXPECT_EQ(ui.pendingAnswers(), 0);
    // texts() keeps message and question texts only, in call order, so five of the nine calls
    // appear here.
    EXPECT_EQ(ui.texts(), QStringList({"Kayıt tamam.", "Silinsin mi?", "Dikkat!",
                                       "Değişiklikler kaydedilsin mi?", "Yine dikkat!"}));
    EXPECT_EQ(ui.messages(MsgIcon::Warning), QStringList({"Dikkat!", "Yine dikkat!"}));
    EXPECT_EQ(ui.questions(), QStringList({"Silinsin mi?", "Değişiklikler kaydedilsin mi?"}));

    const auto& r = ui.records();
    ASSERT_EQ(r.size(), 9u);
    // Every call is one record: three messages, two questions, two inputs, one file and one dialog
    // make nine.
    const Record::Kind kinds[] = {Record::Message,  Record::Question, Record::Message,
                                  Record::Input,    Record::File,     Record::Dialog,
                                  Record::Question, Record::Input,    Record::Message};
    for (size_t i = 0; i < r.size(); ++i)
        EXPECT_EQ(r[i].kind, kinds[i]) << i;
    EXPECT_EQ(r[0].icon, MsgIcon::Information);
    EXPECT_EQ(r[3].caption, "Şifre");
    EXPECT_EQ(r[3].text, "Şifrenizi girin");
    EXPECT_EQ(r[4].caption, "Kaydet");
    EXPECT_EQ(r[5].caption, "Otel Seçimi");
    EXPECT_EQ(r[5].text, "FOtelSec");

    ui.clear();
    EXPECT_TRUE(ui.records().empty());
}

// Flagged calls still get an answer: the console's default when nothing fits, while a queued
// answer of another kind keeps waiting.
TEST(ScriptedInteraction, CallsWithoutAMatchingAnswerAreFlagged) {
    ScriptedInteraction ui;
    ui.answerYes();
    // An input box where a question was scripted: cancelled, flagged, the Yes waits.
    EXPECT_EQ(ui.inputText("Ad", "Adı girin", ""), std::nullopt);
    EXPECT_EQ(ui.pendingAnswers(), 1);
    EXPECT_TRUE(ui.askYesNo("Devam?"));
    // Empty queue: answered as the console answers.
    EXPECT_FALSE(ui.askYesNo("Silinsin mi?"));
    EXPECT_EQ(ui.askYesNoCancel("Kaydedilsin mi?"), Answer::No);
    EXPECT_EQ(ui.openFileName("Aç", "/tmp", "*"), QString());
    std::unique_ptr<QDialog> dialog(makeDialog());
    EXPECT_EQ(ui.execDialog(*dialog), QDialog::Rejected);
    // Cancel does not answer a Yes/No question, but does answer Yes/No/Cancel.
    ui.answerCancel();
    // The No is flagged as well, yet the queued Cancel is still there for the call after.
    EXPECT_FALSE(ui.askYesNo("Çıkılsın mı?"));
    EXPECT_EQ(ui.askYesNoCancel("Çıkılsın mı?"), Answer::Cancel);

    // Each flagged line is the kind and the call's text: the prompt for inputs and questions, the
    // start folder for files, the object name for dialogs.
    EXPECT_EQ(ui.unexpected(),
              QStringList({"Input: Adı girin", "Question: Silinsin mi?", "Question: Kaydedilsin mi?",
                           "File: /tmp", "Dialog: FOtelSec", "Question: Çıkılsın mı?"}));
    EXPECT_EQ(ui.pendingAnswers(), 0);
}

// Each BusyScope raises the depth when built and lowers it when destroyed, so unwinding from the
// throw brings the count back to zero.
TEST(ScriptedInteraction, BusyDepthReturnsToZeroWhenAnErrorLeavesTheScope) {
    ScriptedInteraction ui;
    ScopedInteraction scope(ui);
    EXPECT_THROW(
        {
            BusyScope outer;
            BusyScope inner;
            EXPECT_EQ(ui.busyDepth(), 2);
            throw std::runtime_error("SQL hatası");
        },
        std::runtime_error);
    EXPECT_EQ(ui.busyDepth(), 0);
}

// With nothing installed, interaction() falls back to a ConsoleInteraction; each scope puts back
// what was installed before it, so leaving the outer one leaves none.
TEST(Interaction, ScopedInteractionRestoresThePreviousOne) {
    ASSERT_EQ(installedInteraction(), nullptr);
    EXPECT_NE(dynamic_cast<ConsoleInteraction*>(&interaction()), nullptr);
    ScriptedInteraction a, b;
    {
        ScopedInteraction sa(a);
        EXPECT_EQ(&interaction(), &a);
        {
            ScopedInteraction sb(b);
            EXPECT_EQ(&interaction(), &b);
        }
        EXPECT_EQ(&interaction(), &a);
    }
    EXPECT_EQ(installedInteraction(), nullptr);
    EXPECT_EQ(applicationTitle(), "Tavio Polis Kimlik Bildirimi");
}

TEST(ConsoleInteraction, PrintsMessagesAndAnswersNo) {
    std::FILE* out = std::tmpfile();
    ASSERT_NE(out, nullptr);
    ConsoleInteraction ui(out);
    ui.message(MsgIcon::Information, "Liste hazır.");
    ui.message(MsgIcon::Warning, "Kimlik No eksik.");
    ui.message(MsgIcon::Error, "Dosya yazılamadı.");
    ui.message(MsgIcon::None, "Düz metin");
    EXPECT_FALSE(ui.askYesNo("Eksik bilgili kayıtlar gönderilsin mi?"));
    EXPECT_EQ(ui.askYesNoCancel("Kaydedilsin mi?"), Answer::No);
    EXPECT_EQ(ui.inputText("Şifre", "Şifre", ""), std::nullopt);
    EXPECT_EQ(ui.openFileName("Aç", "/tmp", "*"), QString());
    EXPECT_EQ(ui.saveFileName("Kaydet", "/tmp", "*", "xml"), QString());
    std::unique_ptr<QDialog> dialog(makeDialog());
    EXPECT_EQ(ui.execDialog(*dialog), QDialog::Rejected);
    EXPECT_FALSE(dialog->isVisible());
    ui.setBusy(true);
    ui.setBusy(false);

    // The stream position sits after the writes, so it is rewound before reading; only the first
    // six lines are compared.
    std::rewind(out);
    QByteArray printed;
    char buffer[4096];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, out)) > 0)
        printed.append(buffer, qsizetype(n));
    std::fclose(out);
    const QStringList lines = QString::fromUtf8(printed).split('\n', Qt::SkipEmptyParts);
    EXPECT_EQ(
        lines.mid(0, 6),
        QStringList({"Bilgi: Liste hazır.", "Uyarı: Kimlik No eksik.", "Hata: Dosya yazılamadı.", "Düz metin",
                     "Eksik bilgili kayıtlar gönderilsin mi? -> Hayır", "Kaydedilsin mi? -> Hayır"}));
}

// The offscreen platform has no program to open files with, as a desktop without a spreadsheet
// program has none for an exported sheet: the user is told where the file was saved.
TEST(OpenWithDesktop, SaysWhereTheFileIsWhenNothingCanOpenIt) {
    ScriptedInteraction ui;
    ScopedInteraction scope(ui);
    openWithDesktop(QStringLiteral("/tmp/Excel/Konaklayanlar Listesi.xlsx"));
    EXPECT_EQ(
        ui.messages(MsgIcon::Information),
        QStringList({QStringLiteral("Dosya açılamadı; bu türden dosyaları açacak bir program bulunamadı:\n"
                                    "/tmp/Excel/Konaklayanlar Listesi.xlsx")}));
}
