#pragma once

#include "support/recorded.h"

#include <QString>

#include <functional>
#include <string>

/// Collects what any thread logs while it lives; one at a time. Outside of one, debug lines are
/// dropped and the others printed.
class LogCapture
{
public:
    /// Takes over Qt's message handler. Call it once, before any thread starts.
    static void install();

    /// onLine stands for a host's message handler: it runs inside each call that logs.
    explicit LogCapture(std::function<void()> onLine = {});
    ~LogCapture();
    Q_DISABLE_COPY_MOVE(LogCapture)

    /// How many lines of that level contain the text.
    int count(QtMsgType level, const QString& text) const;

private:
    struct Line
    {
        QtMsgType level;
        std::string text;
    };

    static void handle(QtMsgType level, const QMessageLogContext& context, const QString& text);

    const std::function<void()> m_onLine;
    Recorded<Line> m_lines;
};
