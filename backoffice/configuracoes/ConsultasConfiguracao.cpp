// The datasets of the settings forms: the municipalities the company's city
// is chosen from.

#include "backoffice/configuracoes/ConsultasConfiguracao.h"

namespace dolvero::retaguarda::consultas {

// The municipalities of the state :ESTADO (its IBGE code) whose name begins
// with :NOME.
const DefinicaoConsulta QMunicipios{
    .nome = "QMunicipios", .selecao = "SELECT ID, IDUF, NOME FROM MUNICIPIOS",
    .where = {"WHERE IDUF = :ESTADO AND NOME STARTING WITH :NOME"}, .ordem = "ORDER BY NOME"};

const std::vector<const DefinicaoConsulta *> &configuracao()
{
    static const std::vector<const DefinicaoConsulta *> definicoes{&QMunicipios};
    return definicoes;
}

} // namespace dolvero::retaguarda::consultas
