// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorlin developers
#include "Preferences.h"

#include "EventLoopYield.h"
#include "MessageBox.h"
#include "MiscHelpers.h"
#include "Text.h"
#include "TextFile.h"

#include <QDir>
#include <QLocale>
#include <QSaveFile>
#include <QStandardPaths>
#include <QWidget>

#include <charconv>
#include <cmath>
#include <limits>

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

} // namespace

Preferences::Preferences()
    : Delimiter(Text::Chr(9))
{ }

Preferences::~Preferences()
{
    Save();
}

void Preferences::Read()
{
    const QFileInfo file = PrefsFolderItem();
    if (MiscHelpers::IsNil(file))
        return;
    ReadFile(file.filePath());
}

bool Preferences::ReadFile(const QString& path)
{
    QString content;
    if (!TextFile::ReadAll(path, content))
        return false;
    ReadText(content);
    return true;
}

void Preferences::ReadBytes(const QByteArray& bytes)
{
    ReadText(TextFile::Decode(bytes));
}

void Preferences::ReadText(const QString& text)
{
    Clear();
    TextFile::LineReader reader(text);
    while (!reader.AtEOF()) {
        const QString line = reader.ReadLine();
        // A line without a tab is all key; its value is empty.
        const qsizetype tab = line.indexOf(Delimiter);
        const QString key = tab < 0 ? line : line.left(tab);
        if (!key.isEmpty())
            SetPref(key, tab < 0 ? QString() : line.mid(tab + Delimiter.size()));
        YieldToEventLoop();
    }
}

void Preferences::Save()
{
    const QFileInfo file = PrefsFolderItem();
    if (MiscHelpers::IsNil(file))
        return;
    if (!SaveFile(file.filePath())) {
        Beep();
        ShowMessageBox(QStringLiteral("Can't create the Preferences file as text: ") + file.fileName());
    }
}

bool Preferences::SaveFile(const QString& path)
{
    if (path.isEmpty())
        return false;
    QDir().mkpath(QFileInfo(path).path());
    // The new content goes to a file beside the old one, which it replaces only when it is whole.
    QSaveFile out(path);
    if (!out.open(QIODevice::WriteOnly))
        return false;
    // A copy: event handlers may change the store while the loop yields.
    const Dictionary entries = _Items ? *_Items : Dictionary();
    for (const auto& [key, value] : entries) {
        const QString line = oneLine(key) + Delimiter + oneLine(value) + Text::EndOfLine;
        if (out.write(line.toUtf8()) < 0) {
            out.cancelWriting();
            return false;
        }
        YieldToEventLoop();
    }
    return out.commit();
}

void Preferences::Clear()
{
    _Items.reset();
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
    Items().insert_or_assign(key, value);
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
    window->setGeometry(bounds);
}
