#pragma once

#include "backoffice/servicos/ClienteSmtp.h"
#include "common/fb/Value.h"

#include <QString>

#include <vector>

class QWidget;

namespace dolvero {
class Relatorio;
}

namespace dolvero::fb {
class Attachment;
}

namespace dolvero::retaguarda {

// The mail account, the slip message and the NF-e message of the first
// CONFIGURACAOEMAIL row (all empty when there is none).
struct ConfiguracaoEmail
{
    ContaEmail conta;
    QString assunto;    // ASSUNTO
    QString corpo;      // CORPO
    QString anexo;      // ANEXO: "Formato PDF", "Formato WORD" or "Formato HTML"
    QString assuntoNFe; // ASSUNTONFE
    QString corpoNFe;   // CORPONFE
};

ConfiguracaoEmail LeConfiguracaoEmail(fb::Attachment &conexao);

// Writes the slip without a dialog in the format that ANEXO names, as
// "boleto.pdf", "boleto.rtf" (rich text) or "boleto.htm" in `pasta`
// (replacing the file; none for any other ANEXO), and mails it to one
// address through the client with the settings' subject and body. Its
// errors pass on: ErroEnvioEmail, ErroConexaoEmail, PrintingError.
void EnviaBoleto(ClienteSmtp &cliente, const ConfiguracaoEmail &configuracao, const QString &pasta,
                 const Relatorio &boleto, const QString &destinatario);

// Mails each slip to its customer, in the order given, one message a slip
// with the slip alone attached; the rows are those of the slip layout with
// the customer's CODIGO and EMAIL. A row without an address (none, or only
// blanks) is neither mailed nor logged. The log ErroBoleto.log is made anew
// in `pastaPrograma` with its two heading lines; an address the server
// refuses adds the line CODIGO + " - " + EMAIL and the run goes on, and the
// warning naming the log is shown at the end. A server that cannot be
// reached ends the run with the error (the slips sent stay sent). The
// progress window "Enviando E-Mail..." shows the run.
void EnviaBoletosPorEmail(const ConfiguracaoEmail &configuracao, const QString &pastaPrograma,
                          const std::vector<fb::Row> &boletos, bool linhasDaClasse, QWidget *parent);

} // namespace dolvero::retaguarda
