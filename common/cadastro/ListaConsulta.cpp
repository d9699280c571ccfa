#include "common/cadastro/ListaConsulta.h"

#include "common/dataset/Consulta.h"
#include "common/ui/HandlerGuard.h"

#include <QSignalBlocker>

namespace dolvero {

ListaConsulta::ListaConsulta(Consulta &linhas, QWidget *parent)
    : QComboBox(parent)
    , linhas_(linhas)
{
    releLinhas();
}

void ListaConsulta::releLinhas()
{
    const QVariant escolhido = currentData();
    linhas_.fecha();
    linhas_.abre();
    // Refilling is no choice of the user's.
    const QSignalBlocker bloqueio(this);
    clear();
    for (const fb::Row &linha : linhas_.linhas())
        addItem(fb::displayText(linha.values().at(1)), fb::displayText(linha.values().at(0)));
    linhas_.fecha();
    setCurrentIndex(escolhido.isValid() ? findData(escolhido) : -1);
}

void ListaConsulta::showPopup()
{
    guardHandler(this, [this] { releLinhas(); });
    QComboBox::showPopup();
}

} // namespace dolvero
