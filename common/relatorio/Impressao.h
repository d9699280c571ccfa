#pragma once

#include "common/relatorio/Listagem.h"

#include <QString>
#include <QStringList>

#include <functional>

class QWidget;

namespace dolvero {

class Relatorio;

// A report in its two layouts: the band report of laser and ink-jet
// printers and the lines of the dot-matrix pages (as PaginasTexto::linhas
// gives them, for ImprimeMatricial). Only the layout printed is made, so a
// report that refuses its options (a message, then OperacaoRecusada) does
// so once.
struct Impressao
{
    // A listing's two layouts; its name (its title when it has none) is the
    // dot-matrix preview's caption.
    Impressao(Listagem listagem);
    Impressao(QString nome, std::function<Relatorio()> laser, std::function<QStringList()> matricial);

    QString nome; // the caption of the dot-matrix preview
    std::function<Relatorio()> laser;
    std::function<QStringList()> matricial;
};

// What "Imprimir" of every report does, in the layout chosen in its "Tipo
// de Impressão" (TipoImpressao): the laser report in the report's preview
// (VisualizacaoRelatorio), from which it is printed or saved as PDF; the
// dot-matrix pages in a preview of their own (VisualizacaoMatricial), whose
// "Imprimir" sends them raw to PortaMatricial of the dolvero.ini in the
// program's folder. Both previews are modal, shown through DialogHost.
//
//     imprime(listaConveniados(convenio, QConveniados->linhas()), GBTipoImpressao->matricial(), this,
//             dm.pastaPrograma());
void imprime(const Impressao &impressao, bool matricial, QWidget *dono, const QString &pastaPrograma);

} // namespace dolvero
