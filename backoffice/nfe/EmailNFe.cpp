/*
 * Reads the stored XML once and takes everything the mail needs from that one parsed note: the
 * address, the name of the attachment and the PDF.
 */
#include "backoffice/nfe/EmailNFe.h"

#include "backoffice/cobranca/EnvioBoletos.h"
#include "backoffice/nfe/Danfe.h"
#include "backoffice/servicos/ClienteSmtp.h"
#include "common/relatorio/Relatorio.h"

namespace dolvero::retaguarda {

bool emailNFeConfigurado(const ConfiguracaoEmail &configuracao)
{
    return !configuracao.conta.servidor.trimmed().isEmpty();
}

bool enviaEmailNFe(ClienteSmtp &cliente, const ConfiguracaoEmail &configuracao, const QString &razaoSocial,
                   const QByteArray &xml)
{
    const NotaDanfe nota = leNotaDanfe(xml);
    const QString destinatario = nota.destinatario.email.trimmed();
    // Decided before the PDF is drawn, so a note without an address costs no rendering and the
    // client is not touched.
    if (destinatario.isEmpty())
        return false;
    MensagemEmail mensagem;
    mensagem.destinatario = destinatario;
    mensagem.assunto = configuracao.assuntoNFe;
    mensagem.corpo = configuracao.corpoNFe;
    mensagem.nomeAnexo = nota.chave + QStringLiteral("-nfe.pdf");
    mensagem.dadosAnexo = relatorioDanfe(nota).pdf();
    mensagem.nomeRemetente = razaoSocial;
    cliente.envia(mensagem);
    return true;
}

} // namespace dolvero::retaguarda
