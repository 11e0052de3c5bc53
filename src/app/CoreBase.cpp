/*
 * Holds one process-wide state behind static accessors, so other code reaches the root, the
 * parameters, the routine host and the data path without a pointer of its own. Awake fills in the
 * root and the parameters and then builds the logger, whose context reads the same state back
 * through those accessors. The routine host and the path are filled on first request instead.
 */
#include "app/CoreBase.h"

#include <optional>

#include "app/Parameters.h"
#include "app/SystemLogger.h"
#include "platform/core/StaticState.h"
#include "platform/engine/Application.h"
#include "platform/engine/Ref.h"
#include "platform/engine/SceneObject.h"
#include "ui/PersistentRoutines.h"

namespace
{
struct CoreState
{
    Engine::Ref<CoreBase> instance;
    Engine::Ref<Parameters> params;
    Engine::Ref<PersistentRoutines> persistentRoutines;
    std::optional<std::string> persistentDataPath;
};

CoreState& State()
{
    // Allocated and not deleted, so the state stays usable while other statics are destroyed at
    // exit.
    static CoreState* state = new CoreState;
    return *state;
}

STATIC_STATE_RESET(CoreBase, [] { State() = CoreState(); });
}  // namespace

CoreBase* CoreBase::Instance()
{
    return State().instance.Get();
}

void CoreBase::SetInstance(CoreBase* root)
{
    State().instance = root;
}

Parameters* CoreBase::Params()
{
    return State().params.Get();
}

void CoreBase::SetParams(Parameters* parameters)
{
    State().params = parameters;
}

PersistentRoutines* CoreBase::PersistentRoutines()
{
    auto& state = State();
    if (!state.persistentRoutines)
    {
        // A failed creation leaves the reference empty: the caller gets null and the next call
        // tries again.
        if (auto* object = Engine::SceneObject::Create("PersistentRoutines"))
            state.persistentRoutines = object->AddComponent<::PersistentRoutines>();
    }
    return state.persistentRoutines.Get();
}

const std::string& CoreBase::PersistentDataPath()
{
    auto& state = State();
    if (!state.persistentDataPath)
        state.persistentDataPath = Engine::Application::PersistentDataPath();
    return *state.persistentDataPath;
}

void CoreBase::Awake()
{
    // SetupLogger reads Params(), so the parameters must be set before it; without them the logger
    // keeps its own MaxRecords.
    SetInstance(this);
    SetParams(GetComponent<Parameters>());
    SetupLogger();
}

void CoreBase::SetupLogger()
{
    auto logger = SystemLogger::CreateSystemLogger(std::make_shared<LoggerContext>());
    if (Parameters* params = Params())
        logger->MaxRecords = params->MaxLogRecords;
}

LogLevel CoreBase::LoggerContext::LogLevel() const
{
    if (Parameters* params = Params())
        return params->LogLevel;
    return ::LogLevel::Verbose;
}

std::string CoreBase::LoggerContext::PersistentDataPath() const
{
    return CoreBase::PersistentDataPath();
}

void CoreBase::LoggerContext::HandleException()
{
    // The session's game-error dialog answers here once the session exists.
}
