// The datasets of the settings forms: the municipalities the company's city
// is chosen from, and the NF-e numbers given so far.

#include "backoffice/configuracoes/ConsultasConfiguracao.h"

namespace dolvero::retaguarda::consultas {

// The municipalities of the state :ESTADO (its IBGE code) whose name begins
// with :NOME.
const DefinicaoConsulta QMunicipios{
    .nome = "QMunicipios", .selecao = "SELECT ID, IDUF, NOME FROM MUNICIPIOS",
    .where = {"WHERE IDUF = :ESTADO AND NOME STARTING WITH :NOME"}, .ordem = "ORDER BY NOME"};

// The highest number an NF-e row holds (NULL when none has one): the last
// NF-e number of the settings may not go below it.
const DefinicaoConsulta QMaiorNumeroNFE{
    .nome = "QMaiorNumeroNFE", .selecao = "SELECT MAX(NUMERONOTAFISCAL) AS MAIOR FROM NOTASENTRADASESAIDAS",
    .where = {"WHERE NFE = 'Y'"}};

const std::vector<const DefinicaoConsulta *> &configuracao()
{
    static const std::vector<const DefinicaoConsulta *> definicoes{&QMunicipios, &QMaiorNumeroNFE};
    return definicoes;
}

} // namespace dolvero::retaguarda::consultas
