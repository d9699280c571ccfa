/*
 * Compares sales with cost over a period and lists the result per product. The sums are done in
 * the database by one fixed statement, to which the form gives two dates. listagem reruns that
 * statement with the dates on the form and returns its rows with the columns to print and the
 * three to total.
 */
#include "backoffice/relatorios/TVendaProduto.h"

#include "backoffice/dados/TDatacliente.h"
#include "backoffice/relatorios/OpcoesListagens.h"
#include "common/consulta/FormatoCampo.h"
#include "common/janelas/AparenciaFormulario.h"
#include "common/processo/Clock.h"
#include "common/texto/FormatoData.h"

#include <QLineEdit>
#include <QRadioButton>

namespace dolvero::retaguarda {

namespace {

// Grouping and ordering go by column position, so moving a column in the SELECT changes both.
// PRECOCUSTO is in the group because the cost and profit use it outside an aggregate. With 3 units
// sold for 20.00 and a cost price of 4.00, SOMACUSTO is 12.00 and LUCRO 8.00; a NULL cost counts
// as zero, and LUCRO is then the whole TOTAL.
const DefinicaoConsulta LucratividadeQ{
    .nome = "Q",
    .selecao = "SELECT V.CODIGOPRODUTO, P.PRODUTO, P.PRECOCUSTO, COALESCE(SUM(V.QUANTIDADE), 0) AS QUANTIDADE,"
               " COALESCE(SUM(V.QUANTIDADE), 0) * COALESCE(P.PRECOCUSTO, 0) AS SOMACUSTO,"
               " COALESCE(SUM(V.PRECOTOTAL), 0) AS TOTAL,"
               " COALESCE(SUM(V.PRECOTOTAL), 0) - (COALESCE(SUM(V.QUANTIDADE), 0) * COALESCE(P.PRECOCUSTO, 0)) AS LUCRO"
               " FROM VENDAS V INNER JOIN PRODUTOS P ON (V.CODIGOPRODUTO = P.CODIGO)",
    .where = {"WHERE V.DATA BETWEEN :DATAINICIAL AND :DATAFINAL AND V.QUANTIDADE > 0 AND V.CANCELAMENTO IS NULL"
              " AND V.NATUREZA <> 'Vale'",
              "GROUP BY 2, 1, 3"},
    .ordem = "ORDER BY 2, 1"};

} // namespace

TVendaProduto::TVendaProduto(TDatacliente &dm, QWidget *parent)
    : FormularioRelatorio(dm.pastaPrograma(), parent)
    , Q(dm.cria(LucratividadeQ, *this))
{
    setObjectName(QStringLiteral("TVendaProduto"));
    setWindowTitle(QStringLiteral("Relatório de Lucratividade"));

    Opcoes->addWidget(periodoListagem(this, QStringLiteral("Período"), MaskEdit1, MaskEdit2));

    // The laser layout only.
    RBLaser->setChecked(true);
    GBTipoImpressao->hide();

    // The day is read once so that both ends come from the same date: on 17 May the period starts
    // out as 1 to 17 May.
    const QDate hoje = Clock::today();
    MaskEdit1->setText(QDate(hoje.year(), hoje.month(), 1).toString(FormatoData));
    MaskEdit2->setText(hoje.toString(FormatoData));
}

TVendaProduto::~TVendaProduto() = default;

Listagem TVendaProduto::listagem()
{
    const QDate de = dataDoCampo(MaskEdit1);
    const QDate ate = dataDoCampo(MaskEdit2);
    Q.fecha();
    Q.parametro(QStringLiteral("DATAINICIAL"), de);
    Q.parametro(QStringLiteral("DATAFINAL"), ate);
    Q.abre();
    Q.leTudo();
    return {.nome = windowTitle(),
            .titulo = QStringLiteral("RELATÓRIO DE LUCRATIVIDADE"),
            .subtitulos = {linhaPeriodo(*MaskEdit1, *MaskEdit2)},
            .colunas = {{u"Produto", u"PRODUTO", 82, {}, ColunaRelatorio::Estica},
                        {u"Quantidade", u"QUANTIDADE", 24, u"0.000"},
                        {u"Custo Total", u"SOMACUSTO", 28, Dinheiro},
                        {u"Total Vendas", u"TOTAL", 28, Dinheiro},
                        {u"Lucro", u"LUCRO", 28, Dinheiro}},
            .totais = {QStringLiteral("Totais:"),
                       {QStringLiteral("SOMACUSTO"), QStringLiteral("TOTAL"), QStringLiteral("LUCRO")}},
            .semLinhas = QStringLiteral("Nenhuma venda no período."),
            .linhas = Q.linhas()};
}

} // namespace dolvero::retaguarda
