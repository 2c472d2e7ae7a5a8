#include "kxbase/recycledimage.h"

#include <QMutex>

#include <algorithm>
#include <deque>
#include <memory>
#include <new>

namespace {

/// The most that lies idle: some fifty frames of five megapixels.
constexpr qsizetype kSpareLimitBytes = qsizetype{256} << 20;

struct Buffer
{
    qsizetype size = 0;
    std::unique_ptr<uchar[]> pixels;
};

class SpareBuffers
{
public:
    /// Prefers the one that came back last, which may still be in the processor's cache.
    Buffer take(qsizetype size)
    {
        QMutexLocker lock(&m_mutex);
        const auto spare = std::find_if(m_buffers.begin(), m_buffers.end(),
                                        [size](const Buffer& each) { return each.size == size; });
        if (spare == m_buffers.end()) {
            lock.unlock();
            return {size, std::unique_ptr<uchar[]>(new (std::nothrow) uchar[size])};
        }
        Buffer buffer = std::move(*spare);
        m_buffers.erase(spare);
        m_nBytes -= size;
        return buffer;
    }

    void giveBack(Buffer buffer)
    {
        QMutexLocker lock(&m_mutex);
        m_nBytes += buffer.size;
        m_buffers.push_front(std::move(buffer));
        shrinkTo(kSpareLimitBytes);
    }

    void shrinkTo(qsizetype bytes)
    {
        QMutexLocker lock(&m_mutex);
        for (; m_nBytes > bytes; m_buffers.pop_back())
            m_nBytes -= m_buffers.back().size;
    }

private:
    QRecursiveMutex m_mutex;      ///< Guards the two below.
    std::deque<Buffer> m_buffers; ///< Newest first.
    qsizetype m_nBytes = 0;
};

SpareBuffers& spareBuffers()
{
    // Never destroyed: a host may hold an image until the process ends.
    static auto* const spares = new SpareBuffers;
    return *spares;
}

void recycle(void* lent)
{
    const std::unique_ptr<Buffer> buffer(static_cast<Buffer*>(lent));
    spareBuffers().giveBack(std::move(*buffer));
}

} // namespace

QImage RecycledImage(int width, int height, QImage::Format format)
{
    // A view that is never read has Qt check the geometry and work out the size.
    const uchar nothing = 0;
    const qsizetype size = QImage(&nothing, width, height, format).sizeInBytes();
    if (size == 0)
        return {};

    Buffer buffer = spareBuffers().take(size);
    uchar* pixels = buffer.pixels.get();
    if (!pixels)
        return {};
    return {pixels, width, height, format, recycle, new Buffer(std::move(buffer))};
}

void FreeSparePixels()
{
    spareBuffers().shrinkTo(0);
}
