/*
 * Gives client tests a real peer on a free local port. A connection passes from AcceptLoop to
 * Serve, which reads one request, logs it for Seen(), asks the handler for a reply, waits out its
 * hang or delay, sends it and counts it for Answered(). mutex_ guards the log and the stop flag.
 * The destructor sets that flag, and the threads notice it through short polls or wake_, so even a
 * hanging reply ends.
 */
#pragma once
// A small HTTP/1.1 server on 127.0.0.1 for tests: one thread accepts, one thread serves each
// connection, every reply closes its connection. Handlers run on the connection threads.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cctype>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace TestNet {

struct Request {
    std::string method;
    std::string path;
    std::string contentType;
    std::string authorization; // the Authorization header's value, empty when none came
    std::string body;
};

struct Reply {
    int status = 200;
    std::string body;
    std::vector<std::string> headers; // "Name: value"
    bool withLength = true;           // else the body ends when the connection closes
    bool hang = false;                // never answer (until the server stops)
    int delayMs = 0;                  // answer after this long
};

class Server {
public:
    using Handler = std::function<Reply(const Request&)>;

    // On failure this leaves port_ at 0 and starts no thread, which the destructor allows for. The
    // thread is started in the body because mutex_ and stop_ are declared after acceptor_ and must
    // exist before AcceptLoop uses them.
    explicit Server(Handler handler) : handler_(std::move(handler)) {
        listen_ = socket(AF_INET, SOCK_STREAM, 0);
        int on = 1;
        setsockopt(listen_, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // Port 0 lets the system pick a free port, so test runs side by side don't collide;
        // getsockname then tells which one it was.
        addr.sin_port = 0;
        if (bind(listen_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || listen(listen_, 16) != 0)
            return;
        socklen_t len = sizeof addr;
        getsockname(listen_, reinterpret_cast<sockaddr*>(&addr), &len);
        port_ = ntohs(addr.sin_port);
        acceptor_ = std::thread([this] { AcceptLoop(); });
    }

    ~Server() {
        {
            // Set under the lock, since a thread about to wait on wake_ could otherwise test stop_
            // just before the change and miss the wake-up.
            std::lock_guard<std::mutex> lock(mutex_);
            stop_ = true;
        }
        wake_.notify_all();
        // The acceptor goes first: it alone adds to connections_, so after its end the list can be
        // walked without the lock.
        if (acceptor_.joinable()) acceptor_.join();
        for (auto& t : connections_)
            t.join();
        if (listen_ >= 0) close(listen_);
    }

    int Port() const { return port_; }
    std::string Url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(port_) + path;
    }

    std::vector<Request> Seen() const {
        std::lock_guard<std::mutex> lock(mutex_);
        return seen_;
    }
    int Answered() const { return answered_.load(); }

private:
    // Takes mutex_, which is not recursive, so it must not be called with the lock held.
    bool Stopping() const {
        std::lock_guard<std::mutex> lock(mutex_);
        return stop_;
    }

    void AcceptLoop() {
        while (!Stopping()) {
            pollfd p{listen_, POLLIN, 0};
            // A bare accept could block for good; the 20 ms poll lets the loop see stop_ soon.
            if (poll(&p, 1, 20) <= 0) continue;
            int fd = accept(listen_, nullptr, nullptr);
            if (fd < 0) continue;
            std::lock_guard<std::mutex> lock(mutex_);
            connections_.emplace_back([this, fd] { Serve(fd); });
        }
    }

    // Reads until `done(buffer)` holds; false when the peer went away or the server stops.
    template <class Done> bool ReadUntil(int fd, std::string& buffer, Done done) {
        // The 10 s cover the whole read, not one recv, so a peer that sends too little can't hold
        // the thread.
        auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        char chunk[4096];
        while (!done(buffer)) {
            if (Stopping() || std::chrono::steady_clock::now() > until) return false;
            pollfd p{fd, POLLIN, 0};
            if (poll(&p, 1, 20) <= 0) continue;
            ssize_t n = recv(fd, chunk, sizeof chunk, 0);
            if (n <= 0) return false;
            buffer.append(chunk, static_cast<size_t>(n));
        }
        return true;
    }

    // The name must be given in lower case. The search runs on a lowered copy of the same length,
    // so its offsets fit the original, from which the value is taken with its case intact. The
    // leading line break ties a match to the start of a line.
    static std::string Header(const std::string& head, const std::string& name) {
        std::string lower = head;
        for (auto& c : lower)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        std::string key = "\r\n" + name + ":";
        size_t at = lower.find(key);
        if (at == std::string::npos) return {};
        size_t start = head.find_first_not_of(' ', at + key.size());
        // The last header has no line break after it, since head ends before the blank line; end
        // is then npos, and substr takes all that is left.
        size_t end = head.find("\r\n", start);
        return head.substr(start, end - start);
    }

    void Serve(int fd) {
        std::string buffer;
        Request req;
        bool ok = ReadUntil(fd, buffer,
                            [](const std::string& b) { return b.find("\r\n\r\n") != std::string::npos; });
        if (ok) {
            size_t headEnd = buffer.find("\r\n\r\n");
            std::string head = buffer.substr(0, headEnd);
            // For GET /ok HTTP/1.1 the spaces are at 3 and 7, so the path starts at 4 and has 7 -
            // 3 - 1 = 3 characters.
            size_t sp1 = head.find(' '), sp2 = head.find(' ', sp1 + 1);
            req.method = head.substr(0, sp1);
            req.path = head.substr(sp1 + 1, sp2 - sp1 - 1);
            req.contentType = Header(head, "content-type");
            req.authorization = Header(head, "authorization");
            std::string lengthText = Header(head, "content-length");
            size_t length = lengthText.empty() ? 0 : std::stoul(lengthText);
            size_t bodyStart = headEnd + 4;
            ok = ReadUntil(fd, buffer, [&](const std::string& b) { return b.size() >= bodyStart + length; });
            if (ok) req.body = buffer.substr(bodyStart, length);
        }
        if (ok) {
            {
                // Logged before the handler and any delay, so a test can tell that a request has
                // arrived while its answer is pending.
                std::lock_guard<std::mutex> lock(mutex_);
                seen_.push_back(req);
            }
            Reply reply = handler_(req);
            std::unique_lock<std::mutex> lock(mutex_);
            if (reply.hang)
                wake_.wait(lock, [this] { return stop_; });
            else if (reply.delayMs)
                wake_.wait_for(lock, std::chrono::milliseconds(reply.delayMs), [this] { return stop_; });
            bool stopping = stop_;
            lock.unlock();
            if (!stopping) {
                std::string out = "HTTP/1.1 " + std::to_string(reply.status) + " Test\r\n";
                for (const auto& h : reply.headers)
                    out += h + "\r\n";
                if (reply.withLength) out += "Content-Length: " + std::to_string(reply.body.size()) + "\r\n";
                out += "Connection: close\r\n\r\n" + reply.body;
                size_t sent = 0;
                while (sent < out.size()) {
                    // One send may take only a part of the data. MSG_NOSIGNAL turns a write to a
                    // closed connection into an error, where SIGPIPE would by default end the
                    // whole test process.
                    ssize_t n = send(fd, out.data() + sent, out.size() - sent, MSG_NOSIGNAL);
                    if (n <= 0) break;
                    sent += static_cast<size_t>(n);
                }
                // Counts the reply even if the client hung up midway, so tests that cancel a
                // request can still wait for it.
                ++answered_;
            }
        }
        shutdown(fd, SHUT_RDWR);
        close(fd);
    }

    Handler handler_;
    int listen_ = -1;
    int port_ = 0;
    std::thread acceptor_;
    std::vector<std::thread> connections_;
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    bool stop_ = false;
    std::vector<Request> seen_;
    std::atomic<int> answered_{0};
};

} // namespace TestNet
