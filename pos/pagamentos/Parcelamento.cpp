/*
 * Checks an instalment plan's entry, clears the terminal's old instalment rows and writes the new
 * plan to the board in the program folder.
 */
#include "pos/pagamentos/Parcelamento.h"

#include "pos/dados/TDatacliente.h"
#include "pos/venda/QuadroVenda.h"

namespace dolvero::pos::parcelamento {

QString recusaDaEntrada(Money entrada, Money compra)
{
    if (entrada >= compra)
        return QStringLiteral("O valor da entrada não pode ser maior ou igual ao valor da venda !!!");
    if (entrada < Money())
        return QStringLiteral("O valor da entrada não pode ser negativo!!!");
    return {};
}

void apagaParcelas(TDatacliente &dm, const Terminal &terminal)
{
    Consulta &parcelas = dm.TBAuxParc;
    parcelas.fecha();
    parcelas.parametro(QStringLiteral("CAIXA"), std::int64_t(terminal.caixa));
    parcelas.abre();
    // The count is taken once, before deleting, which bounds the loop; each pass goes back to the
    // first row because the previous one is gone.
    for (int linhas = parcelas.quantidade(); linhas > 0; --linhas) {
        parcelas.primeiro();
        parcelas.exclui();
    }
}

void gravaPlano(TDatacliente &dm, int parcelas, Money entrada)
{
    QuadroVenda quadro(dm.pastaPrograma());
    quadro.grava(QuadroVenda::NumeroParcelas, parcelas);
    quadro.grava(QuadroVenda::Entrada, entrada);
}

} // namespace dolvero::pos::parcelamento
