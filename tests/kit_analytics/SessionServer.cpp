/*
 * Runs a small HTTP server on the loopback address that records each request and answers it with
 * one fixed status and an empty JSON object. Start opens the listening socket and hands it to a
 * thread; Run waits there for connections and passes them to Serve one at a time. The list of
 * requests is shared with the test's thread under a mutex, while _stop tells the server thread to
 * end. The port is kept over Stop and Start, so a client can be pointed at the server once and
 * find it again later.
 */
#include "SessionServer.h"

#include <arpa/inet.h>
#include <cctype>
#include <netinet/in.h>
#include <poll.h>
#include <stdexcept>
#include <sys/socket.h>
#include <unistd.h>

namespace {

std::string Lower(std::string text) {
    // The cast matters because tolower is undefined for negative char values.
    for (char& c : text) c = char(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

std::string Trim(const std::string& text) {
    // Blank text gives npos here and returns an empty string before end is used.
    size_t begin = text.find_first_not_of(" \t");
    size_t end = text.find_last_not_of(" \t\r");
    return begin == std::string::npos ? "" : text.substr(begin, end - begin + 1);
}

}  // namespace

SessionServer::SessionServer(int status) : _status(status) { Start(); }

SessionServer::~SessionServer() { Stop(); }

void SessionServer::Start() {
    if (_thread.joinable()) return;
    int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    // Lets a restarted server bind its old port while closed connections still linger on it.
    int yes = 1;
    ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(uint16_t(_port));
    if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || ::listen(fd, 16) != 0)
        throw std::runtime_error("cannot listen on 127.0.0.1:" + std::to_string(_port));
    socklen_t size = sizeof address;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size);
    // If the port was 0 the system chose one; storing it makes later starts and ApiBase use the
    // same number.
    _port = ntohs(address.sin_port);
    // Must be cleared before the thread starts, or after an earlier Stop the new loop would end at
    // once.
    _stop = false;
    _thread = std::thread([this, fd] { Run(fd); });
}

void SessionServer::Stop() {
    if (!_thread.joinable()) return;
    _stop = true;
    // Run closes the listener before it returns, so after the join the port no longer accepts
    // connections and Start may be called again.
    _thread.join();
}

std::string SessionServer::ApiBase() const { return "http://127.0.0.1:" + std::to_string(_port) + "/v"; }

std::vector<PostedRequest> SessionServer::Received() {
    std::lock_guard lock(_mutex);
    return _received;
}

void SessionServer::Run(int listener) {
    while (!_stop) {
        pollfd waiting{listener, POLLIN, 0};
        // The 10 ms limit lets an idle loop notice _stop soon, where a plain accept would block
        // until the next client.
        if (::poll(&waiting, 1, 10) <= 0) continue;
        int client = ::accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
        if (client >= 0) Serve(client);
    }
    ::close(listener);
}

void SessionServer::Serve(int client) {
    std::string data;
    size_t headerEnd = std::string::npos;
    size_t length = 0;
    char buffer[4096];
    while (true) {
        pollfd readable{client, POLLIN, 0};
        if (::poll(&readable, 1, 2000) <= 0) break;
        ssize_t n = ::recv(client, buffer, sizeof buffer, 0);
        if (n <= 0) break;
        data.append(buffer, size_t(n));
        // Searches all the data so far, because the blank line may be split over two reads.
        if (headerEnd == std::string::npos && (headerEnd = data.find("\r\n\r\n")) != std::string::npos) {
            // Lowering keeps the length, so the position also holds in data. The 15 skipped
            // characters are "content-length:", and stoul passes over the space that follows.
            // Without this header the length stays 0.
            size_t at = Lower(data.substr(0, headerEnd)).find("content-length:");
            if (at != std::string::npos) length = std::stoul(data.substr(at + 15, data.find("\r\n", at) - at - 15));
        }
        if (headerEnd != std::string::npos && data.size() >= headerEnd + 4 + length) break;
    }
    // A client that leaves or falls silent before its headers are complete is neither recorded nor
    // answered.
    if (headerEnd != std::string::npos) {
        PostedRequest request;
        size_t lineEnd = data.find("\r\n");
        std::string first = data.substr(0, lineEnd);
        size_t space = first.find(' ');
        request.method = first.substr(0, space);
        // Takes what lies between the first and last space: in "POST /v6/analytics/session
        // HTTP/1.1" these are at 4 and 26, so 21 characters are taken from index 5.
        request.path = first.substr(space + 1, first.rfind(' ') - space - 1);
        size_t at = lineEnd + 2;
        while (at < headerEnd) {
            size_t end = data.find("\r\n", at);
            std::string line = data.substr(at, end - at);
            size_t colon = line.find(':');
            // Names are stored in lower case, so tests look them up as "content-type" however the
            // client wrote them.
            if (colon != std::string::npos) request.headers[Lower(line.substr(0, colon))] = Trim(line.substr(colon + 1));
            at = end + 2;
        }
        request.body = data.substr(headerEnd + 4, length);
        {
            // Recorded before the answer is sent, so a client that has its answer can rely on the
            // request being in Received().
            std::lock_guard lock(_mutex);
            _received.push_back(std::move(request));
        }
        std::string answer = "HTTP/1.1 " + std::to_string(_status) +
                             " Status\r\nContent-Type: application/json\r\nContent-Length: 2\r\nConnection: close\r\n\r\n{}";
        ::send(client, answer.data(), answer.size(), MSG_NOSIGNAL);
    }
    ::close(client);
}
