/*
 * Fetches one page from a fake server and checks that the body keeps its line end, the error stays
 * empty and one request arrived.
 */
#include "retrieval/HttpGetPage.h"

#include "support/FakeSpotServer.h"

#include <gtest/gtest.h>

namespace {
const HttpLibrary library;
}

TEST(HttpGetPage, FetchesBody) {
    FakeSpotServer server(FakeSpotServer::okResponse("hello\r\n"));
    std::string page, error;
    EXPECT_TRUE(HttpGetPage(server.baseAddress() + "/olddb?x=1", page, error));
    EXPECT_EQ(page, "hello\r\n");
    EXPECT_EQ(error, "");
    EXPECT_EQ(server.requestCount(), 1);
    std::cout << server.lastRequest();
}
