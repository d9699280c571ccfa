/*
 * Judges an invoice item by comparing its price per unit with the product's cost. regraItemNota
 * ties this to the dataset: it notes the fraction when an edit begins and, before each post, has
 * confereItem decide the fraction and the mark to write back.
 */
#include "backoffice/notasfiscais/RegraItemNota.h"

#include "common/consulta/Consulta.h"

#include <memory>

namespace dolvero::retaguarda {

namespace {

const Money Metade = Money::fromRaw(5000);
const Money Dobro = Money::fromRaw(20000);

std::optional<std::int64_t> inteiro(const fb::Value &valor)
{
    return fb::toInteger(valor);
}

QString texto(const fb::Value &valor)
{
    return fb::toText(valor).value_or(QString());
}

} // namespace

ConferenciaItem confereItem(Money valorUnitario, std::optional<std::int64_t> fracionamento,
                            std::optional<Money> custoProduto, const QString &checadoAtual, bool fracionamentoMudou)
{
    ConferenciaItem resultado;
    resultado.fracionamento = fracionamento && *fracionamento > 0 ? *fracionamento : 1;
    // A product without a known cost cannot be compared, so it is suspect even if already marked
    // as checked.
    if (!custoProduto) {
        resultado.checado = ItemSuspeito;
        return resultado;
    }
    // An earlier approval stands while the fraction is unchanged, even if the price was edited.
    if (!fracionamentoMudou && checadoAtual == ItemConferido) {
        resultado.checado = ItemConferido;
        return resultado;
    }
    // Both to four decimals, as the unit's price and its ratio to the cost.
    const Money porUnidade = valorUnitario.divided(resultado.fracionamento, Rounding::HalfEven);
    // A price of 30.00 with fraction 10 is 3.0000 per unit: against a cost of 2.00 the ratio is
    // 1.5, accepted; against 1.50 it is exactly 2, suspect. A zero cost skips the division and
    // gives ratio 0, also suspect.
    const Money razao = *custoProduto == Money()
        ? Money()
        : porUnidade.mulDiv(Money::fromRaw(10000).raw(), custoProduto->raw(), Rounding::HalfEven);
    resultado.checado = razao >= Dobro || razao <= Metade ? ItemSuspeito : ItemConferido;
    return resultado;
}

void regraItemNota(Consulta &itens, std::function<std::optional<Money>(const QString &codigo)> custoDoProduto)
{
    // The fraction of the row when its edit began (none for a new row).
    auto lida = std::make_shared<std::optional<std::int64_t>>();
    QObject::connect(&itens, &Consulta::estadoMudou, &itens, [&itens, lida](Consulta::Estado estado) {
        if (estado == Consulta::Estado::Edicao)
            *lida = inteiro(itens.campo(QStringLiteral("FRACIONAMENTO")));
        else if (estado == Consulta::Estado::Insercao)
            lida->reset();
    });
    itens.BeforePost = [custoDoProduto = std::move(custoDoProduto), lida](Consulta &c) {
        const Money valor = fb::toMoney(c.campo(QStringLiteral("VALORUNITARIO"))).value_or(Money());
        const std::optional<std::int64_t> fracionamento = inteiro(c.campo(QStringLiteral("FRACIONAMENTO")));
        // Compared before the fraction is normalised below, so a null turned into 1 counts as
        // unchanged in this post.
        const bool mudou = c.estado() == Consulta::Estado::Insercao || fracionamento != *lida;
        const ConferenciaItem conferencia =
            confereItem(valor, fracionamento, custoDoProduto(texto(c.campo(QStringLiteral("CODIGOPRODUTO")))),
                        texto(c.campo(QStringLiteral("CHECADO"))), mudou);
        c.setCampo(QStringLiteral("FRACIONAMENTO"), conferencia.fracionamento);
        c.setCampo(QStringLiteral("CHECADO"), conferencia.checado);
    };
}

} // namespace dolvero::retaguarda
