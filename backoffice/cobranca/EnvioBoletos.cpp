/*
 * Mails slips to customers, one message for each row that has an address, with the slip attached
 * in the configured format. LeConfiguracaoEmail reads the account and texts; EnviaBoletosPorEmail
 * walks the rows and hands each to EnviaBoleto, which exports the file and sends it. A refused
 * address is logged and the run goes on, while a lost connection or a failed export stops it.
 * Messages to the user wait until the run is over.
 */
#include "backoffice/cobranca/EnvioBoletos.h"

#include "backoffice/cobranca/RelatorioBoleto.h"
#include "backoffice/dialogos/TProgresso.h"
#include "common/fb/Attachment.h"
#include "common/fb/Transaction.h"
#include "common/impressora/PrintingError.h"
#include "common/janelas/DialogHost.h"
#include "common/relatorio/Relatorio.h"

#include <QDir>
#include <QFile>

namespace dolvero::retaguarda {

ConfiguracaoEmail LeConfiguracaoEmail(fb::Attachment &conexao)
{
    // A short read transaction of its own, committed before the values are used, so none stays
    // open while mail is sent.
    fb::Transaction tra(conexao, fb::TransactionOptions::reading());
    const std::vector<fb::Row> linhas = conexao.query(
        tra, QStringLiteral("SELECT FIRST 1 ASSUNTO, EMAIL, SERVIDOR, USUARIO, SENHA, PORTA, CORPO, ANEXO, REQUERSSL, "
                            "ASSUNTONFE, CORPONFE FROM CONFIGURACAOEMAIL ORDER BY SEQUENCIAL"));
    tra.commit();
    ConfiguracaoEmail c;
    // With no row the caller gets a default configuration, not an error.
    if (linhas.empty())
        return c;
    const fb::Row &l = linhas.front();
    c.conta.servidor = l.string(QStringLiteral("SERVIDOR")).trimmed();
    c.conta.porta = int(l.integer(QStringLiteral("PORTA")).value_or(25));
    // User and password are kept as stored, blanks included, unlike the server and sender, which
    // are trimmed.
    c.conta.usuario = l.string(QStringLiteral("USUARIO"));
    c.conta.senha = l.string(QStringLiteral("SENHA"));
    c.conta.remetente = l.string(QStringLiteral("EMAIL")).trimmed();
    c.conta.requerSsl = l.string(QStringLiteral("REQUERSSL")) == u"Y";
    c.assunto = l.string(QStringLiteral("ASSUNTO"));
    c.corpo = l.string(QStringLiteral("CORPO"));
    c.anexo = l.string(QStringLiteral("ANEXO")).trimmed();
    c.assuntoNFe = l.string(QStringLiteral("ASSUNTONFE"));
    c.corpoNFe = l.string(QStringLiteral("CORPONFE"));
    return c;
}

namespace {

const QString ArquivoErroBoleto = QStringLiteral("ErroBoleto.log");
const QString CabecalhoErroBoleto =
    QStringLiteral("Abaixo estão listados o código do cliente e endereço de e-mail inválido:");

// The file of the slip in the format ANEXO names; empty for none.
QString ExportaBoleto(const Relatorio &boleto, const QString &anexo, const QString &pasta)
{
    const QDir dir(pasta);
    // The text must match exactly, case included; an unknown format falls through to the empty
    // path at the end.
    if (anexo == u"Formato PDF") {
        // The name is fixed, so each slip uses the same path as the one before. A slip must be
        // sent before the next is exported.
        const QString arquivo = dir.filePath(QStringLiteral("boleto.pdf"));
        boleto.salvaPdf(arquivo);
        return arquivo;
    }
    if (anexo == u"Formato WORD") {
        const QString arquivo = dir.filePath(QStringLiteral("boleto.rtf"));
        salvaRtf(boleto.prepara(), arquivo);
        return arquivo;
    }
    if (anexo == u"Formato HTML") {
        const QString arquivo = dir.filePath(QStringLiteral("boleto.htm"));
        salvaHtml(boleto.prepara(), arquivo, boleto.nome());
        return arquivo;
    }
    return {};
}

} // namespace

void EnviaBoleto(ClienteSmtp &cliente, const ConfiguracaoEmail &configuracao, const QString &pasta,
                 const Relatorio &boleto, const QString &destinatario)
{
    MensagemEmail m;
    m.destinatario = destinatario.trimmed();
    m.assunto = configuracao.assunto;
    m.corpo = configuracao.corpo;
    // The export comes before the sending: if it throws, no message goes out for this slip.
    m.anexo = ExportaBoleto(boleto, configuracao.anexo, pasta);
    cliente.envia(m);
}

void EnviaBoletosPorEmail(const ConfiguracaoEmail &configuracao, const QString &pastaPrograma,
                          const std::vector<fb::Row> &boletos, bool linhasDaClasse, QWidget *parent)
{
    const QString caminhoLog = QDir(pastaPrograma).filePath(ArquivoErroBoleto);
    QFile log(caminhoLog);
    // Truncate starts the list afresh on each run. If the log cannot be opened nothing is sent,
    // since refused addresses could not be recorded.
    if (!log.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text)) {
        showError(QStringLiteral("O arquivo %1 não pôde ser criado: %2!!!")
                      .arg(QDir::toNativeSeparators(caminhoLog), log.errorString()));
        return;
    }
    log.write((CabecalhoErroBoleto + QStringLiteral("\n \n")).toUtf8());
    log.flush();

    bool erro = false;
    QString falha;
    {
        // The inner block destroys the progress and the mail client before any message box is
        // shown.
        ProgressoAberto progresso(parent, QStringLiteral("Enviando E-Mail..."), int(boletos.size()));
        // One client serves the whole run.
        ClienteSmtp cliente(configuracao.conta);
        for (const fb::Row &boleto : boletos) {
            const QString email = boleto.string(QStringLiteral("EMAIL")).trimmed();
            // A customer without an address is skipped without a log line, but still counts in the
            // progress.
            if (!email.isEmpty()) {
                // The try is inside the loop so that one bad address costs one slip and not the
                // rest.
                try {
                    // The report is built from this single row, so the customer receives no one
                    // else's slip.
                    EnviaBoleto(cliente, configuracao, pastaPrograma, RelatorioBoleto({boleto}, linhasDaClasse), email);
                } catch (const ErroEnvioEmail &) {
                    log.write(QStringLiteral("%1 - %2\n")
                                  .arg(boleto.integer(QStringLiteral("CODIGO")).value_or(0))
                                  .arg(boleto.string(QStringLiteral("EMAIL")))
                                  .toUtf8());
                    // Flushed at once, so the line is already written out if the run ends
                    // abruptly.
                    log.flush();
                    erro = true;
                } catch (const ErroConexaoEmail &e) {
                    // A connection failure would meet the following slips too, so the run stops;
                    // the reason is kept for after the block.
                    falha = QString::fromUtf8(e.what()) + QStringLiteral("!!!");
                    break; // the slips sent stay sent
                } catch (const PrintingError &e) {
                    falha = e.message();
                    break;
                }
            }
            progresso.avanca();
        }
    }
    log.close();
    // Both messages can appear: with a bad address in slip 2 and a lost connection in slip 5, the
    // failure is shown first, then the notice about the log.
    if (!falha.isEmpty())
        showError(falha);
    if (erro)
        showNotice(QStringLiteral("Foram detectados endereços inválidos de e-mail. Para visualizá-los abra o arquivo ") +
                   QDir::toNativeSeparators(caminhoLog));
}

} // namespace dolvero::retaguarda
