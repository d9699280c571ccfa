/*
 * Turns sales into a fixed-width text file, one line per sale, and builds the folder and file name
 * for it. arquivoRemessaConvenio has linhaRemessaConvenio lay out each row, then encodes and joins
 * the lines. A value that does not fit its column throws ErroRemessaConvenio naming the client, so
 * the caller gets the whole file or none.
 */
#include "backoffice/convenios/ArquivoRemessaConvenio.h"

#include "backoffice/convenios/ConsultasConvenios.h"
#include "common/dinheiro/Money.h"
#include "common/texto/Latin1.h"
#include "common/texto/TextLayout.h"

#include <QDir>

namespace dolvero::retaguarda {

namespace {

QString brancos(int n)
{
    return QString(n, u' ');
}

QString cliente(const fb::Row &venda)
{
    return venda.string(colunas::QArquivoRemessa::Nome).trimmed();
}

} // namespace

ErroRemessaConvenio::ErroRemessaConvenio(const QString &mensagem)
    : std::runtime_error(mensagem.toStdString())
{
}

// Limit dates of the same month and year share one folder. Only the path is built; no folder is
// created.
QString pastaRemessaConvenio(const QString &pastaPrograma, const QDate &dataLimite)
{
    return QDir(pastaPrograma).filePath(QStringLiteral("CONVENIOS/") + dataLimite.toString(QStringLiteral("MM-yyyy")));
}

// Pads the code with zeros to three digits: 7 gives PCCONVE.007.
QString nomeArquivoRemessaConvenio(std::int64_t codigoInterno)
{
    return QStringLiteral("PCCONVE.") + text::Preenchezerosnumerointeiro(codigoInterno, 3);
}

QString linhaRemessaConvenio(const fb::Row &venda)
{
    // The receipt number keeps its last six digits.
    const std::int64_t coo = venda.integer(colunas::QArquivoRemessa::NumeroCOO).value_or(0);
    // The remainder below would keep a minus sign. A missing number counts as 0 and is accepted.
    if (coo < 0)
        throw ErroRemessaConvenio(
            QStringLiteral("O número do cupom %1 da venda do cliente %2 é inválido!!!").arg(coo).arg(cliente(venda)));
    // 1234567 becomes 234567, written in the line as 234.567.
    const QString cupom = text::Preenchezerosnumerointeiro(coo % 1000000, 6);

    const std::optional<QDate> data = venda.date(colunas::QArquivoRemessa::Data);
    if (!data || !data->isValid())
        throw ErroRemessaConvenio(QStringLiteral("A venda do cliente %1 não tem data!!!").arg(cliente(venda)));

    const QString valor = venda.money(colunas::QArquivoRemessa::PrecoTotal).value_or(Money()).format(2);
    // rightJustified pads but does not cut, so a longer value would push the following columns out
    // of place.
    if (valor.size() > 10)
        throw ErroRemessaConvenio(QStringLiteral("O valor %1 da venda do cliente %2 não cabe no arquivo do convênio!!!")
                                      .arg(valor, cliente(venda)));

    const std::int64_t atendente = venda.integer(colunas::QArquivoRemessa::Atendente).value_or(0);
    if (atendente < 0 || atendente > 999)
        throw ErroRemessaConvenio(
            QStringLiteral("O código do atendente %1 da venda do cliente %2 não cabe no arquivo do convênio "
                           "(até 999)!!!")
                .arg(atendente)
                .arg(cliente(venda)));

    // Blank passes and is written as 00000; 42 becomes 00042.
    const QString matricula = venda.string(colunas::QArquivoRemessa::Matricula).trimmed();
    bool soDigitos = true;
    for (QChar c : matricula)
        soDigitos = soDigitos && c >= u'0' && c <= u'9';
    if (matricula.size() > 5 || !soDigitos)
        throw ErroRemessaConvenio(
            QStringLiteral("O N° Controle \"%1\" do cliente %2 deve ter no máximo cinco dígitos!!!")
                .arg(matricula, cliente(venda)));

    // The widths are 7, 8, 10, 15, 3, 2, 24, 16 and 5, 90 in all, which the assertion compares
    // with the expected length.
    const QString linha = cupom.left(3) + u'.' + cupom.right(3) + data->toString(QStringLiteral("dd/MM/yy"))
        + valor.rightJustified(10, u' ') + brancos(15) + text::Preenchezerosnumerointeiro(atendente, 3) + brancos(2)
        + text::ajustaespaco(cliente(venda), 24) + brancos(16) + matricula.rightJustified(5, u'0');
    Q_ASSERT(linha.size() == TamanhoLinhaRemessaConvenio);
    return linha;
}

QByteArray arquivoRemessaConvenio(const std::vector<fb::Row> &vendas)
{
    QByteArray arquivo;
    for (const fb::Row &venda : vendas) {
        // Latin-1 uses one byte per character, so columns counted in characters keep their place
        // in bytes. The name is the only field that can hold other characters, hence the message.
        const std::optional<QByteArray> linha = encodeLatin1(linhaRemessaConvenio(venda));
        if (!linha)
            throw ErroRemessaConvenio(
                QStringLiteral("O nome do cliente %1 tem caracteres que o arquivo do convênio não aceita!!!")
                    .arg(cliente(venda)));
        arquivo += *linha + "\r\n";
    }
    return arquivo;
}

} // namespace dolvero::retaguarda
