/*
 * Wraps a report's two layouts as functions and shows the chosen one in a modal preview, without
 * building the other.
 */
#include "common/relatorio/Impressao.h"

#include "common/janelas/DialogHost.h"
#include "common/relatorio/Relatorio.h"
#include "common/relatorio/VisualizacaoMatricial.h"

#include <memory>

namespace dolvero {

Impressao::Impressao(Listagem listagem)
    : nome(listagem.nome.isEmpty() ? listagem.titulo : listagem.nome)
{
    // Both functions share one copy of the listing, rows included, and keep it alive while either
    // exists. The name was read in the initializer, before this move empties the parameter.
    const auto feita = std::make_shared<const Listagem>(std::move(listagem));
    laser = [feita] { return feita->relatorio(); };
    matricial = [feita] { return feita->textoMatricial(); };
}

Impressao::Impressao(QString nome, std::function<Relatorio()> laser, std::function<QStringList()> matricial)
    : nome(std::move(nome))
    , laser(std::move(laser))
    , matricial(std::move(matricial))
{
}

void imprime(const Impressao &impressao, bool matricial, QWidget *dono, const QString &pastaPrograma)
{
    if (!matricial) {
        impressao.laser().visualiza(dono);
        return;
    }
    VisualizacaoMatricial previa(impressao.matricial(), impressao.nome, pastaPrograma, dono);
    DialogHost::exec(previa);
}

} // namespace dolvero
