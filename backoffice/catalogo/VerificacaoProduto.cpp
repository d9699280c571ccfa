/*
 * Decides whether a product row may be saved and, if not, which message to show and which field to
 * focus. VerificaProduto runs its checks in a fixed order and stops at the first failure, leaving
 * the discount limits to VerificaPrecos, which also works alone on a set of prices. The tax checks
 * depend on positions in the TiposTributacao list. Nothing here changes the row or keeps state
 * between calls.
 */
#include "backoffice/catalogo/VerificacaoProduto.h"

#include "common/consulta/Consulta.h"

namespace dolvero::retaguarda {

namespace {

// Null and blank-only values both come back empty, so one isEmpty test covers them.
QString texto(const Consulta &produtos, const char *coluna)
{
    return fb::toText(produtos.campo(QLatin1String(coluna))).value_or(QString()).trimmed();
}

// Null counts as zero, so a missing amount fails the "greater than zero" checks.
Money valor(const Consulta &produtos, const char *coluna)
{
    return fb::toMoney(produtos.campo(QLatin1String(coluna))).value_or(Money());
}

FalhaCadastro falha(const char *mensagem, const char *campo, PaginaProduto pagina = PaginaProduto::Dados)
{
    return {QString::fromUtf8(mensagem), QLatin1String(campo), pagina};
}

} // namespace

const QStringList &TiposTributacao()
{
    // The order is part of the rules: tributacaoComAliquota and tributacaoComReducao test
    // positions 3 and 4, so inserting or moving an entry means changing them too.
    static const QStringList tipos{QStringLiteral("Isenta"), QStringLiteral("Não Tributada"),
                                   QStringLiteral("Substituição Tributária"),
                                   QStringLiteral("Base de Cálculo Integral"),
                                   QStringLiteral("Base de Cálculo Reduzida")};
    return tipos;
}

int posicaoTributacao(const QString &tributacao)
{
    // The comparison ignores outer blanks but not letter case.
    return int(TiposTributacao().indexOf(tributacao.trimmed()));
}

bool tributacaoComAliquota(int posicao)
{
    return posicao == 3 || posicao == 4;
}

bool tributacaoComReducao(int posicao)
{
    return posicao == 4;
}

bool produtoPesado(const QString &codigo)
{
    // For example "2001234" qualifies, while "20012345" has eight characters and does not. The
    // code is not trimmed here.
    return codigo.size() == 7 && codigo.startsWith(QLatin1Char('2'));
}

std::optional<FalhaCadastro> VerificaPrecos(const PrecosCatalogo &precos)
{
    if (precos.PRECOVENDA.value_or(Money()) <= Money())
        return falha("O preço de venda não pode ser nulo ou negativo!!!", "PRECOVENDA");
    const Money vista = precos.DESCPROMVISTA.value_or(Money());
    const Money prazo = precos.DESCPROMPRAZO.value_or(Money());
    if (vista < Money())
        return falha("O Desconto Promocional não pode ser negativo!!!", "DESCPROMVISTA", PaginaProduto::Promocao);
    if (prazo < Money())
        return falha("O Desconto Promocional não pode ser negativo!!!", "DESCPROMPRAZO", PaginaProduto::Promocao);
    // Raw money counts ten-thousandths, so 100 * 10000 is 100.00. A discount of exactly 100 passes
    // and 100.01 is refused.
    const Money cem = Money::fromRaw(100 * 10000);
    if (vista > cem)
        return falha("O Desconto Promocional máximo é de 100%!!!", "DESCPROMVISTA", PaginaProduto::Promocao);
    if (prazo > cem)
        return falha("O Desconto Promocional máximo é de 100%!!!", "DESCPROMPRAZO", PaginaProduto::Promocao);
    return std::nullopt;
}

std::optional<FalhaCadastro> VerificaProduto(const Consulta &produtos)
{
    const QString codigo = texto(produtos, "CODIGO");
    if (codigo.isEmpty() || codigo.startsWith(QLatin1Char('-')))
        return falha("Codigo do produto inválido ou inexistente!!!", "CODIGO");
    if (texto(produtos, "PRODUTO").isEmpty())
        return falha("O nome do produto não pode ser nulo!!!", "PRODUTO");
    const PrecosCatalogo precos = PrecosCatalogo::deLinha(produtos);
    // A bad sale price is reported here, ahead of the unit and tax checks; the same condition
    // opens VerificaPrecos, so this return carries a failure. Discounts wait until the end.
    if (precos.PRECOVENDA.value_or(Money()) <= Money())
        return VerificaPrecos(precos);
    if (texto(produtos, "UNIDADE").isEmpty())
        return falha("É obrigatório o preenchimento do campo UNIDADE!!!", "UNIDADE");
    const QString tributacao = texto(produtos, "TRIBUTACAO");
    if (tributacao.isEmpty())
        return falha("É obrigatório o preenchimento do tipo de tributação!!!", "TRIBUTACAO");
    // "Base de Cálculo Integral" gives 3 and needs only ALIQUOTA; "Base de Cálculo Reduzida" gives
    // 4 and needs BASECALCULO as well.
    const int posicao = posicaoTributacao(tributacao);
    if (tributacaoComAliquota(posicao) && valor(produtos, "ALIQUOTA") <= Money())
        return falha("O valor da ALÍQUOTA tem que ser maior que zero!!!", "ALIQUOTA");
    if (tributacaoComReducao(posicao) && valor(produtos, "BASECALCULO") <= Money())
        return falha("O valor da REDUÇÃO tem que ser maior que zero!!!", "BASECALCULO");
    // The link and the conversion quantity must be given together or both left out; a null
    // quantity counts as zero, that is, not given.
    const bool comMateriaPrima = !fb::isNull(produtos.campo(QStringLiteral("MATERIAPRIMA")));
    const bool comConversao = fb::toQuantity(produtos.campo(QStringLiteral("QUANTIDADECONVERSAO")))
                                  .value_or(Quantity()) != Quantity();
    if (comMateriaPrima && !comConversao)
        return falha("Ao ligar o produto a uma matéria-prima, você deve informar um valor de conversão!!!",
                     "QUANTIDADECONVERSAO", PaginaProduto::MateriaPrima);
    if (!comMateriaPrima && comConversao)
        return falha("Ao cadastrar uma quantidade de conversão, você deve ligar o produto a uma matéria-prima!!!",
                     "MATERIAPRIMA", PaginaProduto::MateriaPrima);
    return VerificaPrecos(precos);
}

QString mensagemFalhaGravacaoProduto(const QString &textoDoBanco)
{
    // Firebird reports such a violation with the word UNIQUE in its text; upper-casing makes the
    // match independent of case.
    if (textoDoBanco.toUpper().contains(QLatin1String("UNIQUE")))
        return QStringLiteral("Código de Barras ou Código Auxiliar já cadastrado em outro produto!!!");
    return textoDoBanco;
}

} // namespace dolvero::retaguarda
