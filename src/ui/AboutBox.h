// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorlin developers
#pragma once

#include <QDialog>

class LinkingStaticText;
class QFrame;
class QLabel;
class QPushButton;

// The About box: the product name in large letters in a random light colour, the version, the
// credit line and the home page link, with Help and OK. A fixed-size modal dialog without title
// bar buttons, shown over its parent; OK (also Return) closes it, Help asks for the Help window
// and closes it.
class AboutBox final : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(AboutBox)

public:
    AboutBox(const QString& version, const QString& credit, const QString& homePage, QWidget* parent = nullptr);

    // A colour whose components each lie from 127 to 222, drawn from the global generator.
    static QColor RandomLightColor();

    // In creation order.
    QPushButton* const btnDone;
    QPushButton* const btnHelp;
    QLabel* const txtAppInfo;
    QLabel* const txtAppName;
    QFrame* const Separator1;
    QLabel* const txtAppVersion;
    LinkingStaticText* const txtUrl;

Q_SIGNALS:
    // The Help button was pressed; the box closes right after.
    void HelpRequested();

private:
    void fitToFont();

    QString mHomePage;
};
