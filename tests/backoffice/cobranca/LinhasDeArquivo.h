#pragma once

// Lines of the bank files laid out field by field, as the layouts' tables
// give them.

#include <QByteArray>

#include <initializer_list>
#include <utility>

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

} // namespace dolvero::test
