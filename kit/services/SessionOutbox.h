#pragma once
// Session documents waiting for the games API to accept them, kept in the preferences store so
// a failed POST (no network, server error, timeout) is sent again at a later session start.
// A document leaves only once the server answered 2xx; it is resent unchanged, and its session
// key lets the server drop a copy it already has. At most kCapacity documents wait: the oldest
// goes first when a new one would not fit.
#include <string>
#include <vector>

class SessionOutbox {
public:
    SessionOutbox() = delete;

    static constexpr size_t kCapacity = 20;
    static inline const std::string OUTBOX = "KS_ANALYTICS_OUTBOX";

    struct Entry {
        std::string key;      // the session's key
        std::string document; // the JSON text as posted
    };

    // Oldest first. A stored outbox that cannot be read is logged and reads as empty.
    static std::vector<Entry> Entries();
    static void Add(const std::string& key, const std::string& document);
    static void Remove(const std::string& key);
};
