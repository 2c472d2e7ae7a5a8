#pragma once

/// @file
/// One logging category for each module, with every level on. A host quiets the per-frame lines
/// with the rule "kx.*.debug=false".

#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(lcCore)
Q_DECLARE_LOGGING_CATEGORY(lcCamera)
Q_DECLARE_LOGGING_CATEGORY(lcImgProc)
Q_DECLARE_LOGGING_CATEGORY(lcComm)
