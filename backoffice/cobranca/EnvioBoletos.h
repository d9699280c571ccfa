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

// The mail account and the slip message of the first CONFIGURACAOEMAIL row
// (all empty when there is none).
struct ConfiguracaoEmail
{
    ContaEmail conta;
    QString assunto; // ASSUNTO
    QString corpo;   // CORPO
    QString anexo;   // ANEXO: "Formato PDF", "Formato WORD" or "Formato HTML"
};

ConfiguracaoEmail LeConfiguracaoEmail(fb::Attachment &conexao);

// The log of the addresses that the mail server refused, in the program's
// folder, and its first line (a line holding one blank follows it).
inline const QString ArquivoErroBoleto = QStringLiteral("ErroBoleto.log");
inline const QString CabecalhoErroBoleto =
    QStringLiteral("Abaixo estão listados o código do cliente e endereço de e-mail inválido:");

// Writes the slips without a dialog in the format that ANEXO names, as
// "boleto.pdf", "boleto.rtf" (rich text) or "boleto.htm" in `pasta`, replacing
// the file, and returns its path; an empty text when ANEXO names none of the
// three (nothing is written). PrintingError when the file cannot be written.
QString ExportaBoleto(const Relatorio &boleto, const QString &anexo, const QString &pasta);

// The slip message of the settings to one address, carrying the file (none
// when empty).
MensagemEmail MensagemBoleto(const ConfiguracaoEmail &configuracao, const QString &destinatario,
                             const QString &arquivo);

// Writes the slip in the settings' format and mails it to one address
// through the client (its errors pass on: ErroEnvioEmail, ErroConexaoEmail,
// PrintingError).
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
