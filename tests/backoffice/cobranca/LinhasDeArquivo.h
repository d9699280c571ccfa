#pragma once

// Lines of the bank files laid out field by field, as the layouts' tables
// give them, and the checks every return reader goes through.

#include "backoffice/cobranca/ErrosCobranca.h"

#include <QByteArray>
#include <QString>

#include <initializer_list>
#include <utility>

#include <gtest/gtest.h>

namespace dolvero::test {

// A line of `tamanho` blanks with each text placed from its position
// (counted from 1), without line end.
inline QByteArray linhaComCampos(int tamanho, std::initializer_list<std::pair<int, const char *>> campos)
{
    QByteArray linha(tamanho, ' ');
    for (const auto &[posicao, texto] : campos) {
        const QByteArray t(texto);
        linha.replace(posicao - 1, t.size(), t);
    }
    linha.truncate(tamanho);
    return linha;
}

// The lines joined, each ending in CR LF.
inline QByteArray arquivoDeLinhas(std::initializer_list<QByteArray> linhas)
{
    QByteArray arquivo;
    for (const QByteArray &linha : linhas)
        arquivo += linha + "\r\n";
    return arquivo;
}

// A bad file and the refusal it gets.
struct Recusa
{
    const char *descricao;
    QByteArray arquivo;
    const char *mensagem;
    int linha;
};

// Each file is refused by the reader with its message, naming its line.
template <class Leitor>
void esperaRecusas(Leitor leitor, std::initializer_list<Recusa> casos)
{
    for (const Recusa &c : casos) {
        try {
            leitor(c.arquivo);
            ADD_FAILURE() << c.descricao << ": read";
        } catch (const retaguarda::ErroArquivoRetorno &e) {
            EXPECT_EQ(e.mensagem(), QString::fromUtf8(c.mensagem)) << c.descricao;
            EXPECT_EQ(e.linha(), c.linha) << c.descricao;
        }
    }
}

// The sweep over a sound file: every truncation (but to nothing) and every
// other value of every byte of the records named by where they start, read
// by `le` (a text of every field of the reading, or "recusa: " and the
// refusal's message). Each reads exactly as the whole file or is refused; a
// byte for which `recusado(start of its record, its place in it)` holds is
// always refused. Both outcomes must occur, in the truncations and in the
// changed bytes.
template <class Le, class Recusado>
void varre(const QByteArray &valido, Le le, std::initializer_list<std::pair<qsizetype, qsizetype>> registros,
           Recusado recusado)
{
    const QString inteiro = le(valido);
    ASSERT_FALSE(inteiro.startsWith(QStringLiteral("recusa")));
    const auto exatoOuRecusado = [&](const QString &leitura) {
        return leitura == inteiro || leitura.startsWith(QStringLiteral("recusa: Linha "));
    };

    int exatos = 0;
    int recusados = 0;
    for (qsizetype tamanho = 1; tamanho < valido.size(); ++tamanho) {
        const QString leitura = le(valido.left(tamanho));
        ASSERT_TRUE(exatoOuRecusado(leitura)) << "cut at " << tamanho << ": " << leitura.toStdString();
        ++(leitura == inteiro ? exatos : recusados);
    }
    EXPECT_GT(exatos, 0);
    EXPECT_GT(recusados, 0);

    exatos = recusados = 0;
    for (const auto &[inicio, tamanho] : registros) {
        for (qsizetype i = inicio; i < inicio + tamanho; ++i) {
            for (int valor = 0; valor < 256; ++valor) {
                if (char(valor) == valido[i])
                    continue;
                QByteArray alterado = valido;
                alterado[i] = char(valor);
                const QString leitura = le(alterado);
                ASSERT_TRUE(exatoOuRecusado(leitura)) << "byte " << i << " = " << valor << ": " << leitura.toStdString();
                if (recusado(inicio, i - inicio)) {
                    ASSERT_NE(leitura, inteiro) << "byte " << i << " = " << valor;
                }
                ++(leitura == inteiro ? exatos : recusados);
            }
        }
    }
    EXPECT_GT(exatos, 0);
    EXPECT_GT(recusados, 0);
}

} // namespace dolvero::test
