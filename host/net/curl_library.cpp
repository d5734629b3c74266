/*
 * Resolves libcurl's entry points at run time and hands out one process-wide table of them. Get
 * runs Open once, starts libcurl through the table just filled, and keeps either the table or the
 * failure text for later callers. Open gives a table back only when every lookup succeeded, so
 * whoever holds one can call through its pointers without null checks.
 */
#include "host/net/detail/curl_library.hpp"

#include <dlfcn.h>

#include <mutex>

namespace Host::detail {
namespace {

template <class Fn>
bool Find(void* handle, const char* name, Fn& fn, std::string& missing) {
    // The cast checks nothing: the name must be a C symbol whose signature is exactly Fn.
    fn = reinterpret_cast<Fn>(dlsym(handle, name));
    // Keeps the first failure only: with curl_url and curl_free both absent, the message names
    // curl_url.
    if (!fn && missing.empty()) missing = name;
    return fn != nullptr;
}

} // namespace

std::unique_ptr<const CurlLibrary> CurlLibrary::Open(const char* soname, std::string& error) {
    void* handle = dlopen(soname, RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        const char* why = dlerror();
        error = std::string("the network library ") + soname + " could not be loaded" + (why ? std::string(": ") + why : "");
        return nullptr;
    }
    auto lib = std::make_unique<CurlLibrary>();
    std::string missing;
    Find(handle, "curl_global_init", lib->globalInit, missing);
    Find(handle, "curl_url", lib->url, missing);
    Find(handle, "curl_url_set", lib->urlSet, missing);
    Find(handle, "curl_url_get", lib->urlGet, missing);
    Find(handle, "curl_url_cleanup", lib->urlCleanup, missing);
    Find(handle, "curl_free", lib->free, missing);
    Find(handle, "curl_easy_init", lib->easyInit, missing);
    Find(handle, "curl_easy_setopt", lib->easySetopt, missing);
    Find(handle, "curl_easy_getinfo", lib->easyGetinfo, missing);
    Find(handle, "curl_easy_cleanup", lib->easyCleanup, missing);
    Find(handle, "curl_easy_strerror", lib->easyStrerror, missing);
    Find(handle, "curl_slist_append", lib->slistAppend, missing);
    Find(handle, "curl_slist_free_all", lib->slistFreeAll, missing);
    Find(handle, "curl_multi_init", lib->multiInit, missing);
    Find(handle, "curl_multi_cleanup", lib->multiCleanup, missing);
    Find(handle, "curl_multi_add_handle", lib->multiAddHandle, missing);
    Find(handle, "curl_multi_remove_handle", lib->multiRemoveHandle, missing);
    Find(handle, "curl_multi_perform", lib->multiPerform, missing);
    Find(handle, "curl_multi_info_read", lib->multiInfoRead, missing);
    if (!missing.empty()) {
        // The partly filled table dies on return, so no pointer into the unmapped library outlives
        // this call.
        dlclose(handle);
        error = std::string("the network library ") + soname + " has no " + missing;
        return nullptr;
    }
    return lib;
}

const CurlLibrary* CurlLibrary::Get(std::string& error) {
    static std::once_flag once;
    static std::unique_ptr<const CurlLibrary> lib;
    static std::string loadError;
    std::call_once(once, [] {
        lib = Open(kSoname, loadError);
        // Runs inside call_once, so another thread calling Get waits until libcurl has started or
        // failed.
        if (lib && lib->globalInit(CURL_GLOBAL_DEFAULT) != CURLE_OK) {
            lib.reset();
            loadError = std::string("the network library ") + kSoname + " could not start";
        }
    });
    // `error` is left untouched on success.
    if (!lib) error = loadError;
    return lib.get();
}

} // namespace Host::detail
