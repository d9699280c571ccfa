#include "backoffice/convenios/ListaConveniados.h"

namespace dolvero::retaguarda {

Listagem listaConveniados(const QString &convenio, std::vector<fb::Row> clientes)
{
    return {.nome = QStringLiteral("Conveniados"),
            .titulo = QStringLiteral("CLIENTES CONVENIADOS"),
            .subtitulos = {QStringLiteral("Convênio: ") + convenio},
            .colunas = {{u"Código", u"CODIGO", 22},
                        {u"Nome", u"NOME", 80, {}, ColunaRelatorio::Estica},
                        {u"C.P.F.", u"CIC", 40},
                        {u"R.G.", u"RG", 34}},
            .totais = {.legendaConta = QStringLiteral("Total de clientes:")},
            .semLinhas = QStringLiteral("Nenhum cliente cadastrado neste convênio."),
            .linhas = std::move(clientes)};
}

} // namespace dolvero::retaguarda
