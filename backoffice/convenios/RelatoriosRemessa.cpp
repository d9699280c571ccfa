/*
 * Lays out the remittance printouts from rows already read; nothing here touches the database. The
 * laser statement is drawn band by band in a Relatorio, while the dot-matrix one is described as a
 * Listagem and turned into text. Both take their item columns and customer footer from the same
 * two helpers, so a change there reaches both. The customer list closes either statement: the text
 * version appends listaRemessa, the laser version draws its own section with the same columns.
 */
#include "backoffice/convenios/RelatoriosRemessa.h"

#include "backoffice/convenios/ConsultasConvenios.h"
#include "common/consulta/FormatoCampo.h"

namespace dolvero::retaguarda {

namespace {


// The widths add up to 180 with Subtotal and Desconto (22+60+16+20+20+20+22) and to 140 without
// them.
std::vector<ColunaRelatorio> colunasItens(bool ocultaSubtotal, bool matricial)
{
    // Picks the title for the layout: the short capitals for dot-matrix, the longer mixed-case one
    // for laser.
    const auto t = [matricial](const char *laser, const char *texto) {
        return QString::fromUtf8(matricial ? texto : laser);
    };
    std::vector<ColunaRelatorio> colunas{
        {t("Data", "DATA"), colunas::QExtratoRemessa::Data, 22},
        {t("Produto", "PRODUTO"), colunas::QExtratoRemessa::Produto, 60, {}, ColunaRelatorio::Estica},
        {t("Quant.", "QUANT."), colunas::QExtratoRemessa::Quantidade, 16, u"0.000"},
        {t("Valor Unit.", "VL.UN."), colunas::QExtratoRemessa::PrecoUnitario, 20, Dinheiro}};
    // Added before the total, so that hiding the pair leaves the other columns in the same order.
    if (!ocultaSubtotal) {
        colunas.push_back({t("Subtotal", "SUBTOT."), colunas::QExtratoRemessa::Subtotal, 20, Dinheiro});
        colunas.push_back({t("Desconto", "DESC."), colunas::QExtratoRemessa::Desconto, 20, Dinheiro});
    }
    colunas.push_back({t("Valor Total", "VL.TOT."), colunas::QExtratoRemessa::ValorTotal, 22, Dinheiro});
    return colunas;
}

// The footer of a customer's statement: what it bought, paid and owes.
std::vector<ValorListagem> rodapeCliente()
{
    // Five entries; the laser footer band is sized for exactly this many.
    return {{QStringLiteral("Valor das Compras:"), colunas::QExtratoRemessa::ValorCompra, Dinheiro},
            {QStringLiteral("Valor Pago:"), colunas::QExtratoRemessa::ValorPago, Dinheiro},
            {QStringLiteral("Valor da Multa:"), colunas::QExtratoRemessa::ValorMulta, Dinheiro},
            {QStringLiteral("Valor do Desconto:"), colunas::QExtratoRemessa::ValorDesconto, Dinheiro},
            {QStringLiteral("Valor a Pagar:"), colunas::QExtratoRemessa::ValorPagar, Dinheiro}};
}

} // namespace

// The company's lines come before the agreement's name; without them the name is the only
// subtitle. The total is taken over VALOR.
Listagem listaRemessa(const QString &convenio, std::vector<fb::Row> clientes, const QStringList &empresa)
{
    return {.nome = QStringLiteral("Remessa de Convênio"),
            .titulo = QStringLiteral("REMESSA DE CONVÊNIO"),
            .subtitulos = empresa + QStringList{QStringLiteral("Convênio: ") + convenio},
            .colunas = {{u"Código", colunas::QClientesRemessa::CodigoCliente, 22},
                        {u"Nome", colunas::QClientesRemessa::Cliente, 110, {}, ColunaRelatorio::Estica},
                        {u"Valor a pagar", colunas::QClientesRemessa::Valor, 30, Dinheiro}},
            .totais = {.legenda = QStringLiteral("Total dos Débitos: "), .campos = {colunas::QClientesRemessa::Valor}},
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
    // Grouped by the code rather than the name, so two customers with the same name still get
    // separate pages.
    GrupoRelatorio &cliente = r.grupo(colunas::QExtratoRemessa::CodigoCliente).novaPagina().repeteCabecalho();
    // The band is 17 high: the customer at 1 to 6, the agreement at 6 to 11, and the column titles
    // from 12 down to its end.
    FaixaRelatorio &cabecalho = cliente.cabecalho(17);
    cabecalho.texto({0, 1, 18, 5}, QStringLiteral("Cliente:")).negrito();
    cabecalho.campo({18, 1, 170, 5}, colunas::QExtratoRemessa::NomeCliente).negrito().continuacao();
    cabecalho.texto({0, 6, 18, 5}, QStringLiteral("Convênio:")).negrito();
    cabecalho.texto({18, 6, 170, 5}, convenio);
    tabela.titulos(cabecalho, 12);
    tabela.linha(r.detalhe(TabelaRelatorio::AlturaLinhaMm));
    // The values start at 2 and step by 5, at 2, 7, 12, 17 and 22, so the last one ends at 27 of
    // the 28. A sixth would end at 32 and needs a taller band.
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
    // The same columns, widths and total legend as listaRemessa, which the dot-matrix statement
    // prints instead; a change to one belongs in the other as well.
    const TabelaRelatorio colunasLista(r,
                                       {{u"Código", colunas::QClientesRemessa::CodigoCliente, 22},
                                        {u"Nome", colunas::QClientesRemessa::Cliente, 110, {}, ColunaRelatorio::Estica},
                                        {u"Valor a pagar", colunas::QClientesRemessa::Valor, 30, Dinheiro}});
    lista.dados(clientes);
    FaixaRelatorio &titulo = lista.cabecalhoDetalhe(6);
    colunasLista.titulos(titulo, 0);
    // Repeats the column titles when the list runs on to another page.
    lista.repeteCabecalhoDetalhe();
    colunasLista.linha(lista.detalhe(TabelaRelatorio::AlturaLinhaMm));
    colunasLista.totais(lista.resumo(2), QStringLiteral("Total dos Débitos: "), {colunas::QClientesRemessa::Valor});
    return r;
}

QStringList extratoRemessaMatricial(const QString &convenio, const std::vector<fb::Row> &itens,
                                    const std::vector<fb::Row> &clientes, bool ocultaSubtotal,
                                    const QStringList &empresa)
{
    // Grouped by NOMECLIENTE, which serves as both key and printed text: it begins with the
    // six-digit code, as in "000012 - NAME", so customers of equal name stay apart here too.
    const Listagem extrato{.nome = QStringLiteral("Extrato da Remessa de Convênio"),
                           .titulo = QStringLiteral("EXTRATO DE CONVÊNIO"),
                           .subtitulos = empresa + QStringList{QStringLiteral("Convênio: ") + convenio},
                           .colunas = colunasItens(ocultaSubtotal, true),
                           .grupos = {{.campo = colunas::QExtratoRemessa::NomeCliente,
                                       .legenda = QStringLiteral("Cliente:"),
                                       .valores = rodapeCliente(),
                                       .novaPagina = true}},
                           .semLinhas = QStringLiteral("Nenhum item na remessa."),
                           .linhas = itens};
    // The customer list is a listing of its own, so its pages simply follow those of the
    // statement.
    return extrato.textoMatricial() + listaRemessa(convenio, clientes, empresa).textoMatricial();
}

} // namespace dolvero::retaguarda
