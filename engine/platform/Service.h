#pragma once
// Platform and SDK services: one current implementation per interface and engine.
//   Http::Get().Send(...);                                  // the installed one, or the headless default
//   Http::Install(std::make_unique<CurlHttp>());            // what the desktop player does at start-up
// Each service is polled once per frame on the main thread, in the input phase, before any
// Update: that is where asynchronous answers are delivered, never inside the call that asked.
#include "engine/core/Engine.h"
#include "engine/core/EngineSystem.h"

#include <memory>
#include <utility>

namespace wisp {

class Service {
public:
    virtual ~Service() = default;
    // Delivers what became ready since the last frame.
    virtual void Poll() {}
    // The engine is shutting down; pending work will never be observed.
    virtual void Shutdown() {}
};

// Holds the running engine's implementation of the service interface T. T provides
// `static std::unique_ptr<T> CreateDefault()`, used when nothing was installed.
template <class T>
class ServiceSlot final : public EngineSystem {
public:
    explicit ServiceSlot(std::unique_ptr<T> service) : _service(std::move(service)) {}

    static T& Get() {
        Engine& engine = Engine::Get();
        auto* slot = engine.GetSystem<ServiceSlot>();
        if (!slot) slot = engine.AddSystem(std::make_unique<ServiceSlot>(T::CreateDefault()));
        return *slot->_service;
    }

    // Replaces the current implementation; the previous one is shut down and dropped.
    static T& Install(std::unique_ptr<T> service) {
        Engine& engine = Engine::Get();
        auto* slot = engine.GetSystem<ServiceSlot>();
        if (!slot) return *engine.AddSystem(std::make_unique<ServiceSlot>(std::move(service)))->_service;
        slot->_service->Shutdown();
        slot->_service = std::move(service);
        return *slot->_service;
    }

    void SampleInput() override { _service->Poll(); }
    void OnShutdown() override { _service->Shutdown(); }

private:
    std::unique_ptr<T> _service;
};

} // namespace wisp
