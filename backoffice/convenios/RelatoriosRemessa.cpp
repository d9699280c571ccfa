#include "backoffice/convenios/RelatoriosRemessa.h"

namespace dolvero::retaguarda {

const QString SelecaoExtratoRemessa = QStringLiteral(
    "SELECT CAST(LPAD(CODIGOCLIENTE, 6, '0') AS VARCHAR(6)) AS CODIGOCLIENTE, CLIENTE,"
    " CAST(LPAD(CODIGOCLIENTE, 6, '0') AS VARCHAR(6)) || ' - ' || COALESCE(CLIENTE, '') AS NOMECLIENTE,"
    " DATA, PRODUTO, QUANTIDADE, PRECOUNITARIO, SUBTOTAL, DESCONTO, VALORTOTAL, VALORCOMPRA, VALORPAGO,"
    " VALORMULTA, VALORDESCONTO, VALORPAGAR"
    " FROM PROC_CALCULAVALORCONVENIO(:CONVENIO, :DATALIMITE, :REMESSA)");

const QString SelecaoClientesRemessa = QStringLiteral(
    "SELECT CAST(LPAD(CODIGOCLIENTE, 6, '0') AS VARCHAR(6)) AS CODIGOCLIENTE, CLIENTE, VALOR"
    " FROM ITENSREMESSACONVENIO WHERE REMESSA = :REMESSA ORDER BY CLIENTE");

namespace {

const QString Dinheiro = QStringLiteral("0.00");

std::vector<ColunaRelatorio> colunasItens(bool ocultaSubtotal, bool matricial)
{
    const auto t = [matricial](const char *laser, const char *texto) {
        return QString::fromUtf8(matricial ? texto : laser);
    };
    std::vector<ColunaRelatorio> colunas{{t("Data", "DATA"), u"DATA", 22},
                                         {t("Produto", "PRODUTO"), u"PRODUTO", 60, {}, ColunaRelatorio::Estica},
                                         {t("Quant.", "QUANT."), u"QUANTIDADE", 16, u"0.000"},
                                         {t("Valor Unit.", "VL.UN."), u"PRECOUNITARIO", 20, Dinheiro}};
    if (!ocultaSubtotal) {
        colunas.push_back({t("Subtotal", "SUBTOT."), u"SUBTOTAL", 20, Dinheiro});
        colunas.push_back({t("Desconto", "DESC."), u"DESCONTO", 20, Dinheiro});
    }
    colunas.push_back({t("Valor Total", "VL.TOT."), u"VALORTOTAL", 22, Dinheiro});
    return colunas;
}

// The footer of a customer's statement: what it bought, paid and owes.
std::vector<ValorListagem> rodapeCliente()
{
    return {{QStringLiteral("Valor das Compras:"), QStringLiteral("VALORCOMPRA"), Dinheiro},
            {QStringLiteral("Valor Pago:"), QStringLiteral("VALORPAGO"), Dinheiro},
            {QStringLiteral("Valor da Multa:"), QStringLiteral("VALORMULTA"), Dinheiro},
            {QStringLiteral("Valor do Desconto:"), QStringLiteral("VALORDESCONTO"), Dinheiro},
            {QStringLiteral("Valor a Pagar:"), QStringLiteral("VALORPAGAR"), Dinheiro}};
}

} // namespace

Listagem listaRemessa(const QString &convenio, std::vector<fb::Row> clientes, const QStringList &empresa)
{
    return {.nome = QStringLiteral("Remessa de Convênio"),
            .titulo = QStringLiteral("REMESSA DE CONVÊNIO"),
            .subtitulos = empresa + QStringList{QStringLiteral("Convênio: ") + convenio},
            .colunas = {{u"Código", u"CODIGOCLIENTE", 22},
                        {u"Nome", u"CLIENTE", 110, {}, ColunaRelatorio::Estica},
                        {u"Valor a pagar", u"VALOR", 30, Dinheiro}},
            .totais = {.legenda = QStringLiteral("Total dos Débitos: "), .campos = {QStringLiteral("VALOR")}},
            .semLinhas = QStringLiteral("Nenhum cliente na remessa."),
            .linhas = std::move(clientes)};
}

Relatorio extratoRemessa(const QString &convenio, const std::vector<fb::Row> &itens,
                         const std::vector<fb::Row> &clientes, bool ocultaSubtotal, const QStringList &empresa)
{
    Relatorio r(QStringLiteral("Extrato da Remessa de Convênio"));
    r.corpo(8);
    const TabelaRelatorio tabela(r, colunasItens(ocultaSubtotal, false));
    r.cabecalhoPadrao(QStringLiteral("EXTRATO DE CONVÊNIO"), empresa + QStringList{QStringLiteral("Convênio: ") + convenio});
    r.dados(itens);
    GrupoRelatorio &cliente = r.grupo(QStringLiteral("CODIGOCLIENTE")).novaPagina().repeteCabecalho();
    FaixaRelatorio &cabecalho = cliente.cabecalho(17);
    cabecalho.texto({0, 1, 18, 5}, QStringLiteral("Cliente:")).negrito();
    cabecalho.campo({18, 1, 170, 5}, QStringLiteral("NOMECLIENTE")).negrito().continuacao();
    cabecalho.texto({0, 6, 18, 5}, QStringLiteral("Convênio:")).negrito();
    cabecalho.texto({18, 6, 170, 5}, convenio);
    tabela.titulos(cabecalho, 12);
    tabela.linha(r.detalhe(TabelaRelatorio::AlturaLinhaMm));
    FaixaRelatorio &rodape = cliente.rodape(28);
    double y = 2;
    for (const ValorListagem &valor : rodapeCliente()) {
        rodape.texto({120, y, 40, 5}, valor.legenda);
        rodape.campo({160, y, 30, 5}, valor.campo, valor.formato);
        y += 5;
    }
    r.semLinhas(6).texto({0, 1, 190, 5}, QStringLiteral("Nenhum item na remessa."));

    // The list of customers, after the statements.
    SecaoRelatorio &lista = r.secao();
    const TabelaRelatorio colunasLista(r, {{u"Código", u"CODIGOCLIENTE", 22},
                                           {u"Nome", u"CLIENTE", 110, {}, ColunaRelatorio::Estica},
                                           {u"Valor a pagar", u"VALOR", 30, Dinheiro}});
    lista.dados(clientes);
    FaixaRelatorio &titulo = lista.cabecalhoDetalhe(6);
    colunasLista.titulos(titulo, 0);
    lista.repeteCabecalhoDetalhe();
    colunasLista.linha(lista.detalhe(TabelaRelatorio::AlturaLinhaMm));
    colunasLista.totais(lista.resumo(2), QStringLiteral("Total dos Débitos: "), {QStringLiteral("VALOR")});
    return r;
}

QStringList extratoRemessaMatricial(const QString &convenio, const std::vector<fb::Row> &itens,
                                    const std::vector<fb::Row> &clientes, bool ocultaSubtotal,
                                    const QStringList &empresa)
{
    const Listagem extrato{.nome = QStringLiteral("Extrato da Remessa de Convênio"),
                           .titulo = QStringLiteral("EXTRATO DE CONVÊNIO"),
                           .subtitulos = empresa + QStringList{QStringLiteral("Convênio: ") + convenio},
                           .colunas = colunasItens(ocultaSubtotal, true),
                           .grupos = {{.campo = QStringLiteral("NOMECLIENTE"),
                                       .legenda = QStringLiteral("Cliente:"),
                                       .valores = rodapeCliente(),
                                       .novaPagina = true}},
                           .semLinhas = QStringLiteral("Nenhum item na remessa."),
                           .linhas = itens};
    return extrato.textoMatricial() + listaRemessa(convenio, clientes, empresa).textoMatricial();
}

} // namespace dolvero::retaguarda
