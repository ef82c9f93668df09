// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorlin developers
#include "AboutBox.h"

#include "FontScale.h"
#include "LinkingStaticText.h"
#include "MiscHelpers.h"

#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QRandomGenerator>

#include <algorithm>
#include <utility>

namespace {

void setTextColor(QWidget* widget, const QColor& color)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, color);
    widget->setPalette(palette);
}

const QSize DesignSize(440, 163);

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
    setFixedSize(DesignSize);
    // A page: the scheme's text background and text colour (white and black on a light scheme).
    QPalette page = palette();
    page.setColor(QPalette::Window, page.color(QPalette::Base));
    page.setColor(QPalette::WindowText, page.color(QPalette::Text));
    setPalette(page);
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
    txtAppInfo->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    txtAppInfo->setWordWrap(true);
    txtAppInfo->setTextFormat(Qt::PlainText);
    txtAppInfo->setText(credit);

    txtAppName->setObjectName(QStringLiteral("txtAppName"));
    txtAppName->setGeometry(20, 16, 338, 28);
    txtAppName->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    setTextColor(txtAppName, RandomLightColor());
    txtAppName->setText(MiscHelpers::AppName);

    Separator1->setObjectName(QStringLiteral("Separator1"));
    Separator1->setGeometry(20, 49, 404, 4);
    Separator1->setFrameShape(QFrame::HLine);
    Separator1->setFrameShadow(QFrame::Sunken);

    txtAppVersion->setObjectName(QStringLiteral("txtAppVersion"));
    txtAppVersion->setGeometry(366, 31, 57, 10);
    txtAppVersion->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    txtAppVersion->setTextFormat(Qt::PlainText);
    txtAppVersion->setText(version);

    txtUrl->setObjectName(QStringLiteral("txtUrl"));
    txtUrl->setGeometry(20, 60, 399, 15);
    txtUrl->setText(homePage);
    connect(txtUrl, &LinkingStaticText::Open, this, [this] { txtUrl->setText(mHomePage); });

    setWindowTitle(MiscHelpers::ReplaceStandardStrings(QStringLiteral("About {AppName}")));
    btnDone->setFocus();
    fitToFont();
}

// The box was drawn for 10-pixel text, with its name at 24 pixels and its credit and link at 12.
// Here the desktop's text takes the place of the 10 pixels: the other sizes and every place grow
// with it, and where a text still needs more room its control grows and the box with it.
void AboutBox::fitToFont()
{
    const QFont base = font();
    txtAppInfo->setFont(FontScale::Sized(base, 12));
    txtAppName->setFont(FontScale::Sized(base, 24, true));
    txtAppVersion->setFont(FontScale::Sized(base, 10));
    txtUrl->setFont(FontScale::Sized(base, 12));

    const QSizeF scale = FontScale::Of(base);
    const std::pair<QWidget*, QRect> design[] = {
        {btnDone, {350, 123, 69, 20}},
        {btnHelp, {258, 123, 69, 20}},
        {txtAppInfo, {20, 75, 399, 45}},
        {txtAppName, {20, 16, 338, 28}},
        {Separator1, {20, 49, 404, 4}},
        {txtAppVersion, {366, 31, 57, 10}},
        {txtUrl, {20, 60, 399, 15}},
    };
    for (const auto& [control, rect] : design)
        control->setGeometry(FontScale::Scaled(rect, scale));
    for (QWidget* label : {static_cast<QWidget*>(txtAppName), static_cast<QWidget*>(txtAppVersion),
             static_cast<QWidget*>(txtUrl), static_cast<QWidget*>(btnDone), static_cast<QWidget*>(btnHelp)})
        FontScale::FitHeight(label);

    // The box is as wide as its link needs, and no wider than the screen allows: the credit line
    // then wraps onto more lines.
    const QSize scaled = FontScale::Scaled(DesignSize, scale);
    const int urlRight = FontScale::FitRow({txtUrl});
    const int widen = std::min(std::max(0, urlRight - (txtAppInfo->geometry().right() + 1)),
        FontScale::MostOnScreen(this).width() - scaled.width());
    for (QWidget* control : {static_cast<QWidget*>(txtAppInfo), static_cast<QWidget*>(Separator1)})
        control->resize(control->width() + widen, control->height());
    txtUrl->resize(std::min(txtUrl->width(), txtAppInfo->width()), txtUrl->height());
    for (QWidget* control :
        {static_cast<QWidget*>(txtAppVersion), static_cast<QWidget*>(btnHelp), static_cast<QWidget*>(btnDone)})
        control->move(control->x() + widen, control->y());

    // The name and the version share the top line: the version keeps to the right margin and the
    // name ends before it.
    const int right = txtAppVersion->geometry().right() + 1;
    const int nameGap = qRound((366 - 358) * scale.width());
    const int versionWidth = std::max(txtAppVersion->width(), txtAppVersion->sizeHint().width());
    txtAppVersion->setGeometry(right - versionWidth, txtAppVersion->y(), versionWidth, txtAppVersion->height());
    const int nameRoom = txtAppVersion->x() - nameGap - txtAppName->x();
    txtAppName->resize(
        std::max(txtAppName->sizeHint().width(), std::min(txtAppName->width(), nameRoom)), txtAppName->height());

    // The buttons keep to the right margin and the gap between them; the credit line's wrapped
    // text pushes them down where it needs more lines than the design gave it.
    const int buttonsRight = btnDone->geometry().right() + 1;
    const int gap = btnDone->x() - (btnHelp->geometry().right() + 1);
    for (QPushButton* button : {btnDone, btnHelp})
        button->resize(std::max(button->width(), button->sizeHint().width()), button->height());
    btnDone->move(buttonsRight - btnDone->width(), btnDone->y());
    btnHelp->move(btnDone->x() - gap - btnHelp->width(), btnHelp->y());
    const int infoHeight = txtAppInfo->heightForWidth(txtAppInfo->width());
    const int lower = std::max(0, infoHeight - txtAppInfo->height());
    txtAppInfo->resize(txtAppInfo->width(), txtAppInfo->height() + lower);
    for (QPushButton* button : {btnDone, btnHelp})
        button->move(button->x(), button->y() + lower);

    const int bottomMargin = scaled.height() - qRound((123 + 20) * scale.height());
    setFixedSize(
        scaled.width() + widen, std::max(scaled.height() + lower, btnDone->geometry().bottom() + 1 + bottomMargin));
}

QColor AboutBox::RandomLightColor()
{
    // Three draws in [0, 1), one after the other, each scaled into 127 ... 222.
    int components[3];
    for (int& component : components)
        component = static_cast<int>(QRandomGenerator::global()->generateDouble() * 96 + 127);
    return QColor(components[0], components[1], components[2]);
}
