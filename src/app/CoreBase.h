#pragma once

#include <memory>
#include <string>

#include "app/ISystemLoggerContext.h"
#include "platform/engine/Behaviour.h"

class Parameters;
class PersistentRoutines;

// The root of the client, on the core scene's root object beside Parameters. It gives every
// subsystem static access to the start parameters, the persistent routine host and the data
// folder, and it owns the system logger's context.
class CoreBase : public Engine::Behaviour
{
public:
    static CoreBase* Instance();
    static void SetInstance(CoreBase* root);
    static Parameters* Params();
    static void SetParams(Parameters* parameters);
    // Created on first use as an object of its own, kept for the run.
    static ::PersistentRoutines* PersistentRoutines();
    // The data folder, read once and kept.
    static const std::string& PersistentDataPath();
    // Nothing to collect without a managed heap; kept for the callers that ask before a retry.
    static void GCCollect() {}
    // A content load failure for the crash-reporting service, sent when the configuration's
    // analytics section allows load errors to be sent.
    static void TrySendLoadErrorToCrashReports(const std::string& message);
    // The same without the check.
    static void SendLoadErrorToCrashReportsInternal(const std::string& message);

    // Creates the system logger with this root as its context and the entry limit of Params.
    void SetupLogger();
    // Begins the load from its first step; also the restart (CoreBaseBeginGame.cpp).
    void BeginGame();

    // The logger's view of the root. It reads the root's static state only, so it stays safe when
    // the logger outlives the root.
    class LoggerContext : public ISystemLoggerContext
    {
    public:
        ::LogLevel LogLevel() const override;
        std::string PersistentDataPath() const override;
        void HandleException() override;
    };

protected:
    void Awake() override;
};

// The root component of the core scene.
class Core : public CoreBase
{
};
