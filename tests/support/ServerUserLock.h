#pragma once

#include <QString>

namespace dolvero::test {

// The application user (USUARIO) of the test server is one for every test
// process on the machine: of this test run and of any other run using the
// same server. A test that needs the user to exist holds this lock shared for
// its whole duration; a test that removes or recreates the user holds it
// exclusive, so that no test relying on the user runs meanwhile.
//
// The lock is an flock() on ".usuario.lock" in DOLVERO_TEST_SERVER_DIR, so it
// goes with the process if a test dies. The holders of one process count
// together: inside an exclusive holder, shared ones cost nothing (a server
// copy of the shop database in a test that recreates the user), and an
// exclusive holder made inside a shared one waits for the shared holders of
// the other processes to end.
class ServerUserLock
{
public:
    enum class Mode { Shared, Exclusive };

    explicit ServerUserLock(Mode mode);
    ~ServerUserLock();
    ServerUserLock(const ServerUserLock &) = delete;
    ServerUserLock &operator=(const ServerUserLock &) = delete;

    static QString filePath();

private:
    Mode m_mode;
};

} // namespace dolvero::test
