// SPDX-License-Identifier: GPL-3.0-or-later
#include "TlsTestServer.h"

#include <arpa/inet.h>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <fstream>
#include <netinet/in.h>
#include <spawn.h>
#include <stdexcept>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

// Makes short-lived certificates with the openssl program and runs `openssl s_server` with them as
// a child process. TestCertificates creates its CA first, then the two pairs signed by it and a
// self-signed one, each through separate openssl runs in one temporary folder. TlsTestServer puts
// the response into a folder of its own, picks a free port, forks the server and polls until the
// port accepts a connection. The child opens the certificate files by path, so the
// TestCertificates object must live at least until the server has started.
extern char** environ;

namespace fs = std::filesystem;

namespace {

// How long the server is given to start listening.
constexpr std::chrono::seconds StartWait{10};
// Elliptic-curve keys are made in milliseconds, RSA keys take much longer.
const std::vector<std::string> NewKey
    = {"-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes"};

// mkdtemp overwrites the six X in place, hence the writable string, and creates the folder for the
// current user only. The unique name keeps parallel test runs apart.
fs::path makeTemporaryFolder(const char* prefix) {
    std::string pattern = (fs::temp_directory_path() / (std::string(prefix) + "XXXXXX")).string();
    if (mkdtemp(pattern.data()) == nullptr)
        throw std::runtime_error("cannot make a temporary folder, errno " + std::to_string(errno));
    return pattern;
}

// The pointers lead into the caller's strings, which must stay alive and unchanged until the
// program has been started. The closing null pointer is how exec finds the end of the list.
std::vector<char*> argumentVector(std::vector<std::string>& arguments) {
    std::vector<char*> argv;
    for (std::string& argument : arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    return argv;
}

/// A port on 127.0.0.1 that was free a moment ago.
std::uint16_t freeLoopbackPort() {
    const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    // The port stays zero, which asks the kernel to choose a free one; getsockname then tells
    // which it was.
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (fd < 0 || bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0
        || getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        if (fd >= 0)
            close(fd);
        throw std::runtime_error("cannot find a free port, errno " + std::to_string(errno));
    }
    // The port has to be released before openssl can bind it.
    close(fd);
    return ntohs(address.sin_port);
}

// Tells whether something listens on the port, by connecting and closing again without a TLS
// handshake.
bool accepts(std::uint16_t port) {
    const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    const bool connected
        = connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    close(fd);
    return connected;
}

} // namespace

TestCertificates::TestCertificates() : folder(makeTemporaryFolder("vindrosk-certificates-")) {
    // The destructor does not run when the constructor throws, so a failed openssl run has to
    // remove the folder here.
    try {
        std::vector<std::string> ca = {"req", "-x509"};
        ca.insert(ca.end(), NewKey.begin(), NewKey.end());
        ca.insert(ca.end(),
                  {"-keyout", "ca.key", "-out", "ca.pem", "-days", "2", "-subj",
                   "/CN=Vindrosk test CA", "-addext", "basicConstraints=critical,CA:TRUE",
                   "-addext", "keyUsage=critical,keyCertSign,cRLSign"});
        openssl(ca);
        // Both pairs need ca.pem and ca.key from the run above. They are signed in the same way
        // and differ in their names, so a client that accepts one and refuses the other does so by
        // its name check.
        right = serverPair("right", "IP:127.0.0.1,DNS:localhost");
        wrong = serverPair("wrong", "DNS:wrong.invalid");

        // This one carries the right names but no signature of the CA, which leaves trust as the
        // reason to refuse it.
        std::vector<std::string> selfSigned = {"req", "-x509"};
        selfSigned.insert(selfSigned.end(), NewKey.begin(), NewKey.end());
        selfSigned.insert(selfSigned.end(),
                          {"-keyout", "self.key", "-out", "self.pem", "-days", "2", "-subj",
                           "/CN=127.0.0.1", "-addext",
                           "subjectAltName=IP:127.0.0.1,DNS:localhost"});
        openssl(selfSigned);
        // The folder is part of the paths because the server runs in a different working folder.
        self = {(folder / "self.pem").string(), (folder / "self.key").string()};
    } catch (...) {
        fs::remove_all(folder);
        throw;
    }
}

TestCertificates::~TestCertificates() {
    // With an error code remove_all reports a failure instead of throwing, which must not happen
    // in a destructor.
    std::error_code ignored;
    fs::remove_all(folder, ignored);
}

std::string TestCertificates::caFile() const {
    return (folder / "ca.pem").string();
}

TestCertificates::Pair TestCertificates::serverPair(const std::string& name,
                                                    const std::string& alternativeNames) const {
    // The temporary stream is closed at the end of this statement, so the file is complete before
    // openssl reads it.
    std::ofstream(folder / (name + ".ext")) << "subjectAltName=" << alternativeNames << "\n"
                                            << "basicConstraints=CA:FALSE\n"
                                            << "extendedKeyUsage=serverAuth\n";
    std::vector<std::string> request = {"req"};
    request.insert(request.end(), NewKey.begin(), NewKey.end());
    request.insert(request.end(),
                   {"-keyout", name + ".key", "-out", name + ".csr", "-subj", "/CN=" + name});
    openssl(request);
    // The extensions are given at signing, as `x509 -req` does not take them over from the request
    // by default.
    openssl({"x509", "-req", "-in", name + ".csr", "-CA", "ca.pem", "-CAkey", "ca.key",
             "-CAcreateserial", "-days", "2", "-extfile", name + ".ext", "-out", name + ".pem"});
    return {(folder / (name + ".pem")).string(), (folder / (name + ".key")).string()};
}

void TestCertificates::openssl(const std::vector<std::string>& arguments) const {
    std::vector<std::string> all = {"openssl"};
    all.insert(all.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv = argumentVector(all);
    const std::string log = (folder / "openssl.log").string();
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The actions run in the child in the order they are added: error output is joined to the log
    // only after descriptor 1 has been opened on it, and the change of folder makes the relative
    // file names in the arguments work.
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
    pid_t pid = 0;
    const int spawned = posix_spawnp(&pid, "openssl", &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    // The child is waited for only if it was spawned; an end by a signal counts as a failure like
    // a nonzero exit status.
    if (spawned != 0 || waitpid(pid, &status, 0) != pid || !WIFEXITED(status)
        || WEXITSTATUS(status) != 0) {
        std::ifstream in(log);
        // Every run appends to the same log, so the message also holds the output of earlier runs
        // in this folder.
        const std::string output((std::istreambuf_iterator<char>(in)),
                                 std::istreambuf_iterator<char>());
        throw std::runtime_error("openssl " + arguments.front() + " failed: " + output);
    }
}

TlsTestServer::TlsTestServer(const TestCertificates::Pair& certificate, const std::string& response)
    : folder(makeTemporaryFolder("vindrosk-tls-server-")) {
    // In its -HTTP mode the server answers "GET /page" with the file "page" as it stands.
    std::ofstream(folder / pagePath().substr(1), std::ios::binary) << response;
    // The port may be taken by someone else between the look-up and the start: try again.
    for (int attempt = 0; attempt < 5; ++attempt) {
        // Each attempt looks up a new port.
        if (start(certificate))
            return;
    }
    fs::remove_all(folder);
    throw std::runtime_error("openssl s_server did not start");
}

TlsTestServer::~TlsTestServer() {
    // The server works in this folder and logs to it, so it is ended before the folder is removed.
    stop();
    std::error_code ignored;
    fs::remove_all(folder, ignored);
}

std::string TlsTestServer::baseAddress() const {
    return "https://127.0.0.1:" + std::to_string(listenPort);
}

bool TlsTestServer::start(const TestCertificates::Pair& certificate) {
    listenPort = freeLoopbackPort();
    std::vector<std::string> arguments = {"openssl", "s_server",
                                          "-quiet",  "-HTTP",
                                          "-accept", "127.0.0.1:" + std::to_string(listenPort),
                                          "-cert",   certificate.certificateFile,
                                          "-key",    certificate.keyFile};
    // Everything that allocates is prepared before the fork: in the child, a lock held by another
    // thread of the test at that moment would never be released.
    std::vector<char*> argv = argumentVector(arguments);
    const std::string log = (folder / "s_server.log").string();
    const pid_t parent = getpid();
    process = fork();
    if (process < 0)
        throw std::runtime_error("fork failed, errno " + std::to_string(errno));
    if (process == 0) {
        // Only calls that are safe between fork and exec. The server dies with the test.
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        // If the parent ended before prctl took effect, its death signal would never arrive; a
        // changed parent process gives that away.
        if (getppid() != parent)
            _exit(127);
        const int in = open("/dev/null", O_RDONLY);
        const int out = open(log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
        if (in < 0 || out < 0 || dup2(in, 0) < 0 || dup2(out, 1) < 0 || dup2(out, 2) < 0
            || chdir(folder.c_str()) != 0)
            _exit(127);
        // Returns only on failure. _exit then leaves the buffers and exit handlers inherited from
        // the test alone, and the parent sees the child end.
        execvp("openssl", argv.data());
        _exit(127);
    }
    const auto giveUp = std::chrono::steady_clock::now() + StartWait;
    while (std::chrono::steady_clock::now() < giveUp) {
        int status = 0;
        // Checked before the port, because a foreign process holding the port would accept
        // connections too. The process is reaped here, so its number is cleared to keep stop()
        // from signalling it later.
        if (waitpid(process, &status, WNOHANG) == process) {
            process = -1;
            return false; // it ended at once, most likely because the port was taken
        }
        if (accepts(listenPort))
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    stop();
    return false;
}

// Does nothing without a child, which also keeps kill from getting 0 or -1, values that address
// whole groups of processes. Waiting after the signal reaps the child, and clearing the number
// makes a second call harmless.
void TlsTestServer::stop() {
    if (process <= 0)
        return;
    kill(process, SIGTERM);
    int status = 0;
    waitpid(process, &status, 0);
    process = -1;
}
