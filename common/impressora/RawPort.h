#pragma once

#include <QByteArrayView>
#include <QString>
#include <QStringView>

namespace dolvero {

// A printer port opened for raw output. Port names keep their Windows spellings in the
// INI files: "LPT1" is /dev/lp0, "LPT2" /dev/lp1, "COM1" /dev/ttyS0, "COM2" /dev/ttyS1 and
// so on (any letter case, an optional trailing ":"). Any other value is the path of a file,
// which is created or emptied when the port opens.
// Every failure throws PrintingError naming the port and the system's reason.
class RawPort {
public:
    // The device of a port name, or an empty text when the name is not a port name.
    static QString deviceFor(QStringView portName);
    // Where output for portName goes: its device, or the value itself as a path.
    static QString pathFor(const QString &portName);

    explicit RawPort(const QString &portName);
    ~RawPort();
    RawPort(const RawPort &) = delete;
    RawPort &operator=(const RawPort &) = delete;

    const QString &portName() const { return m_portName; }

    void write(QByteArrayView bytes);
    void close();

    // Whether the printer can take more: a serial line by its handshake line
    // (CTS). A parallel port, a file, a closed port or a line whose state
    // cannot be read counts as ready.
    bool isReady() const;

private:
    [[noreturn]] void fail(const QString &action, int error) const;

    QString m_portName;
    QString m_path;
    int m_fd = -1;
};

} // namespace dolvero
