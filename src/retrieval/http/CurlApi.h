// SPDX-License-Identifier: GPL-3.0-or-later
// libcurl, loaded when the first fetch needs it rather than when the program starts: a
// program that reads a page from a file, or only shows its version, never maps the library
// and the thirty-odd libraries it depends on.
#pragma once

#include <curl/curl.h>

#include <string>

/// The libcurl entry points the HTTP client calls, each of the type of its declaration in
/// <curl/curl.h>.
struct CurlApi {
    decltype(&curl_global_init) global_init = nullptr;
    decltype(&curl_global_cleanup) global_cleanup = nullptr;
    decltype(&curl_free) free = nullptr;
    decltype(&curl_slist_append) slist_append = nullptr;
    decltype(&curl_slist_free_all) slist_free_all = nullptr;
    decltype(&curl_easy_init) easy_init = nullptr;
    decltype(&curl_easy_cleanup) easy_cleanup = nullptr;
    decltype(&curl_easy_setopt) easy_setopt = nullptr;
    decltype(&curl_easy_perform) easy_perform = nullptr;
    decltype(&curl_easy_getinfo) easy_getinfo = nullptr;
    decltype(&curl_easy_send) easy_send = nullptr;
    decltype(&curl_easy_recv) easy_recv = nullptr;
    decltype(&curl_easy_strerror) easy_strerror = nullptr;
    decltype(&curl_url) url = nullptr;
    decltype(&curl_url_cleanup) url_cleanup = nullptr;
    decltype(&curl_url_get) url_get = nullptr;
    decltype(&curl_url_set) url_set = nullptr;
    decltype(&curl_url_strerror) url_strerror = nullptr;
};

/// The versioned name of the library loaded.
inline constexpr const char* CurlLibraryName = "libcurl.so.4";

/// Loads a libcurl by the given file name and looks up every entry point. The library stays
/// loaded for the rest of the program.
///
/// @param[in] libraryName the name given to dlopen().
/// @param[out] api the entry points, when the result is true.
/// @param[out] errorText why the library could not be loaded, when the result is false.
[[nodiscard]] bool LoadCurlApi(const char* libraryName, CurlApi& api, std::string& errorText);

/// libcurl, loaded from CurlLibraryName on the first call and initialised (curl_global_init)
/// on the first call after the start or after ReleaseCurl(); thread-safe.
/// @throws NetworkError "The HTTP library libcurl.so.4 could not be loaded: ..." when it
///   cannot be loaded (and on every later call), and "The HTTP library could not be
///   initialised." when it cannot be initialised.
[[nodiscard]] const CurlApi& Curl();

/// Undoes the initialisation of Curl() when it happened (curl_global_cleanup); the library
/// stays loaded.
void ReleaseCurl();
