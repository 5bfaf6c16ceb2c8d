// SPDX-License-Identifier: GPL-3.0-or-later
#include "retrieval/http/CurlApi.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(CurlApiLoad, FindsEveryEntryPoint) {
    CurlApi api;
    std::string errorText;
    ASSERT_TRUE(LoadCurlApi(CurlLibraryName, api, errorText)) << errorText;
    EXPECT_NE(api.global_init, nullptr);
    EXPECT_NE(api.url_strerror, nullptr);
    // The loaded library works: its own message for a code.
    EXPECT_STREQ(api.easy_strerror(CURLE_OK), "No error");
}

struct MissingCase {
    const char* name;
    const char* libraryName;
    const char* inMessage;
};

const MissingCase missingCases[] = {
    {"NoSuchFile", "libvindrosk-no-such-library.so.4", "libvindrosk-no-such-library.so.4"},
    // A library that loads but is not libcurl.
    {"NotLibcurl", "libm.so.6", "curl_global_init is missing"},
};

class CurlApiMissing : public testing::TestWithParam<MissingCase> { };

TEST_P(CurlApiMissing, FailsWithReason) {
    CurlApi api;
    std::string errorText;
    EXPECT_FALSE(LoadCurlApi(GetParam().libraryName, api, errorText));
    EXPECT_NE(errorText.find(GetParam().inMessage), std::string::npos) << errorText;
    EXPECT_EQ(api.global_init, nullptr);
}

INSTANTIATE_TEST_SUITE_P(Table, CurlApiMissing, testing::ValuesIn(missingCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The program's libcurl can be released and taken again, as an HttpLibrary made after an
// earlier one has ended takes it.
TEST(CurlApiRelease, InitialisesAgainAfterRelease) {
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        const CurlApi& api = Curl();
        CURL* const handle = api.easy_init();
        ASSERT_NE(handle, nullptr);
        api.easy_cleanup(handle);
        ReleaseCurl();
    }
}

} // namespace
