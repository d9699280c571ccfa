// The FEBRABAN version 04 debit return: registrations B and results F read
// in the file's order, the edge cases of the layout, bad files refused naming
// the line, a sweep over truncations and changed header and trailer bytes,
// and the answer file of records C.

#include "backoffice/cobranca/ErrosCobranca.h"
#include "backoffice/cobranca/RespostaCadastro.h"
#include "backoffice/cobranca/RetornoDebito.h"
#include "tests/backoffice/cobranca/LinhasDeArquivo.h"
#include "tests/support/TestFiles.h"
#include "tests/support/CaminhosTeste.h"

#include <gtest/gtest.h>

using namespace dolvero;
using namespace dolvero::retaguarda;
using test::arquivoDeLinhas;
using test::linhaComCampos;

namespace {

// Positions count from 1 and whatever is not given stays blank, up to 150 characters. The tests
// need this record first in the file, since a file that starts with another kind is refused.
QByteArray registroA() { return linhaComCampos(150, {{1, "A2"}, {3, "00123456"}, {23, "FARMACIA SAO JOAO"}, {43, "104"}, {46, "CAIXA"}, {66, "20240412"}, {74, "000017"}, {80, "04"}, {82, "DEBITO AUTOMATICO"}}); }
// The count takes positions 2 to 7 and includes A and Z themselves, so a file with only those two
// says "000002". The digits from position 8 are the same in every file built here, even one
// without debits, so no test depends on them matching the records.
QByteArray registroZ(const char *registros) { return linhaComCampos(150, {{1, "Z"}, {2, registros}, {8, "00000000000123845"}}); }

// The date is year, month, day, unlike the CNAB 240 segments. The movement sits in the last
// column, 150, so a record B cut by a single character has lost it and is refused; "1" reads as an
// exclusion and "2" as an inclusion.
QByteArray registroB(const char *identificacao, const char *agencia, const char *conta, const char *data, const char *movimento)
{
    return linhaComCampos(150, {{1, "B"}, {2, identificacao}, {27, agencia}, {31, conta}, {45, data}, {150, movimento}});
}

// Branch and account are fixed because descreve does not show them for a debit. The amount is 15
// digits in hundredths, so "000000000001500" is 15,00. Only 89 characters are required of a record
// F, so the closing "0" at position 150 may be missing without a refusal.
QByteArray registroF(const char *identificacao, const char *data, const char *valor, const char *codigo, const char *identidade)
{
    return linhaComCampos(150, {{1, "F"}, {2, identificacao}, {27, "0123"}, {31, "00000000987654"}, {45, data},
                                {53, valor}, {68, codigo}, {70, identidade}, {150, "0"}});
}

// Registrations of 123 (inclusion) and 123456 (exclusion), an occurrence H,
// and the debits of 123 (00), 123456 (31) and 77 (01).
QByteArray exemploDebito()
{
    // The count in Z must follow the number of records listed here, now eight, or every test on
    // this file is refused. The identifications and slip numbers vary on purpose: leading zeros,
    // blanks around 77, and a slip number of three digits that reads as 000777.
    return arquivoDeLinhas({registroA(),
                            registroB("00123", "0123", "00000000987654", "20240301", "2"),
                            registroB("123456", "0001", "00000000123456", "20240302", "1"),
                            linhaComCampos(150, {{1, "H"}, {2, "00123"}}),
                            registroF("00123", "20240410", "000000000012345", "00", "012345"),
                            registroF("123456", "20240411", "000000000100000", "31", "777"),
                            registroF("  77  ", "20240412", "000000000001500", "01", "000778"),
                            registroZ("000008")});
}

// Every field of the reading (with the lines of the records unless told otherwise).
QString descreve(const RetornoDebito &r, bool comLinhas = true)
{
    // Without the lines each record shows 0 in their place, so two files that differ only in where
    // their records stand give the same text.
    QString texto = QStringLiteral("registros %1").arg(r.registros);
    // The list mixes both kinds in the file's order, and each entry is either a registration or a
    // debit. Walking it once is what lets the tests check that order.
    for (const auto &lido : r.lidos) {
        // A registration may have no customer code, which shows as "?". The raw fields stand in
        // brackets so that their padding blanks are part of the comparison.
        if (const RegistroB *b = std::get_if<RegistroB>(&lido))
            texto += QStringLiteral(" | %1 B %2 [%3] [%4] [%5] %6 %7")
                         .arg(comLinhas ? b->linha : 0)
                         .arg(b->cliente ? QString::number(*b->cliente) : QStringLiteral("?"))
                         .arg(b->identificacao, b->agencia, b->conta, b->dataOpcao.toString(QStringLiteral("dd/MM/yyyy")),
                              b->exclusao() ? QStringLiteral("exclusão") : QStringLiteral("inclusão"));
        else {
            // Whatever is not a registration is taken for a debit. If the reader came to keep a
            // third kind of record, this would throw and stop the test rather than show it
            // wrongly.
            const RegistroF &f = std::get<RegistroF>(lido);
            texto += QStringLiteral(" | %1 F %2 %3 %4 %5 %6")
                         .arg(comLinhas ? f.linha : 0)
                         .arg(f.cliente)
                         .arg(f.dataDebito.toString(QStringLiteral("dd/MM/yyyy")), f.valor.format(2), f.codigoRetorno,
                              f.boleto(104));
        }
    }
    return texto;
}

// The choice about lines touches only a successful reading; a refusal's message still names its
// line.
QString leDebito(const QByteArray &arquivo, bool comLinhas = true)
{
    try {
        return descreve(LeRetornoDebito(arquivo), comLinhas);
    } catch (const ErroArquivoRetorno &e) {
        return QStringLiteral("recusa: ") + e.mensagem();
    }
}

// Records of both kinds are interleaved with one that is only counted, so the test shows that
// nothing is regrouped by kind.
TEST(RetornoDebito, RegistrationsAndDebitsReadInTheFilesOrder)
{
    EXPECT_EQ(leDebito(exemploDebito()),
              QStringLiteral("registros 8"
                             " | 2 B 123 [00123                    ] [0123] [00000000987654] 01/03/2024 inclusão"
                             " | 3 B 123456 [123456                   ] [0001] [00000000123456] 02/03/2024 exclusão"
                             " | 5 F 123 10/04/2024 123,45 00 104D012345"
                             " | 6 F 123456 11/04/2024 1000,00 31 104D000777"
                             " | 7 F 77 12/04/2024 15,00 01 104D000778"));
    // The list has no entry for H, so indexes 0 and 1 are the registrations and 2 to 4 the debits.
    const RetornoDebito r = LeRetornoDebito(exemploDebito());
    const RegistroF &debitado = std::get<RegistroF>(r.lidos[2]);
    EXPECT_TRUE(debitado.debitado());
    EXPECT_EQ(debitado.valor, *Money::parse(u"123,45"));
    EXPECT_EQ(debitado.dataDebito, QDate(2024, 4, 10));
    EXPECT_TRUE(std::get<RegistroF>(r.lidos[3]).debitado());     // "31" settles like "00"
    EXPECT_FALSE(std::get<RegistroF>(r.lidos[4]).debitado());    // "01" is only reported
    EXPECT_EQ(TextoCodigoRetorno(std::get<RegistroF>(r.lidos[4]).codigoRetorno),
              QStringLiteral("Débito não efetuado - insuficiência de fundos"));

    // Blank lines are skipped and not counted (the records after them keep
    // their own lines); LF line ends read alike.
    QByteArray comBrancos = exemploDebito();
    // This must come before the line ends are changed, because it looks for the CR LF in front of
    // the H. It puts in an empty line and a line of spaces.
    comBrancos.replace("\r\nH", "\r\n\r\n   \r\nH");
    comBrancos.replace("\r\n", "\n");
    // The lines are left out because every record after the blanks has moved down by two. That the
    // file is accepted at all shows that blanks are not counted, since Z still says eight.
    EXPECT_EQ(leDebito(comBrancos + "\x1A", false), leDebito(exemploDebito(), false));
    EXPECT_EQ(std::get<RegistroF>(LeRetornoDebito(comBrancos).lidos[2]).linha, 7);
}

TEST(RetornoDebito, EdgeCasesOfTheLayout)
{
    // A file with nothing but blanks, a tab included, has no records and is not refused for
    // lacking A and Z. A record Z needs only its first seven characters. A slip number is filled
    // with zeros up to six digits and never cut: none gives 000000, and 12345678 stays whole.
    const struct
    {
        const char *descricao;
        QByteArray arquivo;
        const char *leitura;
    } casos[] = {
        {"an empty file", QByteArray(), "registros 0"},
        {"lines that are all blank", "\r\n    \r\n\t\r\n", "registros 0"},
        {"records A and Z only", arquivoDeLinhas({registroA(), registroZ("000002")}), "registros 2"},
        {"other records only counted",
         arquivoDeLinhas({registroA(), linhaComCampos(150, {{1, "J"}}), linhaComCampos(150, {{1, "X"}}), registroZ("000004")}),
         "registros 4"},
        {"a record Z cut after its count", arquivoDeLinhas({registroA(), "Z000002"}), "registros 2"},
        {"an identity longer than six, and none",
         arquivoDeLinhas({registroA(), registroF("1", "20240410", "000000000000100", "00", "12345678"),
                          registroF("2", "20240410", "000000000000100", "00", ""), registroZ("000004")}),
         "registros 4 | 2 F 1 10/04/2024 1,00 00 104D12345678 | 3 F 2 10/04/2024 1,00 00 104D000000"},
    };
    for (const auto &c : casos)
        EXPECT_EQ(leDebito(c.arquivo), QString::fromUtf8(c.leitura)) << c.descricao;

    // A code that is not in the table, blanks included, gets a text of its own rather than an
    // error.
    const struct
    {
        const char *codigo, *texto;
    } codigos[] = {
        {"01", "Débito não efetuado - insuficiência de fundos"},
        {"18", "Débito não efetuado - data do débito anterior a do processamento"},
        {"96", "Manutenção do Cadastro"},
        {"99", "Cancelamento - cancelado conforme solicitação"},
        {"03", "Código de retorno desconhecido"},
        {"  ", "Código de retorno desconhecido"},
    };
    for (const auto &c : codigos)
        EXPECT_EQ(TextoCodigoRetorno(QString::fromLatin1(c.codigo)), QString::fromUtf8(c.texto)) << c.codigo;
}

TEST(RetornoDebito, ABadFileIsRefusedNamingTheLineAndTheField)
{
    // Both records are good as they stand; a case cuts one of them or builds another with a single
    // field spoiled.
    const QByteArray b = registroB("00123", "0123", "00000000987654", "20240301", "2");
    const QByteArray f = registroF("00123", "20240410", "000000000012345", "00", "012345");
    const auto arquivo = [&](const QByteArray &registro) { return arquivoDeLinhas({registroA(), registro, registroZ("000003")}); };
    // A customer code goes up to 2147483647, the largest signed 32-bit number, and a debit with
    // one more is refused. Blanks may surround an identification but not a number: "    3 " is
    // refused as a count. A wrong count is told on the line of Z, and a missing Z on the last
    // line. A slip return fails on its first character, the "1" of the bank's 104, read as the
    // kind of record.
    test::esperaRecusas(LeRetornoDebito, {
        {"a short record B", arquivo(b.left(149)), "Linha 2 do arquivo de retorno: a linha tem 149 caracteres e deveria ter pelo menos 150!!!", 2},
        {"a short record F", arquivo(f.left(88)), "Linha 2 do arquivo de retorno: a linha tem 88 caracteres e deveria ter pelo menos 89!!!", 2},
        {"letters in an amount", arquivo(registroF("00123", "20240410", "0000000000123O5", "00", "012345")),
         "Linha 2 do arquivo de retorno: o campo Valor do débito (posições 53 a 67) não é um número: \"0000000000123O5\"!!!", 2},
        {"an invalid debit date", arquivo(registroF("00123", "20240230", "000000000012345", "00", "012345")),
         "Linha 2 do arquivo de retorno: o campo Data do débito (posições 45 a 52) não é uma data válida: \"20240230\"!!!", 2},
        {"an invalid option date", arquivo(registroB("00123", "0123", "00000000987654", "2024-3-1", "2")),
         "Linha 2 do arquivo de retorno: o campo Data da opção (posições 45 a 52) não é uma data válida: \"2024-3-1\"!!!", 2},
        {"a non-numeric identification", arquivo(registroF("00A23", "20240410", "000000000012345", "00", "012345")),
         "Linha 2 do arquivo de retorno: o campo Identificação do cliente (posições 2 a 26) não é um código de cliente: \"00A23                    \"!!!", 2},
        {"a blank identification", arquivo(registroF("", "20240410", "000000000012345", "00", "012345")),
         "Linha 2 do arquivo de retorno: o campo Identificação do cliente (posições 2 a 26) não é um código de cliente: \"                         \"!!!", 2},
        {"an identification past a customer code", arquivo(registroF("2147483648", "20240410", "000000000012345", "00", "012345")),
         "Linha 2 do arquivo de retorno: o campo Identificação do cliente (posições 2 a 26) não é um código de cliente: \"2147483648               \"!!!", 2},
        {"no record A", arquivoDeLinhas({b, registroZ("000002")}),
         "Linha 1 do arquivo de retorno: o arquivo não começa pelo registro A (o registro é do tipo \"B\")!!!", 1},
        {"no record Z", arquivoDeLinhas({registroA(), b}),
         "Linha 2 do arquivo de retorno: o arquivo não termina pelo registro Z (o registro é do tipo \"B\")!!!", 2},
        {"record A alone", arquivoDeLinhas({registroA()}), "Linha 1 do arquivo de retorno: o arquivo termina sem o registro Z!!!", 1},
        {"a record missing from the count", arquivoDeLinhas({registroA(), b, registroZ("000004")}),
         "Linha 3 do arquivo de retorno: o registro Z conta 4 registros e o arquivo tem 3!!!", 3},
        {"a count that is no number", arquivoDeLinhas({registroA(), b, registroZ("    3 ")}),
         "Linha 3 do arquivo de retorno: o campo Total de registros (posições 2 a 7) não é um número: \"    3 \"!!!", 3},
        {"a second record A", arquivo(registroA()), "Linha 2 do arquivo de retorno: tipo de registro inválido: \"A\"!!!", 2},
        {"a record of no kind", arquivo(" B" + b.mid(2)), "Linha 2 do arquivo de retorno: tipo de registro inválido: \" \"!!!", 2},
        {"a slip return", arquivoDeLinhas({linhaComCampos(240, {{1, "104"}, {8, "0"}}), linhaComCampos(240, {{1, "104"}, {8, "9"}})}),
         "Linha 1 do arquivo de retorno: o arquivo não começa pelo registro A (o registro é do tipo \"1\")!!!", 1},
    });
}

// A registration whose identification is no customer code (letters, a number
// past any code, blanks) names an unknown customer: it is read, with its
// fields as they came, for the answer file.
TEST(RetornoDebito, ARegistrationThatNamesNoCustomerCodeIsReadAsAnUnknownCustomer)
{
    // The two long numbers stand on either side of the limit: 2147483647 is still a customer code
    // and 2147483648 is not. The raw fields keep their widths of 25, 4 and 14 characters, so an
    // empty account shows as 14 blanks. In a record F the same identifications refuse the file.
    EXPECT_EQ(leDebito(arquivoDeLinhas({registroA(), registroB("00A23", "0123", "010458466", "20240301", "2"),
                                  registroB("2147483648", "0001", "", "20240302", "1"),
                                  registroB("", "", "ABC", "20240303", "2"),
                                  registroB("2147483647", "0001", "00000000000001", "20240304", "2"),
                                  registroZ("000006")})),
              QStringLiteral("registros 6"
                             " | 2 B ? [00A23                    ] [0123] [010458466     ] 01/03/2024 inclusão"
                             " | 3 B ? [2147483648               ] [0001] [              ] 02/03/2024 exclusão"
                             " | 4 B ? [                         ] [    ] [ABC           ] 03/03/2024 inclusão"
                             " | 5 B 2147483647 [2147483647               ] [0001] [00000000000001] 04/03/2024 inclusão"));
}

// Every truncation, and every other value of every byte of records A and Z:
// the file reads exactly as the whole one, or is refused with its message
// (an empty file is one without records). A line end put into a record
// before blanks only moves the records after it down a line.
TEST(RetornoDebito, EveryTruncationAndEveryChangedHeaderOrTrailerByteReadsExactlyOrIsRefused)
{
    const QByteArray valido = exemploDebito();
    // Lines are left out of the comparison because a changed byte may itself be a line end, which
    // moves the records below it without changing what they say.
    const auto le = [](const QByteArray &arquivo) { return ::leDebito(arquivo, false); };
    // Cutting the file to nothing gives this reading, which is neither the whole one nor a
    // refusal, so it is fixed here.
    EXPECT_EQ(leDebito(QByteArray()), QStringLiteral("registros 0"));
    // A record takes 150 characters and CR LF. Z is the eighth record and so starts at byte 7
    // times 152, which is 1064.
    const qsizetype linha = 152;
    // In A only the first byte is singled out, as what follows it is not checked against the rest
    // of the file. In Z the six digits of the count join it: any other value there disagrees with
    // the eight records or is no number. Records B and F are left out of the ranges, because a
    // changed byte in them can be another valid value.
    test::varre(valido, le, {{0, 150}, {7 * linha, 150}}, [](qsizetype inicio, qsizetype posicao) {
        return posicao == 0 || (inicio > 0 && posicao < 7); // the record's kind, Z's count
    });
}

TEST(RespostaCadastro, UnknownCustomersAreAnsweredWithRecordsCBetweenAAndZ)
{
    // The registrations come from the reader rather than being filled in by hand, so the answer is
    // built from fields with the padding they have in a real file.
    const RetornoDebito retorno = LeRetornoDebito(arquivoDeLinhas(
        {registroA(), registroB("55555", "0123", "00000000987654", "20240301", "2"),
         registroB("1234567", "9999", "00000000000001", "20240302", "1"), registroZ("000004")}));
    std::vector<RegistroB> desconhecidos;
    // The file above has only registrations between A and Z; a debit among them would throw here.
    for (const auto &lido : retorno.lidos)
        desconhecidos.push_back(std::get<RegistroB>(lido));

    ContaDebito conta;
    conta.codigo = 104;
    conta.nome = QStringLiteral("CAIXA ECONOMICA FEDERAL");
    conta.convenio = QStringLiteral("00123456");
    // The answer takes the number after this one, which is why 000043 is expected in its record A.
    conta.numeroRemessa = 42;
    const QByteArray resposta =
        MontaRespostaCadastro(conta, QStringLiteral("FARMÁCIA SÃO JOÃO LTDA ME"), QDate(2024, 3, 15), desconhecidos);
    // The whole file is compared byte by byte with a stored one. The checks after it repeat the
    // parts that matter, so that a difference is easier to place.
    EXPECT_EQ(resposta, test::readBytes(test::caminhoFonte(DOLVERO_COBRANCA_DADOS "/resposta_cadastro.rem")));
    const QList<QByteArray> linhas = resposta.split('\n');
    // The split is at LF alone, so the line end after Z leaves an empty fifth piece. It is an
    // ASSERT because the pieces are indexed below.
    ASSERT_EQ(linhas.size(), 5); // A, C, C, Z and nothing after the last CR LF
    EXPECT_EQ(linhas[0].mid(73, 6), QByteArray("000043"));
    // The accented letters are one byte each, as in Latin-1. In UTF-8 they would take two and push
    // everything after them out of its column.
    EXPECT_EQ(linhas[1].mid(44, 40), QByteArray("IDENTIFICA\xC7\xC3O DO CLIENTE N\xC3O LOCALIZADA "));
    // The count of four covers A, the two records C and Z.
    EXPECT_EQ(linhas[3].left(24), QByteArray("Z000004" "00000000000000000"));
    // Each piece still has its CR, so 150 characters come to 151.
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(linhas[i].size(), 151) << i;
}

} // namespace
