#pragma once

#include "common/processo/LogPrograma.h"

#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

namespace dolvero::test {

// The program's log as it is written during a test, one entry a line: a file
// of the test's own while the object lives.
class LogDoTeste
{
public:
    LogDoTeste() : anterior_(LogPrograma::defineArquivo(QDir(dir_.path()).filePath(QStringLiteral("teste.log")))) {}
    ~LogDoTeste() { LogPrograma::defineArquivo(anterior_); }
    LogDoTeste(const LogDoTeste &) = delete;
    LogDoTeste &operator=(const LogDoTeste &) = delete;

    QStringList linhas() const
    {
        QFile arquivo(LogPrograma::arquivo());
        if (!arquivo.open(QIODevice::ReadOnly))
            return {};
        return QString::fromUtf8(arquivo.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    }

private:
    QTemporaryDir dir_;
    QString anterior_;
};

} // namespace dolvero::test
