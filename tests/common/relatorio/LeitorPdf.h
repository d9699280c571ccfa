#pragma once

// Reads back a PDF the reports wrote, with the tools of poppler-utils (the
// test packages of setup.sh install them).

#include <QProcess>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

namespace dolvero::test {

// The standard output of a poppler tool run over a file; a tool that is
// missing or fails fails the test.
inline QString saidaDe(const QString &ferramenta, const QStringList &argumentos)
{
    QProcess processo;
    processo.start(ferramenta, argumentos);
    if (!processo.waitForFinished(60000) || processo.exitStatus() != QProcess::NormalExit || processo.exitCode() != 0) {
        ADD_FAILURE() << ferramenta.toStdString() << " failed (./setup.sh test installs the tools): "
                      << processo.errorString().toStdString() << " "
                      << QString::fromLocal8Bit(processo.readAllStandardError()).toStdString();
        return {};
    }
    return QString::fromUtf8(processo.readAllStandardOutput());
}

// The text of each page of the file, in reading order; with `comoNaPagina`,
// in lines as they stand on the page (pdftotext -layout).
inline QStringList textoDasPaginas(const QString &arquivo, bool comoNaPagina = false)
{
    QStringList argumentos{QStringLiteral("-enc"), QStringLiteral("UTF-8"), arquivo, QStringLiteral("-")};
    if (comoNaPagina)
        argumentos.prepend(QStringLiteral("-layout"));
    QStringList paginas = saidaDe(QStringLiteral("pdftotext"), argumentos).split(QLatin1Char('\f'));
    if (!paginas.isEmpty() && paginas.last().trimmed().isEmpty())
        paginas.removeLast(); // after the last page's form feed
    return paginas;
}

// A line of pdfinfo ("Pages", "Page size"...), without its name.
inline QString informacaoPdf(const QString &arquivo, const QString &nome)
{
    for (const QString &linha : saidaDe(QStringLiteral("pdfinfo"), {arquivo}).split(QLatin1Char('\n'))) {
        if (linha.startsWith(nome + QLatin1Char(':')))
            return linha.mid(nome.size() + 1).trimmed();
    }
    return {};
}

// The names of the fonts the file embeds.
inline QString fontesPdf(const QString &arquivo)
{
    return saidaDe(QStringLiteral("pdffonts"), {arquivo});
}

} // namespace dolvero::test
