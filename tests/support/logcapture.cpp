/*
 * Routes Qt's messages into the live capture, or to stderr when there is none. install hooks
 * handle into Qt; constructing and destroying a capture switches g_capture under the mutex that
 * handle also takes. count searches the lines gathered so far.
 */
#include "support/logcapture.h"

#include <algorithm>
#include <cstdio>

namespace {

std::mutex g_mutex; // Guards g_capture.
LogCapture* g_capture = nullptr;

} // namespace

void LogCapture::install()
{
    qInstallMessageHandler(handle);
}

LogCapture::LogCapture(std::function<void()> onLine) : m_onLine(std::move(onLine))
{
    const std::lock_guard lock(g_mutex);
    g_capture = this;
}

LogCapture::~LogCapture()
{
    const std::lock_guard lock(g_mutex);
    g_capture = nullptr;
}

int LogCapture::count(QtMsgType level, const QString& text) const
{
    const std::string wanted = text.toStdString();
    const std::vector<Line> lines = m_lines.all();
    return static_cast<int>(std::count_if(lines.begin(), lines.end(), [&](const Line& line) {
        return line.level == level && line.text.find(wanted) != std::string::npos;
    }));
}

void LogCapture::handle(QtMsgType level, const QMessageLogContext& context, const QString& text)
{
    std::unique_lock lock(g_mutex);
    // A fatal message goes to stderr even during a capture, since Qt ends the process after it.
    if (g_capture && level != QtFatalMsg) {
        g_capture->m_lines.add({level, text.toStdString()});
        // Copied, then run unlocked, so that a slow callback does not hold up other threads that
        // log.
        const std::function<void()> onLine = g_capture->m_onLine;
        lock.unlock();
        if (onLine)
            onLine();
    } else if (level != QtDebugMsg) {
        std::fprintf(stderr, "%s: %s\n", context.category, qUtf8Printable(text));
    }
}
