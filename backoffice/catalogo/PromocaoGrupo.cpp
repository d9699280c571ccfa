/*
 * Turns the promotion fields of a class or subclass register into one UPDATE over PRODUTOS, or
 * into a refusal that names the control to focus. The checks go from the selection to the dates to
 * the discounts, and each returns before the statement is defined, so a refusal leaves qexec as it
 * was. After them the text and its parameters are set and the run is handed to RepeteTransacao.
 */
#include "backoffice/catalogo/PromocaoGrupo.h"

#include "backoffice/catalogo/ComandoLivre.h"
#include "common/dados/RepeteTransacao.h"

#include <QDate>

namespace dolvero::retaguarda {

namespace {

std::optional<QDate> data(const QString &texto)
{
    // A day that does not exist, such as 31/02/2024, or an empty text gives an invalid date and so
    // no value.
    const QDate lida = QDate::fromString(texto.trimmed(), QStringLiteral("dd/MM/yyyy"));
    if (!lida.isValid())
        return std::nullopt;
    return lida;
}

bool descontoValido(Money desconto)
{
    // The limit is 100 in Money's four-decimal raw form: 99.99 passes, 100 does not.
    return desconto >= Money() && desconto < Money::fromRaw(100 * 10000);
}

fb::Value desconto(Money valor)
{
    // NULL makes the SQL price expression NULL as well, so one parameter clears both columns.
    if (valor == Money())
        return fb::Value{};
    return fb::toValue(valor);
}

} // namespace

std::optional<FalhaPromocao> CadastraPromocaoGrupo(Consulta &qexec, GrupoPromocao grupo,
                                                   std::optional<std::int64_t> codigo,
                                                   const PromocaoGrupo &promocao)
{
    if (!codigo)
        return FalhaPromocao{grupo == GrupoPromocao::Classe
                                 ? QStringLiteral("Nenhuma Classe de Produtos está selecionada!!!")
                                 : QStringLiteral("Nenhuma Subclasse de produtos está selecionada!!!"),
                             CampoPromocao::Grupo};
    std::optional<QDate> inicio;
    std::optional<QDate> fim;
    if (promocao.periodo) {
        inicio = data(promocao.inicio);
        if (!inicio)
            return FalhaPromocao{QStringLiteral("Data Inicial Inválida!!!"), CampoPromocao::Inicio};
        fim = data(promocao.fim);
        if (!fim)
            return FalhaPromocao{QStringLiteral("Data Final Inválida!!!"), CampoPromocao::Fim};
    }
    // Rounding comes before the check: 99.995 becomes 100.00 and is refused, -0.004 becomes zero
    // and clears the discount.
    const Money vista = promocao.descontoVista.rounded(2, Rounding::HalfAwayFromZero);
    const Money prazo = promocao.descontoPrazo.rounded(2, Rounding::HalfAwayFromZero);
    if (!descontoValido(vista))
        return FalhaPromocao{QStringLiteral("Valor Inválido no desconto à vista!!!"), CampoPromocao::DescontoVista};
    if (!descontoValido(prazo))
        return FalhaPromocao{QStringLiteral("Valor Inválido no desconto a prazo!!!"), CampoPromocao::DescontoPrazo};

    defineComando(qexec, QStringLiteral("UPDATE PRODUTOS SET INICIOPROM = :INICIO, FINALPROM = :FIM,"
                                        " DESCPROMVISTA = :DESCVISTA, DESCPROMPRAZO = :DESCPRAZO,"
                                        " PRECOPROMVISTA = PRECOVENDA - ((PRECOVENDA * :DESCVISTA) / 100),"
                                        " PRECOPROMPRAZO = PRECOVENDA - ((PRECOVENDA * :DESCPRAZO) / 100)")
                             + (grupo == GrupoPromocao::Classe ? QStringLiteral(" WHERE SECAO = :CODIGO")
                                                               : QStringLiteral(" WHERE SUBSECAO = :CODIGO")));
    // Without the period box both dates are written as NULL, which also removes those of an
    // earlier promotion.
    qexec.parametro(QStringLiteral("INICIO"), inicio ? fb::Value(*inicio) : fb::Value{});
    qexec.parametro(QStringLiteral("FIM"), fim ? fb::Value(*fim) : fb::Value{});
    qexec.parametro(QStringLiteral("DESCVISTA"), desconto(vista));
    qexec.parametro(QStringLiteral("DESCPRAZO"), desconto(prazo));
    qexec.parametro(QStringLiteral("CODIGO"), *codigo);
    // The checkouts write the products' stock all day: an UPDATE that loses
    // a row to one of them is rolled back and run again.
    RepeteTransacao([&] { qexec.executa(); }, qexec.transacao().opcoes());
    return std::nullopt;
}

} // namespace dolvero::retaguarda
