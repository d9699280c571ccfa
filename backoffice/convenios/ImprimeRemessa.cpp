/*
 * Reads the rows of a remittance's printouts and hands them, with the company's heading lines, to
 * the preview. For the statement both queries are read whole, copied and closed before a layout is
 * built, so the layouts work on plain rows. The customer list gets its rows from the caller, and
 * here only the company's lines are read.
 */
#include "backoffice/convenios/ImprimeRemessa.h"

#include "backoffice/convenios/ConsultasConvenios.h"
#include "backoffice/convenios/RelatoriosRemessa.h"
#include "backoffice/dados/TDatacliente.h"
#include "common/configuracao/DolveroConfig.h"
#include "common/relatorio/Impressao.h"

namespace dolvero::retaguarda {

namespace {

// The company's name and phone, and its address, under the titles.
QStringList empresa(TDatacliente &dm)
{
    // Owner of the query, so that it lives no longer than this call.
    QObject leitura;
    Consulta &padrao = dm.cria(consultas::QEmpresaRemessa, leitura);
    padrao.abre();
    const fb::Row *linha = padrao.linhaAtual();
    QStringList linhas;
    // Without a row in PADRAO the list stays empty, and a blank text is left out, so the heading
    // gets from zero to two lines.
    if (linha) {
        for (const Coluna coluna : {colunas::QEmpresaRemessa::Empresa, colunas::QEmpresaRemessa::Endereco}) {
            const QString texto = linha->string(coluna).trimmed();
            if (!texto.isEmpty())
                linhas << texto;
        }
    }
    padrao.fecha();
    return linhas;
}

} // namespace

void imprimeExtratoRemessa(TDatacliente &dm, QWidget *dono, bool matricial, std::int64_t remessa,
                           const fb::Value &convenio, const QDate &dataLimite, const QString &nomeConvenio)
{
    QObject leitura;
    Consulta &itens = dm.cria(consultas::QExtratoRemessa, leitura);
    itens.parametro(QStringLiteral("CONVENIO"), convenio);
    // An invalid date goes to the procedure as NULL.
    itens.parametro(QStringLiteral("DATALIMITE"), dataLimite.isValid() ? fb::Value(dataLimite) : fb::Value());
    itens.parametro(QStringLiteral("REMESSA"), remessa);
    itens.abre();
    itens.leTudo();
    Consulta &clientes = dm.cria(consultas::QClientesRemessa, leitura);
    clientes.parametro(QStringLiteral("REMESSA"), remessa);
    clientes.abre();
    clientes.leTudo();
    // Copies, because the queries close next; the layout callbacks capture them by reference, so
    // they are valid only until this function returns.
    const std::vector<fb::Row> linhasItens = itens.linhas();
    const std::vector<fb::Row> linhasClientes = clientes.linhas();
    itens.fecha();
    clientes.fecha();

    const bool ocultaSubtotal = DolveroConfig(dm.pastaPrograma()).ocultaSubtotal();
    const QStringList cabecalho = empresa(dm);
    imprime({QStringLiteral("Extrato da Remessa de Convênio"),
             [&] { return extratoRemessa(nomeConvenio, linhasItens, linhasClientes, ocultaSubtotal, cabecalho); },
             [&] {
                 return extratoRemessaMatricial(nomeConvenio, linhasItens, linhasClientes, ocultaSubtotal,
                                                cabecalho);
             }},
            matricial, dono, dm.pastaPrograma());
}

void imprimeListaRemessa(TDatacliente &dm, QWidget *dono, bool matricial, const QString &nomeConvenio,
                         std::vector<fb::Row> clientes)
{
    imprime(listaRemessa(nomeConvenio, std::move(clientes), empresa(dm)), matricial, dono, dm.pastaPrograma());
}

} // namespace dolvero::retaguarda
