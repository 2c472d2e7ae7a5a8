/*
 * Makes reading a file fail by leaving its owner just the write permission and switching off this
 * thread's effective capabilities, which would let root read it regardless. The destructor undoes
 * both.
 */
#pragma once

#include <QFile>

#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

/// While it lives, this thread can replace the file but not read it, even if it is root's.
class UnreadableFile
{
public:
    explicit UnreadableFile(const QString& path)
        : m_file(path), m_previousPermissions(m_file.permissions())
    {
        m_file.setPermissions(QFile::WriteOwner);
        useRootsRights(false);
    }

    ~UnreadableFile()
    {
        useRootsRights(true);
        m_file.setPermissions(m_previousPermissions);
    }

    Q_DISABLE_COPY_MOVE(UnreadableFile)

private:
    static void useRootsRights(bool use)
    {
        __user_cap_header_struct thisThread = {_LINUX_CAPABILITY_VERSION_3, 0};
        __user_cap_data_struct rights[_LINUX_CAPABILITY_U32S_3] = {};
        syscall(SYS_capget, &thisThread, rights);
        // The permitted set stays untouched, and that is what the effective rights are restored
        // from. The process id 0 means the calling thread, so the object must be destroyed on the
        // thread that made it.
        rights[0].effective = use ? rights[0].permitted : 0;
        syscall(SYS_capset, &thisThread, rights);
    }

    QFile m_file;
    const QFile::Permissions m_previousPermissions;
};
