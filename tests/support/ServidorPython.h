#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>

namespace dolvero::test {

// Starts a test server written in Python (/usr/bin/python3 -c script
// arguments...), its errors discarded, and waits for the port it prints on
// its first line: 0 when it did not start within 20 seconds.
int iniciaServidorPython(QProcess &processo, const QString &script, const QStringList &argumentos);

// Holds a fixed port machine-wide for the object's life, by an flock() on
// /tmp/dolvero-porta-<port>.lock, so that two test processes never try to
// listen there at once (nothing is held for port 0). Raises when the lock
// cannot be taken.
class TravaPorta
{
public:
    explicit TravaPorta(int porta);
    ~TravaPorta();
    TravaPorta(const TravaPorta &) = delete;
    TravaPorta &operator=(const TravaPorta &) = delete;

private:
    int arquivo_ = -1;
};

} // namespace dolvero::test
