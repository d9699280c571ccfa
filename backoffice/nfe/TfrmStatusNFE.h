#pragma once

#include "backoffice/nfe/ServicosNFe.h"

#include <QWidget>

class QLabel;

namespace dolvero::retaguarda {

// The status window of the NF-e calls: borderless, centred on the main
// window, "Status do WebService" over the label `lblStatus`. One for the
// program, made when first needed and kept until the program ends.
class TfrmStatusNFE : public QWidget
{
    Q_OBJECT

public:
    // The window, null when it was never made.
    static TfrmStatusNFE *existente();
    // Shows the text in front (made when needed) and lets the window paint.
    static void mostra(const QString &texto);
    static void esconde();
    // The text of a status: "Verificando Status do servico..." for the
    // service status, "Enviando dados da NFe..." for the sending...; empty
    // for Ocioso.
    static QString textoStatus(StatusNFe status);
    // The services' status event: idle hides the window, any other shows its
    // text.
    static void mudaStatus(StatusNFe status);

    QLabel *lblStatus;

private:
    TfrmStatusNFE();
};

} // namespace dolvero::retaguarda
