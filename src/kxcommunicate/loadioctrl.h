#pragma once

#include <kx/ioctrl.h>

#include <QLibrary>

/// The IO plug-in in a directory. It is never unloaded.
class QLoadIoCtrl : public QLibrary
{
public:
    explicit QLoadIoCtrl(const QString& directory);

    /// Null when the plug-in is missing or gives no object.
    IIoCtrl* Create(int argument) const;
    void Delete(IIoCtrl* io) const;

private:
    const pfnIoCreate m_pfnCreate;
    const pfnIoDelete m_pfnDelete;
};
