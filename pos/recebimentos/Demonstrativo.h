#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <vector>

namespace dolvero::fb {
class Row;
}

namespace dolvero::pos {

// The customer's statements of the receipt window, as text lines of about 95
// columns for the memo and the dot-matrix printer.

// The heading: the shop (PADRAO's NOME, ENDERECO, TELEFONE, BAIRRO, CIDADE,
// ESTADO, CEP), the moment and the customer.
struct CabecalhoDemonstrativo
{
    QString nome;
    QString endereco;
    QString telefone;
    QString bairro;
    QString cidade;
    QString estado;
    QString cep;
    QDateTime momento;
    int codigoCliente = 0;
    QString nomeCliente;

    // The shop's columns of a PADRAO row (none: blanks).
    void empresaDaLinha(const fb::Row *padrao);
};

// Detailed statement: for each sale (items as PROC_ITENSDEBITOCLIENTE gives
// them, VENDA, DATA, PRODUTO, QUANTIDADE, PRECOUNITARIO, SUBTOTAL, DESCONTO,
// PRECOTOTAL, in the order they are printed, one run per sale) its items and
// its instalments (CODIGOVENDA, VENCIMENTO, DESCRICAO, VALOR, MULTA,
// VALORPAGO, VALORRESTANTE), then the totals: the items' PRECOTOTAL, and the
// fines and remaining amounts of the instalments of the sales listed.
QStringList DemonstrativoDetalhado(const CabecalhoDemonstrativo &cabecalho, const std::vector<fb::Row> &itens,
                                   const std::vector<fb::Row> &parcelas, bool ocultaSubtotal);

// Simplified statement: every item, then the totals of every item and of
// every instalment.
QStringList DemonstrativoSimplificado(const CabecalhoDemonstrativo &cabecalho, const std::vector<fb::Row> &itens,
                                      const std::vector<fb::Row> &parcelas, bool ocultaSubtotal);

} // namespace dolvero::pos
