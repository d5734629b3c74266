/*
 * Checks that libcurl is loaded by name at run time, and that a failure gives a null pointer and
 * an error text instead of an incomplete set of functions. Open() tries the library it is given,
 * while Get() hands out one shared instance.
 */
#include "host/net/detail/curl_library.hpp"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace {

struct MissingCase {
    const char* soname;
    const char* says; // part of the error
    friend void PrintTo(const MissingCase& c, std::ostream* os) { *os << c.soname; }
};

class CurlLibraryMissing : public testing::TestWithParam<MissingCase> {};

// A library that is not there, or is not libcurl, gives no functions and says which and why.
TEST_P(CurlLibraryMissing, IsReportedWithTheLibraryAndTheReason) {
    std::string error;
    EXPECT_EQ(Host::detail::CurlLibrary::Open(GetParam().soname, error), nullptr);
    EXPECT_NE(error.find(std::string("the network library ") + GetParam().soname), std::string::npos) << error;
    EXPECT_NE(error.find(GetParam().says), std::string::npos) << error;
}

// The two rows fail at different points: the first has no file to load, the second is a real
// library that loads but lacks libcurl's functions.
INSTANTIATE_TEST_SUITE_P(Libraries, CurlLibraryMissing,
                         testing::Values(MissingCase{"libno-such-curl.so.9", "could not be loaded"},
                                         MissingCase{"libm.so.6", "has no curl_global_init"}));

TEST(CurlLibrary, TheInstalledLibraryGivesEveryFunction) {
    std::string error;
    const Host::detail::CurlLibrary* curl = Host::detail::CurlLibrary::Get(error);
    ASSERT_NE(curl, nullptr) << error;
    EXPECT_EQ(error, "");
    EXPECT_STREQ(curl->easyStrerror(CURLE_OK), "No error");
    EXPECT_EQ(Host::detail::CurlLibrary::Get(error), curl); // loaded once
}

} // namespace
