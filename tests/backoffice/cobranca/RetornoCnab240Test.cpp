// The CNAB 240 return of paid slips: the worked example, the edge cases of
// the layout, bad files refused naming the line, and a sweep over every
// truncation and every changed byte of the header and trailer records.

#include "backoffice/cobranca/ErrosCobranca.h"
#include "backoffice/cobranca/RetornoCnab240.h"
#include "tests/backoffice/cobranca/LinhasDeArquivo.h"
#include "tests/backoffice/cobranca/RetornoCnab240Exemplo.h"

#include <gtest/gtest.h>

using namespace dolvero;
using namespace dolvero::retaguarda;
using test::arquivoDeLinhas;
using test::linhaComCampos;
using namespace test::cnab240;

namespace {

// Every field of the reading, to compare two of them.
QString descreve(const RetornoCnab240 &r)
{
    // The count of pairs leads the text apart from the payments, so a pair that settles nothing
    // still shows. One wallet-3 pair gives "pares 1" with no payment after it.
    QString texto = QStringLiteral("pares %1").arg(r.pares);
    // The line number is filled in by its own call and the seven texts by a single later one, so a
    // percent sign inside a value read from the file is not taken for a placeholder.
    for (const PagamentoBoleto &p : r.pagamentos)
        texto += QStringLiteral(" | %1 %2 %3 %4 %5 %6 %7")
                     .arg(p.linha)
                     .arg(p.boleto(104), p.carteira, TextoVencimento(p.vencimento), p.valorOriginal.format(2),
                          p.valorPago.format(2), p.dataPagamento.toString(QStringLiteral("dd/MM/yyyy")));
    return texto;
}

// The reading, or the refusal's message.
QString le(const QByteArray &arquivo)
{
    // Only a refusal of the return file becomes text. Another exception passes through and fails
    // the test, so a crash in the reader cannot pass for a refusal.
    try {
        return descreve(LeRetornoCnab240(arquivo));
    } catch (const ErroArquivoRetorno &e) {
        // The prefix keeps a refusal from ever equalling a reading, whose text begins with
        // "pares".
        return QStringLiteral("recusa: ") + e.mensagem();
    }
}

// The fields are checked one by one here, because the other tests compare the text from descreve
// and rely on it to show them correctly.
TEST(RetornoCnab240, TheWorkedExampleReadsAsItsSlipWithItsAmountsAndDates)
{
    const RetornoCnab240 r = LeRetornoCnab240(retornoExemplo());
    EXPECT_EQ(r.pares, 1);
    // This is an ASSERT because the next line indexes the first payment, which an empty list would
    // not have.
    ASSERT_EQ(r.pagamentos.size(), 1u);
    const PagamentoBoleto &p = r.pagamentos[0];
    // Lines count from 1 and a payment carries the line of its segment T, not that of the U after
    // it.
    EXPECT_EQ(p.linha, 3);
    EXPECT_EQ(p.boleto(104), QStringLiteral("104B012345"));
    EXPECT_EQ(p.valorOriginal, *Money::parse(u"123,45"));
    EXPECT_EQ(p.valorPago, *Money::parse(u"120,00"));
    EXPECT_EQ(p.dataPagamento, QDate(2008, 7, 10));
    EXPECT_EQ(TextoVencimento(p.vencimento), QStringLiteral("04/07/2008"));
    EXPECT_EQ(p.carteira, u'1');

    // LF line ends, and blank lines after the file trailer, read alike.
    QByteArray lf = retornoExemplo();
    // Line numbers are part of the compared text, so the change of line ends must not move a
    // payment. The tail adds an empty line, a line of spaces and the byte 1A, the old DOS
    // end-of-file mark, and none of them may count as a record after the trailer.
    lf.replace("\r\n", "\n");
    EXPECT_EQ(le(lf + "\n  \n\x1A"), le(retornoExemplo()));
}

TEST(RetornoCnab240, EdgeCasesOfTheLayout)
{
    // Amounts are digits in hundredths and dates are day, month, year: "0000012345" reads as
    // 123,45 and "04072008" as 04/07/2008.
    const QByteArray t1 = segmentoT("012345", "1", "04072008", "0000012345");
    const QByteArray u1 = segmentoU("0000012000", "10072008");
    const struct
    {
        const char *descricao;
        QByteArray arquivo;
        const char *leitura;
    } casos[] = {
        {"four lines: no payment", arquivoDeLinhas({header(), headerLote(), trailerLote(), trailerArquivo()}), "pares 0"},
        {"an empty file", QByteArray(), "pares 0"},
        {"blank lines only", "\r\n   \r\n", "pares 0"},
        {"wallet 3: counted, not settled",
         arquivoDeLinhas({header(), headerLote(), segmentoT("012345", "3", "04072008", "0000012345"), u1, trailerLote(),
                          trailerArquivo()}),
         "pares 1"},
        {"wallet 2 settles",
         arquivoDeLinhas({header(), headerLote(), segmentoT("000007", "2", "04072008", "0000000100"),
                          segmentoU("0000000100", "05072008"), trailerLote(), trailerArquivo()}),
         "pares 1 | 3 104B000007 2 04/07/2008 1,00 1,00 05/07/2008"},
        {"due date 00000000",
         arquivoDeLinhas({header(), headerLote(), segmentoT("012345", "1", "00000000", "0000012345"), u1, trailerLote(),
                          trailerArquivo()}),
         "pares 1 | 3 104B012345 1 não consta. 123,45 120,00 10/07/2008"},
        {"a due date that is no date",
         arquivoDeLinhas({header(), headerLote(), segmentoT("012345", "1", "31022008", "0000012345"), u1, trailerLote(),
                          trailerArquivo()}),
         "pares 1 | 3 104B012345 1 não consta. 123,45 120,00 10/07/2008"},
        {"a due date of letters",
         arquivoDeLinhas({header(), headerLote(), segmentoT("012345", "1", "SEM DATA", "0000012345"), u1, trailerLote(),
                          trailerArquivo()}),
         "pares 1 | 3 104B012345 1 não consta. 123,45 120,00 10/07/2008"},
        {"a wallet-3 pair is not read beyond its segments",
         arquivoDeLinhas({header(), headerLote(), segmentoT("ABCDEF", "3", "00000000", "NAO PAGO  "),
                          segmentoU("          ", "00000000"), t1, u1, trailerLote(), trailerArquivo()}),
         "pares 2 | 5 104B012345 1 04/07/2008 123,45 120,00 10/07/2008"},
        {"no batch trailer", arquivoDeLinhas({header(), headerLote(), t1, u1, trailerArquivo()}),
         "pares 1 | 3 104B012345 1 04/07/2008 123,45 120,00 10/07/2008"},
    };
    // The expected texts hold accented letters, so they are decoded as UTF-8 before the
    // comparison. The description tells which case failed.
    for (const auto &c : casos)
        EXPECT_EQ(le(c.arquivo), QString::fromUtf8(c.leitura)) << c.descricao;
}

TEST(RetornoCnab240, ABadFileIsRefusedNamingTheLineAndTheField)
{
    // Each case below spoils one thing in this good pair, so the message can only come from that
    // change.
    const QByteArray t1 = segmentoT("012345", "1", "04072008", "0000012345");
    const QByteArray u1 = segmentoU("0000012000", "10072008");
    const auto arquivo = [&](const QByteArray &t, const QByteArray &u) {
        return arquivoDeLinhas({header(), headerLote(), t, u, trailerLote(), trailerArquivo()});
    };
    test::esperaRecusas(LeRetornoCnab240, {
        {"a short segment T", arquivo(t1.left(95), u1), "Linha 3 do arquivo de retorno: a linha tem 95 caracteres e deveria ter pelo menos 96!!!", 3},
        {"a short segment U", arquivo(t1, u1.left(144)), "Linha 4 do arquivo de retorno: a linha tem 144 caracteres e deveria ter pelo menos 145!!!", 4},
        {"letters in the face value", arquivo(segmentoT("012345", "1", "04072008", "00000123A5"), u1),
         "Linha 3 do arquivo de retorno: o campo Valor do título (posições 87 a 96) não é um número: \"00000123A5\"!!!", 3},
        {"blanks in the paid amount", arquivo(t1, segmentoU("     12000", "10072008")),
         "Linha 4 do arquivo de retorno: o campo Valor pago (posições 83 a 92) não é um número: \"     12000\"!!!", 4},
        {"an invalid payment date", arquivo(t1, segmentoU("0000012000", "32072008")),
         "Linha 4 do arquivo de retorno: o campo Data do pagamento (posições 138 a 145) não é uma data válida: \"32072008\"!!!", 4},
        {"a payment date of zeros", arquivo(t1, segmentoU("0000012000", "00000000")),
         "Linha 4 do arquivo de retorno: o campo Data do pagamento (posições 138 a 145) não é uma data válida: \"00000000\"!!!", 4},
        {"a non-numeric identification", arquivo(segmentoT("01234X", "1", "04072008", "0000012345"), u1),
         "Linha 3 do arquivo de retorno: o campo Nosso número (posições 51 a 56) não é um número: \"01234X\"!!!", 3},
        {"a T without its U", arquivoDeLinhas({header(), headerLote(), t1, trailerLote(), trailerArquivo()}),
         "Linha 4 do arquivo de retorno: o segmento T da linha 3 não é seguido do seu segmento U!!!", 4},
        {"a T at the end of the file", arquivoDeLinhas({header(), headerLote(), t1}),
         "Linha 3 do arquivo de retorno: o segmento T da linha 3 não é seguido do seu segmento U!!!", 3},
        {"a U without its T", arquivoDeLinhas({header(), headerLote(), u1, trailerLote(), trailerArquivo()}),
         "Linha 3 do arquivo de retorno: o segmento \"U\" não começa um pagamento (segmento T seguido do segmento U)!!!", 3},
        {"a second batch after the pairs",
         arquivoDeLinhas({header(), headerLote(), t1, u1, trailerLote(), headerLote(), t1, u1, trailerLote(), trailerArquivo()}),
         "Linha 6 do arquivo de retorno: depois do último pagamento só vêm os trailers do lote e do arquivo, e o registro é do tipo \"1\" (posição 8)!!!", 6},
        {"a blank line between the pairs", arquivoDeLinhas({header(), headerLote(), t1, u1, "", t1, u1, trailerLote(), trailerArquivo()}),
         "Linha 5 do arquivo de retorno: a linha tem 0 caracteres e deveria ter pelo menos 8!!!", 5},
        {"no file trailer", arquivoDeLinhas({header(), headerLote(), t1, u1, trailerLote()}),
         "Linha 5 do arquivo de retorno: o registro não é o trailer do arquivo (tipo \"5\" na posição 8, e não \"9\")!!!", 5},
        {"nothing after the last pair", arquivoDeLinhas({header(), headerLote(), t1, u1}),
         "Linha 4 do arquivo de retorno: o arquivo termina sem o trailer do arquivo!!!", 4},
        {"no file header", arquivoDeLinhas({headerLote(), t1, u1, trailerLote(), trailerArquivo()}),
         "Linha 1 do arquivo de retorno: o registro não é o header do arquivo (tipo \"1\" na posição 8, e não \"0\")!!!", 1},
        {"no batch header", arquivoDeLinhas({header(), t1, u1, trailerLote(), trailerArquivo()}),
         "Linha 2 do arquivo de retorno: o registro não é o header do lote (tipo \"3\" na posição 8, e não \"1\")!!!", 2},
        {"the file header alone", arquivoDeLinhas({header()}),
         "Linha 1 do arquivo de retorno: o arquivo termina sem o header do lote!!!", 1},
        {"a debit return", arquivoDeLinhas({linhaComCampos(150, {{1, "A2"}}), linhaComCampos(150, {{1, "Z000002"}})}),
         "Linha 1 do arquivo de retorno: o registro não é o header do arquivo (tipo \" \" na posição 8, e não \"0\")!!!", 1},
    });
}

// Every truncation, and every other value of every byte of the header and
// trailer records: the file reads exactly as the whole one, or is refused
// with its message (an empty file is one without payments).
TEST(RetornoCnab240, EveryTruncationAndEveryChangedHeaderOrTrailerByteReadsExactlyOrIsRefused)
{
    // The file holds one pair that settles and one of wallet 3, so a fault that drops or adds
    // either pair changes the text. The second pair also has a due date of zeros.
    const QByteArray valido = arquivoDeLinhas({header(), headerLote(), segmentoT("012345", "1", "04072008", "0000012345"),
                                               segmentoU("0000012000", "10072008"),
                                               segmentoT("000777", "3", "00000000", "0000000500"),
                                               segmentoU("0000000500", "11072008"), trailerLote(), trailerArquivo()});
    // The empty file is checked on its own because it reads as "pares 0", neither the whole
    // reading nor a refusal.
    EXPECT_EQ(le(QByteArray()), QStringLiteral("pares 0"));
    // Record n, counted from 0, starts at n times 242. The two trailers are records 6 and 7 and so
    // start at bytes 1452 and 1694; a record added to the file above moves them.
    const qsizetype linha = 242; // 240 and CR LF
    // Each range is a start and a length, leaving out the CR LF. The segments in records 2 to 5
    // are not listed, since a changed digit there can be another valid payment: 0000012000 turned
    // into 0000013000 reads as 130,00. The last argument singles out offset 7, which the messages
    // call position 8.
    test::varre(valido, le, {{0, 240}, {linha, 240}, {6 * linha, 240}, {7 * linha, 240}},
                [](qsizetype, qsizetype posicao) { return posicao == 7; }); // the record's type
}

} // namespace
