// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorlin developers
#include "App.h"

#include "AppConstants.h"
#include "FileTypes.h"
#include "MainWindow.h"
#include "Menu.h"
#include "MessageBox.h"
#include "MiscHelpers.h"
#include "Preferences.h"
#include "PreferencesModule.h"
#include "PreferencesWindow.h"
#include "Text.h"

#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QFileDialog>
#include <QTimer>

namespace {

App* theApp = nullptr;

std::function<QString()>& openDialog()
{
    static std::function<QString()> dialog = [] {
        return QFileDialog::getOpenFileName(
            nullptr, QObject::tr("Open Release Note File"), QString(), FileTypes::DialogFilter());
    };
    return dialog;
}

std::function<QString()>& folderDialog()
{
    static std::function<QString()> dialog
        = [] { return QFileDialog::getExistingDirectory(nullptr, QObject::tr("Add Folder of Release Notes")); };
    return dialog;
}

// The window in front: the active one, or else the last shown of the visible windows.
QWidget* frontWindow()
{
    if (QWidget* active = QApplication::activeWindow())
        return active;
    const QWidgetList windows = QApplication::topLevelWidgets();
    for (qsizetype i = windows.size() - 1; i >= 0; --i) {
        QWidget* w = windows.at(i);
        if (w->isVisible() && w->isWindow() && !w->inherits("QMenu") && !w->inherits("QMenuBar"))
            return w;
    }
    return nullptr;
}

} // namespace

App::App(QObject* parent)
    : QObject(parent)
    , mSaveTimer(new QTimer(this))
{
    theApp = this;
    Menu::Instance().Dispatch()->SetApplicationHandler(this);
    mSaveTimer->setObjectName(QStringLiteral("saveTimer"));
    mSaveTimer->setSingleShot(true);
    connect(mSaveTimer, &QTimer::timeout, this, &App::saveNow);
}

App::~App()
{
    if (theApp == this)
        theApp = nullptr;
    Menu::Instance().Dispatch()->SetApplicationHandler(nullptr);
    if (Preferences* store = PreferencesModule::Existing())
        store->SetChangeHook({});
}

App* App::Instance()
{
    return theApp;
}

void App::SetOpenDialog(std::function<QString()> dialog)
{
    openDialog() = std::move(dialog);
}

void App::SetFolderDialog(std::function<QString()> dialog)
{
    folderDialog() = std::move(dialog);
}

void App::Open()
{
    MenuDispatch* items = Menu::Instance().Dispatch();
    items->Item(QStringLiteral("FileQuit"))->setText(tr("Quit Quorlin"));
    items->Item(QStringLiteral("itemAbout"))->setText(tr("About Quorlin..."));
    items->Item(QStringLiteral("itemHelp"))->setText(tr("Quorlin Help"));

    QString name = QStringLiteral("Quorlin Preferences");
    if (name.size() > 255)
        name = QStringLiteral("Quorlin Prefs");
    if (name.size() > 255)
        name = QStringLiteral("Quorlin");
    PreferencesModule::InitPrefs(Text::Left(name, 255));
    QApplication::setQuitOnLastWindowClosed(true);

    // The settings are written a moment after they change, not only at quit, so that a crash or a
    // power loss keeps them. The window's state lives in its controls until it stores it; it
    // changes only through what the user does, which the filter below watches for.
    mClosed = false;
    PreferencesModule::Prefs().SetChangeHook([this] { scheduleSave(); });
    qApp->installEventFilter(this);
}

bool App::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::KeyRelease:
    case QEvent::MouseButtonRelease:
    case QEvent::InputMethod:
    case QEvent::Drop:
        scheduleSave();
        break;
    case QEvent::Move:
    case QEvent::Resize:
        if (watched->isWidgetType() && static_cast<QWidget*>(watched)->isWindow())
            scheduleSave();
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

void App::scheduleSave()
{
    if (mClosed || mCapturingState)
        return;
    mSaveTimer->start(SaveDelayMs);
}

void App::saveNow()
{
    if (mClosed)
        return;
    MainWindow* window = MainWindow::Existing();
    // The window's state is read from its controls, which a rebuild or an opening is changing.
    if (window && (window->isRebuilding() || window->ProcessingIsSuspended)) {
        mSaveTimer->start(SaveRetryMs);
        return;
    }
    if (window && window->isVisible()) {
        mCapturingState = true;
        window->Save();
        mCapturingState = false;
    }
    Preferences& store = PreferencesModule::Prefs();
    if (store.HasUnsavedChanges())
        store.Save();
}

void App::Close()
{
    // The last save is this one; nothing may follow it (a cleared store stays cleared).
    mClosed = true;
    mSaveTimer->stop();
    qApp->removeEventFilter(this);
    if (QGuiApplication::queryKeyboardModifiers() & Qt::ShiftModifier) {
        PreferencesModule::Prefs().Clear();
        ShowMessageBox(tr("Preferences cleared."));
    }
    PreferencesModule::Prefs().Save();
}

void App::OpenDocument(const QFileInfo& file)
{
    OpenDocuments({file});
}

// Files handed over together (the command line, a second start) are added as a drop adds them:
// one call for all, so one rebuild; a folder stands for the release notes under it. The ones that
// aren't there say so in one message, however many they are.
void App::OpenDocuments(const QList<QFileInfo>& files)
{
    QList<QFileInfo> present;
    QList<QFileInfo> absent;
    present.reserve(files.size());
    for (const QFileInfo& file : files) {
        if (file.filePath().isEmpty())
            continue;
        const QFileInfo now(file.absoluteFilePath());
        (now.exists() ? present : absent).append(file);
    }
    if (!present.isEmpty()) {
        MainWindow::Instance()->AddInputItems(present, true);
        scheduleSave();
    }
    if (absent.size() == 1) {
        MiscHelpers::CheckInputFile(absent.first());
    } else if (!absent.isEmpty()) {
        constexpr qsizetype named = 10;
        QStringList lines;
        for (qsizetype i = 0; i < std::min(absent.size(), named); ++i)
            lines.append(absent.at(i).absoluteFilePath());
        if (absent.size() > named)
            lines.append(tr("and %n more", nullptr, int(absent.size() - named)));
        ShowMessageBox(tr("%n files could not be opened.", nullptr, int(absent.size())),
            tr("There is no file at these places:") + u'\n' + lines.join(u'\n'));
    }
}

bool App::HandleMenuCommand(const QString& itemName)
{
    if (itemName == u"itemAbout")
        return _itemAbout_Action() || true;
    if (itemName == u"itemHelp")
        return _itemHelp_Action() || true;
    if (itemName == u"itemOpen")
        return _itemOpen_Action() || true;
    if (itemName == u"itemAddFolder")
        return _itemAddFolder_Action() || true;
    if (itemName == u"itemPreferences")
        return _itemPreferences_Action() || true;
    if (itemName == u"FileQuit") {
        // Abandoned when a window refused to close; otherwise the application ends.
        if (!_FileQuit_Action())
            QApplication::quit();
        return true;
    }
    return false;
}

bool App::_itemOpen_Action()
{
    const QString path = openDialog()();
    if (!path.isEmpty()) {
        MainWindow::Instance()->AddInputItem(QFileInfo(path), true);
        scheduleSave();
    }
    return false;
}

bool App::_itemAddFolder_Action()
{
    const QString path = folderDialog()();
    if (!path.isEmpty()) {
        MainWindow::Instance()->AddInputItem(QFileInfo(path), true);
        scheduleSave();
    }
    return false;
}

bool App::_itemPreferences_Action()
{
    PreferencesWindow* window = PreferencesWindow::Instance(MainWindow::Instance());
    window->show();
    window->raise();
    window->activateWindow();
    return false;
}

bool App::_FileQuit_Action()
{
    // Front to back: the active window, then the others from the newest on. A window that refuses
    // to close ends the quit there.
    QList<QPointer<QWidget>> windows;
    QWidget* const front = frontWindow();
    if (front)
        windows.append(front);
    const QWidgetList all = QApplication::topLevelWidgets();
    for (qsizetype i = all.size() - 1; i >= 0; --i) {
        QWidget* w = all.at(i);
        if (w != front && w->isVisible() && !w->inherits("QMenu") && !w->inherits("QMenuBar"))
            windows.append(w);
    }
    for (const QPointer<QWidget>& window : std::as_const(windows)) {
        if (window && window->isVisible() && !window->close())
            return true;
    }
    return false;
}

bool App::_itemAbout_Action()
{
    showAboutBox();
    return false;
}

bool App::_itemHelp_Action()
{
    ShowHelp();
    return false;
}
