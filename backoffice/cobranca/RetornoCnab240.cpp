/*
 * Turns the bytes of a slip return into a list of payments in one forward pass over the lines.
 * LeRetornoCnab240 checks the two headers, consumes detail lines two at a time, then checks the
 * trailers, with the index i carrying the position from one stage to the next. The code relies on
 * recusa not returning, since the reads after a check assume that it passed. The helpers tipo and
 * segmento expect the line's length to have been tested before they are called.
 */
#include "backoffice/cobranca/RetornoCnab240.h"

#include "backoffice/cobranca/CamposRetorno.h"

#include <algorithm>

namespace dolvero::retaguarda {

using namespace retorno;

namespace {

// Each Campo holds a name, a one-based first position and a width, so byte indexes are the
// position minus 1. ValorPago and DataPagamento belong to segment U; that is why 83-92 and
// ValorTitulo's 87-96 in segment T do not collide.
const Campo TipoRegistro{"Tipo de registro", 8, 1};
const Campo Segmento{"Segmento", 14, 1};
const Campo NossoNumero{"Nosso número", 51, 6};
const Campo Carteira{"Carteira", 58, 1};
const Campo Vencimento{"Vencimento", 74, 8};
const Campo ValorTitulo{"Valor do título", 87, 10};
const Campo ValorPago{"Valor pago", 83, 10};
const Campo DataPagamento{"Data do pagamento", 138, 8};

const QString FormatoDataCnab240 = QStringLiteral("ddMMyyyy");

char tipo(const QByteArray &linha)
{
    return linha[TipoRegistro.inicio - 1];
}

char segmento(const QByteArray &linha)
{
    return linha[Segmento.inicio - 1];
}

QString mostra(char c)
{
    return QString(QChar::fromLatin1(c));
}

// The record of the line must be of this type.
void exigeTipo(const QByteArray &linha, int numero, char esperado, const QString &nome)
{
    exigeTamanho(linha, numero, TipoRegistro.inicio);
    if (tipo(linha) != esperado)
        recusa(numero, QString::fromUtf8(TipoRegistro.nome),
               QStringLiteral("o registro não é %1 (tipo \"%2\" na posição 8, e não \"%3\")")
                   .arg(nome, mostra(tipo(linha)), mostra(esperado)));
}

bool detalhe(const QByteArray &linha)
{
    // A line too short for position 8 is simply no detail here; after a complete pair it ends the
    // loop, and the trailer checks then refuse it.
    return linha.size() >= TipoRegistro.inicio && tipo(linha) == '3';
}

} // namespace

QString TextoVencimento(const std::optional<QDate> &vencimento)
{
    return vencimento ? vencimento->toString(QStringLiteral("dd/MM/yyyy")) : VencimentoNaoConsta;
}

QString PagamentoBoleto::boleto(int codigoBoleto) const
{
    return QString::number(codigoBoleto) + u'B' + nossoNumero;
}

RetornoCnab240 LeRetornoCnab240(const QByteArray &conteudo)
{
    std::vector<QByteArray> linhas = linhasDe(conteudo);
    // Only blank lines at the end are dropped, so that the last element is the file trailer; one
    // in the middle stays and is refused.
    while (!linhas.empty() && emBranco(linhas.back()))
        linhas.pop_back();
    RetornoCnab240 retorno;
    if (linhas.empty())
        return retorno;

    const int total = int(linhas.size());
    const auto termina = [&](const QString &falta) {
        recusa(total, QStringLiteral("fim do arquivo"), QStringLiteral("o arquivo termina sem %1").arg(falta));
    };
    exigeTipo(linhas[0], 1, '0', QStringLiteral("o header do arquivo"));
    if (total < 2)
        termina(QStringLiteral("o header do lote"));
    exigeTipo(linhas[1], 2, '1', QStringLiteral("o header do lote"));

    int i = 2; // index of the line being read
    while (i < total && detalhe(linhas[i])) {
        const QByteArray &t = linhas[i];
        const int numeroT = i + 1;
        exigeTamanho(t, numeroT, Segmento.inicio);
        if (segmento(t) != 'T')
            recusa(numeroT, QString::fromUtf8(Segmento.nome),
                   QStringLiteral("o segmento \"%1\" não começa um pagamento (segmento T seguido do segmento U)")
                       .arg(mostra(segmento(t))));
        // The last position read from segment T is 87 + 10 - 1 = 96, so this one check covers all
        // the T fields below.
        exigeTamanho(t, numeroT, ValorTitulo.inicio + ValorTitulo.largura - 1);
        // The order of the tests matters: the line must exist, be a detail and reach position 14
        // before segmento reads it.
        if (i + 1 >= total || !detalhe(linhas[i + 1]) || linhas[i + 1].size() < Segmento.inicio
            || segmento(linhas[i + 1]) != 'U') {
            const int numeroU = std::min(i + 2, total);
            recusa(numeroU, QString::fromUtf8(Segmento.nome),
                   QStringLiteral("o segmento T da linha %1 não é seguido do seu segmento U").arg(numeroT));
        }
        const QByteArray &u = linhas[i + 1];
        const int numeroU = i + 2;
        exigeTamanho(u, numeroU, DataPagamento.inicio + DataPagamento.largura - 1);
        ++retorno.pares;

        // Pairs of other wallets have already been counted in pares, but their amounts and dates
        // are not examined.
        const char carteira = bruto(t, Carteira)[0];
        if (carteira == '1' || carteira == '2') {
            PagamentoBoleto p;
            p.linha = numeroT;
            // Called for its check alone: the text is what is kept, so 000123 does not lose the
            // zeros that boleto needs.
            numero(t, numeroT, NossoNumero); // six digits, kept as they stand
            p.nossoNumero = QString::fromLatin1(bruto(t, NossoNumero));
            p.carteira = QChar::fromLatin1(carteira);
            p.vencimento = dataOpcional(t, Vencimento, FormatoDataCnab240);
            p.valorOriginal = centavos(t, numeroT, ValorTitulo);
            p.valorPago = centavos(u, numeroU, ValorPago);
            p.dataPagamento = data(u, numeroU, DataPagamento, FormatoDataCnab240);
            retorno.pagamentos.push_back(std::move(p));
        }
        i += 2;
    }

    // Nothing but trailers after the last pair: the batch's, then the file's.
    if (i >= total)
        termina(QStringLiteral("o trailer do arquivo"));
    // The position decides which type is accepted: 9 on the last line, 5 on each one before it.
    for (; i < total; ++i) {
        const QByteArray &linha = linhas[i];
        exigeTamanho(linha, i + 1, TipoRegistro.inicio);
        const char t = tipo(linha);
        if (i + 1 == total && t != '9')
            recusa(i + 1, QString::fromUtf8(TipoRegistro.nome),
                   QStringLiteral("o registro não é o trailer do arquivo (tipo \"%1\" na posição 8, e não \"9\")")
                       .arg(mostra(t)));
        if (i + 1 < total && t != '5')
            recusa(i + 1, QString::fromUtf8(TipoRegistro.nome),
                   QStringLiteral("depois do último pagamento só vêm os trailers do lote e do arquivo, e o registro é "
                                  "do tipo \"%1\" (posição 8)")
                       .arg(mostra(t)));
    }
    return retorno;
}

} // namespace dolvero::retaguarda
