#pragma once

#include "common/configuracao/GravaArquivo.h"
#include "pos/fiscal/ArquivosIdentificacao.h"
#include "pos/fiscal/ArquivosInstalacao.h"
#include "pos/fiscal/DadosDesenvolvedor.h"
#include "tests/support/TestDatabase.h"
#include "tests/support/CaminhosTeste.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

namespace dolvero::test {

inline QByteArray leBytes(const QString &caminho)
{
    QFile arquivo(caminho);
    EXPECT_TRUE(arquivo.open(QIODevice::ReadOnly)) << caminho.toStdString();
    return arquivo.readAll();
}

inline void gravaBytes(const QString &caminho, const QByteArray &bytes)
{
    ASSERT_TRUE(gravaArquivoInteiro(caminho, bytes)) << caminho.toStdString();
}

// The lines of a text whose every line ends in CR LF (a failure otherwise).
inline QList<QByteArray> linhasCRLF(const QByteArray &texto)
{
    EXPECT_TRUE(texto.isEmpty() || texto.endsWith("\r\n"));
    QList<QByteArray> linhas = texto.split('\n');
    linhas.removeLast(); // after the last line end
    for (QByteArray &linha : linhas) {
        EXPECT_TRUE(linha.endsWith('\r')) << linha.toStdString();
        linha.chop(1);
    }
    return linhas;
}

// Runs a tool of the system (md5sum, openssl) and gives its standard output;
// a failure to start or a non-zero exit fails the test.
inline QByteArray ferramenta(const QString &programa, const QStringList &argumentos, int *codigo = nullptr)
{
    QProcess processo;
    processo.start(programa, argumentos);
    EXPECT_TRUE(processo.waitForFinished(60000)) << programa.toStdString();
    if (codigo)
        *codigo = processo.exitCode();
    else
        EXPECT_EQ(processo.exitCode(), 0) << programa.toStdString() << ": " << processo.readAllStandardError().toStdString();
    return processo.readAllStandardOutput();
}

// The digest md5sum gives of the file.
inline QString md5sum(const QString &arquivo)
{
    return QString::fromLatin1(ferramenta(QStringLiteral("md5sum"), {arquivo}).left(32));
}

// Whether "openssl dgst -md5 -verify" with the maker's published public key
// accepts the signature (hexadecimal) of the bytes. Its files go to `pasta`.
inline bool assinaturaConfere(const QByteArray &dados, const QByteArray &hexadecimal, const QString &pasta)
{
    const QString arquivoDados = QDir(pasta).filePath(QStringLiteral("assinado.bin"));
    const QString arquivoAssinatura = QDir(pasta).filePath(QStringLiteral("assinatura.bin"));
    gravaBytes(arquivoDados, dados);
    gravaBytes(arquivoAssinatura, QByteArray::fromHex(hexadecimal));
    int codigo = -1;
    const QByteArray saida = ferramenta(QStringLiteral("openssl"),
                                        {QStringLiteral("dgst"), QStringLiteral("-md5"), QStringLiteral("-verify"),
                                         test::caminhoFonte(DOLVERO_CHAVE_PUBLICA), QStringLiteral("-signature"),
                                         arquivoAssinatura, arquivoDados},
                                        &codigo);
    QFile::remove(arquivoDados);
    QFile::remove(arquivoAssinatura);
    return codigo == 0 && saida.trimmed() == "Verified OK";
}

// The files the signature tool once left behind: never anywhere now.
inline void semArquivosDaChave(const QString &pasta)
{
    for (const QString &lugar : {pasta, QDir::currentPath()}) {
        for (const char *nome : {"id.rsa", "ead.txt"})
            EXPECT_FALSE(QFile::exists(QDir(lugar).filePath(QLatin1String(nome)))) << lugar.toStdString() << '/' << nome;
    }
}

// A program folder with DADOSKELMO.CRY as the installation writes it (laudo
// "LP-0042/24") and a program file to digest; the Sintegra library is named
// beside it but absent until a test makes it.
class PastaFiscal : public ::testing::Test
{
protected:
    PastaFiscal()
    {
        dadosOriginais = pos::ConteudoDadosKelmo(QStringLiteral("LP-0042/24"));
        gravaBytes(caminho(pos::ArquivoDadosKelmo), dadosOriginais);
        QByteArray programa;
        for (int i = 0; i < 20000; ++i)
            programa += QByteArray::number(i * 7919) + '\0';
        gravaBytes(caminho(QStringLiteral("KelmoPDV")), programa);
    }

    QString caminho(const QString &nome) const { return pasta.path(nome); }

    pos::ArquivosPrograma arquivos() const
    {
        return pos::ArquivosPrograma{pasta.path(), caminho(QStringLiteral("KelmoPDV")),
                                     caminho(QStringLiteral("libSIntegra32Dll.so")),
                                     pos::DadosDesenvolvedor::chavePrivada()};
    }

    ScratchDir pasta;
    QByteArray dadosOriginais;
};

} // namespace dolvero::test
