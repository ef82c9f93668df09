// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorlin developers
// Where the controls go when the window, a splitter or the input area changes.
#include "DisclosureTriangle.h"
#include "LinkingStaticText.h"
#include "ListBox.h"
#include "MainWindow.h"
#include "MiscHelpers.h"
#include "Nub.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QResizeEvent>
#include <QTextEdit>

QRect MainWindow::windowRect(const QWidget* control) const
{
    return QRect(control->mapTo(mCanvas, QPoint(0, 0)), control->size());
}

void MainWindow::setWindowLeft(QWidget* control, int left)
{
    const int containerLeft = control->parentWidget() == mCanvas ? 0 : windowRect(control->parentWidget()).left();
    control->move(left - containerLeft, control->y());
}

void MainWindow::setWindowTop(QWidget* control, int top)
{
    const int containerTop = control->parentWidget() == mCanvas ? 0 : windowRect(control->parentWidget()).top();
    control->move(control->x(), top - containerTop);
}

void MainWindow::UpdateLayout()
{
    const bool shown = btnShowInput->Value();
    areaInput->setVisible(shown);

    const int outputTop = shown ? windowRect(nubInput).bottom() + 1 : windowRect(btnShowInput).bottom() + 1;
    areaOutput->setGeometry(areaOutput->x(), outputTop, areaOutput->width(), mCanvas->height() - outputTop);
    // While the area is hidden it keeps a height of at least one pixel; its list comes back in place
    // when the area is shown again, since the area then gets its full height back.
    areaInput->resize(areaInput->width(), std::max(1, outputTop - areaInput->y()));

    boxContents->resize(windowRect(nubOutput).left() - windowRect(boxContents).left() - 2, boxContents->height());
    txtItemCount->resize(boxContents->width(), txtItemCount->height());

    const QRect pane = windowRect(txtSelected);
    const int paneLeft = windowRect(nubOutput).left() + nubOutput->width() + 2;
    const int paneWidth = pane.left() + pane.width() - paneLeft;
    for (QWidget* control : {static_cast<QWidget*>(txtSelected), static_cast<QWidget*>(txtSelectedLabel),
             static_cast<QWidget*>(txtAppInfo), static_cast<QWidget*>(txtAppUrl)}) {
        setWindowLeft(control, paneLeft);
        control->resize(paneWidth, control->height());
    }

    const bool paneShown = !txtSelected->isHidden();
    txtSelectedLabel->setVisible(paneShown);
    nubOutput->setVisible(paneShown);
    txtAppInfo->setVisible(paneShown);
    txtAppUrl->setVisible(paneShown);

    const QRect paneNow = windowRect(txtSelected);
    const int listLeft = windowRect(boxContents).left();
    if (paneShown)
        boxContents->resize(paneNow.left() - InitListboxGap - listLeft, boxContents->height());
    else
        boxContents->resize(paneNow.left() + paneNow.width() - listLeft, boxContents->height());
    txtItemCount->resize(boxContents->width(), txtItemCount->height());

    const QRect filter = windowRect(txtFilter);
    const QRect ok = windowRect(btnOk);
    if (!btnOk->isHidden()) {
        setWindowTop(btnOk, filter.top());
        txtFilter->resize(ok.left() - 10 - filter.left(), txtFilter->height());
    } else {
        txtFilter->resize(ok.left() + ok.width() - filter.left(), txtFilter->height());
    }
}

// Window coordinates of the nubs are those of the top-level window, which has the menu bar above
// the content; the bounds are worked out in content coordinates and moved by that offset.
void MainWindow::nubInput_GetBounds(int& left, int& top, int& right, int& bottom)
{
    MiscHelpers::IgnoreUnusedParameter(left, right);
    const QPoint offset = mCanvas->mapTo(this, QPoint(0, 0));
    const QWidget* b = btnShowInputItem->isHidden() ? static_cast<QWidget*>(btnDeleteInputItem) : btnShowInputItem;
    const int bBottom = windowRect(b).bottom() + 1;
    const int nubBottom = windowRect(nubInput).bottom() + 1;
    const int listBottom = windowRect(boxInputItems).bottom() + 1;
    top = bBottom + (nubBottom - listBottom) + offset.y();
    bottom = mCanvas->height() - 150 + offset.y();
}

void MainWindow::nubOutput_GetBounds(int& left, int& top, int& right, int& bottom)
{
    MiscHelpers::IgnoreUnusedParameter(top, bottom);
    const QPoint offset = mCanvas->mapTo(this, QPoint(0, 0));
    left = windowRect(boxInputItems).left() + 200 + offset.x();
    const int filterRight = windowRect(txtFilter).right() + 1;
    const int nubRight = windowRect(nubOutput).right() + 1;
    const int listRight = windowRect(boxContents).right() + 1;
    right = filterRight + (nubRight - listRight) + offset.x();
}

void MainWindow::resizeEvent(QResizeEvent* event)
{
    QMainWindow::resizeEvent(event);
}
