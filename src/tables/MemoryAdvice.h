// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorlin developers
#pragma once

#include <QtGlobal>

// A table of a million notes fills a few hundred megabytes, and filling them 4 KiB page by page
// costs a fault for each: a large buffer that is about to be written is better backed by huge
// pages. Asks for them on the whole 2 MiB blocks inside [data, data + bytes), before they are
// first written; a hint that does nothing where the system gives no huge pages or the buffer is
// too small to hold a whole block.
void AdviseHugePages(void* data, qsizetype bytes);
