#pragma once

#include "common/dinheiro/Money.h"

#include <QString>

#include <cstdint>
#include <optional>

namespace dolvero {
class Consulta;
}

namespace dolvero::retaguarda {

// The products a promotion of the class or subclass register reaches: those
// of one class (SECAO) or of one subclass (SUBSECAO).
enum class GrupoPromocao { Classe, Subclasse };

// The promotion group of the two registers ("Promoção por Classe de
// Produtos"): the period box with the texts of its two date edits
// (DD/MM/YYYY) and the two discounts in percent.
struct PromocaoGrupo
{
    bool periodo = false;
    QString inicio;
    QString fim;
    Money descontoVista;
    Money descontoPrazo;
};

// The control a refusal focuses.
enum class CampoPromocao { Grupo, Inicio, Fim, DescontoVista, DescontoPrazo };

struct FalhaPromocao
{
    QString mensagem;
    CampoPromocao campo = CampoPromocao::Grupo;
};

inline const QString MensagemDescontosCadastrados = QStringLiteral("Descontos cadastrados com sucesso!!!");

// Puts the promotion on every product of the class or subclass (codigo
// empty: none is selected) in one UPDATE run on the free statement (the data
// module's QExec), every value a parameter: the period (both NULL without
// the box), the discounts rounded to two decimals (half away from zero, as
// they are shown) and the promotional prices that the database computes from
// each product's own sale price, PRECOVENDA - PRECOVENDA x discount / 100,
// without cutting. A discount of 0 clears the discount and its price. The
// UPDATE is run again when it loses a product's row to another writer (a
// sale's stock), RepeteTransacao.
//
// The checks come first, in this order, and the first refusal is returned
// with nothing written: no class (subclass) selected, an invalid start or end
// date while the box is ticked, a cash or a credit discount below 0 or not
// under 100. A failure of the database raises.
std::optional<FalhaPromocao> CadastraPromocaoGrupo(Consulta &qexec, GrupoPromocao grupo,
                                                   std::optional<std::int64_t> codigo,
                                                   const PromocaoGrupo &promocao);

} // namespace dolvero::retaguarda
