// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorlin developers
#include "MessageBox.h"

#include <QApplication>
#include <QMessageBox>
#include <QStringList>

#include <cstdio>

namespace {

// Never destroyed: a store saved while the program exits may still show a message after every
// static object of this file would have gone.
MessageBoxHook& hookSlot()
{
    static auto* hook = new MessageBoxHook;
    return *hook;
}

QApplication* widgetApplication()
{
    return qobject_cast<QApplication*>(QCoreApplication::instance());
}

} // namespace

void ShowMessageBox(const QString& message, const QString& explanation)
{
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

void Beep()
{
    if (widgetApplication())
        QApplication::beep();
}

MessageBoxHook SetMessageBoxHook(MessageBoxHook hook)
{
    MessageBoxHook previous = std::move(hookSlot());
    hookSlot() = std::move(hook);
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
