/*
 * Teaches GoogleTest to show Qt values in failure messages as QDebug writes them. GoogleTest finds
 * the PrintTo overloads through argument-dependent lookup, so they stand in the global namespace
 * beside the Qt types.
 */
#pragma once

/// @file
/// What every test includes: GoogleTest, readable Qt values in its messages, and the station.

#include "support/eventually.h"
#include "support/logcapture.h"
#include "support/teststation.h"

#include <QDebug>

#include <gtest/gtest.h>

#include <ostream>

template <typename T>
void printWithQDebug(const T& value, std::ostream* out)
{
    // The QDebug temporary ends with its statement, so the text is complete when it is copied to
    // the stream.
    QString text;
    QDebug(&text).nospace() << value;
    *out << text.toStdString();
}

inline void PrintTo(const QString& value, std::ostream* out)
{
    printWithQDebug(value, out);
}

inline void PrintTo(const QByteArray& value, std::ostream* out)
{
    printWithQDebug(value, out);
}

inline void PrintTo(const QVariant& value, std::ostream* out)
{
    printWithQDebug(value, out);
}

inline void PrintTo(const QJsonObject& value, std::ostream* out)
{
    printWithQDebug(value, out);
}
