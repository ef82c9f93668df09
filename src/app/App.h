// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorlin developers
#pragma once

#include "MenuDispatch.h"

#include <QFileInfo>
#include <QObject>
#include <QPointer>

class QTimer;
class QWidget;

// The application: it reads and writes the preferences, answers the commands no window takes
// (Open, About, Help, Preferences, Quit) and hands every file from outside to the browser window.
class App final : public QObject, public MenuCommandHandler
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(App)

public:
    explicit App(QObject* parent = nullptr);
    ~App() override;

    static App* Instance();

    // The Help window while it exists.
    QPointer<QWidget> HelpWindow;

    void Open();
    void Close();
    void OpenDocument(const QFileInfo& file);
    void OpenDocuments(const QList<QFileInfo>& files);
    void ShowHelp();

    bool HandleMenuCommand(const QString& itemName) override;
    bool _itemAbout_Action();
    bool _itemHelp_Action();
    bool _FileQuit_Action();
    bool _itemOpen_Action();
    // Adds a folder, which stands for the release notes under it.
    bool _itemAddFolder_Action();
    bool _itemPreferences_Action();

    // The Open dialog; tests replace it. Returns the chosen file, or an empty path.
    static void SetOpenDialog(std::function<QString()> dialog);
    // The dialog that picks a folder; tests replace it. Empty: cancelled.
    static void SetFolderDialog(std::function<QString()> dialog);

    // How long after the last change the settings are written while the program runs.
    static constexpr int SaveDelayMs = 1500;
    // How soon a save put off by a rebuild is tried again.
    static constexpr int SaveRetryMs = 250;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showAboutBox();
    void scheduleSave();
    void saveNow();

    QTimer* mSaveTimer = nullptr;
    bool mClosed = false;
    bool mCapturingState = false;
};
