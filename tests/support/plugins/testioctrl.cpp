// An IO plug-in whose inputs and outputs are two words in its script.

#include "support/plugins/ioctrlscript.h"

#include <kx/ioctrl.h>

namespace {

// Plays an IO device whose state lives in the script, where a test sets the inputs and sees what
// was written. setScript must come first, as the other functions go straight to the script. The
// objects hold no state of their own, so a new one finds the outputs of the last.
IoCtrlScript* g_script = nullptr;

class IoCtrl : public IIoCtrl
{
public:
    int IOpen() override
    {
        const int result = g_script->openResult;
        if (result == 0)
            g_script->calls.add("open");
        // Raised after the record, so a test that waits for the count finds a successful "open" in
        // calls.
        ++g_script->openAttempts;
        return result;
    }

    int IClose() override
    {
        g_script->calls.add("close");
        return 0;
    }

    int IReadInputs(quint32* word) override
    {
        *word = g_script->inputs;
        ++g_script->inputReads;
        return 0;
    }

    int IReadOutputs(quint32* word) override
    {
        *word = g_script->outputs;
        return 0;
    }

    int IWriteOutputs(quint32* word) override
    {
        // Stored before the records, so a test that sees the write finds outputs already changed.
        g_script->outputs = *word;
        g_script->calls.add("write");
        g_script->writes.add({*word, std::chrono::steady_clock::now()});
        return 0;
    }
};

} // namespace

KX_EXPORT void setScript(IoCtrlScript* script)
{
    g_script = script;
}

KX_EXPORT IIoCtrl* kx_io_create(int argument)
{
    g_script->calls.add("create " + std::to_string(argument));
    return g_script->givesObject ? new IoCtrl : nullptr;
}

KX_EXPORT void kx_io_delete(IIoCtrl* io)
{
    g_script->calls.add("delete");
    delete io;
}
