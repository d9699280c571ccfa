// The automatic-debit remittance, byte for byte against files laid out from
// the layout's tables (dados/*.rem), and the charges it leaves out, each named.

#include "backoffice/cobranca/ErrosCobranca.h"
#include "backoffice/cobranca/RemessaDebito.h"
#include "tests/support/TestDatabase.h"
#include "tests/support/TestFiles.h"
#include "tests/support/CaminhosTeste.h"

#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

using namespace dolvero;
using namespace dolvero::retaguarda;

namespace {

// An empty file counts as missing. The failure is non-fatal because a fatal assertion cannot be
// used in a function that returns a value.
QByteArray esperado(const char *nome)
{
    const QByteArray bytes = test::readBytes(test::caminhoFonte(DOLVERO_COBRANCA_DADOS "/") + QString::fromLatin1(nome));
    if (bytes.isEmpty())
        ADD_FAILURE() << "missing fixture " << nome;
    return bytes;
}

// The result is dereferenced unchecked, so the text must be a valid amount, such as "123,45" or
// "-0,01".
Money reaisDebito(const char *texto)
{
    return *Money::parse(QString::fromUtf8(texto));
}

// The accents are deliberate input: each is one byte in Latin-1 but two in UTF-8, so a wrong
// encoding would shift the fields after the name.
const QString RazaoSocial = QStringLiteral("FARMÁCIA SÃO JOÃO LTDA ME");
// Handed to GeraRemessa as the day of the run, which keeps the output equal to the stored files
// whatever today is.
const QDate DataServidor(2024, 3, 15);

// numeroRemessa is the last number already used, not the one to write: 0 gives file 1 and 41 gives
// file 42.
ContaDebito conta(const QString &pasta, int numeroRemessa = 0)
{
    ContaDebito c;
    c.codigo = 104;
    c.nome = QStringLiteral("CAIXA ECONOMICA FEDERAL");
    c.convenio = QStringLiteral("00123456");
    c.numeroRemessa = numeroRemessa;
    c.diretorio = pasta;
    c.nomeArquivo = QStringLiteral("DEBITO");
    c.extensao = QStringLiteral("REM");
    return c;
}

// Every charge made here falls due on 10/04/2024. A cadastro of std::nullopt stands for a customer
// not registered for debit at this bank.
CobrancaDebito cobranca(std::int64_t cliente, const char *boleto, const char *valor,
                        std::optional<CadastroDebito> cadastro)
{
    return {cliente, QString::fromLatin1(boleto), QDate(2024, 4, 10), reaisDebito(valor), std::move(cadastro)};
}

// Both stay as text, so punctuation, leading zeros and blanks reach the generator exactly as
// given.
CadastroDebito cadastro(const char *agencia, const char *contaCorrente)
{
    return {QString::fromLatin1(agencia), QString::fromLatin1(contaCorrente)};
}

// Each line of the file: exactly 150 bytes and CR LF.
void linhasDe150(const QByteArray &arquivo)
{
    ASSERT_TRUE(arquivo.endsWith("\r\n"));
    // Dropping the final LF keeps split from giving an empty last piece. Each piece still has its
    // CR, hence 151 bytes and not 150.
    const QList<QByteArray> linhas = arquivo.chopped(1).split('\n');
    for (const QByteArray &linha : linhas) {
        EXPECT_EQ(linha.size(), 151) << linha.toStdString();
        EXPECT_TRUE(linha.endsWith('\r'));
    }
}

TEST(RemessaDebito, ARunWithoutChargesWritesRecordsAAndZAsTheFirstRemittance)
{
    // The result carries both the content and the full path; the write itself is tested by the
    // separate call to GravaArquivoBanco at the end.
    test::ScratchDir pasta;
    const RemessaDebito r = GeraRemessa(conta(pasta.path()), RazaoSocial, DataServidor, {});
    EXPECT_EQ(r.conteudo, esperado("remessa_vazia.rem"));
    EXPECT_EQ(r.nsa, 1);
    EXPECT_EQ(r.arquivo, pasta.path(QStringLiteral("DEBITO0001.REM")));
    EXPECT_EQ(r.registrosE, 0);
    EXPECT_TRUE(r.deixadas.empty());
    linhasDe150(r.conteudo);
    // The literal's two accented letters in Latin-1.
    EXPECT_EQ(r.conteudo.mid(81, 17), QByteArray("D\xC9" "BITO AUTOM\xC1TICO"));

    // A folder with and without its trailing separator.
    EXPECT_EQ(NomeArquivoRemessa(conta(pasta.path() + u'/'), 1), r.arquivo);
    // The number in the name is the second argument, 42, and not the account's own 41. It is
    // padded to four digits.
    EXPECT_EQ(NomeArquivoRemessa(conta(QStringLiteral("/srv/remessa/"), 41), 42),
              QStringLiteral("/srv/remessa/DEBITO0042.REM"));
    // Past 9999 the name keeps every digit.
    EXPECT_EQ(NomeArquivoRemessa(conta(QStringLiteral("/srv")), 10000), QStringLiteral("/srv/DEBITO10000.REM"));

    GravaArquivoBanco(r.arquivo, r.conteudo);
    EXPECT_EQ(test::readBytes(r.arquivo), r.conteudo);
}

// A charge that does not fit must not stop the run: the first two become records E, and the other
// three come back in deixadas with their reasons.
TEST(RemessaDebito, ChargesGiveRecordsEAndThoseThatDoNotFitAreLeftOutNamed)
{
    test::ScratchDir pasta;
    // The order matters: the expected indices 2, 3 and 4 below are positions in this vector.
    const std::vector<CobrancaDebito> cobrancas{
        // The slip made on an account that also has a slip layout: its
        // identity carries the slip number's last six digits.
        cobranca(123, "104B012345", "123,45", cadastro("123", "98.765-4")),
        cobranca(123456, "777", "1000,00", cadastro("0001", "12345-6")),
        cobranca(77, "778", "50,00", std::nullopt),
        cobranca(88, "779", "60,00", cadastro("12345", "1")),
        cobranca(99, "780", "70,00", cadastro("1", "123456789012345")),
    };
    const RemessaDebito r = GeraRemessa(conta(pasta.path(), 41), RazaoSocial, DataServidor, cobrancas);
    EXPECT_EQ(r.conteudo, esperado("remessa_cobrancas.rem"));
    linhasDe150(r.conteudo);
    EXPECT_EQ(r.nsa, 42);
    EXPECT_EQ(QFileInfo(r.arquivo).fileName(), QStringLiteral("DEBITO0042.REM"));
    EXPECT_EQ(r.registrosE, 2);
    // 123,45 + 1000,00: the charges left out add nothing to the total.
    EXPECT_EQ(r.total, reaisDebito("1123,45"));

    // Fatal, since the loop below indexes three entries and would read past the end of a shorter
    // list.
    ASSERT_EQ(r.deixadas.size(), 3u);
    const struct
    {
        // Position in the input vector, which lets the test look up the slip number of the charge
        // left out instead of repeating it.
        std::size_t indice;
        std::int64_t cliente;
        const char *motivo;
    } deixadas[] = {
        {2, 77, "o cliente não tem cadastro de débito automático neste banco"},
        {3, 88, "a agência \"12345\" tem mais de 4 dígitos"},
        {4, 99, "a conta \"123456789012345\" tem mais de 14 dígitos"},
    };
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(r.deixadas[i].indice, deixadas[i].indice);
        EXPECT_EQ(r.deixadas[i].cliente, deixadas[i].cliente);
        EXPECT_EQ(r.deixadas[i].boleto, cobrancas[deixadas[i].indice].boleto);
        EXPECT_EQ(r.deixadas[i].motivo, QString::fromUtf8(deixadas[i].motivo));
    }
}

// The record E of one charge, or the reason it has none.
struct UmaCobranca
{
    // Only one of the two is filled: e when the charge was accepted, motivo when it was left out.
    QByteArray e;
    QString motivo;
};

// Runs a whole remittance with a single charge, so the field tests go through the same path as a
// real file. digitosCliente is the width the customer's code is padded to.
UmaCobranca umaCobranca(const CobrancaDebito &c, int digitosCliente = 5)
{
    ContaDebito cd = conta(QStringLiteral("/srv"));
    cd.digitosCliente = digitosCliente;
    const RemessaDebito r = GeraRemessa(cd, RazaoSocial, DataServidor, {c});
    if (!r.deixadas.empty())
        return {{}, r.deixadas.front().motivo};
    // Record A takes bytes 0 to 151, its 150 plus CR LF, so record E starts at 152. The slice
    // keeps E's own CR LF.
    return {r.conteudo.mid(152, 152), {}};
}

TEST(RemessaDebito, TheFieldsOfRecordE)
{
    const struct
    {
        // The width is a minimum and never cuts: 7 at width 8 becomes 00000007, while 123 at width
        // 2 and 123456 at width 5 keep all their digits. Blanks then fill the field to 25.
        std::int64_t cliente;
        int digitos;
        const char *identificacao; // positions 2-26
    } identificacoes[] = {
        {123, 5, "00123                    "},   {123456, 5, "123456                   "},
        {99999, 5, "99999                    "}, {100000, 8, "100000                   "},
        {7, 8, "00000007                 "},     {123, 2, "123                      "},
        {123, 25, "0000000000000000000000123"},
    };
    for (const auto &c : identificacoes) {
        const UmaCobranca u = umaCobranca(cobranca(c.cliente, "1", "1,00", cadastro("1", "1")), c.digitos);
        // The layout counts positions from 1 and mid from 0, so position 2 is offset 1. The same
        // shift holds for the other slices of the record.
        EXPECT_EQ(u.e.mid(1, 25), QByteArray(c.identificacao)) << c.cliente << " " << c.digitos;
    }
    // Padding to 26 digits overflows the 25 positions even for a short code. The charge is left
    // out, not truncated.
    EXPECT_EQ(umaCobranca(cobranca(123, "1", "1,00", cadastro("1", "1")), 26).motivo,
              QStringLiteral("a identificação do cliente 00000000000000000000000123 tem mais de 25 caracteres"));

    // The account as the bank sent it in record B, all its 14 positions,
    // goes back byte for byte; a typed one as its digits padded with zeros.
    const struct
    {
        // Four positions of branch, then fourteen of account. "98.765-4" loses its punctuation and
        // becomes 00000000987654. "010458466" is padded in the same way, but with five blanks
        // after it, it fills the fourteen positions and goes back unchanged, blanks included.
        const char *agencia, *conta, *campos; // positions 27-44
    } contas[] = {
        {"123", "98.765-4", "012300000000987654"},
        {"12-3", "1", "012300000000000001"},
        {"", "", "000000000000000000"},
        {"9999", "12345678901234", "999912345678901234"},
        {"0123", "010458466", "012300000010458466"},
        {"0123", "010458466     ", "0123010458466     "},
        {"0123", "     010458466", "0123     010458466"},
        {"0123", "0104584-X     ", "01230104584-X     "},
        {"0123", "              ", "0123              "},
    };
    for (const auto &c : contas) {
        const UmaCobranca u = umaCobranca(cobranca(1, "1", "1,00", cadastro(c.agencia, c.conta)));
        EXPECT_EQ(u.e.mid(26, 18), QByteArray(c.campos)) << c.agencia << " " << c.conta;
    }

    const struct
    {
        // The value is in centavos over 15 digits: 123,45 becomes 000000000012345. The identity is
        // the last six digits of the slip number, padded when shorter: 12345678 gives 345678 and
        // 12 gives 000012. A value of zero is accepted.
        const char *boleto, *valor, *campos; // value 53-67, "03", identity 70-75
    } valores[] = {
        {"12345", "123,45", "00000000001234503012345"},
        {"12", "0,01", "00000000000000103000012"},
        {"12345678", "9999999999999,99", "99999999999999903345678"},
        {"104B000001", "0", "00000000000000003000001"},
    };
    for (const auto &c : valores) {
        const UmaCobranca u = umaCobranca(cobranca(1, c.boleto, c.valor, cadastro("1", "1")));
        EXPECT_EQ(u.e.mid(52, 23), QByteArray(c.campos)) << c.boleto << " " << c.valor;
        // Positions 76 to 150: 74 blanks and a closing 0. The slice stops short of the CR LF.
        EXPECT_EQ(u.e.mid(75, 75), QByteArray(74, ' ') + '0') << c.boleto;
    }

    const struct
    {
        // A whole charge and not its parts, because the last row needs a null due date, which
        // cobranca() cannot give.
        CobrancaDebito cobranca;
        // 10000000000000,00 is the first value too large, with 16 digits in centavos;
        // 9999999999999,99 above still fits. 1,005 is refused rather than rounded, so the bank is
        // never asked for an amount that differs from the charge.
        const char *motivo;
    } deixadas[] = {
        {cobranca(1, "1", "10000000000000,00", cadastro("1", "1")), "o valor 10000000000000,00 tem mais de 15 dígitos em centavos"},
        {cobranca(1, "1", "-1,00", cadastro("1", "1")), "o valor -1,00 é negativo"},
        {cobranca(1, "1", "1,005", cadastro("1", "1")), "o valor 1,005 tem mais de duas casas decimais"},
        {cobranca(1, "B", "1,00", cadastro("1", "1")), "o número do boleto \"B\" não tem dígitos"},
        {{1, QStringLiteral("1"), QDate(), reaisDebito("1,00"), cadastro("1", "1")}, "a cobrança não tem vencimento"},
    };
    for (const auto &c : deixadas)
        EXPECT_EQ(umaCobranca(c.cobranca).motivo, QString::fromUtf8(c.motivo)) << c.motivo;
}

// A fault in one charge leaves out that charge, but one in the data of the whole file throws
// ErroRemessa, and no content is returned.
TEST(RemessaDebito, AHeaderThatDoesNotFitRefusesTheWholeFile)
{
    // Gives the refusal's message, or an empty string when the file was made. The one charge is
    // valid, so a refusal can come only from the account or the company name.
    const auto recusa = [](const ContaDebito &c, const QString &razao) {
        try {
            GeraRemessa(c, razao, DataServidor, {cobranca(1, "1", "1,00", cadastro("1", "1"))});
            return QString();
        } catch (const ErroRemessa &e) {
            return e.mensagem();
        }
    };
    ContaDebito banco = conta(QStringLiteral("/srv"));
    banco.codigo = 1000;
    EXPECT_EQ(recusa(banco, RazaoSocial), QStringLiteral("O arquivo de débito automático não pode ser gerado: o código "
                                                         "do banco 1000 não cabe em 3 dígitos!!!"));
    // The last number used is 999999, so the next would be 1000000, seven digits in a field of
    // six.
    EXPECT_EQ(recusa(conta(QStringLiteral("/srv"), 999999), RazaoSocial),
              QStringLiteral("O arquivo de débito automático não pode ser gerado: o número da remessa 1000000 não "
                             "cabe em 6 dígitos!!!"));
    // The euro sign does not exist in Latin-1, the file's encoding, unlike the accented letters of
    // RazaoSocial.
    EXPECT_TRUE(recusa(conta(QStringLiteral("/srv")), QStringLiteral("FARMÁCIA € LTDA"))
                    .contains(QStringLiteral("tem um caractere que o arquivo não aceita")));
    // The other side of the limit: 999998 gives 999999, the last number that fits.
    EXPECT_TRUE(recusa(conta(QStringLiteral("/srv"), 999998), RazaoSocial).isEmpty());

    // Record Z has the same six-digit limit on its count, checked here directly because reaching
    // it through GeraRemessa would take about a million charges.
    EXPECT_EQ(RegistroZ(999999, Money()).left(7), QByteArray("Z999999"));
    EXPECT_THROW(RegistroZ(1000000, Money()), ErroRemessa);
    // A negative total is refused even by a single centavo.
    EXPECT_THROW(RegistroZ(3, reaisDebito("-0,01")), ErroRemessa);
}

TEST(RemessaDebito, AFileThatCannotBeWrittenIsRefusedNamingItAndLeavesTheOldOne)
{
    test::ScratchDir pasta;
    // Two folder levels are missing. The write must fail rather than create them, which the check
    // on "nao" after the catch confirms.
    const QString semPasta = pasta.path(QStringLiteral("nao/existe/DEBITO0001.REM"));
    try {
        GravaArquivoBanco(semPasta, "A\r\n");
        FAIL() << "written into a folder that does not exist";
    } catch (const ErroRemessa &e) {
        // Only the start of the message is compared; what follows the path is left open.
        EXPECT_TRUE(e.mensagem().startsWith(QStringLiteral("Não foi possível gravar o arquivo ") + semPasta));
    }
    EXPECT_FALSE(QFileInfo::exists(pasta.path(QStringLiteral("nao"))));

    // An existing file is replaced whole: "novo" is shorter than "anterior", so leftover bytes
    // would show in the comparison.
    const QString arquivo = pasta.path(QStringLiteral("DEBITO0001.REM"));
    test::writeBytes(arquivo, "anterior");
    GravaArquivoBanco(arquivo, "novo");
    EXPECT_EQ(test::readBytes(arquivo), QByteArray("novo"));
    // The folder must hold just this one file, so a temporary file left behind by the write would
    // fail here.
    EXPECT_EQ(QDir(pasta.path()).entryList(QDir::Files), QStringList{QStringLiteral("DEBITO0001.REM")});
}

} // namespace
