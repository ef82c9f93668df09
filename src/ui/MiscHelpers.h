// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorlin developers
#pragma once

#include <QFileInfo>
#include <QString>

#include <functional>

class QDBusConnection;
class QUrl;
class QWidget;

// Helpers that the windows and controls share. A file reference is a QFileInfo; the
// default-constructed one (empty path) stands for "no file".
namespace MiscHelpers {

// The product name put in for "{AppName}".
inline const QString AppName = QStringLiteral("Quorlin");

// Replaces every "{AppName}", in any letter case, by the product name. A text without "{" comes
// back unchanged.
QString ReplaceStandardStrings(const QString& text);

QString CR();
QString LF();

// True for the reference that names no file.
inline bool IsNil(const QFileInfo& file)
{
    return file.filePath().isEmpty();
}

// The stored form of a file reference: its absolute path in UTF-8, Base64 on one line. Empty for
// the nil reference.
QString Base64SaveInfo(const QFileInfo& file);

// The inverse of Base64SaveInfo. Nil when the text is empty, is not Base64, doesn't hold an
// absolute path, or names nothing that exists now.
QFileInfo Base64FolderItem(const QString& text);

// A control's bottom (top plus height) and right (left plus width) edges, in its parent's
// coordinates.
int Bottom(const QWidget* control);
int Right(const QWidget* control);

// Two references name the same file when their names agree without regard to letter case and
// their parent folders are the same folder on the same device. Two nil references are equal.
bool Equals(const QFileInfo& a, const QFileInfo& b);
// A text that is the same for two references exactly when Equals holds for them (as long as their
// folders can be read): many files are told apart with one look at each.
QString IdentityKey(const QFileInfo& file);

// The per-window standardisation hook. Given a window, it hands each of the window's controls to
// itself in turn; given a control, it changes nothing.
void Standardize(QWidget* windowOrControl);

// Event handlers hand the parameters that they don't use to this.
template<typename... T> constexpr void IgnoreUnusedParameter(const T&...)
{ }

// Reveals the file in the desktop's file manager: the file manager comes forward with the file
// selected. When no file manager answers, the parent folder is opened with the desktop's default
// handler; when that fails too, or the file doesn't exist, one message box says that the file
// could not be shown, and why. The nil reference does nothing. Returns at once; the file
// manager's answer is awaited in the event loop, so a failure is reported from there.
void ShowExternally(const QFileInfo& file);
// The same on a given bus; ShowExternally(file) uses the session bus.
void ShowExternally(const QFileInfo& file, const QDBusConnection& bus);

// Opens the address with the desktop's default handler: a web page in the browser. When nothing
// opens it, one message box says so, naming the address. Answers whether it was opened.
bool OpenUrl(const QUrl& url);
// Opens each address in turn; the ones that could not be opened are named in one message.
// Returns how many were opened.
int OpenUrls(const QList<QUrl>& urls);

// What OpenUrl and ShowExternally ask to open an address, answering whether it could; by default
// the desktop's handler (QDesktopServices). An empty opener restores the default. Returns the
// opener that was in place before.
using DesktopOpener = std::function<bool(const QUrl& url)>;
DesktopOpener SetDesktopOpener(DesktopOpener opener);

// Answers whether the file is there to be added to the input files. When it isn't (nothing of
// that name exists, or it is a folder), one message box says that it could not be opened, and
// why, and the answer is false. The nil reference answers false without a message.
bool CheckInputFile(const QFileInfo& file);

} // namespace MiscHelpers
