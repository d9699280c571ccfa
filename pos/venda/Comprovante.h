#pragma once

#include "common/dinheiro/Money.h"
#include "common/dinheiro/Quantity.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace dolvero::fb {
class Row;
}

namespace dolvero::pos {

// The receipts the checkout prints after a sale or a receipt of instalments:
// text lines for the receipt printer, none wider than LarguraComprovante.
// They state that they are not fiscal documents.

inline constexpr int LarguraComprovante = 48;

// The shop, as PADRAO holds it.
struct DadosEmpresa
{
    QString nome;
    QString endereco;
    QString bairro;
    QString cidade;
    QString estado;
    QString cgc;
    QString inscricaoEstadual;

    static DadosEmpresa daLinha(const fb::Row *padrao);
};

// One row of the recorded sale (VENDAS), as the receipt lists it.
struct ItemComprovante
{
    QString codigoProduto;
    QString produto;
    Quantity quantidade;
    Money valorUnitario;
    Money subtotal;
    Money desconto;
    Money valorTotal;

    // From a row with CODIGOPRODUTO, PRODUTO, QUANTIDADE, VALORUNITARIO,
    // SUBTOTAL, DESCONTO and VALORTOTAL.
    static ItemComprovante daLinha(const fb::Row &linha);
};

// An open instalment of a credit sale.
struct ParcelaComprovante
{
    QDate vencimento;
    Money valor;
};

// What a sale's receipt shows.
struct DadosComprovanteVenda
{
    DadosEmpresa empresa;
    QDateTime momento;
    QString cliente;        // the customer as the sale screen shows it
    QString linhaVendedor;  // "|VENDEDOR(A): code - name", or empty
    std::vector<ItemComprovante> itens;
    QString entrega;        // the delivery block (LocalEntrega), lines ending in "\n"

    // Credit sale only.
    QString controle;       // the customer's MATRICULA
    std::optional<QString> convenio; // the name of the customer's agreement, when there is one
    Money entrada;
    std::vector<ParcelaComprovante> parcelas;
};

// The names of the rows of a sale that hold its discount or surcharge.
extern const QString DescontoAdicional;  // "Desconto Adicional"
extern const QString AcrescimoAdicional; // "Acréscimo Adicional"

QStringList ComprovanteVendaVista(const DadosComprovanteVenda &venda);
QStringList ComprovanteVendaPrazo(const DadosComprovanteVenda &venda);
// The receipt of a customer's instalments paid at the checkout.
QStringList ComprovantePagamento(const DadosEmpresa &empresa, const QString &cliente, const QDate &data, Money valor);

} // namespace dolvero::pos
