#include "backoffice/convenios/ImprimeRemessa.h"

#include "backoffice/convenios/RelatoriosRemessa.h"
#include "backoffice/dados/TDatacliente.h"
#include "common/configuracao/DolveroConfig.h"
#include "common/relatorio/Impressao.h"

namespace dolvero::retaguarda {

namespace {

// The company's name and phone, and its address, under the titles.
QStringList empresa(TDatacliente &dm)
{
    Consulta padrao(dm.IBDolvero, dm.IBTReadOnly, QStringLiteral("QEmpresa"),
                    QStringLiteral("SELECT FIRST 1 NOME || '     -:-     ' || COALESCE(TRIM(TELEFONE), '') AS EMPRESA,"
                                   " TRIM(ENDERECO) || ' N° ' || COALESCE(TRIM(NUMERO), '') || ' -:- '"
                                   " || COALESCE(TRIM(BAIRRO), '') || ' -:- ' || COALESCE(TRIM(CIDADE), '') || ' -:- '"
                                   " || COALESCE(TRIM(ESTADO), '') || ' -:- ' || COALESCE(TRIM(CEP), '') AS ENDERECO"
                                   " FROM PADRAO ORDER BY CODIGO"));
    padrao.abre();
    const fb::Row *linha = padrao.linhaAtual();
    QStringList linhas;
    if (linha) {
        for (const QString &coluna : {QStringLiteral("EMPRESA"), QStringLiteral("ENDERECO")}) {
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
