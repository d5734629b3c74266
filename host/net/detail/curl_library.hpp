#pragma once
#include <curl/curl.h>

#include <memory>
#include <string>

namespace Host::detail {

// The libcurl functions the HTTP client calls, looked up in the shared library when the first
// request starts: a program that sends nothing never maps libcurl and the thirty-odd libraries
// it brings (TLS, name lookup, compression), which would otherwise be a good part of start-up.
struct CurlLibrary {
    static constexpr const char* kSoname = "libcurl.so.4";

    decltype(&::curl_global_init) globalInit = nullptr;
    decltype(&::curl_url) url = nullptr;
    decltype(&::curl_url_set) urlSet = nullptr;
    decltype(&::curl_url_get) urlGet = nullptr;
    decltype(&::curl_url_cleanup) urlCleanup = nullptr;
    decltype(&::curl_free) free = nullptr;
    decltype(&::curl_easy_init) easyInit = nullptr;
    decltype(&::curl_easy_setopt) easySetopt = nullptr;
    decltype(&::curl_easy_getinfo) easyGetinfo = nullptr;
    decltype(&::curl_easy_cleanup) easyCleanup = nullptr;
    decltype(&::curl_easy_strerror) easyStrerror = nullptr;
    decltype(&::curl_slist_append) slistAppend = nullptr;
    decltype(&::curl_slist_free_all) slistFreeAll = nullptr;
    decltype(&::curl_multi_init) multiInit = nullptr;
    decltype(&::curl_multi_cleanup) multiCleanup = nullptr;
    decltype(&::curl_multi_add_handle) multiAddHandle = nullptr;
    decltype(&::curl_multi_remove_handle) multiRemoveHandle = nullptr;
    decltype(&::curl_multi_perform) multiPerform = nullptr;
    decltype(&::curl_multi_info_read) multiInfoRead = nullptr;

    // The process's libcurl, opened and initialised once (thread-safe); null when it could not
    // be loaded, `error` then saying why. Later calls give the same result.
    static const CurlLibrary* Get(std::string& error);
    // Opens `soname` and looks up every function: null, with `error` naming the library and
    // what failed, when the library or one of its functions is missing. A library that opened
    // stays loaded for the life of the process.
    static std::unique_ptr<const CurlLibrary> Open(const char* soname, std::string& error);
};

} // namespace Host::detail
