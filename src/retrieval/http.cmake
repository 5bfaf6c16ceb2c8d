target_sources(vindrosk_core PRIVATE ${CMAKE_CURRENT_LIST_DIR}/HttpGetPage.cpp
                                     ${CMAKE_CURRENT_LIST_DIR}/HttpResponseParser.cpp
                                     ${CMAKE_CURRENT_LIST_DIR}/CurlApi.cpp)
