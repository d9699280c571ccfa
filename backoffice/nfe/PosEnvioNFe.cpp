/*
 * Opens the DANFE preview and then mails the notes, both from the same procNFe bytes. Errors of
 * the preview and of each message are caught as text in falhas, so a failed preview does not keep
 * the mail from being tried. The lines are joined into one exception as the last act.
 */
#include "backoffice/nfe/PosEnvioNFe.h"

#include "backoffice/cobranca/EnvioBoletos.h"
#include "backoffice/nfe/Danfe.h"
#include "backoffice/nfe/EmailNFe.h"
#include "backoffice/nfe/TFrmEnviaNFE.h"
#include "backoffice/nfe/TfrmStatusNFE.h"
#include "backoffice/servicos/ClienteSmtp.h"
#include "common/consulta/Consulta.h"
#include "common/fb/Attachment.h"
#include "common/fb/Transaction.h"

#include <stdexcept>

namespace dolvero::retaguarda {

namespace {

QString razaoSocialPosEnvio(fb::Attachment &conexao)
{
    // A read transaction of its own, closed as soon as the row is fetched; an empty PADRAO gives
    // an empty name.
    fb::Transaction tra(conexao, fb::TransactionOptions::reading());
    const std::vector<fb::Row> linhas = conexao.query(tra, QStringLiteral("SELECT FIRST 1 RAZAOSOCIAL FROM PADRAO"));
    tra.commit();
    return linhas.empty() ? QString() : linhas.front().string(QStringLiteral("RAZAOSOCIAL")).trimmed();
}

} // namespace

void imprimeEEnviaNFe(TFrmEnviaNFE &formulario, const std::vector<NotaAutorizadaNFe> &notas)
{
    QStringList falhas;
    std::vector<QByteArray> xmls;
    for (const NotaAutorizadaNFe &nota : notas)
        xmls.push_back(nota.procNFe);
    try {
        visualizaDanfes(xmls, &formulario);
    } catch (const std::exception &erro) {
        falhas << QString::fromUtf8(erro.what());
    }

    fb::Attachment &conexao = formulario.TBNotas.conexao();
    const ConfiguracaoEmail configuracao = LeConfiguracaoEmail(conexao);
    if (emailNFeConfigurado(configuracao)) {
        const QString razaoSocial = razaoSocialPosEnvio(conexao);
        TfrmStatusNFE::mudaStatus(StatusNFe::EnvioEmail);
        ClienteSmtp cliente(configuracao.conta);
        for (const NotaAutorizadaNFe &nota : notas) {
            // An address of blanks counts as none: the note is skipped and is no failure.
            if (nota.email.trimmed().isEmpty())
                continue;
            try {
                enviaEmailNFe(cliente, configuracao, razaoSocial, nota.procNFe);
            } catch (const ErroConexaoEmail &erro) {
                // Handlers are tried in order, so this one stands before the general one, which
                // goes on to the next note.
                falhas << QString::fromUtf8(erro.what());
                break;
            } catch (const std::exception &erro) {
                falhas << QString::fromUtf8(erro.what());
            }
        }
    }
    // Hidden before the throw, as nothing after it would run.
    TfrmStatusNFE::esconde();
    if (!falhas.isEmpty())
        throw std::runtime_error(falhas.join(u'\n').toStdString());
}

} // namespace dolvero::retaguarda
