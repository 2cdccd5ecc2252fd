#pragma once
// A stand-in for the publisher's games API: an HTTP/1.1 server on 127.0.0.1, on its own thread,
// that records every request and answers with a set status. It can go down and come back on
// the same port, as a real server does between two sessions of the game.
#include <atomic>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

struct PostedRequest {
    std::string method;
    std::string path;
    std::map<std::string, std::string> headers;  // names in lower case
    std::string body;
};

class SessionServer {
public:
    explicit SessionServer(int status = 200);
    ~SessionServer();
    SessionServer(const SessionServer&) = delete;
    SessionServer& operator=(const SessionServer&) = delete;

    // Listens on the port of the previous start, or on a free one the first time.
    void Start();
    // Stops listening; connections are refused until the next Start.
    void Stop();
    int port() const { return _port; }
    // The API base the kit is pointed at: "http://127.0.0.1:<port>/v".
    std::string ApiBase() const;
    std::vector<PostedRequest> Received();

private:
    void Run(int listener);
    void Serve(int client);

    int _status;
    int _port = 0;
    std::atomic<bool> _stop{false};
    std::mutex _mutex;
    std::vector<PostedRequest> _received;
    std::thread _thread;
};
