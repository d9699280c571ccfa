#include "backoffice/convenios/ImprimeRemessa.h"

#include "backoffice/convenios/RelatoriosRemessa.h"
#include "backoffice/dados/TDatacliente.h"
#include "common/configuracao/DolveroConfig.h"
#include "common/relatorio/FormularioRelatorio.h"

namespace dolvero::retaguarda {

void imprimeExtratoRemessa(TDatacliente &dm, QWidget *dono, bool matricial, std::int64_t remessa,
                           const fb::Value &convenio, const QDate &dataLimite, const QString &nomeConvenio)
{
    Consulta itens(dm.IBDolvero, dm.IBTReadOnly, QStringLiteral("QExtratoRemessa"), SelecaoExtratoRemessa);
    itens.parametro(QStringLiteral("CONVENIO"), convenio);
    itens.parametro(QStringLiteral("DATALIMITE"), dataLimite.isValid() ? fb::Value(dataLimite) : fb::Value());
    itens.parametro(QStringLiteral("REMESSA"), remessa);
    itens.abre();
    itens.leTudo();
    Consulta clientes(dm.IBDolvero, dm.IBTReadOnly, QStringLiteral("QClientesRemessa"), SelecaoClientesRemessa);
    clientes.parametro(QStringLiteral("REMESSA"), remessa);
    clientes.abre();
    clientes.leTudo();
    const std::vector<fb::Row> linhasItens = itens.linhas();
    const std::vector<fb::Row> linhasClientes = clientes.linhas();
    itens.fecha();
    clientes.fecha();

    const bool ocultaSubtotal = DolveroConfig(dm.pastaPrograma()).ocultaSubtotal();
    if (matricial)
        imprimeNaMatricial([&] {
            return extratoRemessaMatricial(nomeConvenio, linhasItens, linhasClientes, ocultaSubtotal);
        }, dm.pastaPrograma());
    else
        extratoRemessa(nomeConvenio, linhasItens, linhasClientes, ocultaSubtotal).visualiza(dono);
}

void imprimeListaRemessa(TDatacliente &dm, QWidget *dono, bool matricial, const QString &nomeConvenio,
                         std::vector<fb::Row> clientes)
{
    const Listagem lista = listaRemessa(nomeConvenio, std::move(clientes));
    if (matricial)
        imprimeNaMatricial([&lista] { return lista.textoMatricial(); }, dm.pastaPrograma());
    else
        lista.relatorio().visualiza(dono);
}

} // namespace dolvero::retaguarda
