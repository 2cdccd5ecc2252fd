/*
 * Runs a small HTTP server on one background thread that accepts a connection, reads one request,
 * records it, then answers or parks the socket before taking the next. Start opens the listener
 * and launches the thread; Stop raises _stop, joins and then closes the sockets, while the chosen
 * port is kept. The mutex guards the mode, the failure counters and the recorded requests, which
 * tests touch while the thread runs.
 */
#include "support/LoopbackServer.h"

#include <arpa/inet.h>
#include <cctype>
#include <netinet/in.h>
#include <poll.h>
#include <stdexcept>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// Listens on 127.0.0.1:`port`, or on a free port when it is 0; `port` is then the one taken.
int Listen(int& port) {
    int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    int yes = 1; // the same port again right after a stop, while old connections linger
    ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(uint16_t(port));
    // fd is tested first, so a failed socket call skips bind and listen, and a socket that was
    // opened is closed before the throw.
    if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || ::listen(fd, 16) != 0) {
        if (fd >= 0) ::close(fd);
        throw std::runtime_error("cannot listen on 127.0.0.1:" + std::to_string(port));
    }
    socklen_t size = sizeof address;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size);
    port = ntohs(address.sin_port);
    return fd;
}

std::string Lower(std::string text) {
    for (char& c : text) c = char(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

std::string Trim(const std::string& text) {
    size_t begin = text.find_first_not_of(" \t");
    size_t end = text.find_last_not_of(" \t\r");
    return begin == std::string::npos ? "" : text.substr(begin, end - begin + 1);
}

const char* Reason(int status) {
    switch (status) {
    case 200: return "OK";
    case 404: return "Not Found";
    case 500: return "Internal Server Error";
    default: return "Status";
    }
}

} // namespace

LoopbackServer::LoopbackServer(Mode mode, int status, std::string body)
    : _mode(mode), _status(status), _body(std::move(body)) {
    Start();
}

LoopbackServer::~LoopbackServer() { Stop(); }

// Does nothing while the thread runs. _port is 0 only until the first success, so later calls ask
// for the same port; if Listen throws, no thread exists and Start can be tried again.
void LoopbackServer::Start() {
    if (_thread.joinable()) return;
    _listener = Listen(_port);
    _stop = false;
    _thread = std::thread([this] { Run(); });
}

void LoopbackServer::Stop() {
    if (!_thread.joinable()) return;
    _stop = true;
    // The join comes first: the thread polls _listener and fills _heldOpen without the lock, so
    // neither may be touched until it has ended.
    _thread.join();
    ::close(_listener);
    _listener = -1;
    for (int fd : _heldOpen) ::close(fd);
    _heldOpen.clear();
}

void LoopbackServer::SetMode(Mode mode) {
    std::lock_guard lock(_mutex);
    _mode = mode;
}

// A new call replaces what is left of the previous one. With a normal status of 200, FailNext(2,
// 500) gives 500, 500, 200.
void LoopbackServer::FailNext(int count, int status) {
    std::lock_guard lock(_mutex);
    _failuresLeft = count;
    _failureStatus = status;
}

std::string LoopbackServer::Url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(_port) + path;
}

std::vector<ReceivedRequest> LoopbackServer::Received() {
    std::lock_guard lock(_mutex);
    return _received;
}

int LoopbackServer::ClosedPort() {
    int port = 0;
    ::close(Listen(port));
    return port;
}

void LoopbackServer::Run() {
    while (!_stop) {
        pollfd waiting{_listener, POLLIN, 0};
        // The 10 ms limit lets the loop notice _stop even when nobody connects.
        if (::poll(&waiting, 1, 10) <= 0) continue;
        int client = ::accept4(_listener, nullptr, nullptr, SOCK_CLOEXEC);
        if (client >= 0) Serve(client);
    }
}

void LoopbackServer::Serve(int client) {
    std::string data;
    char buffer[4096];
    size_t headerEnd = std::string::npos;
    size_t length = 0;
    ReceivedRequest request;
    while (!_stop) {
        pollfd readable{client, POLLIN, 0};
        if (::poll(&readable, 1, 10) <= 0) continue;
        ssize_t n = ::read(client, buffer, sizeof buffer);
        if (n <= 0) break;
        data.append(buffer, size_t(n));
        if (headerEnd == std::string::npos && (headerEnd = data.find("\r\n\r\n")) != std::string::npos) {
            size_t lineEnd = data.find("\r\n");
            std::string first = data.substr(0, lineEnd);
            request.method = first.substr(0, first.find(' '));
            // For "GET /a HTTP/1.1" the spaces are at 3 and 6, so the path is the 2 characters
            // from 4: "/a".
            request.path = first.substr(first.find(' ') + 1, first.rfind(' ') - first.find(' ') - 1);
            for (size_t at = lineEnd + 2; at < headerEnd;) {
                size_t end = data.find("\r\n", at);
                std::string line = data.substr(at, end - at);
                size_t colon = line.find(':');
                if (colon != std::string::npos)
                    request.headers[Lower(line.substr(0, colon))] = Trim(line.substr(colon + 1));
                at = end + 2;
            }
            if (request.headers.count("content-length")) length = std::stoul(request.headers["content-length"]);
        }
        // Without Content-Length, length is 0 and the blank line ends the request. With headers
        // ending at 60 and a length of 5, it reads until 69 bytes are in.
        if (headerEnd != std::string::npos && data.size() >= headerEnd + 4 + length) break;
    }
    if (headerEnd == std::string::npos) {
        ::close(client);
        return;
    }
    request.body = data.substr(headerEnd + 4, length);
    int status = 0;
    {
        std::lock_guard lock(_mutex);
        if (_mode == Mode::Answer) status = _failuresLeft > 0 ? _failureStatus : _status;
        // A silent request has status 0 and doesn't use up a planned failure.
        if (status && _failuresLeft > 0) --_failuresLeft;
        request.answeredStatus = status;
        // Recorded before the answer goes out, so a client that has its reply finds the request in
        // Received().
        _received.push_back(request);
    }
    if (status == 0) {
        _heldOpen.push_back(client);
        return;
    }
    std::string answer = "HTTP/1.1 " + std::to_string(status) + " " + Reason(status) +
                         "\r\nContent-Type: text/plain\r\nContent-Length: " + std::to_string(_body.size()) +
                         "\r\nConnection: close\r\n\r\n" + _body;
    for (size_t sent = 0; sent < answer.size();) {
        // send may take only part of the answer, and MSG_NOSIGNAL keeps a client that hung up from
        // ending the test program with SIGPIPE.
        ssize_t n = ::send(client, answer.data() + sent, answer.size() - sent, MSG_NOSIGNAL);
        if (n <= 0) break;
        sent += size_t(n);
    }
    ::close(client);
}
