#pragma once

#include "backoffice/catalogo/PrecosCatalogo.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace dolvero {
class Consulta;
}

namespace dolvero::retaguarda {

// The pages of the product register.
enum class PaginaProduto { Dados = 0, Promocao = 1, Rastreamento = 2, MateriaPrima = 3 };

// A check that refused a row: the message to show and the column whose
// control the form focuses, on its page.
struct FalhaCadastro
{
    QString mensagem;
    QString campo;
    PaginaProduto pagina = PaginaProduto::Dados;

    friend bool operator==(const FalhaCadastro &, const FalhaCadastro &) = default;
};

// The tax types of TRIBUTACAO in the order of the register's list
// (positions 0 to 4): a rate is due from position 3, a reduction at 4.
const QStringList &TiposTributacao();
// The position of a TRIBUTACAO text in that list; -1 when it is none of them.
int posicaoTributacao(const QString &tributacao);
// Whether the tax type at that position needs a rate (ALIQUOTA) and whether
// it needs a reduction (BASECALCULO).
bool tributacaoComAliquota(int posicao);
bool tributacaoComReducao(int posicao);

// A product weighed by the scale: a code of exactly 7 characters beginning
// with "2".
bool produtoPesado(const QString &codigo);

// The checks of the product register before a row is posted, in their order;
// the first that fails, or nothing when the row may be posted.
std::optional<FalhaCadastro> VerificaProduto(const Consulta &produtos);
// The price checks among them (sale price above zero, discounts from 0 to
// 100, cash first), which the prices of a price class also pass before they
// reach its products.
std::optional<FalhaCadastro> VerificaPrecos(const PrecosCatalogo &precos);

// The message for a post of a product that the database refused: a unique
// key (the code or the auxiliary code of another product) has its own text,
// any other failure shows the database's.
QString mensagemFalhaGravacaoProduto(const QString &textoDoBanco);

} // namespace dolvero::retaguarda
