#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QStringList>
#include <QtGlobal>

namespace dolvero::test {

inline QByteArray readBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

inline void writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(bytes);
}

// Every entry of a folder, hidden ones included: a leftover temporary file shows up here.
inline QStringList entries(const QString &folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

// Sets DOLVERO_DIR for one test and puts back what was there.
class DolveroDirGuard
{
public:
    explicit DolveroDirGuard(const QString &value)
        : had_(qEnvironmentVariableIsSet("DOLVERO_DIR")), old_(qgetenv("DOLVERO_DIR"))
    {
        qputenv("DOLVERO_DIR", QFile::encodeName(value));
    }
    ~DolveroDirGuard()
    {
        if (had_)
            qputenv("DOLVERO_DIR", old_);
        else
            qunsetenv("DOLVERO_DIR");
    }

private:
    bool had_;
    QByteArray old_;
};

} // namespace dolvero::test
