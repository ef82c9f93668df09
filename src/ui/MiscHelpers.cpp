// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorlin developers
#include "MiscHelpers.h"

#include "MessageBox.h"
#include "Text.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDesktopServices>
#include <QDir>
#include <QPointer>
#include <QStringDecoder>
#include <QUrl>
#include <QWidget>

#include <sys/stat.h>
#include <utility>

namespace MiscHelpers {

namespace {

// Every path comparison and the stored form use this cleaned absolute form: "/home/a/../b.txt"
// becomes "/home/b.txt".
QString absolutePath(const QFileInfo& file)
{
    return QDir::cleanPath(file.absoluteFilePath());
}

// Device and inode of the folder that holds the file, when it can be read.
bool parentIdentity(const QFileInfo& file, dev_t& device, ino_t& inode)
{
    // The folder comes from the cleaned absolute path, so a relative reference is first resolved
    // against the current directory. ::stat follows symbolic links, so a folder reached through a
    // link yields the identity of its target.
    const QString parent = QFileInfo(absolutePath(file)).path();
    struct stat info
    { };
    if (::stat(QFile::encodeName(parent).constData(), &info) != 0)
        return false;
    device = info.st_dev;
    inode = info.st_ino;
    return true;
}

DesktopOpener defaultOpener()
{
    return [](const QUrl& url) { return QDesktopServices::openUrl(url); };
}

DesktopOpener& desktopOpener()
{
    // OpenUrl, OpenUrls, openParentFolder and SetDesktopOpener all share this one opener. The
    // function-local static is built on first use, so replacing it affects every later opening.
    static DesktopOpener opener = defaultOpener();
    return opener;
}

QString translated(const char* text)
{
    return QCoreApplication::translate("MiscHelpers", text);
}

QString quoted(const QString& text)
{
    return u'"' + text + u'"';
}

// The file manager didn't show the file: its folder is the next best thing. When that can't be
// opened either, the user learns that nothing will appear.
void openParentFolder(const QString& path)
{
    const QString folder = QFileInfo(path).path();
    if (desktopOpener()(QUrl::fromLocalFile(folder)))
        return;
    ShowMessageBox(translated("The file %1 could not be shown.").arg(quoted(QFileInfo(path).fileName())),
        translated("No file manager answered, and no application could open its folder %1.").arg(quoted(folder)));
}

} // namespace

QString ReplaceStandardStrings(const QString& text)
{
    // When InStr answers 0, the text has no "{" and comes back as given, without a replacement
    // pass.
    if (Text::InStr(text, QStringLiteral("{")) == 0)
        return text;
    return Text::ReplaceAll(text, QStringLiteral("{AppName}"), AppName);
}

QString CR()
{
    return Text::Chr(13);
}

QString LF()
{
    return Text::Chr(10);
}

QString Base64SaveInfo(const QFileInfo& file)
{
    if (IsNil(file))
        return {};
    // For example, "/tmp" is the UTF-8 bytes 2F 74 6D 70, which encode to "L3RtcA==".
    const QByteArray encoded = absolutePath(file).toUtf8().toBase64();
    // Qt's Base64 never wraps; the stored form must be one line whatever the encoder.
    return Text::ReplaceLineEndings(QString::fromLatin1(encoded), QString());
}

QFileInfo Base64FolderItem(const QString& text)
{
    if (text.isEmpty())
        return {};
    // Base64 is ASCII: any other character makes the text no reference at all.
    for (const QChar c : text) {
        if (c.unicode() > 0x7F)
            return {};
    }
    // Decoding is strict: padding or alphabet errors fail the result instead of being skipped. A
    // text that decodes to no bytes is nil as well.
    const auto decoded = QByteArray::fromBase64Encoding(text.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded || decoded.decoded.isEmpty())
        return {};
    // Invalid UTF-8 sets hasError. A path containing NUL or a relative path is rejected, since
    // Base64SaveInfo only writes cleaned absolute paths.
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString path = utf8(decoded.decoded);
    if (utf8.hasError() || path.contains(QChar(0)) || !QDir::isAbsolutePath(path))
        return {};
    // Existence is checked at decode time, so a stored reference to a file that is gone now comes
    // back nil.
    if (!QFileInfo::exists(path))
        return {};
    return QFileInfo(path);
}

int Bottom(const QWidget* control)
{
    // The control must not be null. For example, y 10 and height 20 give 30, the first row below
    // the control.
    return control->y() + control->height();
}

int Right(const QWidget* control)
{
    return control->x() + control->width();
}

bool Equals(const QFileInfo& a, const QFileInfo& b)
{
    // Nil equals only nil; a nil against a real file is false without touching the disk.
    if (IsNil(a) || IsNil(b))
        return IsNil(a) && IsNil(b);
    if (!Text::Equals(a.fileName(), b.fileName()))
        return false;
    dev_t deviceA = 0;
    dev_t deviceB = 0;
    ino_t inodeA = 0;
    ino_t inodeB = 0;
    // Both folders must be readable; if either stat fails, the spelled paths are compared instead.
    // For example, "/y/a" and "/x/a", where /y links to /x, share the folder's device and inode
    // and so are equal.
    if (parentIdentity(a, deviceA, inodeA) && parentIdentity(b, deviceB, inodeB))
        return deviceA == deviceB && inodeA == inodeB;
    // A folder that can't be read has no identity to compare; its spelled path has to do.
    return QFileInfo(absolutePath(a)).path() == QFileInfo(absolutePath(b)).path();
}

QString IdentityKey(const QFileInfo& file)
{
    if (IsNil(file))
        return QString();
    const QString name = file.fileName().toCaseFolded();
    dev_t device = 0;
    ino_t inode = 0;
    // For example, a folder on device 2049 with inode 131 and the name "Notes.txt" give
    // "2049:131/notes.txt". Widening to quint64 keeps the format independent of the platform's
    // dev_t and ino_t widths.
    if (parentIdentity(file, device, inode))
        return QStringLiteral("%1:%2/").arg(quint64(device)).arg(quint64(inode)) + name;
    return QFileInfo(absolutePath(file)).path() + u'/' + name;
}

void Standardize(QWidget* windowOrControl)
{
    if (!windowOrControl)
        return;
    if (!windowOrControl->isWindow()) {
        IgnoreUnusedParameter(windowOrControl);
        return;
    }
    // The controls are those whose window is this one; a dialog parented to it is a window of its
    // own. The list is held weakly: standardising one control may remove another.
    QList<QPointer<QWidget>> controls;
    const QList<QWidget*> children = windowOrControl->findChildren<QWidget*>();
    for (QWidget* child : children) {
        if (child->window() == windowOrControl)
            controls.append(child);
    }
    // Each collected control is not a window, so the recursive call returns at once for it. A
    // control deleted in the meantime shows as a null QPointer and is skipped.
    for (const QPointer<QWidget>& control : std::as_const(controls)) {
        if (control)
            Standardize(control.data());
    }
}

void ShowExternally(const QFileInfo& file)
{
    ShowExternally(file, QDBusConnection::sessionBus());
}

void ShowExternally(const QFileInfo& file, const QDBusConnection& bus)
{
    if (IsNil(file))
        return;
    const QString path = absolutePath(file);
    if (!QFileInfo::exists(path)) {
        ShowMessageBox(translated("The file %1 could not be shown.").arg(quoted(file.fileName())),
            translated("There is no file at %1 any more.").arg(quoted(path)));
        return;
    }
    // Without a connected bus there is no file manager to ask, so the folder is opened directly.
    if (!bus.isConnected()) {
        openParentFolder(path);
        return;
    }
    // ShowItems both brings the file manager forward and selects the file in it.
    QDBusMessage call = QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.FileManager1"),
        QStringLiteral("/org/freedesktop/FileManager1"), QStringLiteral("org.freedesktop.FileManager1"),
        QStringLiteral("ShowItems"));
    call << QStringList {QUrl::fromLocalFile(path).toString(QUrl::FullyEncoded)} << QString();
    constexpr int timeoutMs = 10000;
    // The watcher is parented to the application so that it outlives this function, and it deletes
    // itself once finished. The path is captured by value for the same reason. A timeout after
    // 10000 ms finishes as an error and leads to the folder fallback.
    auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(call, timeoutMs), QCoreApplication::instance());
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, watcher, [watcher, path] {
        if (watcher->isError())
            openParentFolder(path);
        watcher->deleteLater();
    });
}

bool OpenUrl(const QUrl& url)
{
    if (desktopOpener()(url))
        return true;
    const QString address = url.toDisplayString();
    ShowMessageBox(translated("The address %1 could not be opened.").arg(quoted(address)),
        translated("No web browser or other application is set up to open it."));
    return false;
}

int OpenUrls(const QList<QUrl>& urls)
{
    QStringList failed;
    for (const QUrl& url : urls) {
        if (!desktopOpener()(url))
            failed.append(quoted(url.toDisplayString()));
    }
    // One failure uses OpenUrl's wording; two or more give a count and one address per line. For
    // example, three addresses with one failing show the single-address message and return 2. An
    // empty list shows nothing and returns 0.
    if (failed.size() == 1) {
        ShowMessageBox(translated("The address %1 could not be opened.").arg(failed.first()),
            translated("No web browser or other application is set up to open it."));
    } else if (!failed.isEmpty()) {
        ShowMessageBox(translated("%1 addresses could not be opened.").arg(failed.size()),
            translated("No web browser or other application is set up to open them:") + u'\n' + failed.join(u'\n'));
    }
    return int(urls.size() - failed.size());
}

DesktopOpener SetDesktopOpener(DesktopOpener opener)
{
    // std::exchange stores the new opener and returns the previous one. An empty function is
    // replaced by the default, so the shared opener is never empty.
    return std::exchange(desktopOpener(), opener ? std::move(opener) : defaultOpener());
}

bool CheckInputFile(const QFileInfo& file)
{
    if (IsNil(file))
        return false;
    const QString path = absolutePath(file);
    const QFileInfo now(path);
    if (now.exists() && !now.isDir())
        return true;
    // A path that does not exist is not a folder either, so it gets the "no file" reason.
    ShowMessageBox(translated("The file %1 could not be opened.").arg(quoted(file.fileName())),
        now.isDir() ? translated("%1 is a folder, not a file.").arg(quoted(path))
                    : translated("There is no file at %1.").arg(quoted(path)));
    return false;
}

} // namespace MiscHelpers
