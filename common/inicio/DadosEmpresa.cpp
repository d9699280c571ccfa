/*
 * Judges whether the company row holds what the programs need by checking the required columns as
 * trimmed text, with a separate rule for the address number.
 */
#include "common/inicio/DadosEmpresa.h"

#include "common/fb/Value.h"

namespace dolvero {

namespace {

bool emBranco(const fb::Row &linha, const QString &coluna)
{
    return linha.string(coluna).trimmed().isEmpty();
}

} // namespace

bool numeroEmBranco(const QString &numero)
{
    if (numero.isEmpty())
        return true;
    bool inteiro = false;
    const long long valor = numero.toLongLong(&inteiro);
    // "0" and "000" count as blank; "12A" or a number too large for long long does not convert and
    // counts as filled.
    return inteiro && valor == 0;
}

bool dadosObrigatoriosEmBranco(const fb::Row *padrao)
{
    if (!padrao)
        return true;
    static const char *const obrigatorios[] = {"RAZAOSOCIAL", "NOME", "ENDERECO", "BAIRRO",
                                               "CIDADE",      "ESTADO", "CEP",     "CONTATO"};
    bool faltaDado = numeroEmBranco(padrao->string(QStringLiteral("NUMERO")).trimmed());
    for (const char *coluna : obrigatorios)
        faltaDado = faltaDado || emBranco(*padrao, QLatin1String(coluna));
    return faltaDado;
}

} // namespace dolvero
