// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorlin developers
#include "AppIdentity.h"

#include <QApplication>
#include <QTest>

class TestAppIdentity final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The platform appends the application's display name to every window title once one is set
    // ("Quorlin Preferences — Quorlin"), so the application sets none: window titles stay exactly
    // as the windows write them. A display name that was never set follows the application name.
    void displayName_isNotSet_soTitlesStayAsWritten()
    {
        AppIdentity::Apply();
        QCOMPARE(QCoreApplication::applicationName(), QStringLiteral("Quorlin"));
        QCOMPARE(QGuiApplication::applicationDisplayName(), QStringLiteral("Quorlin"));

        QCoreApplication::setApplicationName(QStringLiteral("Quorlin under test"));
        QCOMPARE(QGuiApplication::applicationDisplayName(), QStringLiteral("Quorlin under test"));
    }
};

QTEST_MAIN(TestAppIdentity)
#include "tst_appidentity.moc"
