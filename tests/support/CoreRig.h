#pragma once

#include "FakeOperator.h"
#include "core/app/TDMCore.h"

#include <QTemporaryDir>

#include <memory>
#include <vector>

// A core on a private folder with scripted operator answers and a manual clock.
struct CoreRig {
    QTemporaryDir dir;
    ScriptedQuestions questions;
    DirectProgressRunner progress;
    RecordingWait wait;
    CountingPump pump;
    ManualClock clock;
    std::vector<DmMessage> posted;
    QString root;  // another folder than the private one, e.g. shared with a child process

    QString Root() const { return root.isEmpty() ? dir.path() : root; }
    TEnvironment Env() const
    {
        TEnvironment env;
        env.xdgDataHome = Root() + QStringLiteral("/data");
        env.xdgConfigHome = Root() + QStringLiteral("/config");
        env.executableDir = Root() + QStringLiteral("/bin");
        return env;
    }
    QString DataFolder() const { return Root() + QStringLiteral("/data/Duomix/3.0"); }

    // Constructed, shown and started, as the window does it.
    std::unique_ptr<TDMCore> Start(AudioEngine::Mode audio = AudioEngine::Mode::Null)
    {
        auto core =
            std::make_unique<TDMCore>(TDMCore::Services{questions, progress, wait, pump, clock},
                                      Env(), TSettingsDefaults::Designed(), audio);
        core->OnPostMessage = [this](DmMessage m, qintptr) { posted.push_back(m); };
        core->FormShow();
        core->DeferredStartup();
        return core;
    }
};
