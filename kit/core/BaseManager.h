#pragma once
// Base of every kit manager and of the hub itself: the class-wide hub reference and a teardown
// hook that runs only when a manager is destroyed during play, not at application exit (when the
// other managers it would unregister from may already be gone).
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class KSManager;

class BaseManager : public wisp::Component {
public:
    // The live hub, read-only: the one hub handle of the program, also read as
    // KSManager::instance and KSBehaviour::KSMANAGER. Only the hub writes it, when it starts;
    // it reads empty once the hub is gone and is cleared when the engine shuts down.
    static const wisp::Ref<KSManager>& KSMANAGER;
    KSManager* ksManager() const;

    bool isQuitting = false;

    // Subclasses that override these call the base first.
    void OnApplicationQuit() override;
    void OnDestroy() override;
    // Clean-up that touches other objects (unsubscribing from another manager).
    virtual void OnTeardownNotQuitting() {}

protected:
    static void SetKSManager(KSManager* hub);

private:
    static inline wisp::Ref<KSManager> s_ksManager;
};

inline const wisp::Ref<KSManager>& BaseManager::KSMANAGER = BaseManager::s_ksManager;
