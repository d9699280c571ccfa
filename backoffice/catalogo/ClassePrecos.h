#pragma once

#include "backoffice/catalogo/VerificacaoProduto.h"

#include <QString>

#include <cstdint>
#include <optional>

namespace dolvero {
class Consulta;
}

namespace dolvero::retaguarda {

class TDatacliente;

// A price class gives its prices and promotion to every product of the class:
// the database copies them whenever the class's row is updated. Prices that
// the product register would refuse (a sale price not above zero, a discount
// below 0 or above 100) never reach the products: these routines check the
// class first and change nothing when it fails.

// The prices of the class as stored; nothing when there is no such class.
std::optional<PrecosCatalogo> lePrecosClasse(Consulta &qexec, std::int64_t classe);

// The checks of a class's prices (VerificaPrecos), for the class register
// before it posts a change to a stored class (which reaches its products).
std::optional<FalhaCadastro> VerificaClassePrecos(const Consulta &classes);

// Copies the stored class's prices to its products (the update of the class's
// row that the database answers), on the free statement (QExec). The class's
// check failing, or a class that does not exist, is returned and nothing is
// changed; a failure of the database raises.
std::optional<FalhaCadastro> PropagaClassePrecos(Consulta &qexec, std::int64_t classe);

// The class chosen on the product being edited: its cost, margin and price,
// its promotion period (DATAINICIOPROM, DATAFINALPROM into INICIOPROM,
// FINALPROM), discounts and promotional prices go into the product's
// columns, NULLs included.
void CopiaClasseParaProduto(const Consulta &classes, Consulta &produtos);

inline const QString MensagemNenhumProdutoSelecionado = QStringLiteral("Nenhum Produto foi selecionado!!!");
// The question before a class is given to the selection of quantidade products.
QString PerguntaAtribuicaoClasse(int quantidade);

// Gives the class to every product of the register's products (TBProdutos)
// and then the class's prices to the products of the class, all in one
// transaction: the class is checked before anything is written (its refusal
// shown), and a failure of any write undoes them all, shows the program's
// failure message and gives false. The products are read again and go back
// to the row they were on. With no product listed it shows
// MensagemNenhumProdutoSelecionado and gives false.
bool AtribuiClassePrecos(TDatacliente &dm, Consulta &produtos, std::int64_t classe);

} // namespace dolvero::retaguarda
