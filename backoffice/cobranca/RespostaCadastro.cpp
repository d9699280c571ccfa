/*
 * Puts together the whole answer in memory: the opening record comes from RegistroA, the records C
 * are laid out here, and RegistroZ closes the file. A character that cannot be encoded stops the
 * work with an exception, so no partial answer is returned.
 */
#include "backoffice/cobranca/RespostaCadastro.h"

#include "backoffice/cobranca/ErrosCobranca.h"
#include "common/texto/Latin1.h"
#include "common/texto/TextLayout.h"

namespace dolvero::retaguarda {

QByteArray MontaRespostaCadastro(const ContaDebito &conta, const QString &razaoSocial, const QDate &data,
                                 const std::vector<RegistroB> &desconhecidos)
{
    QByteArray resposta = RegistroA(conta, razaoSocial, data, NsaSeguinte(conta));
    for (const RegistroB &b : desconhecidos) {
        // The fields of the record B go back as they came, blanks and all.
        const QString c = u'C' + b.identificacao.leftJustified(25, u' ', true) + b.agencia.leftJustified(4, u' ', true)
                          + b.conta.leftJustified(14, u' ', true) + text::ajustaespaco(ClienteNaoLocalizado, 40)
                          + text::Replicate(u" ", 65) + (b.movimento.isNull() ? QChar(u' ') : b.movimento);
        // Encoding comes after the padding, so the widths above are counted in characters, which
        // Latin-1 then turns into one byte each.
        const std::optional<QByteArray> bytes = encodeLatin1(c);
        if (!bytes)
            throw ErroRemessa(QStringLiteral("O registro B da linha %1 tem um caractere que o arquivo de resposta não "
                                             "aceita!!!")
                                  .arg(b.linha));
        resposta += *bytes + "\r\n";
    }
    // Records A and Z count too, hence the 2: three unknown customers give a total of 5.
    return resposta + RegistroZ(int(desconhecidos.size()) + 2, Money());
}

} // namespace dolvero::retaguarda
