#include "backoffice/notasfiscais/ConsultasNotasFiscais.h"

#include "common/consulta/PesquisaTexto.h"

namespace dolvero::retaguarda::consultas {

const DefinicaoConsulta QCFOP{
    .nome = "QCFOP",
    .selecao = "SELECT CFCOD, CFNOME, CFNOTA FROM CFOP",
    .pesquisa = {.parametro = "NOME"},
    .where = {QStringLiteral("WHERE (CAST(CFCOD AS VARCHAR(11)) STARTING WITH %1) OR (%2)")
                  .arg(textoPesquisa(QStringLiteral("NOME")),
                       textoMaiusculo(QStringLiteral("CFNOME"), QStringLiteral("CONTAINING"), QStringLiteral("NOME")))},
    .ordem = "ORDER BY CFNOME"};

} // namespace dolvero::retaguarda::consultas
