#pragma once

#include "common/fb/Value.h"
#include "common/dinheiro/Money.h"
#include "common/dinheiro/Quantity.h"

#include <QString>

#include <optional>

namespace dolvero {
class Consulta;
}

namespace dolvero::pos {

class TDatacliente;

// The values of one write of PROC_CADASTRAITEMNAVENDA, which creates or
// rewrites a row of the terminal's sale in AUXVENDAS: a new item, an item
// rewritten with a discount or at other prices, or the sale-level discount or
// surcharge row. -1 marks "no value" where the procedure takes it.
struct ItemNaVenda
{
    static constexpr Money Nenhum = Money::fromRaw(-10000);

    int sequencial = 0;                   // 0: a new row
    QString codigoProduto;
    Quantity quantidade;
    int tipoVenda = 0;                    // 1 cash sale, 2 any other; 0 the sale-level row
    int caixa = 0;
    QString pesagem = QStringLiteral("N"); // 'Y' weighed-product label, 'X' the sale-level row
    Money valorDesconto;                  // the sale-level amount: negative a discount
    int item = 0;
    Money descontoPersonalizado = Nenhum;
    Money descontoItem = Nenhum;
    QString numeroSerie = QStringLiteral("NAOFISCAL");
    Quantity quantidadeEmbalagem;
    Quantity quantidadeDiaria;
    std::optional<int> codigoCliente = 0; // nothing: NULL
    QString farmaciaPopular = QStringLiteral("N");

    // The sale-level row of a discount (negative) or surcharge (positive).
    static ItemNaVenda linhaDaVenda(int caixa, Money valor, int item);
    // The item discount of the operator on one of the terminal's rows (a
    // row of the data module's AUXVENDAS query): the row as it is, with
    // the discount the discount form set. A discount of 0 is no discount
    // (-1); no customer is passed.
    static ItemNaVenda descontoDoItem(const fb::Row &linha, int caixa, int tipoVenda, Money descontoItem);
    // One of the terminal's rows again at the prices of the sale type and
    // the customer, keeping its item number.
    static ItemNaVenda recomposicao(const fb::Row &linha, int caixa, int tipoVenda, Money descontoItem,
                                    int codigoCliente);
};

// The statement of the write: every value a parameter; NUMEROCOO a new value
// of GEN_NUMEROCOO and DATAMOVIMENTO the server's date at each write.
QString ComandoCadastraItem();

// Writes the row through the statement (prepared with ComandoCadastraItem on
// its own transaction) between IniciarTransacao and FinalizarTransacao.
// False when it failed: the database's message has been shown and nothing
// was written.
bool CadastraItemNaVenda(TDatacliente &dm, Consulta &comando, const ItemNaVenda &item);

} // namespace dolvero::pos
