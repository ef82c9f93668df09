// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorlin developers
// Printing the selected notes.
#include "MainWindow.h"
#include "StyledTextHelpers.h"

#include <QTextEdit>

// The pane, in the small system font, flowed through the columns of the default page layout.
void MainWindow::Print()
{
    StyledTextHelpers::PrintInSmallFont(txtSelected);
}

bool MainWindow::_itemPrint_Action()
{
    Print();
    return true;
}
