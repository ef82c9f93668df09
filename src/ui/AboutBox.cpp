// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorlin developers
#include "AboutBox.h"

#include "LinkingStaticText.h"
#include "MiscHelpers.h"

#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QRandomGenerator>

namespace {

// The box is drawn at 72 pixels per inch, where a point is a pixel. Taking its text sizes as pixels
// keeps the text inside the controls on screens of any resolution.
QFont designFont(int size, bool bold = false)
{
    QFont font(QStringLiteral("Verdana"));
    font.setPixelSize(size);
    font.setBold(bold);
    return font;
}

void setTextColor(QWidget* widget, const QColor& color)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, color);
    widget->setPalette(palette);
}

} // namespace

AboutBox::AboutBox(const QString& version, const QString& credit, const QString& homePage, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
    , btnDone(new QPushButton(this))
    , btnHelp(new QPushButton(this))
    , txtAppInfo(new QLabel(this))
    , txtAppName(new QLabel(this))
    , Separator1(new QFrame(this))
    , txtAppVersion(new QLabel(this))
    , txtUrl(new LinkingStaticText(this))
    , mHomePage(homePage)
{
    setObjectName(QStringLiteral("AboutBox"));
    setModal(true);
    setFixedSize(440, 163);
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    white.setColor(QPalette::WindowText, Qt::black);
    setPalette(white);
    setAutoFillBackground(true);

    btnDone->setObjectName(QStringLiteral("btnDone"));
    btnDone->setGeometry(350, 123, 69, 20);
    btnDone->setText(QStringLiteral("OK"));
    btnDone->setDefault(true);
    btnDone->setAutoDefault(true);
    connect(btnDone, &QPushButton::clicked, this, &QDialog::accept);

    btnHelp->setObjectName(QStringLiteral("btnHelp"));
    btnHelp->setGeometry(258, 123, 69, 20);
    btnHelp->setText(QStringLiteral("Help"));
    btnHelp->setAutoDefault(false);
    connect(btnHelp, &QPushButton::clicked, this, [this] {
        Q_EMIT HelpRequested();
        accept();
    });

    txtAppInfo->setObjectName(QStringLiteral("txtAppInfo"));
    txtAppInfo->setGeometry(20, 75, 399, 45);
    txtAppInfo->setFont(designFont(12));
    txtAppInfo->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    txtAppInfo->setWordWrap(true);
    txtAppInfo->setTextFormat(Qt::PlainText);
    txtAppInfo->setText(credit);

    txtAppName->setObjectName(QStringLiteral("txtAppName"));
    txtAppName->setGeometry(20, 16, 338, 28);
    txtAppName->setFont(designFont(24, true));
    txtAppName->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    setTextColor(txtAppName, RandomLightColor());
    txtAppName->setText(MiscHelpers::AppName);

    Separator1->setObjectName(QStringLiteral("Separator1"));
    Separator1->setGeometry(20, 49, 404, 4);
    Separator1->setFrameShape(QFrame::HLine);
    Separator1->setFrameShadow(QFrame::Sunken);

    txtAppVersion->setObjectName(QStringLiteral("txtAppVersion"));
    txtAppVersion->setGeometry(366, 31, 57, 10);
    txtAppVersion->setFont(designFont(10));
    txtAppVersion->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    txtAppVersion->setTextFormat(Qt::PlainText);
    txtAppVersion->setText(version);

    txtUrl->setObjectName(QStringLiteral("txtUrl"));
    txtUrl->setGeometry(20, 60, 399, 15);
    txtUrl->setFont(designFont(12));
    txtUrl->setText(homePage);
    connect(txtUrl, &LinkingStaticText::Open, this, [this] { txtUrl->setText(mHomePage); });

    setWindowTitle(MiscHelpers::ReplaceStandardStrings(QStringLiteral("About {AppName}")));
    btnDone->setFocus();
}

QColor AboutBox::RandomLightColor()
{
    // Three draws in [0, 1), one after the other, each scaled into 127 ... 222.
    int components[3];
    for (int& component : components)
        component = static_cast<int>(QRandomGenerator::global()->generateDouble() * 96 + 127);
    return QColor(components[0], components[1], components[2]);
}
