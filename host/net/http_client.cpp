/*
 * Runs HTTP requests through libcurl without blocking the caller. Start checks a request, sets up
 * its easy handle and lists it as a Transfer; a refusal is stored there rather than reported at
 * once, so it reaches the caller through the same path as a network failure. BeginFrame calls
 * Poll, which drops abandoned transfers, lets curl move data, then hands each finished result to a
 * callback or to the HttpWait a timed step watches. The transfer list and the multi handle have no
 * lock, so calls must not come from several threads at once.
 */
#include "host/net/http_client.hpp"

#include <algorithm>

#include "host/core/log.hpp"
#include "host/net/detail/curl_library.hpp"
#include "host/records/text_checks.hpp"

namespace Host {
namespace {

bool HasControlCharacter(std::string_view text) {
    // Bytes are read as unsigned: where char is signed, a UTF-8 byte such as 0xC3 would be
    // negative and count as below 0x20.
    for (unsigned char c : text)
        if (c < 0x20 || c == 0x7f) return true;
    return false;
}

// Curl applies this list to the first address and to redirects; the scheme test in CheckUrl must
// accept the same set.
constexpr const char* kAllowed = "http,https";
constexpr const char* kRefused = "refused address: only http and https are allowed";

// The address must parse, name a host, and use http or https.
bool CheckUrl(const detail::CurlLibrary& curl, const std::string& url, std::string& error) {
    CURLU* u = curl.url();
    if (!u) {
        error = "out of memory";
        return false;
    }
    bool ok = false;
    // Both start as null because a branch below can end before curl fills them, and curl_free
    // accepts null.
    char* scheme = nullptr;
    char* host = nullptr;
    // With no flags curl does not guess a scheme, so "example.com/a" fails here instead of being
    // taken as http.
    if (curl.urlSet(u, CURLUPART_URL, url.c_str(), 0) != CURLUE_OK) {
        error = "not a valid address";
    } else if (curl.urlGet(u, CURLUPART_SCHEME, &scheme, 0) != CURLUE_OK ||
               (std::string_view(scheme) != "http" && std::string_view(scheme) != "https")) {
        error = kRefused;
    } else if (curl.urlGet(u, CURLUPART_HOST, &host, 0) != CURLUE_OK || !host || !*host) {
        error = "not a valid address: no host";
    } else {
        ok = true;
    }
    curl.free(scheme);
    curl.free(host);
    curl.urlCleanup(u);
    return ok;
}

} // namespace

// ---------------------------------------------------------------- requests

HttpRequest HttpRequest::Get(std::string url) {
    HttpRequest r;
    r.url = std::move(url);
    return r;
}

HttpRequest HttpRequest::PostForm(std::string url,
                                  const std::vector<std::pair<std::string, std::string>>& fields) {
    HttpRequest r;
    r.method = Method::Post;
    r.url = std::move(url);
    r.contentType = "application/x-www-form-urlencoded";
    for (const auto& [k, v] : fields) {
        // Even a pair of empty strings adds "=", so an empty body reliably means that this is the
        // first field.
        if (!r.body.empty()) r.body += '&';
        // Encoding keeps separators inside values from splitting fields: {q, a&b} and {n, 1} give
        // "q=a%26b&n=1". A space becomes %20, not a plus sign.
        r.body += HttpClient::EncodePathSegment(k);
        r.body += '=';
        r.body += HttpClient::EncodePathSegment(v);
    }
    return r;
}

HttpRequest HttpRequest::PutJson(std::string url, std::string json) {
    HttpRequest r;
    r.method = Method::Put;
    r.url = std::move(url);
    r.body = std::move(json);
    r.contentType = "application/json; charset=utf-8";
    return r;
}

std::string HttpClient::EncodePathSegment(std::string_view segment) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(segment.size());
    for (char ch : segment) {
        // The index into kHex needs an unsigned value; a negative char would reach outside the
        // table.
        auto c = static_cast<unsigned char>(ch);
        bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
                     c == '.' || c == '_' || c == '~';
        if (plain) {
            out += ch;
        } else {
            out += '%';
            // High half first: '/' is 0x2F and becomes "%2F"; a two-byte UTF-8 character becomes
            // two such groups.
            out += kHex[c >> 4];
            out += kHex[c & 0xF];
        }
    }
    return out;
}

// ---------------------------------------------------------------- the client

struct HttpClient::Impl {
    // One request from Start until its result is delivered or it is dropped. Curl keeps the
    // address of this object and of its error buffer, so it is held by unique_ptr and stays in
    // place when the vectors grow or shift.
    struct Transfer {
        uint64_t id = 0;
        const detail::CurlLibrary* curl = nullptr; // set with `easy`
        CURL* easy = nullptr;
        curl_slist* headers = nullptr;
        // True from a successful multiAddHandle until Detach.
        bool inMulti = false;
        bool finished = false;
        CURLcode result = CURLE_OK;
        std::string refused; // decided before any traffic
        // Separates a transfer that never had an owner (Fetch) from one whose owner is gone;
        // `owner` tests empty in both cases.
        bool hasOwner = false;
        Ref<Object> owner;
        bool awaited = false;
        // Weak, so that the awaiter alone keeps the wait alive and its end shows up here as
        // expired.
        std::weak_ptr<detail::HttpWait> wait;
        HttpCallback done;
        std::string received;
        size_t cap = 0;
        // Set by OnData, because curl itself reports that abort only as a general write error.
        bool tooLarge = false;
        char errors[CURL_ERROR_SIZE] = {};

        // The transfer must be detached from the multi handle before this runs. The easy handle
        // goes first because it still refers to the header list.
        ~Transfer() {
            if (easy) curl->easyCleanup(easy);
            if (headers) curl->slistFreeAll(headers);
        }
        bool Abandoned() const { return (hasOwner && !owner) || (awaited && wait.expired()); }
    };

    const detail::CurlLibrary* curl = nullptr; // loaded by the first request
    std::string curlError;                     // why it could not be, then
    CURLM* multi = nullptr;
    HttpLimits limits;
    // Starts at 1 because HttpRequestId treats 0 as no request.
    uint64_t nextId = 1;
    std::vector<std::unique_ptr<Transfer>> transfers;
    std::vector<std::unique_ptr<Transfer>> completed; // reused between frames

    // Curl calls this during multiPerform with size * count bytes; returning fewer than that fails
    // the transfer. A body may reach the cap exactly: with a cap of 8388608 and 8388600 bytes
    // held, 8 more are kept, while 16 more abort.
    static size_t OnData(char* data, size_t size, size_t count, void* user) {
        auto* t = static_cast<Transfer*>(user);
        const size_t n = size * count;
        if (t->received.size() + n > t->cap) {
            t->tooLarge = true;
            return 0; // aborts the transfer
        }
        t->received.append(data, n);
        return n;
    }

    // May be called repeatedly, and on transfers that never reached the multi handle: the flag
    // makes those calls do nothing.
    void Detach(Transfer& t) {
        if (t.inMulti) curl->multiRemoveHandle(multi, t.easy);
        t.inMulti = false;
    }

    // Loads libcurl and starts the multi handle on the first request; false (logged once)
    // when the library is missing, every request then failing with the reason.
    bool Ready() {
        // `multi` is set last, so a non-null value also means that `curl` is loaded.
        if (multi) return true;
        // A stored reason marks an earlier failed attempt, which is neither repeated nor logged
        // again.
        if (!curlError.empty()) return false;
        curl = detail::CurlLibrary::Get(curlError);
        if (curl) {
            multi = curl->multiInit();
            if (!multi) curlError = "the network client could not start";
        }
        if (!multi) Log::Error("HTTP: " + curlError + "; every request will fail");
        return multi != nullptr;
    }

    // Never returns null. The pointer refers into `transfers` and holds until the next Poll,
    // Cancel or Shutdown, so Send and Fetch fill in the receiver right after this call, before
    // Poll can test whether the transfer is abandoned.
    Transfer* Start(HttpRequest& request) {
        auto t = std::make_unique<Transfer>();
        t->id = nextId++;
        t->cap = limits.maxResponseBytes;
        Transfer* raw = t.get();
        // Listed before the checks, so that a refused request is also found and delivered by Poll.
        transfers.push_back(std::move(t));

        if (!Ready()) {
            raw->refused = curlError;
            return raw;
        }
        std::string error;
        if (!CheckUrl(*curl, request.url, error)) {
            raw->refused = error;
            return raw;
        }
        // Only Put carries JSON here; a body built by PostForm is already plain ASCII through
        // percent-encoding.
        if (request.method == HttpRequest::Method::Put && !IsValidUtf8(request.body)) {
            raw->refused = "the JSON body is not valid UTF-8";
            return raw;
        }
        // A line break in the token would end the header line and turn the rest into further
        // headers.
        if (HasControlCharacter(request.bearerToken)) {
            raw->refused = "the bearer token holds a control character";
            return raw;
        }
        CURL* e = curl->easyInit();
        if (!e) {
            raw->refused = "out of memory";
            return raw;
        }
        // Set together with `easy`, since the destructor cleans up through this pointer.
        raw->curl = curl;
        raw->easy = e;
        curl->easySetopt(e, CURLOPT_URL, request.url.c_str());
        curl->easySetopt(e, CURLOPT_PROTOCOLS_STR, kAllowed);
        curl->easySetopt(e, CURLOPT_REDIR_PROTOCOLS_STR, kAllowed);
        curl->easySetopt(e, CURLOPT_FOLLOWLOCATION, 1L);
        // With the default limit of 5, a sixth redirect ends the transfer and ResponseOf reports
        // too many redirects.
        curl->easySetopt(e, CURLOPT_MAXREDIRS, static_cast<long>(limits.maxRedirects));
        // easySetopt is variadic and reads a long for these options, so the int limits must be
        // cast.
        curl->easySetopt(e, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(limits.connectTimeoutMs));
        curl->easySetopt(e, CURLOPT_TIMEOUT_MS, static_cast<long>(limits.totalTimeoutMs));
        curl->easySetopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
        curl->easySetopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
        // Stops curl from using signals for its timeouts, which would affect the whole process.
        curl->easySetopt(e, CURLOPT_NOSIGNAL, 1L);
        curl->easySetopt(e, CURLOPT_NOPROXY,
                         "localhost,127.0.0.1,::1");      // loopback never goes through a proxy
        curl->easySetopt(e, CURLOPT_ACCEPT_ENCODING, ""); // the cap counts decoded bytes
        // Ends the transfer early when the server announces a size above the cap; OnData covers
        // responses that announce none.
        curl->easySetopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(raw->cap));
        curl->easySetopt(e, CURLOPT_USERAGENT, "torvik");
        curl->easySetopt(e, CURLOPT_WRITEFUNCTION, &Impl::OnData);
        curl->easySetopt(e, CURLOPT_WRITEDATA, raw);
        curl->easySetopt(e, CURLOPT_ERRORBUFFER, raw->errors);
        // Lets Poll get from a finished easy handle back to its Transfer.
        curl->easySetopt(e, CURLOPT_PRIVATE, raw);
        if (request.method != HttpRequest::Method::Get) {
            // The post fields set below make this a POST with a body; this option replaces only
            // the method word.
            if (request.method == HttpRequest::Method::Put) curl->easySetopt(e, CURLOPT_CUSTOMREQUEST, "PUT");
            // The size must be set before COPYPOSTFIELDS: otherwise curl measures the body as a C
            // string and stops at its first zero byte. Curl has to copy the body because the
            // request is gone once Send or Fetch returns.
            curl->easySetopt(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.body.size()));
            curl->easySetopt(e, CURLOPT_COPYPOSTFIELDS, request.body.c_str());
            std::string type = "Content-Type: " + request.contentType;
            raw->headers = curl->slistAppend(raw->headers, type.c_str());
            raw->headers = curl->slistAppend(raw->headers, "Expect:"); // no 100-continue round trip
        }
        if (!request.bearerToken.empty()) {
            // curl keeps a custom Authorization header from redirect targets on other hosts.
            std::string auth = "Authorization: Bearer " + request.bearerToken;
            raw->headers = curl->slistAppend(raw->headers, auth.c_str());
        }
        // Curl does not copy this list, so it stays in the Transfer until the easy handle is
        // cleaned up.
        if (raw->headers) curl->easySetopt(e, CURLOPT_HTTPHEADER, raw->headers);
        // On failure the easy handle still belongs to the Transfer, and `inMulti` stays false so
        // that Detach leaves it alone.
        if (curl->multiAddHandle(multi, e) != CURLM_OK) {
            raw->refused = "the request could not be started";
            return raw;
        }
        raw->inMulti = true;
        return raw;
    }

    // Moves the received body out, so it can be called only once per transfer.
    HttpResponse ResponseOf(Transfer& t) const {
        HttpResponse r;
        // Leaves before any curl call, because a refused transfer may have neither an easy handle
        // nor a loaded library.
        if (!t.refused.empty()) {
            r.error = t.refused;
            return r;
        }
        long status = 0;
        curl->easyGetinfo(t.easy, CURLINFO_RESPONSE_CODE, &status);
        r.status = static_cast<int>(status);
        r.body = std::move(t.received);
        const std::string detail = t.errors[0] ? std::string(": ") + t.errors : std::string();
        // Tested first, so that the abort from OnData is not reported as a write error. The
        // cut-off body is dropped here; the other failures keep what arrived.
        if (t.tooLarge || t.result == CURLE_FILESIZE_EXCEEDED) {
            r.error = "the response is larger than " + std::to_string(t.cap) + " bytes";
            r.body.clear();
        } else if (t.result == CURLE_OPERATION_TIMEDOUT) {
            r.error = "timed out" + detail;
        } else if (t.result == CURLE_UNSUPPORTED_PROTOCOL) {
            // The first address was checked before sending, so this is where a redirect led.
            r.error = "refused redirect: only http and https are allowed" + detail;
        } else if (t.result == CURLE_TOO_MANY_REDIRECTS) {
            r.error = "too many redirects";
        } else if (t.result != CURLE_OK) {
            r.error = std::string(curl->easyStrerror(t.result)) + detail;
        } else if (status < 200 || status > 299) {
            // The transfer itself worked, so the body stays: a 404 gives ok false, status 404, the
            // error "HTTP 404" and the page's text.
            r.error = "HTTP " + std::to_string(status);
        } else {
            r.ok = true;
        }
        return r;
    }

    void Poll() {
        // Requests whose owner or waiting step went away are dropped before any more traffic.
        for (auto& t : transfers)
            if (t->Abandoned()) Detach(*t);
        // Runs after the loop above because destroying a Transfer does not take its handle out of
        // the multi handle.
        transfers.erase(
            std::remove_if(transfers.begin(), transfers.end(), [](const auto& t) { return t->Abandoned(); }),
            transfers.end());

        int running = 0;
        int left = 0;
        // Does not wait for the network; OnData runs inside this call. Without a multi handle the
        // list holds only refused requests, which are still delivered below.
        if (multi) curl->multiPerform(multi, &running);
        // A message is valid only until its handle is removed, so this loop just notes results and
        // leaves detaching for later.
        while (CURLMsg* msg = multi ? curl->multiInfoRead(multi, &left) : nullptr) {
            if (msg->msg != CURLMSG_DONE) continue;
            Transfer* t = nullptr;
            curl->easyGetinfo(msg->easy_handle, CURLINFO_PRIVATE, &t);
            if (!t) continue;
            t->result = msg->data.result;
            t->finished = true;
        }

        completed.clear();
        for (auto& t : transfers)
            if (t->finished || !t->refused.empty()) {
                Detach(*t);
                completed.push_back(std::move(t));
            }
        if (completed.empty()) return;
        // The moves above left null entries behind. Both vectors keep their order, so results are
        // delivered in the order the requests were started.
        transfers.erase(std::remove(transfers.begin(), transfers.end(), nullptr), transfers.end());

        // Callbacks last: they may start or cancel requests.
        for (auto& t : completed) {
            // Tested again for each transfer, because an earlier callback in this loop may have
            // destroyed this one's owner or ended its step.
            if (t->Abandoned()) continue;
            HttpResponse r = ResponseOf(*t);
            if (t->awaited) {
                if (auto w = t->wait.lock()) {
                    w->response = std::move(r);
                    // The step is not resumed here: its wake condition reads this flag on a later
                    // check.
                    w->done = true;
                }
                continue;
            }
            if (!t->done) continue;
            // The owner can be any Object; one that is not a Component gives null here.
            auto* component = dynamic_cast<Component*>(t->owner.Get());
            Engine::Guard(component, "HTTP callback", [&] { t->done(r); });
        }
        completed.clear();
    }
};

HttpClient::HttpClient(Engine&) : impl_(std::make_unique<Impl>()) {}

// Easy handles must leave the multi handle before it is cleaned up, so Shutdown comes first.
// Calling it again after an earlier Shutdown finds an empty list.
HttpClient::~HttpClient() {
    Shutdown();
    if (impl_->multi) impl_->curl->multiCleanup(impl_->multi);
}

// Pending requests are dropped without calling their callbacks.
void HttpClient::Shutdown() {
    for (auto& t : impl_->transfers)
        impl_->Detach(*t);
    impl_->transfers.clear();
}

// The id is non-zero even for a refused request; the refusal arrives through `done`.
HttpRequestId HttpClient::Send(HttpRequest request, Object& owner, HttpCallback done) {
    Impl::Transfer* t = impl_->Start(request);
    t->hasOwner = true;
    t->owner.Reset(&owner);
    t->done = std::move(done);
    return {t->id};
}

// The awaiter takes the strong reference and the transfer a weak one, so an awaiter thrown away
// without being awaited lets the next Poll drop the request.
HttpAwaiter HttpClient::Fetch(HttpRequest request) {
    auto wait = std::make_shared<detail::HttpWait>();
    Impl::Transfer* t = impl_->Start(request);
    t->awaited = true;
    t->wait = wait;
    return HttpAwaiter(std::move(wait));
}

void HttpClient::Cancel(HttpRequestId id) {
    auto& ts = impl_->transfers;
    auto it = std::find_if(ts.begin(), ts.end(), [&](const auto& t) { return t->id == id.id; });
    // An id that is no longer listed, or the zero id, is ignored.
    if (it == ts.end()) return;
    impl_->Detach(**it);
    ts.erase(it);
}

// Also counts refused requests that wait for delivery and abandoned ones that Poll has yet to
// drop.
int HttpClient::InFlight() const {
    return static_cast<int>(impl_->transfers.size());
}

const HttpLimits& HttpClient::Limits() const {
    return impl_->limits;
}
void HttpClient::Limits(HttpLimits limits) {
    impl_->limits = limits;
}

void HttpClient::BeginFrame() {
    if (!impl_->transfers.empty()) impl_->Poll();
}

} // namespace Host
