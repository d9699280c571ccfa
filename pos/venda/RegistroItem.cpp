/*
 * Takes what the operator typed, finds the product, applies the sale's rules and writes the item
 * to the terminal's sale. The typed text is first split by separa; registra then looks up the
 * product, checks price, agreement and stock in that order, writes the row and reads back its
 * total. The other write paths, a discount on a row and the repricing of rows, skip those checks
 * because their rows are already in the sale. A pending item discount is passed by reference and
 * used up by the first write attempted.
 */
#include "pos/venda/RegistroItem.h"

#include "common/consulta/PesquisaTexto.h"
#include "common/janelas/HandlerGuard.h"
#include "pos/dados/TDatacliente.h"

namespace dolvero::pos {

const QString RegistroItem::QuantidadeInvalida = QStringLiteral("Quantidade Inválida!!!");
const QString RegistroItem::QuantidadeNaoPositiva = QStringLiteral("Quantidade não pode ser menor ou igual a zero!!!");
const QString RegistroItem::PrecoDeVendaZerado = QStringLiteral("Produto com Preço de venda zerado!!!");
const QString RegistroItem::SubclasseNaoPermitida =
    QStringLiteral("A venda desta subclasse de produtos não é permitida para este convênio!!!");

namespace {

// A promotional price that is null or 0.00 falls back to the normal one. For cash the fallback
// also takes off the general discount, with the amount cut to cents: 9.99 at 5 percent gives
// 0.4995, cut to 0.49, so 9.50. In ALIQUOTA, a BASECALCULO that is null or 100 leaves the rate
// whole, as the factor becomes 1.00.
const QString SelecaoProduto = QStringLiteral(
    "SELECT P.CODIGO, TRIM(P.PRODUTO || ' ' || COALESCE(APRESENTACAO, '')) AS PRODUTO,"
    " COALESCE(P.UNIDADE, 'UN') AS UNIDADE, P.TRIBUTACAO, P.PRECOVENDA,"
    " COALESCE(NULLIF(P.PRECOPROMPRAZO, 0.00), P.PRECOVENDA) AS PRECOPRAZO,"
    " CAST(CASE COALESCE(P.PRECOPROMVISTA, 0.00) WHEN 0.00 THEN P.PRECOVENDA - TRUNC((P.PRECOVENDA *"
    " (SELECT FIRST 1 COALESCE(PD.DESCONTO, 0.00) FROM PADRAO PD)) / 100, 2) ELSE P.PRECOPROMVISTA END"
    " AS NUMERIC(15,2)) AS PRECOVISTA, P.DESCPROMVISTA, P.DESCPROMPRAZO, P.SUBSECAO,"
    " COALESCE(S.DESCONTOMAXIMO, 0.00) AS DESCONTOMAXIMO, COALESCE(S.SENHALIBERACAO, 0) AS SENHALIBERACAO,"
    " CAST(COALESCE(NULLIF(1 - (P.BASECALCULO/100), 0), 1.00) * ALIQUOTA AS NUMERIC(15,2)) AS ALIQUOTA"
    " FROM PRODUTOS P LEFT JOIN SUBSECAO S ON P.SUBSECAO = S.CODIGO");

const QString QuantidadeUltrapassa = QStringLiteral("Quantidade ultrapassa o estoque.");

// The code typed: the product's code or its auxiliary code, in any letter
// case (the indexes computed by UPPER serve it); a text longer than a code
// finds none.
const QString Codigo = QStringLiteral("CODIGO");

} // namespace

// Both conditions of the product search use the same parameter name, so a single assignment of
// CODIGO feeds the two comparisons.
RegistroItem::RegistroItem(TDatacliente &dm, Consulta &procCadastraItem, QObject *parent)
    : QObject(parent)
    , TBVerificaProduto(dm.IBDolvero, dm.IB_TransPrincipal, QStringLiteral("TBVerificaProduto"), SelecaoProduto,
                        {QStringLiteral("WHERE (%1) OR (%2)")
                             .arg(codigoTextoIgualMaiusculo(QStringLiteral("P.CODIGO"), Codigo),
                                  codigoTextoIgualMaiusculo(QStringLiteral("P.CODIGOAUXILIAR"), Codigo))},
                        {}, this)
    , QEstoque(dm.IBDolvero, dm.IB_TransPrincipal, QStringLiteral("QEstoque"),
               QStringLiteral("SELECT COALESCE(ESTOQUEATUAL, 0.000) AS ESTOQUE FROM PRODUTOS"),
               {QStringLiteral("WHERE CODIGO = :CODIGO")}, {}, this)
    , QEstoqueAuxVendas(dm.IBDolvero, dm.IB_TransPrincipal, QStringLiteral("QEstoqueAuxVendas"),
                        QStringLiteral("SELECT COALESCE(SUM(QUANTIDADE), 0.000) AS QUANTIDADE FROM AUXVENDAS"),
                        {QStringLiteral("WHERE CODIGOPRODUTO = :CODIGOPRODUTO AND COALESCE(PREVENDA, 0) = 0")}, {},
                        this)
    , TBBloqSecConvenio(dm.IBDolvero, dm.IB_TransPrincipal, QStringLiteral("TBBloqSecConvenio"),
                        QStringLiteral("SELECT COALESCE(D.BLOQUEADA, 'N') AS BLOQUEADA FROM DESCONTOCONVENIOSUBSECAO D"
                                       " INNER JOIN CLIENTES C ON D.CONVENIO = C.CONVENIOS"),
                        {QStringLiteral("WHERE C.CODIGO = :CODIGOCLIENTE AND D.SUBSECAO = :SUBSECAO")}, {}, this)
    , QTotalVenda(dm.IBDolvero, dm.IB_TransPrincipal, QStringLiteral("QTotalVenda"),
                  QStringLiteral("SELECT SUM(VALORTOTAL) AS VALORTOTAL FROM AUXVENDAS"),
                  {QStringLiteral("WHERE CAIXA = :CAIXA")}, {}, this)
    , dm_(dm)
    , procCadastraItem_(procCadastraItem)
{
    setObjectName(QStringLiteral("RegistroItem"));
}

// Splits at the first asterisk: "3*789" is quantity 3 of code 789, and "2*3*789" leaves "3*789" as
// the code. Without an asterisk the whole text is the code and the quantity keeps its default. The
// sign is not checked here, so a zero or negative quantity that parses is returned like any other.
std::optional<RegistroItem::Digitacao> RegistroItem::separa(const QString &texto)
{
    Digitacao digitacao;
    const qsizetype asterisco = texto.indexOf(QLatin1Char('*'));
    if (asterisco < 0) {
        digitacao.codigo = texto;
        return digitacao;
    }
    const QString quantidade = texto.left(asterisco);
    // A point is refused before parsing, so "1.5*789" gives no result instead of a quantity that
    // could be read in two ways.
    if (quantidade.contains(QLatin1Char('.')))
        return std::nullopt;
    const std::optional<Quantity> lida = Quantity::parse(quantidade);
    if (!lida)
        return std::nullopt;
    digitacao.quantidade = *lida;
    digitacao.codigo = texto.mid(asterisco + 1);
    return digitacao;
}

// Only the length and the first character decide, so any 13-character code starting with 2 is
// treated as a weighing label.
bool RegistroItem::etiquetaDePesagem(const QString &codigo)
{
    return codigo.size() == 13 && codigo.startsWith(QLatin1Char('2'));
}

QString RegistroItem::codigoDeBusca(const QString &codigo)
{
    // A label is looked up by its first seven characters: "2001234005678" searches for "2001234".
    // The remaining six play no part in the search.
    return etiquetaDePesagem(codigo) ? codigo.left(7) : codigo;
}

bool RegistroItem::VerificaProduto(const QString &codigo)
{
    // Read every time: the same code twice is two look-ups.
    TBVerificaProduto.fecha();
    TBVerificaProduto.parametro(QStringLiteral("CODIGO"), codigoDeBusca(codigo));
    TBVerificaProduto.abre();
    return TBVerificaProduto.linhaAtual() != nullptr;
}

bool RegistroItem::bloqueiaEstoqueNegativo()
{
    dm_.TBPadrao.abre();
    const fb::Row *padrao = dm_.TBPadrao.linhaAtual();
    // No settings row, or any value but "Y", leaves the stock rule off.
    return padrao && padrao->string(QStringLiteral("BLOQUEIAESTOQUENEGATIVO"), QStringLiteral("N")) == QLatin1String("Y");
}

// Returns the refusal message, or an empty text when the item may go. With 10 in stock and 4
// already entered, 7 passes the first test but fails the second, as only 6 are left; 6 would pass.
QString RegistroItem::recusaDeEstoque(const QString &codigoProduto, Quantity quantidade)
{
    try {
        if (!bloqueiaEstoqueNegativo())
            return {};
        QEstoque.fecha();
        QEstoque.parametro(QStringLiteral("CODIGO"), codigoProduto);
        QEstoque.abre();
        // If the product has no row the stock stays 0, so the second test still refuses a positive
        // quantity.
        Quantity estoque;
        if (const fb::Row *linha = QEstoque.linhaAtual()) {
            estoque = linha->quantity(QStringLiteral("ESTOQUE")).value_or(Quantity());
            if (estoque < quantidade)
                return QuantidadeUltrapassa + QLatin1Char('\n') + QStringLiteral("Estoque: ") + estoque.format(3);
        }
        // This sum has no filter by terminal: it also counts what other terminals have in their
        // open sales, leaving out rows tied to a pre-sale.
        QEstoqueAuxVendas.fecha();
        QEstoqueAuxVendas.parametro(QStringLiteral("CODIGOPRODUTO"), codigoProduto);
        QEstoqueAuxVendas.abre();
        if (const fb::Row *linha = QEstoqueAuxVendas.linhaAtual()) {
            const Quantity lancado = linha->quantity(QStringLiteral("QUANTIDADE")).value_or(Quantity());
            if (quantidade > estoque - lancado)
                return QuantidadeUltrapassa + QLatin1Char('\n') + QStringLiteral("Estoque: ") + estoque.format(3)
                    + QLatin1Char('\n') + QStringLiteral("Já Lançado: ") + lancado.format(3);
        }
    } catch (const std::exception &) {
        // The stock rule only guards: when it cannot be checked the item goes.
    }
    return {};
}

bool RegistroItem::subclasseBloqueada(std::optional<std::int64_t> cliente, const fb::Value &subsecao)
{
    TBBloqSecConvenio.fecha();
    // Without a customer the parameter is NULL, which equals no code in SQL, so no row comes back
    // and the sale is not blocked.
    TBBloqSecConvenio.parametro(QStringLiteral("CODIGOCLIENTE"), cliente ? fb::Value(*cliente) : fb::Value());
    TBBloqSecConvenio.parametro(QStringLiteral("SUBSECAO"), subsecao);
    TBBloqSecConvenio.abre();
    const fb::Row *linha = TBBloqSecConvenio.linhaAtual();
    return linha && linha->string(QStringLiteral("BLOQUEADA")) == QLatin1String("Y");
}

bool RegistroItem::grava(const ItemNaVenda &item)
{
    return CadastraItemNaVenda(dm_, procCadastraItem_, item);
}

// The refusals before the write leave descontoItem as it was, so the operator's discount still
// stands for the next attempt.
RegistroItem::Resultado RegistroItem::registra(const Digitacao &digitacao, const VendaAtual &venda,
                                               Money &descontoItem)
{
    if (!VerificaProduto(digitacao.codigo))
        return {Situacao::NaoEncontrado, {}, {}};
    // A copy, so the product's values do not depend on the query's current row while the checks
    // below run.
    const fb::Row produto = *TBVerificaProduto.linhaAtual();
    if (produto.money(QStringLiteral("PRECOVENDA")).value_or(Money()) == Money())
        return {Situacao::PrecoZerado, PrecoDeVendaZerado, {}};
    if (venda.vendaAPrazo && subclasseBloqueada(venda.clienteConvenio, produto[QStringLiteral("SUBSECAO")]))
        return {Situacao::SubclasseBloqueada, SubclasseNaoPermitida, {}};
    // Stock is checked under the product's own code, because the typed one may be its auxiliary
    // code or a label.
    const QString estoque = recusaDeEstoque(produto.string(QStringLiteral("CODIGO")), digitacao.quantidade);
    if (!estoque.isEmpty())
        return {Situacao::SemEstoque, estoque, {}};

    ItemNaVenda item;
    // The procedure gets the code as typed, all 13 characters of a label included, together with
    // the 'Y' that marks it as one.
    item.codigoProduto = digitacao.codigo;
    item.quantidade = digitacao.quantidade;
    item.tipoVenda = venda.tipoVenda;
    item.caixa = venda.caixa;
    item.pesagem = etiquetaDePesagem(digitacao.codigo) ? QStringLiteral("Y") : QStringLiteral("N");
    item.item = venda.item;
    item.descontoPersonalizado = venda.descontoPersonalizado;
    item.descontoItem = descontoItem;
    item.quantidadeDiaria = venda.quantidadeDiaria;
    item.codigoCliente = venda.codigoCliente;
    item.farmaciaPopular = venda.farmaciaPopular ? QStringLiteral("Y") : QStringLiteral("N");
    // Cleared before the write and after its value was copied to the item, so a failed write uses
    // up the discount too.
    descontoItem = ItemNaVenda::Nenhum;
    if (!grava(item))
        return {Situacao::FalhaGravacao, {}, {}};

    // The row is already written here. A failure from now on is reported as a reading failure,
    // distinct from FalhaGravacao, so that the caller does not take the item for unrecorded.
    try {
        Consulta &itens = dm_.TBAuxVendas;
        itens.atualiza();
        // The new item is taken to be the last row, which relies on the query's order putting it
        // there.
        itens.ultimo();
        const fb::Row *nova = itens.linhaAtual();
        if (!nova)
            return {Situacao::FalhaLeitura, QStringLiteral("O item registrado não foi encontrado na venda!!!"), {}};
        return {Situacao::Registrado, {}, nova->money(QStringLiteral("VALORTOTAL")).value_or(Money())};
    } catch (const std::exception &erro) {
        return {Situacao::FalhaLeitura, exceptionText(erro), {}};
    }
}

bool RegistroItem::gravaDescontoItem(const fb::Row &linha, const VendaAtual &venda, Money descontoItem)
{
    return grava(ItemNaVenda::descontoDoItem(linha, venda.caixa, venda.tipoVenda, descontoItem));
}

// A failed row does not stop the loop: the rest are still written, and the result is how many
// failed, 0 meaning all went through. The rows are separate writes, so those that succeeded stay.
int RegistroItem::recompoe(const std::vector<fb::Row> &linhas, const VendaAtual &venda, Money &descontoItem)
{
    int falhas = 0;
    for (const fb::Row &linha : linhas) {
        const ItemNaVenda item =
            ItemNaVenda::recomposicao(linha, venda.caixa, venda.tipoVenda, descontoItem, venda.codigoCliente);
        // Only the first row carries the pending discount; from the second on, the value passed is
        // Nenhum.
        descontoItem = ItemNaVenda::Nenhum;
        if (!grava(item))
            ++falhas;
    }
    return falhas;
}

Money RegistroItem::totalDaVenda(int caixa)
{
    QTotalVenda.parametro(QStringLiteral("CAIXA"), std::int64_t(caixa));
    // Closing first makes the query run again, so the sum reflects the rows as they are now.
    QTotalVenda.fecha();
    QTotalVenda.abre();
    const fb::Row *soma = QTotalVenda.linhaAtual();
    // SUM over no rows is NULL, so a terminal without items gives a total of zero.
    const Money total = soma ? soma->money(QStringLiteral("VALORTOTAL")).value_or(Money()) : Money();
    QTotalVenda.fecha();
    return total;
}

} // namespace dolvero::pos
