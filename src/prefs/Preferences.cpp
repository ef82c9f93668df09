// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorlin developers
#include "Preferences.h"

#include "MessageBox.h"
#include "MiscHelpers.h"
#include "PreferenceKeys.h"
#include "PreferencesFile.h"
#include "Text.h"
#include "TextFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QGuiApplication>
#include <QLocale>
#include <QScreen>
#include <QStandardPaths>
#include <QStringDecoder>
#include <QWidget>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

namespace {

const QString HexDigits = QStringLiteral("0123456789ABCDEF");

// A double held to the 32-bit range, its fraction dropped.
int toInt32(double value)
{
    if (std::isnan(value))
        return 0;
    if (value >= double(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    if (value <= double(std::numeric_limits<int>::min()))
        return std::numeric_limits<int>::min();
    return int(value);
}

// The leading number of a text, read the way Val reads it (blanks, a sign, digits, a point,
// digits; 0 when there are no digits), but rounded once rather than summed digit by digit, so
// that every real number written by the store comes back exactly.
double realVal(const QString& text)
{
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n && (text.at(i) == u' ' || text.at(i) == u'\t'))
        ++i;
    QByteArray number;
    if (i < n && (text.at(i) == u'+' || text.at(i) == u'-')) {
        if (text.at(i) == u'-')
            number += '-';
        ++i;
    }
    bool anyDigit = false;
    auto takeDigits = [&] {
        while (i < n && text.at(i) >= u'0' && text.at(i) <= u'9') {
            number += char(text.at(i).unicode());
            anyDigit = true;
            ++i;
        }
    };
    takeDigits();
    if (i < n && text.at(i) == u'.') {
        number += '.';
        ++i;
        takeDigits();
    }
    if (!anyDigit)
        return 0.0;
    double value = 0.0;
    const auto result
        = std::from_chars(number.constData(), number.constData() + number.size(), value, std::chars_format::fixed);
    // Beyond the range of a double, the digit-by-digit reading gives infinity or zero as it should.
    if (result.ec != std::errc())
        return Text::Val(text);
    return value;
}

// The file has no escaping: a line break inside a key or value would start a new entry.
QString oneLine(const QString& text)
{
    if (!text.contains(u'\r') && !text.contains(u'\n'))
        return text;
    QString result = text;
    result.replace(u'\r', u' ');
    result.replace(u'\n', u' ');
    return result;
}

// One line of the file: UTF-8 when its bytes are valid UTF-8, Latin-1 otherwise, so that one
// stray byte doesn't change how every other line reads. A byte-order mark is dropped only at the
// start of the file.
QString decodeLine(QByteArrayView bytes, bool firstLine)
{
    QStringDecoder::Flags flags = QStringDecoder::Flag::Stateless;
    if (!firstLine)
        flags |= QStringDecoder::Flag::ConvertInitialBom;
    QStringDecoder utf8(QStringDecoder::Utf8, flags);
    QString text = utf8(bytes);
    if (!utf8.hasError())
        return text;
    return QString::fromLatin1(bytes);
}

} // namespace

Preferences::Preferences()
    : Delimiter(Text::Chr(9))
{ }

Preferences::~Preferences()
{
    // The application saves when it quits; a store that changed since is saved here. One that
    // didn't is left alone, so a failed save is not tried and reported a second time.
    if (HasUnsavedChanges())
        Save();
}

void Preferences::Read()
{
    const QFileInfo file = PrefsFolderItem();
    if (MiscHelpers::IsNil(file))
        return;
    if (ReadFile(file.filePath())) {
        mSavedChanges = mChanges;
        mKeepUnreadFile = false;
    } else if (!mReadError.isEmpty()) {
        // Saving now would put the defaults in place of settings that may well be whole.
        mKeepUnreadFile = true;
    }
}

bool Preferences::ReadFile(const QString& path)
{
    mReadError.clear();
    if (path.isEmpty())
        return false;
    PreferencesFile::ReadResult file = PreferencesFile::Read(path);
    if (file.status != PreferencesFile::ReadStatus::Read) {
        mReadError = file.reason;
        return false;
    }
    ReadBytes(file.bytes);
    // A store that has just read its own file holds what the file holds: nothing to save. (A
    // second store that only reads the file, to look, would otherwise write what it read over a
    // newer file when it goes.)
    if (QFileInfo(path).absoluteFilePath() == PrefsFolderItem().absoluteFilePath())
        mSavedChanges = mChanges;
    return true;
}

void Preferences::ReadBytes(const QByteArray& bytes)
{
    Clear();
    // Reading only the application's keys, the last line of each key is all that counts: the
    // lines are looked at as bytes, and only those lines are decoded and stored, at the end.
    std::vector<KeptLine> kept(mKnownKeysOnly ? size_t(PreferenceKeys::Count()) : 0);
    const char* const data = bytes.constData();
    const qsizetype n = bytes.size();
    // The next CR and the next LF at or after `from`, each looked for again only once passed, so
    // that a file of one kind of line end isn't searched to its end for the other at every line.
    const auto next = [data, n](char c, qsizetype from) {
        const void* found = std::memchr(data + from, c, size_t(n - from));
        return found ? static_cast<const char*>(found) - data : n;
    };
    qsizetype nextCr = -1;
    qsizetype nextLf = -1;
    qsizetype start = 0;
    while (start < n) {
        // A line ends at CR, LF or CR LF.
        if (nextCr < start)
            nextCr = next('\r', start);
        if (nextLf < start)
            nextLf = next('\n', start);
        qsizetype end = std::min(nextCr, nextLf);
        readLine(QByteArrayView(data + start, end - start), start == 0, kept);
        if (end < n && data[end] == '\r' && end + 1 < n && data[end + 1] == '\n')
            ++end;
        start = end + 1;
    }
    for (size_t index = 0; index < kept.size(); ++index) {
        const KeptLine& line = kept[index];
        if (!line.present)
            continue;
        // An ASCII key before the tab: the value is valid UTF-8 exactly when its line is.
        SetPref(QString::fromLatin1(line.key),
            PreferenceKeys::TypeAt(int(index)) == PreferenceKeys::Type::Text ? decodeLine(line.value, false)
                                                                             : QString::fromLatin1(line.value));
    }
}

void Preferences::readLine(QByteArrayView line, bool firstLine, std::vector<KeptLine>& kept)
{
    if (!mKnownKeysOnly || (firstLine && line.startsWith("\xEF\xBB\xBF"))) {
        addLine(decodeLine(line, firstLine));
        return;
    }
    const qsizetype tab = line.indexOf('\t');
    const QByteArrayView key = tab < 0 ? line : line.first(tab);
    const QByteArrayView value = tab < 0 ? QByteArrayView() : line.sliced(tab + 1);
    const int index = PreferenceKeys::IndexOf(key);
    if (index < 0 || !PreferenceKeys::IsValue(PreferenceKeys::TypeAt(index), value))
        return;
    KeptLine& slot = kept[size_t(index)];
    // The key keeps the spelling it had first, as it would in the store.
    if (!slot.present)
        slot.key = key;
    slot.value = value;
    slot.present = true;
}

void Preferences::ReadText(const QString& text)
{
    Clear();
    TextFile::LineReader reader(text);
    while (!reader.AtEOF())
        addLine(reader.ReadLine());
}

void Preferences::addLine(const QString& line)
{
    // A line without a tab is all key; its value is empty.
    const qsizetype tab = line.indexOf(Delimiter);
    const QString key = tab < 0 ? line : line.left(tab);
    if (key.isEmpty())
        return;
    const QString value = tab < 0 ? QString() : line.mid(tab + Delimiter.size());
    if (mKnownKeysOnly && !PreferenceKeys::IsKnownEntry(key, value))
        return;
    SetPref(key, value);
}

void Preferences::ReplaceUnreadFile()
{
    if (!mKeepUnreadFile)
        return;
    mKeepUnreadFile = false;
    mReplaceUnreadFile = true;
}

void Preferences::Save()
{
    const QFileInfo file = PrefsFolderItem();
    if (MiscHelpers::IsNil(file))
        return;
    // The user was told at the start that this session's settings are not saved.
    if (mKeepUnreadFile)
        return;
    mSavedChanges = mChanges;
    if (SaveFile(file.absoluteFilePath())) {
        mReplaceUnreadFile = false;
        mReportedFailure.clear();
        return;
    }
    const QString message = QStringLiteral("Can't create the Preferences file as text: ")
        + QDir::toNativeSeparators(file.absoluteFilePath());
    if (message + mSaveError == mReportedFailure)
        return;
    mReportedFailure = message + mSaveError;
    Beep();
    ShowMessageBox(message, mSaveError);
}

bool Preferences::SaveFile(const QString& path)
{
    mSaveError.clear();
    if (path.isEmpty()) {
        mSaveError = QStringLiteral("The file has no name.");
        return false;
    }
    QDir().mkpath(QFileInfo(path).path());
    const bool replace
        = mReplaceUnreadFile && QFileInfo(path).absoluteFilePath() == PrefsFolderItem().absoluteFilePath();
    return PreferencesFile::Write(path, fileContent(),
        replace ? PreferencesFile::WriteMode::ReplaceWhatIsThere : PreferencesFile::WriteMode::KeepWhatIsThere,
        mSaveError);
}

QByteArray Preferences::fileContent() const
{
    QByteArray content;
    if (!_Items)
        return content;
    for (const auto& [key, value] : *_Items) {
        content += oneLine(key).toUtf8();
        content += Delimiter.toUtf8();
        content += oneLine(value).toUtf8();
        content += Text::EndOfLine.toUtf8();
    }
    return content;
}

void Preferences::Clear()
{
    const bool hadEntries = _Items && !_Items->empty();
    _Items.reset();
    if (hadEntries)
        changed();
}

void Preferences::changed()
{
    ++mChanges;
    if (mChangeHook)
        mChangeHook();
}

Preferences::Dictionary& Preferences::Items()
{
    if (!_Items)
        _Items = std::make_unique<Dictionary>();
    return *_Items;
}

QFileInfo Preferences::PrefsFolderItem() const
{
    if (FolderItemName.isEmpty())
        return {};
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    if (folder.isEmpty())
        return {};
    return QFileInfo(QDir(folder).filePath(FolderItemName));
}

bool Preferences::lookup(const QString& key, QString& value) const
{
    if (!_Items)
        return false;
    const auto it = _Items->find(key);
    if (it == _Items->end())
        return false;
    value = it->second;
    return true;
}

void Preferences::SetPref(const QString& key, const QString& value)
{
    Dictionary& items = Items();
    const auto it = items.find(key);
    if (it != items.end() && it->second == value)
        return;
    items.insert_or_assign(key, value);
    changed();
}

void Preferences::GetPref(const QString& key, QString& value) const
{
    lookup(key, value);
}

void Preferences::SetPref(const QString& key, int value)
{
    SetPref(key, Text::Str(value));
}

void Preferences::GetPref(const QString& key, int& value) const
{
    QString text = Text::Str(value);
    lookup(key, text);
    value = toInt32(Text::Val(text));
}

void Preferences::SetPref(const QString& key, double value)
{
    SetPref(key, QString::number(value, 'f', QLocale::FloatingPointShortest));
}

void Preferences::GetPref(const QString& key, double& value) const
{
    QString text = QString::number(value, 'f', QLocale::FloatingPointShortest);
    if (lookup(key, text))
        value = realVal(text);
}

void Preferences::SetPref(const QString& key, bool value)
{
    SetPref(key, value ? QStringLiteral("true") : QStringLiteral("false"));
}

void Preferences::GetPref(const QString& key, bool& value) const
{
    QString text = value ? QStringLiteral("true") : QString();
    lookup(key, text);
    value = Text::Equals(text, QStringLiteral("true"));
}

void Preferences::SetPref(const QString& key, const QColor& value)
{
    const QColor rgb = value.toRgb();
    QString text;
    for (const int component : {rgb.red(), rgb.green(), rgb.blue()}) {
        text += HexDigits.at(component / 16);
        text += HexDigits.at(component % 16);
    }
    SetPref(key, text);
}

void Preferences::GetPref(const QString& key, QColor& value) const
{
    QString text;
    if (!lookup(key, text) || Text::Len(text) != 6)
        return;
    int digits[6] = {};
    for (int position = 1; position <= 6; ++position) {
        // The search ignores letter case, so "ae039c" reads as well as "AE039C".
        digits[position - 1] = Text::InStr(HexDigits, Text::Mid(text, position, 1)) - 1;
        if (digits[position - 1] < 0)
            return;
    }
    value = QColor(digits[0] * 16 + digits[1], digits[2] * 16 + digits[3], digits[4] * 16 + digits[5]);
}

void Preferences::SetPref(const QString& key, const QFileInfo& value)
{
    if (MiscHelpers::IsNil(value))
        return;
    SetPref(key, MiscHelpers::Base64SaveInfo(value));
}

void Preferences::GetPref(const QString& key, QFileInfo& value) const
{
    QString text;
    lookup(key, text);
    if (!text.isEmpty())
        value = MiscHelpers::Base64FolderItem(text);
}

void Preferences::SetWindowPos(const QString& name, const QRect& bounds)
{
    SetPref(name + QStringLiteral("Left"), bounds.x());
    SetPref(name + QStringLiteral("Top"), bounds.y());
    SetPref(name + QStringLiteral("Width"), bounds.width());
    SetPref(name + QStringLiteral("Height"), bounds.height());
}

void Preferences::GetWindowPos(const QString& name, QRect& bounds, bool resizable) const
{
    int left = bounds.x();
    int top = bounds.y();
    int width = bounds.width();
    int height = bounds.height();
    GetPref(name + QStringLiteral("Left"), left);
    GetPref(name + QStringLiteral("Top"), top);
    // A window that can't be resized keeps its size, whatever was stored.
    if (resizable) {
        GetPref(name + QStringLiteral("Width"), width);
        GetPref(name + QStringLiteral("Height"), height);
    }
    // No window is larger than a widget can be, nor lies farther off; the edges then stay within
    // the range of a number.
    left = std::clamp(left, -QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    top = std::clamp(top, -QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    width = std::clamp(width, 0, QWIDGETSIZE_MAX);
    height = std::clamp(height, 0, QWIDGETSIZE_MAX);
    bounds = QRect(left, top, width, height);
}

void Preferences::SetWindowPos(const QString& name, const QWidget* window)
{
    if (!window)
        return;
    SetWindowPos(name, window->geometry());
}

void Preferences::GetWindowPos(const QString& name, QWidget* window) const
{
    if (!window)
        return;
    QRect bounds = window->geometry();
    const bool resizable = window->minimumSize() != window->maximumSize();
    GetWindowPos(name, bounds, resizable);
    // A stored place may lie on a screen that is gone, or be out of reach altogether.
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()) && QGuiApplication::primaryScreen()) {
        QList<QRect> screens;
        for (const QScreen* screen : QGuiApplication::screens())
            screens.append(screen->availableGeometry());
        bounds = FitOnScreens(
            bounds, screens, QGuiApplication::primaryScreen()->availableGeometry(), resizable, window->minimumSize());
        // A window never gets smaller than it can be made, even on a screen smaller than that.
        bounds.setSize(bounds.size().expandedTo(window->minimumSize()).boundedTo(window->maximumSize()));
    }
    window->setGeometry(bounds);
}

QRect Preferences::FitOnScreens(
    const QRect& stored, const QList<QRect>& screens, const QRect& primary, bool resizable, const QSize& minimum)
{
    if (primary.isEmpty())
        return stored;
    QRect bounds = stored;
    if (bounds.width() <= 0)
        bounds.setWidth(std::max(minimum.width(), 1));
    if (bounds.height() <= 0)
        bounds.setHeight(std::max(minimum.height(), 1));
    // The screen that holds most of the window; it must hold a quarter of it, or all of the
    // screen, to count.
    QRect area;
    qint64 bestShown = 0;
    for (const QRect& screen : screens) {
        const QRect shown = screen.intersected(bounds);
        const qint64 size = shown.isEmpty() ? 0 : qint64(shown.width()) * shown.height();
        if (size > bestShown) {
            bestShown = size;
            area = screen;
        }
    }
    const qint64 windowSize = qint64(bounds.width()) * bounds.height();
    const qint64 areaSize = area.isEmpty() ? 0 : qint64(area.width()) * area.height();
    const bool enough = bestShown > 0 && (bestShown * 4 >= windowSize || bestShown == areaSize);
    const bool centre = !enough;
    if (centre)
        area = primary;

    QRect fitted = bounds;
    if (resizable)
        fitted.setSize(bounds.size().boundedTo(area.size()).expandedTo(minimum));
    auto place = [centre](int at, int length, int areaStart, int areaLength) {
        if (centre || length >= areaLength)
            return length >= areaLength ? areaStart : areaStart + (areaLength - length) / 2;
        return std::clamp(at, areaStart, areaStart + areaLength - length);
    };
    fitted.moveTo(place(bounds.x(), fitted.width(), area.x(), area.width()),
        place(bounds.y(), fitted.height(), area.y(), area.height()));
    return fitted;
}
