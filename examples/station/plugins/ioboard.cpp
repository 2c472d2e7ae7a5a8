// An IO board with a counter wired from output 0 to the inputs: the input word is the number of
// pulses that the output has given.

#include <kx/ioctrl.h>

namespace {

class IoBoard : public IIoCtrl
{
public:
    int IOpen() override { return 0; }
    int IClose() override { return 0; }

    int IReadInputs(quint32* word) override
    {
        *word = m_pulses;
        return 0;
    }

    int IReadOutputs(quint32* word) override
    {
        *word = m_outputs;
        return 0;
    }

    int IWriteOutputs(quint32* word) override
    {
        const quint32 risen = *word & ~m_outputs;
        m_pulses += risen & 1;
        m_outputs = *word;
        return 0;
    }

private:
    quint32 m_outputs = 0;
    quint32 m_pulses = 0;
};

} // namespace

KX_EXPORT IIoCtrl* kx_io_create(int /*argument*/)
{
    return new IoBoard;
}

KX_EXPORT void kx_io_delete(IIoCtrl* io)
{
    delete io;
}
