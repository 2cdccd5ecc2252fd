#pragma once
// A small HTTP/1.1 server on 127.0.0.1, on its own thread, for tests that go over real sockets.
// It records every request and answers each with a set status and body, or never answers at all.
// It can go down and come back on the same port, as a real server does between two runs of a game.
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
    int answeredStatus = 0; // 0: not answered (silent mode)
};

class LoopbackServer {
public:
    enum class Mode { Answer, Silent };

    // Starts listening on a free port.
    explicit LoopbackServer(Mode mode = Mode::Answer, int status = 200, std::string body = "");
    ~LoopbackServer();
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    // Listens again on the port of the previous start.
    void Start();
    // Stops listening and drops open connections; connections are refused until the next Start.
    void Stop();

    // Answers (or not) the requests that come from now on.
    void SetMode(Mode mode);
    // The next `count` requests are answered with `status`, the later ones as before.
    void FailNext(int count, int status);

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
    int _failuresLeft = 0;
    int _failureStatus = 0;
    int _port = 0; // 0 until the first start picks a free one
    int _listener = -1;
    std::atomic<bool> _stop{false};
    std::mutex _mutex;
    std::vector<ReceivedRequest> _received;
    std::vector<int> _heldOpen; // silent mode: connections kept without an answer
    std::thread _thread;
};
