// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorlin developers
#pragma once

#include <QWidget>

#include <functional>

class QTextEdit;

// The Help window: a fixed help text in a resizable window. It opens near the top right corner of
// the main screen, or where it was left last time, and remembers its place when it closes. It is
// deleted when it closes.
class HelpWindow final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(HelpWindow)

public:
    // Restores and stores a window's position and size under a name; either may be empty.
    struct PositionStore
    {
        std::function<void(const QString& name, QWidget* window)> Restore;
        std::function<void(const QString& name, const QWidget* window)> Save;
    };

    // The name under which the window's position is stored.
    static inline const QString PositionName = QStringLiteral("HelpWindow");

    // The text ends by asking for problems and suggestions at the contact address.
    explicit HelpWindow(const QString& contactAddress, PositionStore store = {}, QWidget* parent = nullptr);

    // The help text as written, lines separated by CR, with the "{AppName}" placeholder.
    static QString HelpText(const QString& contactAddress);

    QTextEdit* const helpText;

Q_SIGNALS:
    // The window has closed and stored its position; it is deleted soon after.
    void Closed();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    PositionStore mStore;
};
