// The settlement of the charges a bank return reports paid: the procedure
// on the shop database (the worked example, the lines that change nothing)
// and the applying of a CNAB 240 file (checked whole first, applied in one
// transaction, then moved into "Baixados").

#include "backoffice/cobranca/BaixaRetorno.h"
#include "backoffice/cobranca/ErrosCobranca.h"
#include "backoffice/cobranca/GeracaoCobranca.h"
#include "backoffice/cobranca/MontaBoleto.h"
#include "common/fb/Transaction.h"
#include "tests/backoffice/cobranca/RetornoCnab240Exemplo.h"
#include "tests/support/DbTestHelpers.h"
#include "tests/support/ShopDatabase.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

using namespace dolvero;
using namespace dolvero::fb;
using namespace dolvero::retaguarda;
using namespace dolvero::test;
using namespace dolvero::test::cnab240;

namespace baixa_retorno {

// Expected message for exemplo(). The file test expects this same string as its report line, so a
// settlement read from a file must produce the same text as a direct call.
const QString Exemplo = QStringLiteral("Boleto 104B012345 - 12 - MARIA DA SILVA - Vencimento: 04/07/2008 - "
                                       "Valor: 123,45 - Pago: 120,00 em 10/07/2008 - Baixado");

// Each test gets its own fixture object, so it starts from the two unpaid charges made here. Data
// is seeded and checked through adm, while the code under test works through att.
class BaixaRetorno : public ::testing::Test
{
protected:
    // The charges are made by CobraCliente rather than inserted by hand, so the settlement meets
    // the rows a real run leaves. The member connections are already open, because members are
    // initialised before this body runs.
    BaixaRetorno()
    {
        Transaction tra(adm);
        adm.execute(tra, QStringLiteral(
            "INSERT INTO BANCOS (CODIGO, CONTACORRENTE, NOME, CODIGOBOLETO, VALORBOLETO, VALORMINIMO, LAYOUTBANCO, "
            "CODIGOCEDENTE) VALUES (104, '1234-5', 'CAIXA', 104, 2.50, 10, ?, '0987654321')"),
            {LayoutCaixaSemRegistro});
        adm.execute(tra, QStringLiteral("INSERT INTO CLIENTES (CODIGO, NOME) VALUES (12, 'MARIA DA SILVA')"));
        adm.execute(tra, QStringLiteral("INSERT INTO CLIENTES (CODIGO, NOME) VALUES (13, 'JOSE PEREIRA')"));
        // Customer 12 owes 100,00 + 20,95 = 120,95, and with the 2,50 slip fee the charge is
        // 123,45. The two due dates differ so that a partial payment shows which instalment is
        // served first.
        parcela(tra, 1, 12, QDate(2030, 1, 10), "100.00");
        parcela(tra, 2, 12, QDate(2030, 1, 20), "20.95");
        parcela(tra, 3, 13, QDate(2030, 1, 15), "80.00");
        adm.execute(tra, QStringLiteral("ALTER SEQUENCE GEN_COBRANCAS_BOLETO RESTART WITH 12344"));
        // The rows must be committed before the next line, because att is another connection and
        // would not see uncommitted work of adm.
        tra.commit();
        const ContaCobranca conta = LeContaCobranca(att, 104, QStringLiteral("1234-5"));
        // The January range takes in all three instalments (the 10th, 15th and 20th). The new
        // slips fall due on 10/02/2030.
        FiltroCobranca filtro;
        filtro.inicial = QDate(2030, 1, 1);
        filtro.final = QDate(2030, 1, 31);
        filtro.vencimento = QDate(2030, 2, 10);
        // Keep customer 12 before customer 13: the slip numbers come from the sequence in call
        // order, and the tests name both identities literally.
        CobraCliente(att, conta, filtro, 12); // 104B012345: 120,95 + 2,50
        CobraCliente(att, conta, filtro, 13); // 104B012346: 80,00 + 2,50
    }

    // Inserts one open instalment inside the caller's transaction, with nothing paid and the whole
    // value remaining. The amount travels as text and is cast in SQL, so no binary rounding
    // touches the cents. The caller picks seq, which lets tests address an instalment by number.
    void parcela(Transaction &tra, int seq, int cliente, const QDate &venc, const char *valor)
    {
        adm.execute(tra,
                    QStringLiteral("INSERT INTO PARCELADECOMPRA (SEQUENCIAL, CODIGOCLIENTE, CODIGOVENDA, DESCRICAO, "
                                   "VENCIMENTO, VALOR, VALORPAGO, VALORRESTANTE) "
                                   "VALUES (?, ?, ?, 'VENDA', ?, CAST(? AS NUMERIC(15,2)), 0, CAST(? AS NUMERIC(15,2)))"),
                    {std::int64_t(seq), std::int64_t(cliente), std::int64_t(seq), venc, QString::fromLatin1(valor),
                     QString::fromLatin1(valor)});
    }

    // The payment of the worked example, returned by value so that a test can alter one field of
    // its copy. The due date is free text that the message echoes: it says 04/07/2008 although the
    // stored charge falls due in 2030.
    static BaixaCobranca exemplo()
    {
        BaixaCobranca b;
        b.banco = 104;
        b.conta = QStringLiteral("1234-5");
        b.boleto = QStringLiteral("104B012345");
        b.valorOriginal = *Money::parse(u"123,45");
        b.valorPago = *Money::parse(u"120,00");
        b.dataPagamento = QDate(2008, 7, 10);
        b.vencimento = QStringLiteral("04/07/2008");
        b.centroCusto = 3;
        b.operador = QStringLiteral("ANA");
        return b;
    }

    // Commits even when the answer is a refusal. A stray write by the procedure would therefore
    // become visible to adm and show up in estado().
    QString chama(const BaixaCobranca &b)
    {
        Transaction tra(att);
        const QString mensagem = ProcRetorno(att, tra, b);
        tra.commit();
        return mensagem;
    }

    // Gives the first column of the first row as text. No row and a value holding the variant's
    // first alternative both come back as an empty string, so a caller cannot tell them apart.
    QString texto(const QString &sql)
    {
        const auto linhas = queryAlone(adm, sql);
        return linhas.empty() || linhas.front()[0].index() == 0 ? QString() : *toText(linhas.front()[0]);
    }

    // Everything a settlement writes, to see that nothing changed.
    QString estado()
    {
        // Instalments and charges are compared by content, receipts and statement entries by their
        // number. After the worked example the tail reads "recibos 1 | ficha 1".
        return texto(QStringLiteral(
                   "SELECT LIST(SEQUENCIAL || ':' || VALORPAGO || '/' || VALORRESTANTE, ' ') FROM PARCELADECOMPRA")) +
               QStringLiteral(" | ") + texto(QStringLiteral("SELECT LIST(BOLETO || ':' || QUITADO, ' ') FROM COBRANCAS")) +
               QStringLiteral(" | recibos ") + texto(QStringLiteral("SELECT COUNT(*) FROM RECIBOS")) +
               QStringLiteral(" | ficha ") + texto(QStringLiteral("SELECT COUNT(*) FROM FICHA"));
    }

    // Must stay declared before the two connections: members are initialised in this order and
    // destroyed in reverse, so the connections go before the database they use.
    ShopDatabase db;
    Attachment adm = db.connectAdmin();
    Attachment att = Attachment::connect(db.userParams());
};

// 120,00 paid for the charge of 123,45: the older instalment is settled, the
// newer keeps 0,95 open; one receipt and one statement credit dated with the
// payment, the cost centre and the operator on the receipt, the charge paid.
TEST_F(BaixaRetorno, TheWorkedExampleSettlesTheChargeOnce)
{
    EXPECT_EQ(chama(exemplo()), Exemplo);
    // 120,00 pays the 100,00 of instalment 1 in full and leaves 20,00 for instalment 2, so 20,95 -
    // 20,00 = 0,95 stays open. The ordered subquery fixes the order in which LIST joins the rows.
    EXPECT_EQ(texto(QStringLiteral("SELECT LIST(SEQUENCIAL || ':' || VALORPAGO || '/' || VALORRESTANTE || ':' || "
                                   "DATAULTIMOPAGAMENTO, ' ') FROM (SELECT * FROM PARCELADECOMPRA WHERE "
                                   "CODIGOCLIENTE = 12 ORDER BY SEQUENCIAL)")),
              QStringLiteral("1:100.00/0.00:2008-07-10 2:20.00/0.95:2008-07-10"));
    // PRODUTOS takes the whole 120,00 and BOLETO stays at 0.00, because the payment does not even
    // cover the 120,95 of instalments.
    EXPECT_EQ(texto(QStringLiteral("SELECT CODIGO || ' ' || DATA || ' ' || BANCO || ' ' || NUMEROBOLETO || ' ' || "
                                   "PRODUTOS || ' ' || BOLETO || ' ' || TOTAL || ' ' || OBSERVACAO FROM RECIBOS")),
              QStringLiteral("12 2008-07-10 104 104B012345 120.00 0.00 120.00 "
                             "Baixa automática - Centro de custo: 3 - Operador: ANA"));
    // The join has no condition, which works because one receipt and one statement entry exist at
    // this point. The IIF proves that the entry carries the key of that receipt.
    EXPECT_EQ(texto(QStringLiteral("SELECT F.CODIGO || ' ' || F.DATA || ' ' || F.DESCRICAO || ' ' || F.CREDITO || ' ' || "
                                   "F.DEBITO || ' ' || IIF(F.RECIBO = R.RECIBO, 'recibo', '?') FROM FICHA F, RECIBOS R")),
              QStringLiteral("12 2008-07-10 BOLETO 104B012345 120.00 0.00 recibo"));
    EXPECT_EQ(texto(QStringLiteral("SELECT LIST(BOLETO || ':' || QUITADO, ' ') FROM COBRANCAS")),
              QStringLiteral("104B012345:Y 104B012346:N"));

    // A payment above the instalments: the rest is the receipt's slip part.
    BaixaCobranca b = exemplo();
    // The second charge is 80,00 + 2,50. Paying 82,50 settles the instalment and leaves 82,50 -
    // 80,00 = 2,50 for the slip part. The other fields keep the example's values, so just the end
    // of the message is compared.
    b.boleto = QStringLiteral("104B012346");
    b.valorPago = *Money::parse(u"82,50");
    EXPECT_TRUE(chama(b).endsWith(QStringLiteral("Pago: 82,50 em 10/07/2008 - Baixado")));
    EXPECT_EQ(texto(QStringLiteral("SELECT PRODUTOS || ' ' || BOLETO || ' ' || TOTAL FROM RECIBOS WHERE CODIGO = 13")),
              QStringLiteral("80.00 2.50 82.50"));
    // A numeric read directly is turned into text with a decimal comma. In the queries above SQL
    // does the concatenation and writes a point.
    EXPECT_EQ(texto(QStringLiteral("SELECT VALORRESTANTE FROM PARCELADECOMPRA WHERE SEQUENCIAL = 3")), QStringLiteral("0,00"));
}

// A line whose charge cannot be settled answers why and changes nothing.
TEST_F(BaixaRetorno, LinesThatCannotSettleChangeNothing)
{
    // Settling 104B012345 first creates the "already paid" case. The snapshot is taken afterwards,
    // so it includes that settlement.
    chama(exemplo());
    const QString antes = estado();
    struct Caso
    {
        const char *nome;
        BaixaCobranca baixa;
        QString mensagem;
    };
    // Applies a change to a fresh copy of the example, so no case inherits a field altered by
    // another.
    auto com = [](auto muda) {
        BaixaCobranca b = exemplo();
        muda(b);
        return b;
    };
    // The account, bank and amount cases use 104B012346, which is still open, so the refusal comes
    // from the altered field and not from an earlier payment. The message for "nothing paid" names
    // the customer, so the charge has been found by the time the amount is refused.
    const std::vector<Caso> casos{
        {"already paid", exemplo(),
         QStringLiteral("Boleto 104B012345 - 12 - MARIA DA SILVA - já baixado, nada alterado!!!")},
        {"unknown identity", com([](BaixaCobranca &b) { b.boleto = QStringLiteral("104B999999"); }),
         QStringLiteral("Boleto 104B999999 - cobrança não localizada!!!")},
        {"a debit identity", com([](BaixaCobranca &b) { b.boleto = QStringLiteral("104D012346"); b.debitoAutomatico = true; }),
         QStringLiteral("Débito 104D012346 - cobrança não localizada!!!")},
        {"another account", com([](BaixaCobranca &b) { b.conta = QStringLiteral("9999-9"); b.boleto = QStringLiteral("104B012346"); }),
         QStringLiteral("Boleto 104B012346 - conta 9999-9 do banco 104 não cadastrada!!!")},
        {"another bank", com([](BaixaCobranca &b) { b.banco = 237; b.boleto = QStringLiteral("104B012346"); }),
         QStringLiteral("Boleto 104B012346 - conta 1234-5 do banco 237 não cadastrada!!!")},
        {"nothing paid", com([](BaixaCobranca &b) { b.boleto = QStringLiteral("104B012346"); b.valorPago = Money(); }),
         QStringLiteral("Boleto 104B012346 - 13 - JOSE PEREIRA - valor pago inválido, nada alterado!!!")},
    };
    // The cases share one database and one snapshot, so a write left by one case also fails the
    // cases after it.
    for (const Caso &c : casos) {
        EXPECT_EQ(chama(c.baixa), c.mensagem) << c.nome;
        EXPECT_EQ(estado(), antes) << c.nome;
    }
}

// Adds a temporary folder per test, where the return files are written and where "Baixados"
// appears once a file is moved.
class AplicaRetorno : public BaixaRetorno
{
protected:
    // Writes the bytes unchanged and returns the full path. The file is closed when f goes out of
    // scope, so the content is on disk before the caller uses the path. Writing the same name
    // again replaces the earlier content. The check is an EXPECT because ASSERT cannot be used in
    // a function that returns a value.
    QString grava(const QByteArray &conteudo, const QString &nome = QStringLiteral("RET0001.RET"))
    {
        const QString caminho = QDir(pasta.path()).filePath(nome);
        QFile f(caminho);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(conteudo);
        return caminho;
    }

    // Account, cost centre and operator match exemplo(). The file does not supply them here, they
    // are passed in beside it.
    ContaRetorno conta() const { return ContaRetorno{104, QStringLiteral("1234-5"), 3, QStringLiteral("ANA")}; }

    QTemporaryDir pasta;
};

// The worked example applied from its file: the report, the settlement, and
// the file moved into "Baixados" of its folder; the same file brought back
// and applied again settles nothing twice.
TEST_F(AplicaRetorno, AReturnFileIsAppliedOnceAndMovedIntoBaixados)
{
    const QString arquivo = grava(retornoExemplo());
    const ResultadoBaixa r = BaixaRetornoCnab240(att, conta(), arquivo);
    // The report is a title, a blank line, one line per payment, a blank line and the total.
    EXPECT_EQ(r.relatorio, (QStringList{QStringLiteral("Retorno Automático de Pagamentos              Banco: 104"),
                                        QString(), Exemplo, QString(), QStringLiteral("Total de Registros: 1")}));
    const QString baixado = QDir(pasta.path()).filePath(QStringLiteral("Baixados/RET0001.RET"));
    EXPECT_EQ(r.movidoPara, baixado);
    EXPECT_TRUE(r.falhaMovimento.isEmpty());
    EXPECT_FALSE(QFile::exists(arquivo));
    const QString depois = estado();

    // Copying leaves the original in "Baixados", which sets up both conditions of the second run:
    // a charge already paid and a name already taken. ASSERT is used because the second run needs
    // this file.
    ASSERT_TRUE(QFile::copy(baixado, arquivo));
    const ResultadoBaixa outra = BaixaRetornoCnab240(att, conta(), arquivo);
    // Index 2 is the first payment line, after the title and the blank line. value() gives an
    // empty string for a shorter list, so a missing line fails the comparison instead of crashing.
    EXPECT_EQ(outra.relatorio.value(2),
              QStringLiteral("Boleto 104B012345 - 12 - MARIA DA SILVA - já baixado, nada alterado!!!"));
    EXPECT_EQ(estado(), depois);
    // The file of that name already in "Baixados" is neither replaced nor lost.
    EXPECT_TRUE(outra.movidoPara.isEmpty());
    // A failed move is reported in the result and not thrown: by then the report is complete, and
    // the caller still receives it.
    EXPECT_EQ(outra.falhaMovimento,
              QStringLiteral("O arquivo RET0001.RET já existe na pasta Baixados: o arquivo de retorno não foi movido!!!"));
    EXPECT_TRUE(QFile::exists(arquivo));
    EXPECT_TRUE(QFile::exists(baixado));
}

// A file of no payment is reported so, and moved.
TEST_F(AplicaRetorno, AFileWithoutPaymentsSaysSo)
{
    const QString antes = estado();
    // The file has its four framing lines and no segment T or U. The single message replaces the
    // usual title and total.
    const ResultadoBaixa r =
        BaixaRetornoCnab240(att, conta(), grava(arquivoDeLinhas({header(), headerLote(), trailerLote(), trailerArquivo()})));
    EXPECT_EQ(r.relatorio, QStringList{QStringLiteral("Nenhum Pagamento encontrado no arquivo de retorno")});
    EXPECT_FALSE(r.movidoPara.isEmpty());
    EXPECT_EQ(estado(), antes);
}

// A bad file, or a settlement failing halfway, applies nothing and leaves
// the file where it was.
TEST_F(AplicaRetorno, ABadFileOrAFailureHalfwaySettlesNothingAndStaysInPlace)
{
    // The second slip's receipt fails, after the first was settled.
    runAlone(adm, QStringLiteral("CREATE TRIGGER TRG_TESTE_RECIBOS FOR RECIBOS BEFORE INSERT AS BEGIN "
                                 "IF (NEW.NUMEROBOLETO = '104B012346') THEN NEW.TOTAL = 1 / 0; END"));
    // The connection is opened again once the trigger exists, because the fixture has already used
    // the old one and it may hold table metadata loaded earlier.
    att = Attachment::connect(db.userParams());
    // Amounts are in cents and dates in day, month, year order: 0000012345 is 123,45, and the
    // matching U pays 0000012000, which is 120,00, on 10/07/2008.
    const QByteArray t1 = segmentoT("012345", "1", "04072008", "0000012345");
    const QByteArray u1 = segmentoU("0000012000", "10072008");
    const QByteArray t2 = segmentoT("012346", "1", "04072008", "0000008250");
    const QByteArray u2 = segmentoU("0000008250", "10072008");
    auto arquivo = [&](const QByteArray &t, const QByteArray &u) {
        return arquivoDeLinhas({header(), headerLote(), t1, u1, t, u, trailerLote(), trailerArquivo()});
    };
    // Both edits replace bytes with as many new ones, so the line keeps its length and has to be
    // refused for its content. 31022008 is all digits, but 31 February does not exist.
    QByteArray letras = u2;
    letras.replace(86, 2, "1A");
    QByteArray data = u2;
    data.replace(137, 8, "31022008");
    struct Caso
    {
        const char *nome;
        QByteArray arquivo;
        int linha; // 0: a failure of the database
    };
    const std::vector<Caso> casos{
        {"a short line", arquivo(t2, u2.left(100)), 6},
        {"letters in an amount", arquivo(t2, letras), 6},
        {"an invalid payment date", arquivo(t2, data), 6},
        {"a T without its U",
         arquivoDeLinhas({header(), headerLote(), t1, u1, t2, trailerLote(), trailerArquivo()}), 6},
        {"the procedure failing halfway", arquivo(t2, u2), 0},
    };
    const QString antes = estado();
    for (const Caso &c : casos) {
        // Every case writes the same file name, which works because a failed run must leave the
        // file in place to be overwritten.
        const QString caminho = grava(c.arquivo);
        try {
            BaixaRetornoCnab240(att, conta(), caminho);
            ADD_FAILURE() << c.nome << ": applied";
        } catch (const ErroArquivoRetorno &e) {
            // The case for the database failure expects 0, so a file error reported for that
            // well-formed file would fail here.
            EXPECT_EQ(e.linha(), c.linha) << c.nome;
            EXPECT_TRUE(e.mensagem().startsWith(QStringLiteral("Linha %1 do arquivo de retorno: ").arg(c.linha)))
                << c.nome << ": " << e.mensagem().toStdString();
        } catch (const std::exception &e) {
            EXPECT_EQ(c.linha, 0) << c.nome << ": " << e.what();
        }
        EXPECT_EQ(estado(), antes) << c.nome;
        EXPECT_TRUE(QFile::exists(caminho)) << c.nome;
        // No file of this test is applied, so the folder must not even be created.
        EXPECT_FALSE(QDir(pasta.path()).exists(QStringLiteral("Baixados"))) << c.nome;
    }
}

// A debit return: registrations added (once) or reported, two unknown
// customers answered with records C under the next NSA and the counter raised
// once, a debit settled once, a refused debit reported with its text; an
// answer that cannot be written applies nothing and leaves the file in place.
TEST_F(AplicaRetorno, ADebitReturnRegistersSettlesAndAnswersUnknownCustomers)
{
    QTemporaryDir respostas;
    // The answer folder is set to a subfolder that was not created, so the first run cannot write
    // its answer. The counter starts at 4, which makes the next answer number 5.
    runAlone(adm, QStringLiteral("UPDATE BANCOS SET DEBAUTLAYOUTRETORNO = 'PADRÃO FEBRABAN - VERSÃO 04', "
                                 "DEBAUTCONVENIO = 'CONV1', DEBAUTNOMEARQUIVO = 'DEB', DEBAUTEXTENSAOREMESSA = 'rem', "
                                 "DEBAUTNUMEROREMESSA = 4, DEBAUTDIRETORIOEMISSAO = ?"),
             {QDir(respostas.path()).filePath(QStringLiteral("falta"))});
    runAlone(adm, QStringLiteral("INSERT INTO COBRANCAS (CODIGO, BOLETO, BANCO, EMISSAO, QUITADO) "
                                 "VALUES (13, '104D000777', 104, '2024-04-01', 'N')"));
    // Moves instalment 3 onto the debit charge. The settlement reaches instalments through this
    // column, so without it the 82,50 would find nothing to pay.
    runAlone(adm, QStringLiteral("UPDATE PARCELADECOMPRA SET BOLETO = '104D000777' WHERE SEQUENCIAL = 3"));
    // Customer 12 is registered beforehand with another agency and no inclusion date, so an
    // overwrite by the incoming record would show.
    runAlone(adm, QStringLiteral("INSERT INTO DEBITOAUTOMATICO (CLIENTE, BANCODEBITO, AGENCIADEBITO, CONTADEBITO) "
                                 "VALUES (12, 104, '0001', '1')"));
    // Builds a 150-byte record from fields given by their position, counted from 1. The type is
    // copied into a terminated two-character array because the fields are C strings.
    auto registro = [](char tipo, const char *cliente, const char *data, const char *resto, const char *fim) {
        const char t[2] = {tipo, 0};
        return linhaComCampos(150, {{1, t}, {2, cliente}, {27, "0123"}, {31, "00000000987654"}, {45, data},
                                    {53, resto}, {150, fim}});
    };
    // In an F record the text from position 53 holds 15 digits of cents, a two-digit return code
    // and the slip number. 00000000000825000777 splits into 82,50, code 00 and 777, which leads to
    // 104D000777. Code 31 is also treated as paid, hence "já baixado", while 01 is the refusal for
    // lack of funds. The trailer counts all 9 lines.
    const QByteArray conteudo = arquivoDeLinhas(
        {linhaComCampos(150, {{1, "A2"}, {3, "CONV1"}, {43, "104"}, {66, "20240412"}, {74, "000017"}, {80, "04"}}),
         registro('B', "13", "20240301", "", "2"), registro('B', "12", "20240301", "", "2"),
         registro('B', "900", "20240301", "", "2"), registro('B', "901", "20240301", "", "1"),
         registro('F', "13", "20240410", "00000000000825000777", "0"),
         registro('F', "13", "20240410", "00000000000825031777", "0"),
         registro('F', "77", "20240410", "00000000000150001778", "0"),
         linhaComCampos(150, {{1, "Z"}, {2, "000009"}, {8, "00000000000000000"}})});
    // Reads the account again on each call, because the answer folder changes between the two
    // runs. It also writes the file anew.
    auto debito = [&] {
        return BaixaRetornoDebito(att, LeContaCobranca(att, 104, QStringLiteral("1234-5")), conta(),
                                  grava(conteudo, QStringLiteral("DEB.RET")));
    };
    // COALESCE is needed because customer 12 has no inclusion date, and concatenating a null would
    // make the whole text null.
    auto registrados = [&] {
        return texto(QStringLiteral("SELECT LIST(CLIENTE || ':' || AGENCIADEBITO || ':' || COALESCE(DATAINCLUSAO, ''), "
                                    "' ') FROM (SELECT * FROM DEBITOAUTOMATICO ORDER BY CLIENTE)"));
    };

    // No folder for the answer: nothing applied, the file where it was.
    const QString antes = estado();
    // The failure has to undo registrations, settlement and counter together. The four checks
    // below look at each of them and at the file.
    EXPECT_THROW(debito(), ErroRemessa);
    EXPECT_EQ(estado(), antes);
    EXPECT_EQ(registrados(), QStringLiteral("12:0001:"));
    EXPECT_EQ(texto(QStringLiteral("SELECT DEBAUTNUMEROREMESSA FROM BANCOS")), QStringLiteral("4"));
    EXPECT_TRUE(QFile::exists(QDir(pasta.path()).filePath(QStringLiteral("DEB.RET"))));

    runAlone(adm, QStringLiteral("UPDATE BANCOS SET DEBAUTDIRETORIOEMISSAO = ?"), {respostas.path()});
    const ResultadoBaixa r = debito();
    // The lines follow the order of the records. Customer 12 is reported as included although
    // already registered, and the refused debit has blank code and name because customer 77 does
    // not exist. The total of 7 is the 4 B and 3 F records, without header and trailer.
    EXPECT_EQ(r.relatorio,
              (QStringList{QStringLiteral("Retorno de Cadastramento e Pagamentos em Débito Automático - Banco: 104"),
                           QString(), QStringLiteral("Inclusão de Débito Automático: 13 - JOSE PEREIRA"),
                           QStringLiteral("Inclusão de Débito Automático: 12 - MARIA DA SILVA"),
                           QStringLiteral("Identificação do cliente não localizada: 900"),
                           QStringLiteral("Identificação do cliente não localizada: 901"),
                           QStringLiteral("Débito 104D000777 - 13 - JOSE PEREIRA - Vencimento: 10/04/2024 - "
                                          "Valor: 82,50 - Pago: 82,50 em 10/04/2024 - Baixado"),
                           QStringLiteral("Débito 104D000777 - 13 - JOSE PEREIRA - já baixado, nada alterado!!!"),
                           QStringLiteral(" -  - Débito não efetuado - insuficiência de fundos"), QString(),
                           QStringLiteral("Total de Registros: 7")}));
    EXPECT_TRUE(r.falhaMovimento.isEmpty()) << r.falhaMovimento.toStdString();
    // Customer 13 gets the agency and date of the record, while the row of customer 12 stays as it
    // was.
    EXPECT_EQ(registrados(), QStringLiteral("12:0001: 13:0123:2024-03-01"));
    EXPECT_EQ(texto(QStringLiteral("SELECT DEBAUTNUMEROREMESSA FROM BANCOS")), QStringLiteral("5"));
    EXPECT_EQ(texto(QStringLiteral("SELECT VALORRESTANTE FROM PARCELADECOMPRA WHERE SEQUENCIAL = 3")), QStringLiteral("0,00"));
    // Hidden files are listed too, so a leftover working file in the folder would fail the check.
    EXPECT_EQ(QDir(respostas.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("DEB0005.rem")});
    QFile resposta(QDir(respostas.path()).filePath(QStringLiteral("DEB0005.rem")));
    ASSERT_TRUE(resposta.open(QIODevice::ReadOnly));
    const QList<QByteArray> linhas = resposta.readAll().split('\n');
    ASSERT_EQ(linhas.size(), 5); // A, C, C, Z and the end
    // 44 bytes are the type (1), the identification (25), the agency (4) and the account (14).
    EXPECT_EQ(linhas[1].left(44), QByteArray("C900                      012300000000987654"));
    // The text is 39 characters and a blank. It fits the 40 bytes because Latin-1 stores each
    // accented letter in one byte.
    EXPECT_EQ(linhas[1].mid(44, 40), QStringLiteral("IDENTIFICAÇÃO DO CLIENTE NÃO LOCALIZADA ").toLatin1());
    EXPECT_EQ(linhas[3].left(7), QByteArray("Z000004"));
    EXPECT_FALSE(r.movidoPara.isEmpty());
}

// Registrations whose identification is no customer code (letters, a number
// past any code, blanks) among good records: each is an unknown customer,
// answered in the answer file as the layout has it, and the good records
// apply: the registration made, the debit settled.
TEST_F(AplicaRetorno, AnIdentificationThatIsNoCustomerCodeIsAnsweredAndTheRestApplies)
{
    QTemporaryDir respostas;
    runAlone(adm, QStringLiteral("UPDATE BANCOS SET DEBAUTLAYOUTRETORNO = 'PADRÃO FEBRABAN - VERSÃO 04', "
                                 "DEBAUTCONVENIO = 'CONV1', DEBAUTNOMEARQUIVO = 'DEB', DEBAUTEXTENSAOREMESSA = 'rem', "
                                 "DEBAUTNUMEROREMESSA = 4, DEBAUTDIRETORIOEMISSAO = ?"),
             {respostas.path()});
    runAlone(adm, QStringLiteral("INSERT INTO COBRANCAS (CODIGO, BOLETO, BANCO, EMISSAO, QUITADO) "
                                 "VALUES (13, '104D000777', 104, '2024-04-01', 'N')"));
    runAlone(adm, QStringLiteral("UPDATE PARCELADECOMPRA SET BOLETO = '104D000777' WHERE SEQUENCIAL = 3"));
    // The agency and date are the same for all records. The identification, the account and the
    // last position vary, as these are what the answers must repeat.
    auto b = [](const char *cliente, const char *conta, const char *movimento) {
        return linhaComCampos(150, {{1, "B"}, {2, cliente}, {27, "0123"}, {31, conta}, {45, "20240301"},
                                    {150, movimento}});
    };
    // 2147483648 is one more than the largest signed 32-bit integer, so it is all digits and still
    // no possible code. The trailer counts 7 lines: A, four B, F and Z.
    const QByteArray conteudo = arquivoDeLinhas(
        {linhaComCampos(150, {{1, "A2"}, {3, "CONV1"}, {43, "104"}, {66, "20240412"}, {74, "000017"}, {80, "04"}}),
         b("ABC-123", "010458466     ", "2"), b("13", "010458466     ", "2"), b("2147483648", "0001-X", "1"),
         b("", "", "2"),
         linhaComCampos(150, {{1, "F"}, {2, "13"}, {45, "20240410"}, {53, "000000000008250"}, {68, "00"},
                              {70, "000777"}}),
         linhaComCampos(150, {{1, "Z"}, {2, "000007"}, {8, "00000000000000000"}})});
    const ResultadoBaixa r = BaixaRetornoDebito(att, LeContaCobranca(att, 104, QStringLiteral("1234-5")), conta(),
                                                grava(conteudo, QStringLiteral("DEB.RET")));
    EXPECT_EQ(r.relatorio,
              (QStringList{QStringLiteral("Retorno de Cadastramento e Pagamentos em Débito Automático - Banco: 104"),
                           QString(), QStringLiteral("Identificação do cliente não localizada: ABC-123"),
                           QStringLiteral("Inclusão de Débito Automático: 13 - JOSE PEREIRA"),
                           QStringLiteral("Identificação do cliente não localizada: 2147483648"),
                           QStringLiteral("Identificação do cliente não localizada: "),
                           QStringLiteral("Débito 104D000777 - 13 - JOSE PEREIRA - Vencimento: 10/04/2024 - "
                                          "Valor: 82,50 - Pago: 82,50 em 10/04/2024 - Baixado"),
                           QString(), QStringLiteral("Total de Registros: 5")}));
    // The brackets make the trailing blanks visible: the account is stored with all its 14
    // positions, not trimmed.
    EXPECT_EQ(texto(QStringLiteral("SELECT CLIENTE || ':' || AGENCIADEBITO || ':[' || CONTADEBITO || ']' "
                                   "FROM DEBITOAUTOMATICO")),
              QStringLiteral("13:0123:[010458466     ]"));
    EXPECT_EQ(texto(QStringLiteral("SELECT VALORRESTANTE FROM PARCELADECOMPRA WHERE SEQUENCIAL = 3")),
              QStringLiteral("0,00"));
    // Three unknown customers share one answer file, so the counter rises by one and not by three.
    EXPECT_EQ(texto(QStringLiteral("SELECT DEBAUTNUMEROREMESSA FROM BANCOS")), QStringLiteral("5"));
    EXPECT_FALSE(r.movidoPara.isEmpty());

    // Records C: "C", positions 2-26, 27-30 and 31-44 of the record B as they
    // came, the text in 40 positions, 65 blanks, position 150 of the record B.
    QFile resposta(QDir(respostas.path()).filePath(QStringLiteral("DEB0005.rem")));
    ASSERT_TRUE(resposta.open(QIODevice::ReadOnly));
    const QList<QByteArray> linhas = resposta.readAll().split('\n');
    ASSERT_EQ(linhas.size(), 6); // A, C, C, C, Z and the end
    // Offset 73 is position 74 of the header. The number in the file must agree with its name and
    // with the stored counter.
    EXPECT_EQ(linhas[0].mid(73, 6), QByteArray("000005"));
    // The accented letters are written as Latin-1 bytes, so the comparison does not depend on the
    // encoding of this source.
    const QByteArray naoLocalizada = "IDENTIFICA\xC7\xC3O DO CLIENTE N\xC3O LOCALIZADA " + QByteArray(65, ' ');
    // The parts add up to 1 + 25 + 4 + 14 + 40 + 65 + 1 = 150 bytes. The "\r" remains because the
    // split was made at "\n".
    EXPECT_EQ(linhas[1], "CABC-123                  0123010458466     " + naoLocalizada + "2\r");
    EXPECT_EQ(linhas[2], "C2147483648               01230001-X        " + naoLocalizada + "1\r");
    EXPECT_EQ(linhas[3], "C                         0123              " + naoLocalizada + "2\r");
    // 7 + 17 + 126 = 150 bytes, with a count of 5 for A, three C and Z.
    EXPECT_EQ(linhas[4], "Z000005" + QByteArray(17, '0') + QByteArray(126, ' ') + '\r');
    EXPECT_TRUE(linhas[5].isEmpty());
}

} // namespace baixa_retorno
