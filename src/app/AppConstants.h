// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorlin developers
#pragma once

#include <QString>

namespace AppConstants {

// The version with its release stage and build, and the credit line, as the About box shows them.
QString AppVersion_Long();
QString AppCopyright();
// Where the program lives on the web, and whom to write to.
QString HomePageUrl();
QString ContactAddress();

} // namespace AppConstants
