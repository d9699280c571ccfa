/*
 * Reads and writes the version row that the update compares between the shop and the maker.
 * Reading keeps null columns apart from zeros, so that published values can be copied into the
 * shop's row as they were found. Writing covers one program at a time, which lets the caller
 * record each one as soon as it is in place.
 */
#include "backoffice/atualizacao/VersoesSistema.h"

#include "common/fb/Attachment.h"
#include "common/fb/Statement.h"
#include "common/fb/Transaction.h"

#include <QStringList>

#include <vector>

namespace dolvero::retaguarda {

namespace {

QString versao(const std::array<std::optional<std::int64_t>, 4> &partes)
{
    QStringList texto;
    for (const auto &parte : partes)
        texto << QString::number(parte.value_or(0));
    return texto.join(QLatin1Char('.'));
}

// An absent number is passed on as an empty Value, not as 0.
fb::Value valor(const std::optional<std::int64_t> &numero)
{
    return numero ? fb::Value(*numero) : fb::Value();
}

} // namespace

VersoesSistema VersoesSistema::le(fb::Attachment &banco)
{
    fb::Transaction leitura(banco, fb::TransactionOptions::reading());
    const std::vector<fb::Row> linhas = banco.query(
        leitura, QStringLiteral("SELECT FIRST 1 BANCODEDADOS, RETAGUARDA1, RETAGUARDA2, RETAGUARDA3, RETAGUARDA4, PDV1,"
                                " PDV2, PDV3, PDV4, MD5, LAUDO FROM VERSOES"));
    leitura.commit();
    VersoesSistema versoes;
    // With no row, existe stays false and the numbers stay empty; callers tell this from a row of
    // nulls by that flag.
    if (linhas.empty())
        return versoes;
    const fb::Row &linha = linhas.front();
    versoes.existe = true;
    versoes.bancoDeDados = linha.integer(QStringLiteral("BANCODEDADOS"));
    for (int i = 0; i < 4; ++i) {
        // The array counts from 0 and the columns from 1: index 3 is RETAGUARDA4.
        versoes.retaguarda[std::size_t(i)] = linha.integer(QStringLiteral("RETAGUARDA%1").arg(i + 1));
        versoes.pdv[std::size_t(i)] = linha.integer(QStringLiteral("PDV%1").arg(i + 1));
    }
    versoes.md5 = linha[QStringLiteral("MD5")];
    versoes.laudo = linha[QStringLiteral("LAUDO")];
    return versoes;
}

QString VersoesSistema::versaoRetaguarda() const
{
    return versao(retaguarda);
}

QString VersoesSistema::versaoPdv() const
{
    return versao(pdv);
}

void gravaVersoesPrograma(fb::Attachment &banco, const VersoesSistema &publicadas, ProgramaAtualizado programa)
{
    QStringList colunas;
    std::vector<fb::Value> valores;
    const auto &numeros = programa == ProgramaAtualizado::Retaguarda ? publicadas.retaguarda : publicadas.pdv;
    const QString prefixo = programa == ProgramaAtualizado::Retaguarda ? QStringLiteral("RETAGUARDA")
                                                                       : QStringLiteral("PDV");
    for (int i = 0; i < 4; ++i) {
        colunas << prefixo + QString::number(i + 1);
        valores.push_back(valor(numeros[std::size_t(i)]));
    }
    // Columns and values grow in step, since the parameters are bound by position.
    if (programa == ProgramaAtualizado::Pdv) {
        colunas << QStringLiteral("MD5") << QStringLiteral("LAUDO");
        valores.push_back(publicadas.md5);
        valores.push_back(publicadas.laudo);
    }

    fb::Transaction escrita(banco);
    // The joined text needs one more " = ?" for the last column: "PDV1 = ?, PDV2 = ?" and so on.
    // There is no WHERE, as the table holds a single row.
    fb::Statement altera = banco.prepare(
        escrita, QStringLiteral("UPDATE VERSOES SET %1").arg(colunas.join(QStringLiteral(" = ?, ")) + QStringLiteral(" = ?")));
    altera.bind(valores);
    altera.execute(escrita);
    // No row touched means an empty table. The insert runs in the same transaction, so both end
    // with one commit.
    if (altera.affectedRows() == 0) {
        const QString marcas = QStringList(colunas.size(), QStringLiteral("?")).join(QStringLiteral(", "));
        banco.execute(escrita,
                      QStringLiteral("INSERT INTO VERSOES (%1) VALUES (%2)").arg(colunas.join(QStringLiteral(", ")), marcas),
                      valores);
    }
    escrita.commit();
}

} // namespace dolvero::retaguarda
