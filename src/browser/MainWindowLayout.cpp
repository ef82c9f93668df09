// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorlin developers
// Where the controls go when the window, a splitter or the input area changes.
#include "Anchoring.h"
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

#include <algorithm>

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

namespace {

// Where a control's container lies in the window's content.
QPoint originOf(const QWidget* canvas, const QWidget* control)
{
    const QWidget* container = control->parentWidget();
    return container == canvas ? QPoint(0, 0) : container->mapTo(canvas, QPoint(0, 0));
}

// A control's rectangle in the window's content as the anchoring means it. In a narrow window a
// width may be below zero; the rules work from it all the same, so that the right edges stay
// where they belong and come back whole when the window grows again.
QRect meant(const QWidget* canvas, const QWidget* control)
{
    return Anchoring::Intended(control).translated(originOf(canvas, control));
}

void place(const QWidget* canvas, QWidget* control, const QRect& rect)
{
    Anchoring::SetGeometry(control, rect.translated(-originOf(canvas, control)));
}

int bottomOf(const QRect& r)
{
    return r.top() + r.height();
}

int rightOf(const QRect& r)
{
    return r.left() + r.width();
}

} // namespace

void MainWindow::UpdateLayout()
{
    const auto rectOf = [this](const QWidget* control) { return meant(mCanvas, control); };
    const auto setWidth = [this](QWidget* control, int width) {
        QRect r = meant(mCanvas, control);
        r.setWidth(width);
        place(mCanvas, control, r);
    };

    const bool shown = btnShowInput->Value();
    areaInput->setVisible(shown);

    const int outputTop = shown ? bottomOf(rectOf(nubInput)) : bottomOf(rectOf(btnShowInput));
    const QRect output = rectOf(areaOutput);
    place(mCanvas, areaOutput, QRect(output.left(), outputTop, output.width(), mCanvas->height() - outputTop));
    // While the area is hidden its height is below zero and shows as none; its list comes back in
    // place when the area is shown again and gets its full height back.
    const QRect input = rectOf(areaInput);
    place(mCanvas, areaInput, QRect(input.left(), input.top(), input.width(), outputTop - input.top()));

    const QRect nub = rectOf(nubOutput);
    setWidth(boxContents, nub.left() - rectOf(boxContents).left() - 2);
    setWidth(txtItemCount, rectOf(boxContents).width());

    const QRect pane = rectOf(txtSelected);
    const int paneLeft = nub.left() + nub.width() + 2;
    const int paneWidth = rightOf(pane) - paneLeft;
    for (QWidget* control : {static_cast<QWidget*>(txtSelected), static_cast<QWidget*>(txtSelectedLabel),
             static_cast<QWidget*>(txtAppInfo), static_cast<QWidget*>(txtAppUrl)}) {
        const QRect r = rectOf(control);
        place(mCanvas, control, QRect(paneLeft, r.top(), paneWidth, r.height()));
    }

    const bool paneShown = !txtSelected->isHidden();
    txtSelectedLabel->setVisible(paneShown);
    nubOutput->setVisible(paneShown);
    txtAppInfo->setVisible(paneShown);
    txtAppUrl->setVisible(paneShown);

    const QRect paneNow = rectOf(txtSelected);
    const int listLeft = rectOf(boxContents).left();
    setWidth(boxContents, paneShown ? paneNow.left() - InitListboxGap - listLeft : rightOf(paneNow) - listLeft);
    setWidth(txtItemCount, rectOf(boxContents).width());

    const QRect filter = rectOf(txtFilter);
    const QRect ok = rectOf(btnOk);
    if (!btnOk->isHidden()) {
        place(mCanvas, btnOk, QRect(ok.left(), filter.top(), ok.width(), ok.height()));
        setWidth(txtFilter, ok.left() - 10 - filter.left());
    } else {
        setWidth(txtFilter, rightOf(ok) - filter.left());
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
    // In a low window the range closes: the splitter then stays at its top bound, below the
    // buttons, rather than going up off the window.
    bottom = std::max(mCanvas->height() - 150 + offset.y(), top + nubInput->height());
}

void MainWindow::nubOutput_GetBounds(int& left, int& top, int& right, int& bottom)
{
    MiscHelpers::IgnoreUnusedParameter(top, bottom);
    const QPoint offset = mCanvas->mapTo(this, QPoint(0, 0));
    left = windowRect(boxInputItems).left() + 200 + offset.x();
    const int filterRight = rightOf(meant(mCanvas, txtFilter));
    const int nubRight = rightOf(meant(mCanvas, nubOutput));
    const int listRight = rightOf(meant(mCanvas, boxContents));
    // In a narrow window the range closes: the splitter then stays at its left bound.
    right = std::max(filterRight + (nubRight - listRight) + offset.x(), left + nubOutput->width());
}

void MainWindow::resizeEvent(QResizeEvent* event)
{
    QMainWindow::resizeEvent(event);
}
