#pragma once

#include <QByteArray>
#include <QList>

#include <array>

namespace dolvero::test {

// The columns of one line of a price table, as the file holds them
// (Latin-1 bytes); linhaTabela() places each at its position.
struct CamposLinha
{
    using Triplo = std::array<QByteArray, 3>;
    QByteArray codLabor = "000123";
    QByteArray nomeLabor = "Laboratório Teste";
    QByteArray nomeProduto = "dipirona";
    QByteArray apresentacao = "500mg cx 10 comp";
    Triplo icms18 = {"00000002500", "00000001800", "00000000300"};
    Triplo icms17 = {"00000002400", "00000001700", "00000000290"};
    Triplo icms12 = {"00000002200", "00000001500", "00000000250"};
    QByteArray fracoes = "000";
    QByteArray codBarras = "7890000000011";
    QByteArray generico = "   ";
    QByteArray lista = "N";
    QByteArray prAtivo = "dipirona sódica";
    Triplo icms19 = {"00000002600", "00000001900", "00000000310"};
    Triplo zonaFranca = {"00000002000", "00000001400", "00000000200"};
};

// One 465-byte line (no line end); texts are taken as UTF-8 and written as
// Latin-1, each cut or padded with blanks to its column.
inline QByteArray linhaTabela(const CamposLinha &c)
{
    QByteArray linha(465, ' ');
    const auto poe = [&linha](int inicio, int largura, const QByteArray &valor) {
        const QByteArray latin1 = QString::fromUtf8(valor).toLatin1().left(largura);
        linha.replace(inicio - 1, latin1.size(), latin1);
    };
    const auto triplo = [&poe](int inicio, const CamposLinha::Triplo &t) {
        for (int i = 0; i < 3; ++i)
            poe(inicio + 11 * i, 11, t[std::size_t(i)]);
    };
    poe(1, 10, "0000000001");
    poe(11, 6, c.codLabor);
    poe(17, 30, c.nomeLabor);
    poe(47, 45, c.nomeProduto);
    poe(92, 45, c.apresentacao);
    triplo(137, c.icms18);
    triplo(170, c.icms17);
    triplo(203, c.icms12);
    poe(236, 3, c.fracoes);
    poe(253, 13, c.codBarras);
    poe(266, 3, c.generico);
    poe(269, 1, c.lista);
    poe(270, 130, c.prAtivo);
    triplo(400, c.icms19);
    triplo(433, c.zonaFranca);
    return linha;
}

// The lines joined with CR LF, as the table comes.
inline QByteArray tabela(const QList<QByteArray> &linhas)
{
    QByteArray arquivo;
    for (const QByteArray &l : linhas)
        arquivo += l + "\r\n";
    return arquivo;
}

} // namespace dolvero::test
