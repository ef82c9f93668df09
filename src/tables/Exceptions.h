// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorlin developers
#pragma once

#include <QByteArray>
#include <QString>

#include <exception>

// The errors of the table classes. Each carries a readable message.
class Exception : public std::exception
{
public:
    explicit Exception(QString message)
        : Message(std::move(message))
        , mUtf8(Message.toUtf8())
    { }

    const char* what() const noexcept override { return mUtf8.constData(); }

    const QString Message;

private:
    QByteArray mUtf8;
};

// A programming error: a subclass lacks an override, or a caller asked for something a table can't give.
class RuntimeException : public Exception
{
public:
    using Exception::Exception;
};

// A row outside a table.
class OutOfBoundsException : public RuntimeException
{
public:
    explicit OutOfBoundsException(QString message = QStringLiteral("Out of bounds"))
        : RuntimeException(std::move(message))
    { }
};

// An object that should be there is missing.
class NilObjectException : public RuntimeException
{
public:
    explicit NilObjectException(QString message = QStringLiteral("Nil object"))
        : RuntimeException(std::move(message))
    { }
};

// A page that the XML parser could not read.
class XmlException : public RuntimeException
{
public:
    XmlException(QString message, QString line, QString node)
        : RuntimeException(message)
        , Line(std::move(line))
        , Node(std::move(node))
    { }

    const QString Line;
    const QString Node;
};
