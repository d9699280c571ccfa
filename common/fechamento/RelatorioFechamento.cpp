/*
 * Lays out the detail datasets of a till session as one printed report. relatorioFechamento calls
 * one function per part, and the order of those calls is the order of the parts. Each function
 * makes a Parte, which opens a section of the report over one dataset, and then adds the bands for
 * rows, groups and the closing total. Plain tables go through tabela(), while the other parts
 * build their own groups or detail band. Boxes are given in millimetres as x, y, width and height,
 * but a line is given by its two ends.
 */
#include "common/fechamento/RelatorioFechamento.h"

#include "common/consulta/Consulta.h"
#include "common/fechamento/SomaPorVenda.h"
#include "common/consulta/FormatoCampo.h"

#include <vector>

namespace dolvero {

namespace {

// The pattern is for the report's own date fields. It is not one for QDateTime::toString, which
// does not know DD or YYYY in capitals.
const QString Data = QStringLiteral("DD/MM/YYYY");
// The column widths of each table below add up to this 190, so widening one column means narrowing
// another. The cash sales table, for example, is 20 + 62 + 14 + 18 + 18 + 14 + 18 + 26.
constexpr double Largura = 190;   // between the margins of an A4 sheet in portrait
constexpr double AlturaLinha = TabelaRelatorio::AlturaLinhaMm;

// One part of the report over its dataset: its heading, kept on one page
// with its first row (or, without rows, with its zero total), the titles of
// its columns when the part is one table (1 mm when it has none), and its
// closing line.
class Parte
{
public:
    // Without columns no detail band is made here, so the caller must add one through
    // secao.detalhe, as the grouped parts do. The object holds just a reference to a section
    // obtained from the report, which is why tabela() can use it as a temporary.
    Parte(Relatorio &r, const Consulta &dados, const QString &titulo, const std::vector<ColunaRelatorio> &colunas = {})
        : secao(r.secao())
    {
        secao.dados(dados);
        secao.titulo(10).texto({0, 3, Largura, 6}, titulo).tamanho(10).negrito();
        FaixaRelatorio &cabecalho = secao.cabecalhoDetalhe(1);
        if (!colunas.empty()) {
            const TabelaRelatorio tabela(Largura, colunas);
            tabela.titulos(cabecalho, 0);
            tabela.linha(secao.detalhe(AlturaLinha));
        }
        secao.semLinhas(1);
    }

    // The closing line: its caption and the sum of a field over the part's rows.
    void total(const QString &legenda, const QString &campo)
    {
        // The sum takes the field from every row, so it suits amounts that belong to the row
        // itself. Where the rows repeat an amount of the whole sale, the Money overload must be
        // used. The box ends at the right margin, 160 + 30 = 190.
        fechamento(legenda).soma({160, 1.5, 30, 5}, campo, Dinheiro).direita().negrito().tamanho(9).numero();
    }

    // The closing line with a value worked out beforehand.
    void total(const QString &legenda, Money valor)
    {
        // Two decimals, half away from zero.
        fechamento(legenda).texto({160, 1.5, 30, 5}, valor.format(2)).direita().negrito().tamanho(9).numero();
    }

    // Public because the functions below add their groups and detail bands to the section
    // directly.
    SecaoRelatorio &secao;

private:
    FaixaRelatorio &fechamento(const QString &legenda)
    {
        // Both overloads of total() come through here and ask the section for its summary band, so
        // a part calls total() once. The caption is right-aligned in a box from 40 to 160, exactly
        // where the box of the value begins.
        FaixaRelatorio &resumo = secao.resumo(8);
        resumo.linha({0, 0.5, Largura, 0.5});
        resumo.texto({40, 1.5, 120, 5}, legenda).direita().negrito().tamanho(9);
        return resumo;
    }
};

// "Caption: value" pairs in a band.
void rotulo(FaixaRelatorio &faixa, double x, double y, double larguraRotulo, const QString &legenda)
{
    faixa.texto({x, y, larguraRotulo, AlturaLinha}, legenda).negrito();
}

void par(FaixaRelatorio &faixa, double x, double y, double larguraRotulo, double larguraValor, const QString &legenda,
         const QString &campo, const QString &formato = {})
{
    rotulo(faixa, x, y, larguraRotulo, legenda);
    faixa.campo({x + larguraRotulo, y, larguraValor, AlturaLinha}, campo, formato);
}

// Unlike par(), the value is worked out from a row by a function, so it can combine several
// columns. It is also right-aligned, so that amounts stacked in a footer line up.
void parValor(FaixaRelatorio &faixa, double x, double y, double larguraRotulo, double larguraValor,
              const QString &legenda, ObjetoRelatorio::Calculo calculo, const QString &formato = Dinheiro)
{
    rotulo(faixa, x, y, larguraRotulo, legenda);
    faixa.valor({x + larguraRotulo, y, larguraValor, AlturaLinha}, std::move(calculo), formato).direita().numero();
}

// A column without a value counts as zero, so one empty amount neither stops a sum nor leaves a
// gap in a footer.
Money dinheiro(const fb::Row &linha, const char *coluna)
{
    return linha.money(QString::fromLatin1(coluna)).value_or(Money());
}

// The lambda keeps the pointer and not the text, and it runs later than this call. Pass string
// literals, never the data of a temporary string.
ObjetoRelatorio::Calculo campoDinheiro(const char *coluna)
{
    return [coluna](const fb::Row &l) { return fb::toValue(dinheiro(l, coluna)); };
}

// The list is copied into the lambda, but its elements are still bare pointers, so these names
// must be literals too. An empty list gives zero.
ObjetoRelatorio::Calculo somaDe(std::vector<const char *> colunas)
{
    return [colunas](const fb::Row &l) {
        Money soma;
        for (const char *c : colunas)
            soma += dinheiro(l, c);
        return fb::toValue(soma);
    };
}

// Built on the first call and shared by both Farmácia Popular parts. Headings and rows are drawn
// from the same object, so they cannot drift apart. Its first three columns take 80 + 15 + 20 =
// 115 mm, which is where somasMedicamentos starts.
const TabelaRelatorio &tabelaFarmaciaPopular()
{
    static const TabelaRelatorio tabela(Largura, {{u"Produto", u"PRODUTO", 80, {}, ColunaRelatorio::Estica},
                                                  {u"Quant.", u"QUANTIDADE", 15, u"0.000"},
                                                  {u"Vl. Unit.", u"VALORUNITARIO", 20, u"0.00"},
                                                  {u"Vl.Governo", u"VALORGOVERNO", 25, u"0.00"},
                                                  {u"Vl.Paciente", u"VALORPACIENTE", 25, u"0.00"},
                                                  {u"Vl. Total", u"VALORTOTAL", 25, u"0.00"}});
    return tabela;
}

// The sums of the medicines of a sale, under their columns.
void somasMedicamentos(FaixaRelatorio &rodape)
{
    rodape.linha({115, 0.3, Largura, 0.3});
    double x = 115;
    // The three sums sit at 115, 140 and 165, the left edges of the last three columns of
    // tabelaFarmaciaPopular. Each box is 24 wide in a column of 25, so neighbouring amounts do not
    // touch. A change to the widths or the order of that table has to be repeated here.
    for (const char *campo : {"VALORGOVERNO", "VALORPACIENTE", "VALORTOTAL"}) {
        rodape.soma({x, 0.8, 24, AlturaLinha}, QString::fromLatin1(campo), Dinheiro).direita().negrito().numero();
        x += 25;
    }
}

// A Farmácia Popular part: one block per sale with its medicines, and each
// sale's footer with the sums of its medicines; the caller writes the
// closing lines of the sale (`linhasRodape` of them) in the footer returned.
FaixaRelatorio &farmaciaPopular(Parte &parte, bool cliente, int linhasRodape)
{
    // The dataset must carry CODIGOVENDA, which tells one sale's block from the next. The columns
    // of the sale and the patient go in the group's header, and the columns of each medicine in
    // the detail band.
    GrupoRelatorio &venda = parte.secao.grupo(QStringLiteral("CODIGOVENDA"));
    const double linhas = cliente ? 3 : 2;
    // With y starting at 1, the column titles land at linhas * AlturaLinha + 2, which leaves 6 mm
    // of the band for them. The customer line adds one to linhas and one step to y, so both must
    // change together if a line is added.
    FaixaRelatorio &cab = venda.cabecalho(linhas * AlturaLinha + 8);
    double y = 1;
    if (cliente) {
        par(cab, 0, y, 15, 95, QStringLiteral("Cliente:"), QStringLiteral("CLIENTE"));
        y += AlturaLinha;
    }
    par(cab, 0, y, 15, 75, QStringLiteral("Paciente:"), QStringLiteral("NOMEPACIENTE"));
    par(cab, 92, y, 10, 30, QStringLiteral("CPF:"), QStringLiteral("CPFPACIENTE"));
    par(cab, 134, y, 17, 39, QStringLiteral("Operador:"), QStringLiteral("OPERADOR"));
    y += AlturaLinha;
    par(cab, 0, y, 25, 20, QStringLiteral("Data da Receita:"), QStringLiteral("DATAPRESCRICAO"), Data);
    rotulo(cab, 48, y, 10, QStringLiteral("CRM:"));
    // Joins two columns in one value, such as "1234 / SP". The separator is printed whatever the
    // two columns hold.
    cab.valor({58, y, 35, AlturaLinha}, [](const fb::Row &l) -> fb::Value {
        return l.string(QStringLiteral("CRM")) + QStringLiteral(" / ") + l.string(QStringLiteral("ESTADOCRM"));
    });
    par(cab, 96, y, 20, 40, QStringLiteral("Autorização:"), QStringLiteral("AUTORIZACAO"));
    tabelaFarmaciaPopular().titulos(cab, y + AlturaLinha + 1);
    tabelaFarmaciaPopular().linha(parte.secao.detalhe(AlturaLinha));
    // The sums of the medicines end at AlturaLinha + 0.8, so callers start their own lines at
    // AlturaLinha + 2. A wrong linhasRodape gives a band whose height does not match the lines
    // written in it.
    FaixaRelatorio &rodape = venda.rodape(linhasRodape * AlturaLinha + 8);
    somasMedicamentos(rodape);
    return rodape;
}

// The closing line of a group (a sale, a customer): its caption and the sum
// of PRECOTOTAL over the group's rows.
void totalGrupo(GrupoRelatorio &grupo, const QString &legenda)
{
    // The amount sits in the same box, from 160 to 190, as the closing total of the part, so group
    // totals and the final total line up. PRECOTOTAL must be an amount of the row, since the
    // group's rows are added up.
    FaixaRelatorio &rodape = grupo.rodape(7);
    rodape.linha({150, 0.3, Largura, 0.3});
    rodape.texto({60, 1, 100, AlturaLinha}, legenda).direita().negrito();
    rodape.soma({160, 1, 30, AlturaLinha}, QStringLiteral("PRECOTOTAL"), Dinheiro).direita().negrito().numero();
}

// A part that is one table over its rows, and its total.
void tabela(Relatorio &r, const Consulta &dados, const QString &titulo, const std::vector<ColunaRelatorio> &colunas,
            const QString &legendaTotal, const QString &campoTotal)
{
    Parte(r, dados, titulo, colunas).total(legendaTotal, campoTotal);
}

void vendasVista(Relatorio &r, const Consulta &dados)
{
    tabela(r, dados, QStringLiteral("RESUMO DAS VENDAS À VISTA"),
           {{u"Data", u"DATA", 20, Data}, {u"Produto", u"PRODUTO", 62, {}, ColunaRelatorio::Estica},
            {u"Quant.", u"QUANTIDADE", 14, u"0.000"}, {u"Vl. Unit.", u"PRECOUNITARIO", 18, Dinheiro},
            {u"Subtotal", u"SUBTOTAL", 18, Dinheiro}, {u"Desc.", u"DESCONTO", 14, Dinheiro},
            {u"Vl. Total", u"PRECOTOTAL", 18, Dinheiro}, {u"Operador", u"OPERADOR", 26}},
           QStringLiteral("Total de Vendas à Vista:"), QStringLiteral("PRECOTOTAL"));
}

void farmaciaPopularVista(Relatorio &r, const Consulta &dados)
{
    Parte parte(r, dados, QStringLiteral("RESUMO DAS VENDAS A VISTA PELO PROGRAMA FARMÁCIA POPULAR"));
    // Four lines are reserved because the left column fills four. The right column leaves its
    // third line blank so that the total of the sale stands level with the amount received.
    FaixaRelatorio &rodape = farmaciaPopular(parte, false, 4);
    const double y = AlturaLinha + 2;
    // These amounts belong to the sale and are repeated on its rows, so they are read from a row
    // and not summed. With three medicines and a TOTALPACIENTE of 30.00, a sum would show 90.00.
    parValor(rodape, 0, y, 32, 25, QStringLiteral("Total do Paciente:"), campoDinheiro("TOTALPACIENTE"));
    parValor(rodape, 0, y + AlturaLinha, 32, 25, QStringLiteral("Descto/Acréscimo:"), campoDinheiro("DESCONTO_ACRESCIMO"));
    // DESCONTO_ACRESCIMO is added with its sign, so a negative value lowers the amount due: 30.00
    // and -2.50 give 27.50, while 30.00 and 1.00 give 31.00.
    parValor(rodape, 0, y + 2 * AlturaLinha, 32, 25, QStringLiteral("Subtotal a receber:"),
             somaDe({"TOTALPACIENTE", "DESCONTO_ACRESCIMO"}));
    parValor(rodape, 0, y + 3 * AlturaLinha, 32, 25, QStringLiteral("Total Recebido.:"), campoDinheiro("VALORPAGO"));
    // Worked out from the two shares and not read from TOTALGERAL: 70.00 from the government and
    // 30.00 from the patient show 100.00, before DESCONTO_ACRESCIMO.
    parValor(rodape, 100, y, 35, 25, QStringLiteral("Subtotal da Venda:"), somaDe({"TOTALGOVERNO", "TOTALPACIENTE"}));
    parValor(rodape, 100, y + AlturaLinha, 35, 25, QStringLiteral("Total do Governo:"), campoDinheiro("TOTALGOVERNO"));
    parValor(rodape, 100, y + 3 * AlturaLinha, 35, 25, QStringLiteral("Vl.Total da Venda:"), campoDinheiro("TOTALGERAL"));
    // Each sale's amount once, though its rows repeat it for every medicine.
    parte.total(QStringLiteral("Total de Vendas de Farmácia Popular à Vista:"),
                somaPorVenda(dados.linhas(), QStringLiteral("VALORPAGO")));
}

void vendasPrazo(Relatorio &r, const Consulta &dados)
{
    const TabelaRelatorio colunas(Largura, {{u"Data", u"DATA", 20, Data},
                                            {u"Produto", u"PRODUTO", 80, {}, ColunaRelatorio::Estica},
                                            {u"Quant.", u"QUANTIDADE", 16, u"0.000"},
                                            {u"Vl. Unit.", u"PRECOUNITARIO", 18, Dinheiro},
                                            {u"Subtotal", u"SUBTOTAL", 18, Dinheiro},
                                            {u"Desc.", u"DESCONTO", 18, Dinheiro},
                                            {u"Vl. Total", u"PRECOTOTAL", 20, Dinheiro}});
    // No columns are passed, because the titles belong in each customer's header and not once at
    // the top of the part.
    Parte parte(r, dados, QStringLiteral("RESUMO DAS VENDAS A PRAZO"));
    GrupoRelatorio &cliente = parte.secao.grupo(QStringLiteral("NOME"));
    FaixaRelatorio &cab = cliente.cabecalho(AlturaLinha + 8);
    cab.campo({0, 1, 120, AlturaLinha}, QStringLiteral("NOME")).tamanho(9).negrito();
    cab.valor({120, 1, 70, AlturaLinha}, [](const fb::Row &l) -> fb::Value {
        return QStringLiteral("Operador: ") + l.string(QStringLiteral("RESPONSAVEL"));
    }).direita();
    colunas.titulos(cab, AlturaLinha + 2);
    colunas.linha(parte.secao.detalhe(AlturaLinha));
    totalGrupo(cliente, QStringLiteral("Total da Compra:"));
    // The customers' totals and this one add up the same field over the same rows, so they agree:
    // two customers with 40.00 and 60.00 close at 100.00.
    parte.total(QStringLiteral("Total de Vendas a Prazo:"), QStringLiteral("PRECOTOTAL"));
}

void farmaciaPopularPrazo(Relatorio &r, const Consulta &dados)
{
    Parte parte(r, dados, QStringLiteral("RESUMO DAS VENDAS A PRAZO PELO PROGRAMA FARMÁCIA POPULAR"));
    // Three lines are enough here, and every amount is read straight from a row, with none worked
    // out as in the cash part. The closing total follows SUBTOTALPACIENTE, the first line of the
    // left column, and not TOTALPACIENTE on the right.
    FaixaRelatorio &rodape = farmaciaPopular(parte, true, 3);
    const double y = AlturaLinha + 2;
    parValor(rodape, 0, y, 35, 25, QStringLiteral("Subtotal do Paciente:"), campoDinheiro("SUBTOTALPACIENTE"));
    parValor(rodape, 0, y + AlturaLinha, 35, 25, QStringLiteral("Total do Governo:"), campoDinheiro("TOTALGOVERNO"));
    parValor(rodape, 0, y + 2 * AlturaLinha, 35, 25, QStringLiteral("Descto/Acréscimo:"),
             campoDinheiro("DESCONTO_ACRESCIMO"));
    parValor(rodape, 100, y, 35, 25, QStringLiteral("Total do Paciente:"), campoDinheiro("TOTALPACIENTE"));
    parValor(rodape, 100, y + AlturaLinha, 35, 25, QStringLiteral("Total da Venda:"), campoDinheiro("TOTALGERAL"));
    // What the patients' accounts were charged, each sale once.
    parte.total(QStringLiteral("Total de Vendas de Farmácia Popular a Prazo:"),
                somaPorVenda(dados.linhas(), QStringLiteral("SUBTOTALPACIENTE")));
}

void vendasCanceladas(Relatorio &r, const Consulta &dados)
{
    const TabelaRelatorio colunas(Largura, {{u"Produto", u"PRODUTO", 80, {}, ColunaRelatorio::Estica},
                                            {u"Quant.", u"QUANTIDADE", 20, u"0.000"},
                                            {u"Vl. Unit.", u"PRECOUNITARIO", 22, Dinheiro},
                                            {u"Subtotal", u"SUBTOTAL", 22, Dinheiro},
                                            {u"Desc.", u"DESCONTO", 22, Dinheiro},
                                            {u"Vl. Total", u"PRECOTOTAL", 24, Dinheiro}});
    Parte parte(r, dados, QStringLiteral("RESUMO DAS VENDAS CANCELADAS"));
    // One block per sale. Its dates, operators and customer go in the header, read from the sale's
    // rows, and the items go in the detail band under it.
    GrupoRelatorio &venda = parte.secao.grupo(QStringLiteral("VENDA"));
    FaixaRelatorio &cab = venda.cabecalho(2 * AlturaLinha + 8);
    par(cab, 0, 1, 25, 20, QStringLiteral("Data da Venda:"), QStringLiteral("DATA"), Data);
    par(cab, 48, 1, 25, 17, QStringLiteral("Hora da Venda:"), QStringLiteral("HORA"));
    par(cab, 92, 1, 24, 14, QStringLiteral("Tipo de Venda:"), QStringLiteral("NATUREZA"));
    par(cab, 136, 1, 23, 31, QStringLiteral("Operador:"), QStringLiteral("OPERADOR"));
    par(cab, 0, 1 + AlturaLinha, 13, 75, QStringLiteral("Cliente:"), QStringLiteral("NOMECLIENTE"));
    par(cab, 92, 1 + AlturaLinha, 24, 18, QStringLiteral("Data do Canc.:"), QStringLiteral("CANCELAMENTO"), Data);
    par(cab, 136, 1 + AlturaLinha, 23, 31, QStringLiteral("Cancelado por:"), QStringLiteral("RESPONSAVEL"));
    colunas.titulos(cab, 2 * AlturaLinha + 2);
    colunas.linha(parte.secao.detalhe(AlturaLinha));
    // Here the rows are items with their own PRECOTOTAL, so plain sums serve for both the sale and
    // the part, with no need for somaPorVenda.
    totalGrupo(venda, QStringLiteral("Total da Venda:"));
    parte.total(QStringLiteral("Total das Vendas Canceladas:"), QStringLiteral("PRECOTOTAL"));
}

void recebimentosCancelados(Relatorio &r, const Consulta &dados)
{
    Parte parte(r, dados, QStringLiteral("RESUMOS DOS RECEBIMENTOS CANCELADOS"));
    // There is no table in this part: the detail band is a block of three lines, printed for each
    // receipt. The text ends at 3 * AlturaLinha + 0.5, the rule is drawn 1.5 mm below it, and the
    // last millimetre separates it from the next block.
    FaixaRelatorio &bloco = parte.secao.detalhe(3 * AlturaLinha + 3);
    par(bloco, 0, 0.5, 25, 20, QStringLiteral("Data do Pagto.:"), QStringLiteral("DATA"), Data);
    par(bloco, 48, 0.5, 25, 17, QStringLiteral("Hora do Pagto.:"), QStringLiteral("HORA"));
    par(bloco, 92, 0.5, 13, 85, QStringLiteral("Cliente:"), QStringLiteral("NOMECLIENTE"));
    par(bloco, 0, 0.5 + AlturaLinha, 25, 20, QStringLiteral("Data do Canc.:"), QStringLiteral("CANCELAMENTO"), Data);
    par(bloco, 48, 0.5 + AlturaLinha, 24, 40, QStringLiteral("Cancelado por:"), QStringLiteral("RESPONSAVEL"));
    par(bloco, 115, 0.5 + AlturaLinha, 18, 57, QStringLiteral("Receb.por:"), QStringLiteral("OPERADOR"));
    par(bloco, 0, 0.5 + 2 * AlturaLinha, 17, 70, QStringLiteral("Natureza:"), QStringLiteral("DESCRICAO"));
    parValor(bloco, 115, 0.5 + 2 * AlturaLinha, 12, 25, QStringLiteral("Valor:"), campoDinheiro("VALOR"));
    bloco.linha({0, 3 * AlturaLinha + 2, Largura, 3 * AlturaLinha + 2});
    parte.total(QStringLiteral("Total dos Recebimentos Cancelados:"), QStringLiteral("VALOR"));
}

} // namespace

// The datasets must already hold their rows when this is called, because the two Farmácia Popular
// totals are worked out from them while the report is being built.
Relatorio relatorioFechamento(const DetalhesFechamento &d)
{
    Relatorio r(QStringLiteral("Fechamento do Caixa"));
    r.corpo(8);
    r.cabecalhoPadrao(QStringLiteral("RESUMO DAS MOVIMENTAÇÕES DO CAIXA"), {},
                      {{QStringLiteral("Operador:"), QStringLiteral("Todos os operadores")}});

    vendasVista(r, d.vista);
    farmaciaPopularVista(r, d.farmaPopVista);
    vendasPrazo(r, d.prazo);
    farmaciaPopularPrazo(r, d.farmaPopPrazo);
    tabela(r, d.recebimentos, QStringLiteral("RESUMO DOS RECEBIMENTOS E ENTRADAS"),
           {{u"Data", u"DATA", 20, Data}, {u"Cliente", u"NOME", 60, {}, ColunaRelatorio::Estica},
            {u"Descrição", u"DESCRICAO", 50}, {u"Valor", u"VALOR", 25, Dinheiro}, {u"Operador", u"OPERADOR", 35}},
           QStringLiteral("Total de Recebimentos / Entradas:"), QStringLiteral("VALOR"));
    tabela(r, d.cartao, QStringLiteral("RESUMO DAS VENDAS COM CARTÃO"),
           {{u"Data", u"DATA", 22, Data}, {u"Hora", u"HORA", 18}, {u"Bandeira", u"BANDEIRA", 45},
            {u"N.S.U.", u"NSU", 35}, {u"Valor", u"VALORTOTAL", 30, Dinheiro}, {u"Operador", u"RESPONSAVEL", 40}},
           QStringLiteral("Total de Vendas com Cartões:"), QStringLiteral("VALORTOTAL"));
    tabela(r, d.cheques, QStringLiteral("RESUMO DAS VENDAS COM CHEQUES"),
           {{u"Entrada", u"DATAENTRADA", 18, Data}, {u"Cheque p/", u"CHEQUEPARA", 18, Data}, {u"CPF/CNPJ", u"CPF", 30},
            {u"Banco", u"BANCO", 12}, {u"Agen.", u"AGENCIA", 14}, {u"Conta", u"CONTA", 22},
            {u"N° Chq", u"CHEQUENUM", 20}, {u"Valor", u"VALOR", 22, Dinheiro}, {u"Operador", u"OPERADOR", 34}},
           QStringLiteral("Total de Vendas com Cheques:"), QStringLiteral("VALOR"));
    // Withdrawals and supplies share these columns, so a change here alters both tables.
    const std::vector<ColunaRelatorio> movimentos{{u"Data", u"DATA", 22, Data},
                                                  {u"Descrição", u"DESCRICAO", 100, {}, ColunaRelatorio::Estica},
                                                  {u"Valor", u"VALOR", 30, Dinheiro},
                                                  {u"Operador", u"OPERADOR", 38}};
    tabela(r, d.retiradas, QStringLiteral("RESUMO DAS RETIRADAS"), movimentos, QStringLiteral("Total de Retiradas:"),
           QStringLiteral("VALOR"));
    tabela(r, d.reforco, QStringLiteral("RESUMO DOS REFORÇOS"), movimentos, QStringLiteral("Total de Reforços:"),
           QStringLiteral("VALOR"));
    vendasCanceladas(r, d.cancVendas);
    recebimentosCancelados(r, d.cancRec);
    return r;
}

} // namespace dolvero
