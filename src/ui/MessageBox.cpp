// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorlin developers
#include "MessageBox.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QStringList>

#include <cstdio>

namespace {

// Never destroyed: a store saved while the program exits may still show a message after every
// static object of this file would have gone.
MessageBoxHook& hookSlot()
{
    // The hook is built on the first call, whatever the order in which static objects are
    // initialised.
    static auto* hook = new MessageBoxHook;
    return *hook;
}

QuestionHook& questionHookSlot()
{
    static auto* hook = new QuestionHook;
    return *hook;
}

QApplication* widgetApplication()
{
    // This is null without an application, and also when the application is only a
    // QCoreApplication or QGuiApplication.
    return qobject_cast<QApplication*>(QCoreApplication::instance());
}

} // namespace

void ShowMessageBox(const QString& message, const QString& explanation)
{
    // An installed hook takes precedence even when a widget application runs.
    if (const MessageBoxHook& hook = hookSlot()) {
        hook(message, explanation);
        return;
    }
    if (!widgetApplication()) {
        const QByteArray text = explanation.isEmpty() ? message.toUtf8() : (message + u'\n' + explanation).toUtf8();
        std::fputs(text.constData(), stderr);
        std::fputc('\n', stderr);
        return;
    }
    QMessageBox box(QApplication::activeWindow());
    box.setWindowTitle(QGuiApplication::applicationDisplayName());
    // File names and typed texts are shown as they are, never read as markup.
    box.setTextFormat(Qt::PlainText);
    box.setText(message);
    box.setInformativeText(explanation);
    box.setStandardButtons(QMessageBox::Ok);
    box.exec();
}

qsizetype AskQuestion(
    const QString& message, const QString& explanation, const QStringList& buttons, qsizetype defaultButton)
{
    Q_ASSERT(defaultButton >= 0 && defaultButton < buttons.size());
    if (const QuestionHook& hook = questionHookSlot())
        return hook(message, explanation, buttons, defaultButton);
    // When only a message hook is installed, the question reaches it as a message and the default
    // answer is returned, so a test that captures messages is never blocked by a modal box.
    if (hookSlot() || !widgetApplication()) {
        ShowMessageBox(message, explanation);
        return defaultButton;
    }
    QMessageBox box(QApplication::activeWindow());
    box.setWindowTitle(QGuiApplication::applicationDisplayName());
    box.setIcon(QMessageBox::Warning);
    box.setTextFormat(Qt::PlainText);
    box.setText(message);
    box.setInformativeText(explanation);
    QList<QAbstractButton*> added;
    for (qsizetype i = 0; i < buttons.size(); ++i)
        added.append(
            box.addButton(buttons.at(i), i == defaultButton ? QMessageBox::RejectRole : QMessageBox::AcceptRole));
    box.setDefaultButton(qobject_cast<QPushButton*>(added.at(defaultButton)));
    box.setEscapeButton(added.at(defaultButton));
    box.exec();
    // When clickedButton is null or is not one of the added buttons, indexOf gives -1 and the
    // default button is the answer.
    const qsizetype chosen = added.indexOf(box.clickedButton());
    return chosen < 0 ? defaultButton : chosen;
}

void Beep()
{
    if (widgetApplication())
        QApplication::beep();
}

MessageBoxHook SetMessageBoxHook(MessageBoxHook hook)
{
    // The old hook is moved out before the new one is stored, so the caller receives it intact.
    MessageBoxHook previous = std::move(hookSlot());
    hookSlot() = std::move(hook);
    return previous;
}

QuestionHook SetQuestionHook(QuestionHook hook)
{
    QuestionHook previous = std::move(questionHookSlot());
    questionHookSlot() = std::move(hook);
    return previous;
}

MessageBoxCapture::MessageBoxCapture()
    : mPrevious(SetMessageBoxHook([this](const QString& message, const QString& explanation) {
        mMessages.append({message, explanation});
    }))
{ }

MessageBoxCapture::~MessageBoxCapture()
{
    SetMessageBoxHook(std::move(mPrevious));
}

QStringList MessageBoxCapture::texts() const
{
    QStringList result;
    for (const Message& m : mMessages)
        result.append(m.message);
    return result;
}
