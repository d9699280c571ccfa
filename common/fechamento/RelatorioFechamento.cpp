#include "common/fechamento/RelatorioFechamento.h"

#include "common/dataset/Consulta.h"
#include "common/fechamento/SomaPorVenda.h"

#include <vector>

namespace dolvero {

namespace {

const QString Dinheiro = QStringLiteral("0.00");
const QString Quantidade = QStringLiteral("0.000");
const QString Data = QStringLiteral("DD/MM/YYYY");
constexpr double Largura = 190;   // between the margins of an A4 sheet in portrait
constexpr double AlturaLinha = 4.5;
constexpr double Corpo = 8;       // points of the rows' text
constexpr double Espaco = 3;      // between a column and the next

// A column of a part's table: its title, the field shown and its width.
struct Coluna
{
    QString titulo;
    QString campo;
    double largura;
    QString formato = {};
    bool numero = false;  // right-aligned
    bool estica = false;  // wraps a long text
};

Coluna texto(const char16_t *titulo, const char *campo, double largura, bool estica = false)
{
    return {QString::fromUtf16(titulo), QString::fromLatin1(campo), largura, {}, false, estica};
}

Coluna numero(const char16_t *titulo, const char *campo, double largura, const QString &formato)
{
    return {QString::fromUtf16(titulo), QString::fromLatin1(campo), largura, formato, true, false};
}

Coluna data(const char16_t *titulo, const char *campo, double largura)
{
    return {QString::fromUtf16(titulo), QString::fromLatin1(campo), largura, Data, false, false};
}

// The column titles, bold, at the height y of the band, with a rule under them.
void titulosColunas(FaixaRelatorio &faixa, double y, const std::vector<Coluna> &colunas)
{
    double x = 0;
    for (const Coluna &c : colunas) {
        ObjetoRelatorio &t = faixa.texto({x, y, c.largura - Espaco, AlturaLinha}, c.titulo).tamanho(Corpo).negrito();
        if (c.numero)
            t.direita();
        x += c.largura;
    }
    faixa.linha({0, y + AlturaLinha + 0.3, Largura, y + AlturaLinha + 0.3});
}

// The row of a table in the detail band.
void linhaColunas(FaixaRelatorio &faixa, const std::vector<Coluna> &colunas)
{
    double x = 0;
    for (const Coluna &c : colunas) {
        ObjetoRelatorio &o = faixa.campo({x, 0, c.largura - Espaco, AlturaLinha}, c.campo, c.formato).tamanho(Corpo);
        if (c.numero)
            o.direita();
        if (c.estica)
            o.estica();
        x += c.largura;
    }
}

// One part of the report over its dataset. With rows, its heading (and the
// titles of its table) is the header of a group of all the rows, so that it
// goes to the next page with the first row; the groups of the part nest in
// it. Without rows the part is a single band, its heading over a zero total.
class Parte
{
public:
    Parte(Relatorio &r, const Consulta &dados, QString titulo, const std::vector<Coluna> &colunas = {})
        : secao(r.secao())
        , titulo_(std::move(titulo))
        , vazia_(dados.vazia())
    {
        secao.dados(dados);
        if (vazia_)
            return;
        FaixaRelatorio &cab = secao.grupo([](const fb::Row &) { return fb::Value(std::int64_t(0)); })
                                  .cabecalho(colunas.empty() ? 11 : 16);
        cab.texto({0, 3, Largura, 6}, titulo_).tamanho(10).negrito();
        if (!colunas.empty())
            titulosColunas(cab, 10, colunas);
    }

    // The closing line: its caption and the sum of a field over the part's rows.
    void total(const QString &legenda, const QString &campo)
    {
        FaixaRelatorio &resumo = fechamento(legenda);
        resumo.soma({160, y_, 30, 5}, campo, Dinheiro).direita().negrito().tamanho(9);
    }

    // The closing line with a value worked out beforehand.
    void total(const QString &legenda, Money valor)
    {
        FaixaRelatorio &resumo = fechamento(legenda);
        resumo.texto({160, y_, 30, 5}, valor.format(2)).direita().negrito().tamanho(9); // half away from zero
    }

    SecaoRelatorio &secao;

private:
    FaixaRelatorio &fechamento(const QString &legenda)
    {
        const double topo = vazia_ ? 11 : 0;
        FaixaRelatorio &resumo = secao.resumo(topo + 8);
        if (vazia_)
            resumo.texto({0, 3, Largura, 6}, titulo_).tamanho(10).negrito();
        resumo.linha({0, topo + 0.5, Largura, topo + 0.5});
        y_ = topo + 1.5;
        resumo.texto({40, y_, 120, 5}, legenda).direita().negrito().tamanho(9);
        return resumo;
    }

    QString titulo_;
    bool vazia_;
    double y_ = 0;
};

// "Caption: value" pairs in a band.
void rotulo(FaixaRelatorio &faixa, double x, double y, double larguraRotulo, const QString &legenda)
{
    faixa.texto({x, y, larguraRotulo, AlturaLinha}, legenda).tamanho(Corpo).negrito();
}

void par(FaixaRelatorio &faixa, double x, double y, double larguraRotulo, double larguraValor, const QString &legenda,
         const QString &campo, const QString &formato = {})
{
    rotulo(faixa, x, y, larguraRotulo, legenda);
    faixa.campo({x + larguraRotulo, y, larguraValor, AlturaLinha}, campo, formato).tamanho(Corpo);
}

void parValor(FaixaRelatorio &faixa, double x, double y, double larguraRotulo, double larguraValor,
              const QString &legenda, ObjetoRelatorio::Calculo calculo, const QString &formato = Dinheiro)
{
    rotulo(faixa, x, y, larguraRotulo, legenda);
    faixa.valor({x + larguraRotulo, y, larguraValor, AlturaLinha}, std::move(calculo), formato)
        .tamanho(Corpo)
        .direita();
}

Money dinheiro(const fb::Row &linha, const char *coluna)
{
    return linha.money(QString::fromLatin1(coluna)).value_or(Money());
}

ObjetoRelatorio::Calculo campoDinheiro(const char *coluna)
{
    return [coluna](const fb::Row &l) { return fb::toValue(dinheiro(l, coluna)); };
}

ObjetoRelatorio::Calculo somaDe(std::vector<const char *> colunas)
{
    return [colunas](const fb::Row &l) {
        Money soma;
        for (const char *c : colunas)
            soma += dinheiro(l, c);
        return fb::toValue(soma);
    };
}

const std::vector<Coluna> &colunasFarmaciaPopular()
{
    static const std::vector<Coluna> colunas{
        texto(u"Produto", "PRODUTO", 80, true),
        numero(u"Quant.", "QUANTIDADE", 15, Quantidade),
        numero(u"Vl. Unit.", "VALORUNITARIO", 20, Dinheiro),
        numero(u"Vl.Governo", "VALORGOVERNO", 25, Dinheiro),
        numero(u"Vl.Paciente", "VALORPACIENTE", 25, Dinheiro),
        numero(u"Vl. Total", "VALORTOTAL", 25, Dinheiro),
    };
    return colunas;
}

// The sums of the medicines of a sale, under their columns.
void somasMedicamentos(FaixaRelatorio &rodape)
{
    rodape.linha({115, 0.3, Largura, 0.3});
    rodape.soma({115, 0.8, 24, AlturaLinha}, QStringLiteral("VALORGOVERNO"), Dinheiro).direita().tamanho(Corpo).negrito();
    rodape.soma({140, 0.8, 24, AlturaLinha}, QStringLiteral("VALORPACIENTE"), Dinheiro).direita().tamanho(Corpo).negrito();
    rodape.soma({165, 0.8, 24, AlturaLinha}, QStringLiteral("VALORTOTAL"), Dinheiro).direita().tamanho(Corpo).negrito();
}

// A Farmácia Popular part: one block per sale with its medicines, and each
// sale's footer with the sums of its medicines; the caller writes the
// closing lines of the sale (`linhasRodape` of them) in the footer returned.
FaixaRelatorio &farmaciaPopular(Parte &parte, bool cliente, int linhasRodape)
{
    GrupoRelatorio &venda = parte.secao.grupo(QStringLiteral("CODIGOVENDA"));
    const double linhas = cliente ? 3 : 2;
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
    cab.valor({58, y, 35, AlturaLinha}, [](const fb::Row &l) -> fb::Value {
           return l.string(QStringLiteral("CRM")) + QStringLiteral(" / ") + l.string(QStringLiteral("ESTADOCRM"));
       }).tamanho(Corpo);
    par(cab, 96, y, 20, 40, QStringLiteral("Autorização:"), QStringLiteral("AUTORIZACAO"));
    titulosColunas(cab, y + AlturaLinha + 1, colunasFarmaciaPopular());
    linhaColunas(parte.secao.detalhe(AlturaLinha), colunasFarmaciaPopular());
    FaixaRelatorio &rodape = venda.rodape(linhasRodape * AlturaLinha + 8);
    somasMedicamentos(rodape);
    return rodape;
}

// The closing line of a group (a sale, a customer): its caption and the sum
// of PRECOTOTAL over the group's rows.
void totalGrupo(GrupoRelatorio &grupo, const QString &legenda)
{
    FaixaRelatorio &rodape = grupo.rodape(7);
    rodape.linha({150, 0.3, Largura, 0.3});
    rodape.texto({60, 1, 100, AlturaLinha}, legenda).direita().tamanho(Corpo).negrito();
    rodape.soma({160, 1, 30, AlturaLinha}, QStringLiteral("PRECOTOTAL"), Dinheiro).direita().tamanho(Corpo).negrito();
}

// A part that is one table over its rows, and its total.
void tabela(Relatorio &r, const Consulta &dados, const QString &titulo, const std::vector<Coluna> &colunas,
            const QString &legendaTotal, const QString &campoTotal)
{
    Parte parte(r, dados, titulo, colunas);
    linhaColunas(parte.secao.detalhe(AlturaLinha), colunas);
    parte.total(legendaTotal, campoTotal);
}

void vendasVista(Relatorio &r, const Consulta &dados)
{
    tabela(r, dados, QStringLiteral("RESUMO DAS VENDAS À VISTA"),
           {data(u"Data", "DATA", 20), texto(u"Produto", "PRODUTO", 62, true),
            numero(u"Quant.", "QUANTIDADE", 14, Quantidade), numero(u"Vl. Unit.", "PRECOUNITARIO", 18, Dinheiro),
            numero(u"Subtotal", "SUBTOTAL", 18, Dinheiro), numero(u"Desc.", "DESCONTO", 14, Dinheiro),
            numero(u"Vl. Total", "PRECOTOTAL", 18, Dinheiro), texto(u"Operador", "OPERADOR", 26)},
           QStringLiteral("Total de Vendas à Vista:"), QStringLiteral("PRECOTOTAL"));
}

void farmaciaPopularVista(Relatorio &r, const Consulta &dados)
{
    Parte parte(r, dados, QStringLiteral("RESUMO DAS VENDAS A VISTA PELO PROGRAMA FARMÁCIA POPULAR"));
    FaixaRelatorio &rodape = farmaciaPopular(parte, false, 4);
    const double y = AlturaLinha + 2;
    parValor(rodape, 0, y, 32, 25, QStringLiteral("Total do Paciente:"), campoDinheiro("TOTALPACIENTE"));
    parValor(rodape, 0, y + AlturaLinha, 32, 25, QStringLiteral("Descto/Acréscimo:"), campoDinheiro("DESCONTO_ACRESCIMO"));
    parValor(rodape, 0, y + 2 * AlturaLinha, 32, 25, QStringLiteral("Subtotal a receber:"),
             somaDe({"TOTALPACIENTE", "DESCONTO_ACRESCIMO"}));
    parValor(rodape, 0, y + 3 * AlturaLinha, 32, 25, QStringLiteral("Total Recebido.:"), campoDinheiro("VALORPAGO"));
    parValor(rodape, 100, y, 35, 25, QStringLiteral("Subtotal da Venda:"), somaDe({"TOTALGOVERNO", "TOTALPACIENTE"}));
    parValor(rodape, 100, y + AlturaLinha, 35, 25, QStringLiteral("Total do Governo:"), campoDinheiro("TOTALGOVERNO"));
    parValor(rodape, 100, y + 3 * AlturaLinha, 35, 25, QStringLiteral("Vl.Total da Venda:"), campoDinheiro("TOTALGERAL"));
    // Each sale's amount once, though its rows repeat it for every medicine.
    parte.total(QStringLiteral("Total de Vendas de Farmácia Popular à Vista:"),
                somaPorVenda(dados.linhas(), QStringLiteral("VALORPAGO")));
}

void vendasPrazo(Relatorio &r, const Consulta &dados)
{
    const std::vector<Coluna> colunas{
        data(u"Data", "DATA", 20),
        texto(u"Produto", "PRODUTO", 80, true),
        numero(u"Quant.", "QUANTIDADE", 16, Quantidade),
        numero(u"Vl. Unit.", "PRECOUNITARIO", 18, Dinheiro),
        numero(u"Subtotal", "SUBTOTAL", 18, Dinheiro),
        numero(u"Desc.", "DESCONTO", 18, Dinheiro),
        numero(u"Vl. Total", "PRECOTOTAL", 20, Dinheiro),
    };
    Parte parte(r, dados, QStringLiteral("RESUMO DAS VENDAS A PRAZO"));
    GrupoRelatorio &cliente = parte.secao.grupo(QStringLiteral("NOME"));
    FaixaRelatorio &cab = cliente.cabecalho(AlturaLinha + 8);
    cab.campo({0, 1, 120, AlturaLinha}, QStringLiteral("NOME")).tamanho(9).negrito();
    cab.valor({120, 1, 70, AlturaLinha}, [](const fb::Row &l) -> fb::Value {
           return QStringLiteral("Operador: ") + l.string(QStringLiteral("RESPONSAVEL"));
       }).tamanho(Corpo).direita();
    titulosColunas(cab, AlturaLinha + 2, colunas);
    linhaColunas(parte.secao.detalhe(AlturaLinha), colunas);
    totalGrupo(cliente, QStringLiteral("Total da Compra:"));
    parte.total(QStringLiteral("Total de Vendas a Prazo:"), QStringLiteral("PRECOTOTAL"));
}

void farmaciaPopularPrazo(Relatorio &r, const Consulta &dados)
{
    Parte parte(r, dados, QStringLiteral("RESUMO DAS VENDAS A PRAZO PELO PROGRAMA FARMÁCIA POPULAR"));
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
    const std::vector<Coluna> colunas{
        texto(u"Produto", "PRODUTO", 80, true),
        numero(u"Quant.", "QUANTIDADE", 20, Quantidade),
        numero(u"Vl. Unit.", "PRECOUNITARIO", 22, Dinheiro),
        numero(u"Subtotal", "SUBTOTAL", 22, Dinheiro),
        numero(u"Desc.", "DESCONTO", 22, Dinheiro),
        numero(u"Vl. Total", "PRECOTOTAL", 24, Dinheiro),
    };
    Parte parte(r, dados, QStringLiteral("RESUMO DAS VENDAS CANCELADAS"));
    GrupoRelatorio &venda = parte.secao.grupo(QStringLiteral("VENDA"));
    FaixaRelatorio &cab = venda.cabecalho(2 * AlturaLinha + 8);
    par(cab, 0, 1, 25, 20, QStringLiteral("Data da Venda:"), QStringLiteral("DATA"), Data);
    par(cab, 48, 1, 25, 17, QStringLiteral("Hora da Venda:"), QStringLiteral("HORA"));
    par(cab, 92, 1, 24, 14, QStringLiteral("Tipo de Venda:"), QStringLiteral("NATUREZA"));
    par(cab, 136, 1, 23, 31, QStringLiteral("Operador:"), QStringLiteral("OPERADOR"));
    par(cab, 0, 1 + AlturaLinha, 13, 75, QStringLiteral("Cliente:"), QStringLiteral("NOMECLIENTE"));
    par(cab, 92, 1 + AlturaLinha, 24, 18, QStringLiteral("Data do Canc.:"), QStringLiteral("CANCELAMENTO"), Data);
    par(cab, 136, 1 + AlturaLinha, 23, 31, QStringLiteral("Cancelado por:"), QStringLiteral("RESPONSAVEL"));
    titulosColunas(cab, 2 * AlturaLinha + 2, colunas);
    linhaColunas(parte.secao.detalhe(AlturaLinha), colunas);
    totalGrupo(venda, QStringLiteral("Total da Venda:"));
    parte.total(QStringLiteral("Total das Vendas Canceladas:"), QStringLiteral("PRECOTOTAL"));
}

void recebimentosCancelados(Relatorio &r, const Consulta &dados)
{
    Parte parte(r, dados, QStringLiteral("RESUMOS DOS RECEBIMENTOS CANCELADOS"));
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

Relatorio relatorioFechamento(const DetalhesFechamento &d)
{
    Relatorio r(QStringLiteral("Fechamento do Caixa"));
    FaixaRelatorio &cab = r.cabecalhoPagina(17);
    cab.texto({0, 0, Largura, 7}, QStringLiteral("RESUMO DAS MOVIMENTAÇÕES DO CAIXA")).centro().tamanho(13).negrito();
    cab.texto({0, 9, 10, 5}, QStringLiteral("Data:")).negrito().tamanho(9);
    cab.data({10, 9, 22, 5}).tamanho(9);
    cab.texto({35, 9, 10, 5}, QStringLiteral("Hora:")).negrito().tamanho(9);
    cab.hora({45, 9, 20, 5}).tamanho(9);
    cab.texto({68, 9, 15, 5}, QStringLiteral("Página:")).negrito().tamanho(9);
    cab.numeroPagina({83, 9, 22, 5}).tamanho(9);
    cab.texto({110, 9, 18, 5}, QStringLiteral("Operador:")).negrito().tamanho(9);
    cab.texto({128, 9, 62, 5}, QStringLiteral("Todos os operadores")).tamanho(9);
    cab.linha({0, 15, Largura, 15});

    vendasVista(r, d.vista);
    farmaciaPopularVista(r, d.farmaPopVista);
    vendasPrazo(r, d.prazo);
    farmaciaPopularPrazo(r, d.farmaPopPrazo);
    tabela(r, d.recebimentos, QStringLiteral("RESUMO DOS RECEBIMENTOS E ENTRADAS"),
           {data(u"Data", "DATA", 20), texto(u"Cliente", "NOME", 60, true), texto(u"Descrição", "DESCRICAO", 50),
            numero(u"Valor", "VALOR", 25, Dinheiro), texto(u"Operador", "OPERADOR", 35)},
           QStringLiteral("Total de Recebimentos / Entradas:"), QStringLiteral("VALOR"));
    tabela(r, d.cartao, QStringLiteral("RESUMO DAS VENDAS COM CARTÃO"),
           {data(u"Data", "DATA", 22), texto(u"Hora", "HORA", 18), texto(u"Bandeira", "BANDEIRA", 45),
            texto(u"N.S.U.", "NSU", 35), numero(u"Valor", "VALORTOTAL", 30, Dinheiro),
            texto(u"Operador", "RESPONSAVEL", 40)},
           QStringLiteral("Total de Vendas com Cartões:"), QStringLiteral("VALORTOTAL"));
    tabela(r, d.cheques, QStringLiteral("RESUMO DAS VENDAS COM CHEQUES"),
           {data(u"Entrada", "DATAENTRADA", 18), data(u"Cheque p/", "CHEQUEPARA", 18), texto(u"CPF/CNPJ", "CPF", 30),
            texto(u"Banco", "BANCO", 12), texto(u"Agen.", "AGENCIA", 14), texto(u"Conta", "CONTA", 22),
            texto(u"N° Chq", "CHEQUENUM", 20), numero(u"Valor", "VALOR", 22, Dinheiro),
            texto(u"Operador", "OPERADOR", 34)},
           QStringLiteral("Total de Vendas com Cheques:"), QStringLiteral("VALOR"));
    const std::vector<Coluna> movimentos{data(u"Data", "DATA", 22), texto(u"Descrição", "DESCRICAO", 100, true),
                                         numero(u"Valor", "VALOR", 30, Dinheiro),
                                         texto(u"Operador", "OPERADOR", 38)};
    tabela(r, d.retiradas, QStringLiteral("RESUMO DAS RETIRADAS"), movimentos, QStringLiteral("Total de Retiradas:"),
           QStringLiteral("VALOR"));
    tabela(r, d.reforco, QStringLiteral("RESUMO DOS REFORÇOS"), movimentos, QStringLiteral("Total de Reforços:"),
           QStringLiteral("VALOR"));
    vendasCanceladas(r, d.cancVendas);
    recebimentosCancelados(r, d.cancRec);
    return r;
}

} // namespace dolvero
