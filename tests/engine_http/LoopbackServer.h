#pragma once
// A small HTTP/1.1 server on 127.0.0.1 (a free port), on its own thread, for HTTP tests.
// It answers every request with a set status and body, or never answers at all.
#include <atomic>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

struct ReceivedRequest {
    std::string method;
    std::string path;
    std::map<std::string, std::string> headers; // names in lower case
    std::string body;
};

class LoopbackServer {
public:
    enum class Mode { Answer, Silent };

    explicit LoopbackServer(Mode mode = Mode::Answer, int status = 200, std::string body = "");
    ~LoopbackServer();
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    int port() const { return _port; }
    std::string Url(const std::string& path = "/") const;
    std::vector<ReceivedRequest> Received();

    // A port on which nothing listens (bound, then closed).
    static int ClosedPort();

private:
    void Run();
    void Serve(int client);

    Mode _mode;
    int _status;
    std::string _body;
    int _port = 0; // set while _listener is made
    int _listener = -1;
    std::atomic<bool> _stop{false};
    std::mutex _mutex;
    std::vector<ReceivedRequest> _received;
    std::vector<int> _heldOpen;
    std::thread _thread;
};
