vindrosk_add_test(http_tests SOURCES ${CMAKE_CURRENT_LIST_DIR}/HttpGetPageTest.cpp
                                     ${CMAKE_CURRENT_LIST_DIR}/HttpResponseParserTest.cpp)
