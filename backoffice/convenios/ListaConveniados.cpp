/*
 * Describes the printout of an agreement's members as a Listagem, which one description serves for
 * laser and dot-matrix alike. The rows must have the columns of QConveniados; the agreement's name
 * goes into the subtitle, and the only total asked for is the customer count.
 */
#include "backoffice/convenios/ListaConveniados.h"

#include "backoffice/convenios/ConsultasConvenios.h"

namespace dolvero::retaguarda {

Listagem listaConveniados(const QString &convenio, std::vector<fb::Row> clientes)
{
    return {.nome = QStringLiteral("Conveniados"),
            .titulo = QStringLiteral("CLIENTES CONVENIADOS"),
            .subtitulos = {QStringLiteral("Convênio: ") + convenio},
            .colunas = {{u"Código", colunas::QConveniados::Codigo, 22},
                        {u"Nome", colunas::QConveniados::Nome, 80, {}, ColunaRelatorio::Estica},
                        {u"C.P.F.", colunas::QConveniados::CIC, 40},
                        {u"R.G.", colunas::QConveniados::RG, 34}},
            .totais = {.legendaConta = QStringLiteral("Total de clientes:")},
            .semLinhas = QStringLiteral("Nenhum cliente cadastrado neste convênio."),
            .linhas = std::move(clientes)};
}

} // namespace dolvero::retaguarda
