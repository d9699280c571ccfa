/*
 * Builds the automatic-debit file in memory and, as a separate step, writes it to disk.
 * GeraRemessa puts record A first, then a record E for each charge that registroE accepts, and
 * closes with record Z from the count and sum gathered on the way. A charge that cannot be
 * expressed is set aside with its reason and the rest go on, while a bad header, trailer or
 * character raises ErroRemessa and no remittance is returned. The account is only read: its
 * numeroRemessa stays as it was.
 */
#include "backoffice/cobranca/RemessaDebito.h"

#include "backoffice/cobranca/ErrosCobranca.h"
#include "common/configuracao/ProgramPaths.h"
#include "common/texto/BackOfficeText.h"
#include "common/texto/Latin1.h"
#include "common/configuracao/GravaArquivo.h"


#include <stdexcept>

namespace dolvero::retaguarda {

using namespace text::backoffice;

namespace {

// A finished record: exactly its 150 characters in Latin-1, and CR LF.
QByteArray registro(const QString &texto)
{
    // Checked before encoding: Latin-1 uses one byte per character, so 150 characters are also 150
    // bytes. A wrong length means the fields were put together wrongly, hence a logic_error and
    // not an ErroRemessa.
    if (texto.size() != TamanhoRegistroFebraban)
        throw std::logic_error("a FEBRABAN record of " + std::to_string(texto.size()) + " characters");
    const std::optional<QByteArray> bytes = encodeLatin1(texto);
    if (!bytes)
        throw ErroRemessa(QStringLiteral("O registro \"%1\" do arquivo de débito automático tem um caractere que o "
                                         "arquivo não aceita!!!")
                              .arg(texto.trimmed()));
    return *bytes + "\r\n";
}

// An unsigned number in exactly `digitos` digits, or the reason why not.
QString numeroNoCampo(std::int64_t numero, int digitos, const QString &campo)
{
    const QString texto = Preenchezerosnumerointeiro(numero, digitos);
    // Refuses instead of cutting: 1234 in a field of 3 digits raises the error, as a shortened
    // number would point to something else.
    if (numero < 0 || texto.size() > digitos)
        throw ErroRemessa(QStringLiteral("O arquivo de débito automático não pode ser gerado: %1 %2 não cabe em %3 "
                                         "dígitos!!!")
                              .arg(campo)
                              .arg(numero)
                              .arg(digitos));
    return texto;
}

// The fields of record E of a charge, or the reason it has no record E.
struct CamposE
{
    QString texto;
    // Empty when the charge is accepted; GeraRemessa decides by this field alone.
    QString motivo;
};

// The tests run in order and the first that fails gives the reason, so a charge with several
// problems reports one.
CamposE registroE(const ContaDebito &conta, const CobrancaDebito &c)
{
    if (!c.cadastro)
        return {{}, QStringLiteral("o cliente não tem cadastro de débito automático neste banco")};
    const QString identificacao = c.cliente > 99999 ? QString::number(c.cliente)
                                                    : Preenchezerosnumerointeiro(c.cliente, conta.digitosCliente);
    // A 64-bit code is never this long by itself, so only a digitosCliente above 25 leads here.
    if (identificacao.size() > 25)
        return {{}, QStringLiteral("a identificação do cliente %1 tem mais de 25 caracteres").arg(identificacao)};
    // Punctuation is dropped before measuring: "1234-5" becomes 12345, five digits, and is
    // refused.
    const QString agencia = ExtraiNumero(c.cadastro->agencia);
    if (agencia.size() > 4)
        return {{}, QStringLiteral("a agência \"%1\" tem mais de 4 dígitos").arg(c.cadastro->agencia)};
    // Exactly 14 characters skip the extraction of digits and keep their blanks. Anything else is
    // reduced to digits, so "98.765-4" becomes 987654 and later gets eight zeros in front.
    const bool comoOBancoEnviou = c.cadastro->conta.size() == TamanhoContaBanco;
    const QString contaCorrente = comoOBancoEnviou ? c.cadastro->conta : ExtraiNumero(c.cadastro->conta);
    if (contaCorrente.size() > TamanhoContaBanco)
        return {{}, QStringLiteral("a conta \"%1\" tem mais de 14 dígitos").arg(c.cadastro->conta)};
    if (!c.vencimento.isValid())
        return {{}, QStringLiteral("a cobrança não tem vencimento")};
    if (c.valorTotal < Money())
        return {{}, QStringLiteral("o valor %1 é negativo").arg(c.valorTotal.format(2))};
    // A value of 10.005 is cut to 10.00, differs and is refused. After this test the conversion to
    // cents loses nothing.
    if (c.valorTotal.rounded(2, Rounding::TowardZero) != c.valorTotal)
        return {{}, QStringLiteral("o valor %1 tem mais de duas casas decimais").arg(c.valorTotal.toPlainText())};
    if (QString::number(c.valorTotal.toScaled(2, Rounding::TowardZero)).size() > 15)
        return {{}, QStringLiteral("o valor %1 tem mais de 15 dígitos em centavos").arg(c.valorTotal.format(2))};
    // From "104B012345" come the digits 104012345, whose last six, 012345, go into the record; a
    // short "77" goes as 000077.
    const QString numero = ExtraiNumero(c.boleto);
    if (numero.isEmpty())
        return {{}, QStringLiteral("o número do boleto \"%1\" não tem dígitos").arg(c.boleto)};

    // The widths must add up to what registro demands: 1 + 25 + 4 + 14 + 8 + 15 + 2 + 60 + 20 + 1
    // = 150.
    return {QStringLiteral("E") + ajustaespaco(identificacao, 25) + agencia.rightJustified(4, u'0')
                + contaCorrente.rightJustified(TamanhoContaBanco, u'0') + c.vencimento.toString(QStringLiteral("yyyyMMdd"))
                + preenchezeros(c.valorTotal, 15) + QStringLiteral("03") + ajustaespaco(numero.right(6).rightJustified(6, u'0'), 60)
                + Replicate(u" ", 20) + QStringLiteral("0"),
            {}};
}

} // namespace

int NsaSeguinte(const ContaDebito &conta)
{
    return conta.numeroRemessa + 1;
}

QString NomeArquivoRemessa(const ContaDebito &conta, int nsa)
{
    return withTrailingSlash(conta.diretorio) + conta.nomeArquivo + Preenchezerosnumerointeiro(nsa, 4) + u'.'
           + conta.extensao;
}

QByteArray RegistroA(const ContaDebito &conta, const QString &razaoSocial, const QDate &data, int nsa)
{
    // The widths are 2 + 20 + 20 + 3 + 20 + 8 + 6 + 2 + 17 + 52 = 150. An invalid date formats as
    // empty text, which leaves 142 characters and makes registro throw its logic_error.
    return registro(QStringLiteral("A1") + ajustaespaco(conta.convenio, 20) + ajustaespaco(razaoSocial, 20)
                    + numeroNoCampo(conta.codigo, 3, QStringLiteral("o código do banco"))
                    + ajustaespaco(conta.nome, 20) + data.toString(QStringLiteral("yyyyMMdd"))
                    + numeroNoCampo(nsa, 6, QStringLiteral("o número da remessa")) + QStringLiteral("04")
                    + QStringLiteral("DÉBITO AUTOMÁTICO") + Replicate(u" ", 52));
}

QByteArray RegistroZ(int registros, Money total)
{
    QString centavos;
    // An exception from preenchezeros is turned into ErroRemessa here, so the caller gets a
    // message that names the total.
    try {
        centavos = preenchezeros(total, 17);
    } catch (const std::exception &) {
        throw ErroRemessa(QStringLiteral("O arquivo de débito automático não pode ser gerado: o total %1 não cabe no "
                                         "campo de 17 dígitos!!!")
                              .arg(total.format(2)));
    }
    return registro(QStringLiteral("Z") + numeroNoCampo(registros, 6, QStringLiteral("o número de registros"))
                    + centavos + Replicate(u" ", 126));
}

RemessaDebito GeraRemessa(const ContaDebito &conta, const QString &razaoSocial, const QDate &data,
                          const std::vector<CobrancaDebito> &cobrancas)
{
    RemessaDebito remessa;
    remessa.nsa = NsaSeguinte(conta);
    remessa.arquivo = NomeArquivoRemessa(conta, remessa.nsa);
    remessa.conteudo = RegistroA(conta, razaoSocial, data, remessa.nsa);
    for (std::size_t i = 0; i < cobrancas.size(); ++i) {
        const CobrancaDebito &c = cobrancas[i];
        const CamposE e = registroE(conta, c);
        if (!e.motivo.isEmpty()) {
            // Keeps the position in the list received, so the caller can find the charge again.
            remessa.deixadas.push_back({i, c.cliente, c.boleto, e.motivo});
            continue;
        }
        remessa.conteudo += registro(e.texto);
        // Count and sum grow only for a record already added, which keeps record Z in agreement
        // with the records E.
        ++remessa.registrosE;
        remessa.total += c.valorTotal;
    }
    // The 2 stands for records A and Z themselves: three charges give 5, and no charges still give
    // a file of 2 records.
    remessa.conteudo += RegistroZ(remessa.registrosE + 2, remessa.total);
    return remessa;
}

void GravaArquivoBanco(const QString &arquivo, const QByteArray &conteudo)
{
    QString erro;
    if (!gravaArquivoInteiro(arquivo, conteudo, &erro))
        throw ErroRemessa(QStringLiteral("Não foi possível gravar o arquivo %1: %2!!!").arg(arquivo, erro));
}

} // namespace dolvero::retaguarda
