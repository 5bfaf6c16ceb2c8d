// SPDX-License-Identifier: GPL-3.0-or-later
// A real TLS server for the tests of https: Debian's `openssl s_server`, started on a free
// port of 127.0.0.1 with certificates made for the test in a temporary folder, serving one
// response. The server process is ended when the object goes, and the system ends it too
// should the test process die first.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <sys/types.h>
#include <vector>

/// Certificates made with the openssl program in a fresh temporary folder, removed again when
/// the object goes: a test CA, two server certificates it signed, and a self-signed one.
class TestCertificates {
public:
    /// A certificate and its private key, both PEM files.
    struct Pair {
        std::string certificateFile;
        std::string keyFile;
    };

    /// Makes the certificates; throws std::runtime_error when openssl fails.
    TestCertificates();
    ~TestCertificates();
    TestCertificates(const TestCertificates&) = delete;
    TestCertificates& operator=(const TestCertificates&) = delete;

    /// The test CA's certificate, a trust store of one.
    [[nodiscard]] std::string caFile() const;
    /// Signed by the test CA for 127.0.0.1 and localhost.
    [[nodiscard]] const Pair& rightName() const { return right; }
    /// Signed by the test CA for another name only (wrong.invalid).
    [[nodiscard]] const Pair& wrongName() const { return wrong; }
    /// Signed by its own key, for 127.0.0.1 and localhost.
    [[nodiscard]] const Pair& selfSigned() const { return self; }

private:
    /// Runs openssl with the arguments in the folder; throws when it fails.
    void openssl(const std::vector<std::string>& arguments) const;
    Pair serverPair(const std::string& name, const std::string& alternativeNames) const;

    std::filesystem::path folder;
    Pair right;
    Pair wrong;
    Pair self;
};

class TlsTestServer {
public:
    /// Starts `openssl s_server` with the certificate, answering every request with the
    /// response (status line, headers and body exactly as given); returns once it accepts
    /// connections. Throws std::runtime_error when it cannot be started.
    TlsTestServer(const TestCertificates::Pair& certificate, const std::string& response);
    ~TlsTestServer();
    TlsTestServer(const TlsTestServer&) = delete;
    TlsTestServer& operator=(const TlsTestServer&) = delete;

    [[nodiscard]] std::uint16_t port() const { return listenPort; }
    /// "https://127.0.0.1:<port>".
    [[nodiscard]] std::string baseAddress() const;
    /// The path under which the response is served, "/page".
    [[nodiscard]] static std::string pagePath() { return "/page"; }

private:
    bool start(const TestCertificates::Pair& certificate);
    void stop();

    std::filesystem::path folder;
    std::uint16_t listenPort = 0;
    pid_t process = -1;
};
