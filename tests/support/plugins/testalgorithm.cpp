// An algorithm plug-in that does what its AlgorithmScript says.

#include "support/plugins/algorithmscript.h"

#include <memory>

namespace {

// Hands out algorithm objects whose behaviour comes from one shared script. setScript must come
// before Algorithm_Create, which otherwise gives null. An object keeps its own reference to the
// script, so a later setScript affects new objects alone.
std::atomic<AlgorithmScript*> g_script = nullptr;

class Algorithm : public IAlgorithm
{
public:
    Algorithm(AlgorithmScript& script, IDetectorEngine* engine) : m_script(script), m_engine(engine)
    {
        ++m_script.created;
    }

    ~Algorithm() override { ++m_script.deleted; }

    int IProcess(IImageObject* image, const int& algorithmId, IDetectorEngine* engine) override
    {
        return m_script.process ? m_script.process(image, algorithmId, engine) : 0;
    }

    /// Apart from the destructor, so that it may throw.
    void announceDeletion() const
    {
        if (m_script.onDelete)
            m_script.onDelete(m_engine);
    }

private:
    AlgorithmScript& m_script;
    IDetectorEngine* const m_engine;
};

} // namespace

KX_EXPORT void setScript(AlgorithmScript* script)
{
    g_script = script;
}

KX_EXPORT IAlgorithm* Algorithm_Create(IDetectorEngine* engine)
{
    AlgorithmScript* script = g_script;
    // A refusal comes before the object is made, so it does not count in created.
    if (!script || (script->onCreate && !script->onCreate(engine)))
        return nullptr;
    return new Algorithm(*script, engine);
}

KX_EXPORT void Algorithm_Delete(IAlgorithm* algorithm)
{
    // Owning the object first means that it is deleted, and counted, even if onDelete throws.
    const std::unique_ptr<Algorithm> owned(static_cast<Algorithm*>(algorithm));
    owned->announceDeletion();
}
