// A console host: loads the library, inspects some parts, and says how it went.

#include "inspection.h"
#include "stationerror.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QLoggingCategory>
#include <QScopeGuard>

#include <atomic>
#include <csignal>
#include <cstdio>

namespace {

constexpr int kPartsPerProgressLine = 12;

// Set by the signal handler and read between parts, so a part in progress is finished and still
// counted.
std::atomic<bool> g_interrupted{false};

struct Options
{
    QString station;
    int frames = 0;
    bool verbose = false;
};

Options parseOptions()
{
    QCommandLineParser parser;
    parser.setApplicationDescription("Inspects simulated parts, and fails if it miscounts their "
                                     "defects. Ctrl-C ends the run early.");
    parser.addHelpOption();
    parser.addOptions({
        {"station", "The station's directory; by default, this program's.", "directory",
         QCoreApplication::applicationDirPath()},
        {"frames", "How many frames each camera takes; by default, 48.", "count", "48"},
        {"verbose", "Print the library's debug lines."},
    });
    // Prints and exits by itself on --help or an unknown option.
    parser.process(QCoreApplication::arguments());

    if (!parser.positionalArguments().isEmpty())
        throw StationError{"Unexpected argument " + parser.positionalArguments().first()};
    // Text that is no number converts to 0, so the one test below turns away "abc" as well as 0
    // and -3.
    const int frames = parser.value("frames").toInt();
    if (frames < 1)
        throw StationError{"--frames takes a whole number above 0"};
    return {parser.value("station"), frames, parser.isSet("verbose")};
}

bool runStation(const Options& options)
{
    const QString library = QCoreApplication::applicationDirPath() + "/kxCoreCtrl";
    const auto start =
        reinterpret_cast<pfnCoreCtrlInit>(RequireExport(library, "Lib_CoreCtrl_Init"));
    // Both exports are found before the library starts, so a missing one throws while there is
    // nothing to free.
    const auto end = reinterpret_cast<pfnCoreCtrlFree>(RequireExport(library, "Lib_CoreCtrl_Free"));

    // The library uses these two until it is freed, so they are made before it and go after it.
    StationDirectory directory(options.station);
    Monitor monitor;

    tagCORECTRL_INI_SETTING setting = {&monitor, directory.hostPaths()};
    auto* core = static_cast<ICoreCtrl*>(start(&setting));
    // Runs on every way out from here, exceptions included: after the Inspection is gone, and
    // before the monitor and the directory are. It also runs when the start returned null.
    const auto freeLibrary = qScopeGuard([end] { end(); });
    if (!core)
        throw StationError{"The library did not start"};

    Inspection inspection(*core, monitor, directory, options.frames);
    for (int part = 1; part <= options.frames && !g_interrupted; ++part) {
        inspection.inspectNextPart();
        // With 30 frames this prints at 12, 24 and 30.
        if (part % kPartsPerProgressLine == 0 || part == options.frames) {
            std::printf("Inspected %d of %d parts\n", part, options.frames);
            std::fflush(stdout);
        }
    }

    // After Ctrl-C this compares only the parts that were inspected, so a shortened run can still
    // succeed.
    const bool countsAgree = inspection.printSummary();
    inspection.saveWindows();
    return countsAgree;
}

} // namespace

int main(int argc, char** argv)
{
    // Made first, because parseOptions and runStation ask it for the arguments and the program's
    // directory.
    const QCoreApplication application(argc, argv);
    std::signal(SIGINT, [](int) { g_interrupted = true; });

    try {
        const Options options = parseOptions();
        if (!options.verbose)
            QLoggingCategory::setFilterRules("kx.*.debug=false");
        if (!runStation(options))
            throw StationError{"The counts are wrong"};
        return 0;
    } catch (const StationError& error) {
        // Buffered output goes first, so that the summary stands above the error that follows from
        // it.
        std::fflush(stdout);
        std::fprintf(stderr, "station: %s\n", qPrintable(error.text));
        return 1;
    }
}
