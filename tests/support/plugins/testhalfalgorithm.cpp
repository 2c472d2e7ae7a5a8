// An algorithm plug-in that lacks Algorithm_Delete, and so must never be used.

#include <kx/algorithm.h>

KX_EXPORT IAlgorithm* Algorithm_Create(IDetectorEngine* /*engine*/)
{
    qFatal("A plug-in without Algorithm_Delete was asked for an object");
}
