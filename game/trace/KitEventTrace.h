#pragma once
// Writes what the publisher kit reports through its observer events to the game's event
// trace: full-screen ad requests answered, ads displayed, requests completed, and analytics
// session documents posted.
class KSManager;

class KitEventTrace {
public:
    // Listens to the hub's managers from now on (the hub lives as long as the process).
    static void Attach(KSManager& hub);
};
