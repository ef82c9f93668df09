// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorlin developers
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

// Every message box of the program goes through ShowMessageBox, so that one place decides how a
// message reaches the user and tests can read it without a modal loop.

// Shows a modal message box: the message, and below it the explanation when there is one.
// Without a widget application (the command line, a fuzz target) the message goes to standard
// error instead. While a hook is installed, the hook receives the message and nothing is shown.
void ShowMessageBox(const QString& message, const QString& explanation = {});

// Sounds the system beep where a widget application runs; otherwise does nothing.
void Beep();

// Asks the user to choose one of the buttons, given by their captions, in a modal message box, and
// returns the index of the chosen one. The default button, which Return and Escape choose too,
// should be the safe choice: it is the answer where nobody can be asked (no widget application,
// where the question goes to standard error) and while only a message hook is installed (which
// receives the question as a message).
qsizetype AskQuestion(
    const QString& message, const QString& explanation, const QStringList& buttons, qsizetype defaultButton);

using MessageBoxHook = std::function<void(const QString& message, const QString& explanation)>;
using QuestionHook = std::function<qsizetype(
    const QString& message, const QString& explanation, const QStringList& buttons, qsizetype defaultButton)>;

// Installs a hook that receives every message instead of the user; an empty hook restores the
// message box. Returns the hook that was installed before.
MessageBoxHook SetMessageBoxHook(MessageBoxHook hook);
// The same for questions: the hook's result is the answer.
QuestionHook SetQuestionHook(QuestionHook hook);

// For tests: records every message shown while it lives, then restores the previous hook.
class MessageBoxCapture final
{
public:
    struct Message
    {
        QString message;
        QString explanation;
    };

    MessageBoxCapture();
    ~MessageBoxCapture();
    MessageBoxCapture(const MessageBoxCapture&) = delete;
    MessageBoxCapture& operator=(const MessageBoxCapture&) = delete;

    const QList<Message>& messages() const { return mMessages; }
    // The message texts alone, in the order they were shown.
    QStringList texts() const;
    void clear() { mMessages.clear(); }

private:
    QList<Message> mMessages;
    MessageBoxHook mPrevious;
};
