// SPDX-License-Identifier: GPL-3.0-or-later
#include "retrieval/http/CurlApi.h"

#include "retrieval/http/NetworkError.h"

#include <dlfcn.h>

#include <mutex>

namespace {

// Function is deduced from the CurlApi member passed in, so each pointer gets its declared type.
// On failure the member is left as it was.
template <typename Function>
bool lookUp(void* library, const char* name, Function& function, std::string& errorText) {
    void* const symbol = ::dlsym(library, name);
    if (symbol == nullptr) {
        errorText = std::string("the entry point ") + name + " is missing";
        return false;
    }
    function = reinterpret_cast<Function>(symbol); // NOLINT: the dlsym idiom
    return true;
}

// What Curl() and ReleaseCurl() share, read and changed under the mutex. Loading is tried once,
// while initialised can go back and forth.
struct LoadedCurl {
    std::mutex mutex;
    bool loadTried = false;
    bool loaded = false;
    bool initialised = false;
    CurlApi api;
    // Kept so that every call after a failed load throws the same message without trying again.
    std::string failure;
};

LoadedCurl& loadedCurl() {
    static LoadedCurl loaded;
    return loaded;
}

} // namespace

bool LoadCurlApi(const char* libraryName, CurlApi& api, std::string& errorText) {
    // RTLD_NOW makes unresolved functions fail here and not in the middle of a fetch; RTLD_LOCAL
    // keeps the library's symbols from resolving those of libraries loaded later.
    void* const library = ::dlopen(libraryName, RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr) {
        // Read once into a variable, because dlerror() clears its message when called.
        const char* const reason = ::dlerror();
        errorText = reason != nullptr ? reason : "dlopen failed";
        return false;
    }
    // Filled apart from the caller's table, so that api is never left half filled.
    CurlApi loaded;
    // The chain stops at the first name not found, which is the one errorText tells of.
    const bool found = lookUp(library, "curl_global_init", loaded.global_init, errorText)
        && lookUp(library, "curl_global_cleanup", loaded.global_cleanup, errorText)
        && lookUp(library, "curl_free", loaded.free, errorText)
        && lookUp(library, "curl_slist_append", loaded.slist_append, errorText)
        && lookUp(library, "curl_slist_free_all", loaded.slist_free_all, errorText)
        && lookUp(library, "curl_easy_init", loaded.easy_init, errorText)
        && lookUp(library, "curl_easy_cleanup", loaded.easy_cleanup, errorText)
        && lookUp(library, "curl_easy_setopt", loaded.easy_setopt, errorText)
        && lookUp(library, "curl_easy_perform", loaded.easy_perform, errorText)
        && lookUp(library, "curl_easy_getinfo", loaded.easy_getinfo, errorText)
        && lookUp(library, "curl_easy_send", loaded.easy_send, errorText)
        && lookUp(library, "curl_easy_recv", loaded.easy_recv, errorText)
        && lookUp(library, "curl_easy_strerror", loaded.easy_strerror, errorText)
        && lookUp(library, "curl_url", loaded.url, errorText)
        && lookUp(library, "curl_url_cleanup", loaded.url_cleanup, errorText)
        && lookUp(library, "curl_url_get", loaded.url_get, errorText)
        && lookUp(library, "curl_url_set", loaded.url_set, errorText)
        && lookUp(library, "curl_url_strerror", loaded.url_strerror, errorText);
    if (!found) {
        ::dlclose(library);
        return false;
    }
    // The handle is dropped without dlclose(), so the pointers stay valid until the program ends.
    api = loaded;
    return true;
}

// The lock covers loading and initialising only; calls made through the returned table run outside
// it.
const CurlApi& Curl() {
    LoadedCurl& loaded = loadedCurl();
    const std::lock_guard<std::mutex> lock(loaded.mutex);
    if (!loaded.loadTried) {
        loaded.loadTried = true;
        std::string errorText;
        loaded.loaded = LoadCurlApi(CurlLibraryName, loaded.api, errorText);
        if (!loaded.loaded)
            loaded.failure = std::string("The HTTP library ") + CurlLibraryName
                + " could not be loaded: " + errorText;
    }
    if (!loaded.loaded)
        throw NetworkError(loaded.failure);
    if (!loaded.initialised) {
        // A failure here leaves initialised false, so unlike a failed load it is tried again on
        // the next call.
        if (loaded.api.global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK)
            throw NetworkError("The HTTP library could not be initialised.");
        loaded.initialised = true;
    }
    return loaded.api;
}

// The mutex does not wait for calls already running through the table, so fetches must have ended
// first. A later Curl() initialises again.
void ReleaseCurl() {
    LoadedCurl& loaded = loadedCurl();
    const std::lock_guard<std::mutex> lock(loaded.mutex);
    // Without a successful initialisation there is nothing to undo, and global_cleanup may still
    // be null.
    if (loaded.initialised) {
        loaded.api.global_cleanup();
        loaded.initialised = false;
    }
}
