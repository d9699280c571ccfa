/*
 * Lays out the printed delivery list of one courier and works out the change for each delivery.
 * The rows come in already chosen and are moved into the report, which draws one detail band for
 * each and a closing total. trocoDaEntrega is handed to the band as a function, since the change
 * is calculated and is not a field of the row.
 */
#include "backoffice/entregas/RelatorioEntregas.h"

#include "backoffice/entregas/ConsultasEntregas.h"

namespace dolvero::retaguarda {

fb::Value trocoDaEntrega(const fb::Row &entrega)
{
    const auto trocoPara = entrega.money(colunas::TBEntregas::TrocoPara);
    if (!trocoPara)
        return {};
    // A null VALOR counts as zero. TROCOPARA 50.00 with VALOR 32.50 gives 17.50, and with VALOR
    // null gives 50.00.
    return fb::toValue(*trocoPara - entrega.money(colunas::TBEntregas::Valor).value_or(Money{}));
}

Relatorio relatorioListaEntregas(std::vector<fb::Row> entregas, const QString &entregador)
{
    Relatorio r(QStringLiteral("Lista de Entregas"));
    r.corpo(9);
    r.cabecalhoPadrao(QStringLiteral("LISTA DE ENTREGAS"), {}, {{QStringLiteral("Entregador:"), entregador}});
    r.dados(std::move(entregas));
    const QString dinheiro = QStringLiteral("0.00");
    FaixaRelatorio &d = r.detalhe(27);
    const auto rotulo = [&d](double x, double y, double largura, const QString &texto) {
        d.texto({x, y, largura, 4.5}, texto).negrito();
    };
    // Rows of text start at 1, 6, 11 and 16, each 4.5 high, so a new row needs a taller band and a
    // lower closing line (now at 26 of 27).
    rotulo(0, 1, 20, QStringLiteral("Nome:"));
    d.campo({20, 1, 110, 4.5}, colunas::TBEntregas::Nome);
    rotulo(132, 1, 20, QStringLiteral("Telefone:"));
    d.campo({152, 1, 38, 4.5}, colunas::TBEntregas::Telefone);
    rotulo(0, 6, 20, QStringLiteral("Endereço:"));
    d.campo({20, 6, 170, 4.5}, colunas::TBEntregas::Endereco);
    rotulo(0, 11, 20, QStringLiteral("Bairro:"));
    d.campo({20, 11, 70, 4.5}, colunas::TBEntregas::Bairro);
    rotulo(92, 11, 16, QStringLiteral("Cidade:"));
    d.campo({108, 11, 82, 4.5}, colunas::TBEntregas::Cidade);
    rotulo(0, 16, 14, QStringLiteral("Valor:"));
    d.campo({14, 16, 24, 4.5}, colunas::TBEntregas::Valor, dinheiro).direita();
    rotulo(42, 16, 18, QStringLiteral("Troco p/:"));
    d.campo({60, 16, 24, 4.5}, colunas::TBEntregas::TrocoPara, dinheiro).direita();
    rotulo(88, 16, 18, QStringLiteral("Vl.Troco:"));
    d.valor({106, 16, 24, 4.5}, trocoDaEntrega, dinheiro).direita();
    d.texto({136, 15, 54, 4.5}, QStringLiteral("___________________")).centro();
    d.texto({136, 20, 54, 4.5}, QStringLiteral("Ass.Recebedor")).centro();
    d.linha({0, 26, 190, 26});
    FaixaRelatorio &total = r.resumo(9);
    total.texto({100, 2, 50, 5}, QStringLiteral("Total a Receber: ")).negrito().direita();
    // Adds up VALOR alone, without the change: deliveries of 32.50 and 20.00 give 52.50.
    total.soma({150, 2, 40, 5}, colunas::TBEntregas::Valor, dinheiro).negrito().direita();
    return r;
}

} // namespace dolvero::retaguarda
