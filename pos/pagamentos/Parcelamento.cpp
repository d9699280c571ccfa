#include "pos/pagamentos/Parcelamento.h"

#include "common/janelas/CurrencyEdit.h"
#include "pos/dados/TDatacliente.h"
#include "pos/venda/QuadroVenda.h"
#include "pos/venda/TPDV.h"

namespace dolvero::pos::parcelamento {

Money valorDaCompra()
{
    return PDV ? PDV->TotalVenda : Money();
}

Money valorRecebido()
{
    if (!PDV)
        return {};
    return PDV->hhfCurrencyEdit1->value() + PDV->TotalCheques + PDV->TotalCartoes;
}

QString recusaDaEntrada(Money entrada, Money compra)
{
    if (entrada >= compra)
        return QStringLiteral("O valor da entrada não pode ser maior ou igual ao valor da venda !!!");
    if (entrada < Money())
        return QStringLiteral("O valor da entrada não pode ser negativo!!!");
    return {};
}

void apagaParcelas(TDatacliente &dm)
{
    Consulta &parcelas = dm.TBAuxParc;
    parcelas.fecha();
    parcelas.parametro(QStringLiteral("CAIXA"), std::int64_t(PDV ? PDV->NumeroCaixa : 0));
    parcelas.abre();
    for (int linhas = parcelas.quantidade(); linhas > 0; --linhas) {
        parcelas.primeiro();
        parcelas.exclui();
    }
}

void gravaPlano(TDatacliente &dm, int parcelas, Money entrada)
{
    if (PDV) {
        PDV->ParcelasVenda = parcelas;
        PDV->ValorEntrada = entrada;
    }
    QuadroVenda quadro(dm.pastaPrograma());
    quadro.grava(QuadroVenda::NumeroParcelas, parcelas);
    quadro.grava(QuadroVenda::Entrada, entrada);
}

} // namespace dolvero::pos::parcelamento
