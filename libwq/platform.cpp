#include "libwq/platform.h"

#include <QFile>

#ifdef Q_OS_WIN

#include <qt_windows.h>

QString LibrarySuffix()
{
    return QStringLiteral(".dll");
}

void PinThisLibrary()
{
    HMODULE module = nullptr;
    GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_PIN,
                       reinterpret_cast<LPCWSTR>(&PinThisLibrary), &module);
}

int getProcessorCount()
{
    SYSTEM_INFO info;
    GetSystemInfo(&info);
    return qMax(1, static_cast<int>(info.dwNumberOfProcessors));
}

QString SystemPath(const QString& path)
{
    return path;
}

QByteArray SystemPath(const QByteArray& utf8Path)
{
    return utf8Path;
}

bool IsSerialDevicePath(const QString& /*name*/)
{
    return false;
}

#else

#include <dlfcn.h>
#include <sys/stat.h>
#include <unistd.h>

QString LibrarySuffix()
{
    return QStringLiteral(".so");
}

void PinThisLibrary()
{
    Dl_info self = {};
    if (dladdr(reinterpret_cast<void*>(&PinThisLibrary), &self) != 0)
        dlopen(self.dli_fname, RTLD_LAZY | RTLD_NOLOAD | RTLD_NODELETE);
}

int getProcessorCount()
{
    return qMax(1, static_cast<int>(sysconf(_SC_NPROCESSORS_ONLN)));
}

QString SystemPath(const QString& path)
{
    return QString(path).replace('\\', '/');
}

QByteArray SystemPath(const QByteArray& utf8Path)
{
    // This runs for every frame, and QByteArray::replace copies even when it finds nothing.
    return utf8Path.contains('\\') ? QByteArray(utf8Path).replace('\\', '/') : utf8Path;
}

bool IsSerialDevicePath(const QString& name)
{
    struct stat status = {};
    return name.startsWith('/') && stat(QFile::encodeName(name).constData(), &status) == 0
           && S_ISCHR(status.st_mode);
}

#endif
