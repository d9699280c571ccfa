/*
 * Follows a remittance, the bill an agreement sends to its company, from the preview of what each
 * customer owes to the file on disk, the statements, and its cancelling or settling. SetUp lays
 * out one agreement whose customers each stand for a rule: billed, without receipt number,
 * blocked. Some tests work through the windows with clica, others call PROC_GERAREMESSACONVENIO
 * through executa, first with 'Y' and then with 'N', and then look at the window or the queries.
 * Results are read back from the tables as short text lines, so a whole state is compared at once.
 * An agreement can have one open remittance at a time, so a second one needs the first cancelled
 * or settled.
 */
#include "backoffice/convenios/ArquivoRemessaConvenio.h"
#include "backoffice/convenios/ConsultasConvenios.h"
#include "backoffice/convenios/RelatoriosRemessa.h"
#include "backoffice/convenios/TFrmConsultaRemessa.h"
#include "backoffice/convenios/TGeraRemessaConvenio.h"
#include "common/configuracao/DolveroConfig.h"
#include "tests/common/relatorio/LeitorPdf.h"
#include "tests/common/relatorio/PreviaMatricial.h"
#include "common/consulta/Consulta.h"
#include "common/fb/Attachment.h"
#include "common/fb/Transaction.h"
#include "common/processo/Clock.h"
#include "tests/backoffice/clientes/ClientesDeTeste.h"
#include "tests/common/relatorio/LeitorPdf.h"
#include "tests/support/CaminhosTeste.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <gtest/gtest.h>

using namespace dolvero;
using namespace dolvero::test;
using retaguarda::TFrmConsultaRemessa;
using retaguarda::TGeraRemessaConvenio;

namespace remessas_janelas {

// The file of the city hall's remittance up to 31/03/2011: José's sale
// without receipt number, then Maria's sale in three instalments, once.
const QByteArray ArquivoEsperado =
    QByteArray("000.00005/03/11   1234,50               003  JOS\xC9 PEREIRA                            00000\r\n")
    + QByteArray("123.45605/03/11     30,50               007  MARIA DA SILVA                          00042\r\n");
// Each line is 90 characters and CR LF, so skipping 92 bytes drops José's and leaves Maria's. It
// must stay below ArquivoEsperado, from which it is initialised.
const QByteArray LinhaMaria = ArquivoEsperado.mid(92);

// This computer is terminal 5. The city hall (agreement 3, code 7) has
// Maria (N° Controle 42) with a sale of 30,50 in three instalments due in
// March and one of April, José with a sale of 1234,50 without receipt
// number, and Ana, blocked; Rui belongs to no agreement.
class RemessasTest : public ClientesDeTeste
{
protected:
    // The base fixture goes first, since it provides the database and dm. The rows added here are
    // the ones the totals in the tests count on: 1234,50 for José and 30,50 for Maria, 1265,00
    // together.
    void SetUp() override
    {
        ClientesDeTeste::SetUp();
        db.execute(QStringLiteral("INSERT INTO KSAUT (CAIXA, SERIALHD) VALUES (5, 'HD5')"));
        dm.TBKSAut.abre();
        // Leaves dm on the row of terminal 5, the same number the tests pass to the procedure
        // themselves.
        dm.TBKSAut.localiza(QStringLiteral("CAIXA"), std::int64_t(5));
        // 3 is the key the other tables refer to; 7 is the code that names the file PCCONVE.007.
        convenio(3, 7, QStringLiteral("PREFEITURA"));
        cliente(12, QStringLiteral("MARIA DA SILVA"), std::int64_t(3));
        cliente(13, QStringLiteral("JOSÉ PEREIRA"), std::int64_t(3));
        cliente(14, QStringLiteral("ANA LIMA"), std::int64_t(3));
        cliente(15, QStringLiteral("RUI COSTA"));
        db.execute(QStringLiteral("UPDATE CLIENTES SET MATRICULA = '42' WHERE CODIGO = 12"));
        db.execute(QStringLiteral("UPDATE CLIENTES SET BLOQUEIACLIENTE = 'Y' WHERE CODIGO = 14"));
        // Two items of one sale: 10,00 and 20,50 make the 30,50 that the three instalments below
        // divide into 10,00, 10,00 and 10,50.
        item(100, 12, QStringLiteral("DIPIRONA"), 1000, 7, std::int64_t(123456));
        item(100, 12, QStringLiteral("VITAMINA C"), 2050, 7, std::int64_t(123456));
        parcela(12, QDate(2011, 3, 10), 1000, 0, QStringLiteral("1/3"), 100);
        parcela(12, QDate(2011, 3, 20), 1000, 0, QStringLiteral("2/3"), 100);
        parcela(12, QDate(2011, 3, 30), 1050, 0, QStringLiteral("3/3"), 100);
        item(101, 12, QStringLiteral("SORO"), 800, 7, std::int64_t(123457));
        // Due on 10 April, after the limit of 31 March used in the tests, so this sale must not
        // appear in their remittances.
        parcela(12, QDate(2011, 4, 10), 800, 0, QStringLiteral("1/1"), 101);
        item(102, 13, QStringLiteral("INSULINA"), 123450, 3, fb::Value());
        parcela(13, QDate(2011, 3, 15), 123450, 0, QStringLiteral("1/1"), 102);
        item(103, 14, QStringLiteral("GAZE"), 500, 3, fb::Value());
        parcela(14, QDate(2011, 3, 15), 500, 0, QStringLiteral("1/1"), 103);
        item(104, 15, QStringLiteral("GAZE"), 500, 3, fb::Value());
        parcela(15, QDate(2011, 3, 15), 500, 0, QStringLiteral("1/1"), 104);
    }

    // The windows were built on dm, so they go before the base fixture takes down what it set up.
    // A pointer never set, or whose window is already gone, is null, and deleting null does
    // nothing.
    void TearDown() override
    {
        delete gera.data();
        delete consulta.data();
        ClientesDeTeste::TearDown();
    }

    // Adds one product line of a sale made on 5 March 2011, with quantity 1 and no discount, so
    // that price, subtotal and total are the same amount in cents. Calls with the same sale number
    // make one sale of several items. A null coo is a sale without receipt number.
    void item(std::int64_t venda, std::int64_t cliente, const QString &produto, std::int64_t valor,
              std::int64_t atendente, fb::Value coo)
    {
        db.execute(QStringLiteral("INSERT INTO VENDAS (VENDA, DATA, CODIGOPRODUTO, PRODUTO, QUANTIDADE, PRECOUNITARIO,"
                                  " SUBTOTAL, DESCONTO, PRECOTOTAL, CODIGOCLIENTE, ATENDENTE, NATUREZA, NUMEROCOO)"
                                  " VALUES (?, ?, '1', ?, 1, ?, ?, 0, ?, ?, ?, 'Prazo', ?)"),
                   {venda, QDate(2011, 3, 5), produto, centavos(valor), centavos(valor), centavos(valor), cliente,
                    atendente, coo});
    }

    // Leaves the window ready to calculate: the typed name narrows the agreements to the city
    // hall, and the limit date becomes 31/03/2011. Nothing is calculated yet, so each test clicks
    // BtnCalcular itself.
    TGeraRemessaConvenio &abreGeracao()
    {
        gera = new TGeraRemessaConvenio(dm, &principal);
        gera->show();
        QApplication::setActiveWindow(gera);
        QCoreApplication::processEvents();
        QTest::keyClicks(gera->Edit1, QStringLiteral("PREF"));
        EXPECT_EQ(gera->QConvenios.quantidade(), 1);
        // The typed digits must replace what the field already shows, not be added to it.
        gera->EditDataLimite->selectAll();
        QTest::keyClicks(gera->EditDataLimite, QStringLiteral("31032011"));
        return *gera;
    }

    // Clicks the button; the message boxes answered (Sim to a question) and
    // the report previews closed, their captions kept.
    QStringList clica(QPushButton *botao)
    {
        MessageRecorder caixas({ModalResult::Yes});
        // Dialogs that are not message boxes come here. Their titles add up in previas over all
        // the clicks of a test, so a test that compares the list sees earlier previews too.
        DialogHost::ScopedAnswers respostas(caixas.answerer(), [this](QDialog &janela) {
            previas << janela.windowTitle();
            // The dot-matrix pages are printed from their preview.
            if (!test::imprimeDaPreviaMatricial(janela))
                janela.reject();
        });
        QTest::mouseClick(botao, Qt::LeftButton);
        return caixas.texts();
    }

    // Reads the preview rows again before listing them, as "CLIENTE VALOR", because the buttons
    // change them in the database.
    QStringList previa()
    {
        QStringList linhas;
        gera->TBAuxConvenio.leTudo();
        for (const fb::Row &linha : gera->TBAuxConvenio.linhas())
            linhas << linha.string(QStringLiteral("CLIENTE")) + u' ' + fb::displayText(linha[QStringLiteral("VALOR")]);
        return linhas;
    }

    // A selectable procedure that writes, run and committed as the
    // application user.
    std::vector<fb::Row> executa(const QString &sql, const std::vector<fb::Value> &parametros)
    {
        // Uses a connection and a transaction of its own, so the work is committed and visible to
        // the windows when it returns. If the query throws, the commit is not reached and the
        // caller gets the exception.
        fb::Attachment att = fb::Attachment::connect(db.userParams());
        fb::Transaction tra(att);
        std::vector<fb::Row> linhas = att.query(tra, sql, parametros);
        tra.commit();
        return linhas;
    }

    // The folder comes from the month of the limit date and the extension from the agreement's
    // code, so this path fits only the city hall up to March 2011.
    QString arquivo() const
    {
        return QDir(dm.pastaPrograma()).filePath(QStringLiteral("CONVENIOS/03-2011/PCCONVE.007"));
    }

    QByteArray conteudo() const
    {
        // A missing file gives a text no remittance can contain, so the comparison fails with a
        // readable reason instead of matching an empty file.
        QFile f(arquivo());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(sem arquivo)");
    }

    // The remittances: "REMESSA CONVENIO VALORTOTAL STATUS".
    QStringList remessas()
    {
        QStringList linhas;
        for (const fb::Row &r : db.query(QStringLiteral(
                 "SELECT REMESSA, CONVENIO, VALORTOTAL, STATUS FROM REMESSACONVENIO ORDER BY REMESSA")))
            linhas << QStringLiteral("%1 %2 %3 %4").arg(fb::displayText(r[0]), fb::displayText(r[1]),
                                                        fb::displayText(r[2]), fb::displayText(r[3]));
        return linhas;
    }

    // The instalments in a remittance: "CLIENTE REMESSA RESTANTE", in order.
    QStringList marcadas()
    {
        // Cancelling clears REMESSACONVENIO, so an empty list means that every instalment is free
        // to be billed.
        QStringList linhas;
        for (const fb::Row &r : db.query(QStringLiteral(
                 "SELECT CODIGOCLIENTE, REMESSACONVENIO, VALORRESTANTE FROM PARCELADECOMPRA"
                 " WHERE REMESSACONVENIO IS NOT NULL ORDER BY SEQUENCIAL")))
            linhas << QStringLiteral("%1 %2 %3").arg(fb::displayText(r[0]), fb::displayText(r[1]),
                                                    fb::displayText(r[2]));
        return linhas;
    }

    QStringList previas;
    // QPointer becomes null when the window is destroyed elsewhere, which TearDown relies on.
    QPointer<TGeraRemessaConvenio> gera;
    QPointer<TFrmConsultaRemessa> consulta;
};

// The full path through the window: calculate, generate, read the file and the tables, and then
// try a second remittance while the first is open.
TEST_F(RemessasTest, TheRemittanceBillsEachSaleOnceAndWritesTheCompanysFile)
{
    TGeraRemessaConvenio &form = abreGeracao();
    // There is nothing to generate until a calculation has filled the preview.
    EXPECT_FALSE(form.BtnGerar->isEnabled());
    EXPECT_TRUE(clica(form.BtnCalcular).isEmpty());
    // Ana is blocked, Rui no customer of the agreement, April not yet due.
    EXPECT_EQ(previa(), (QStringList{QStringLiteral("JOSÉ PEREIRA 1234,50"), QStringLiteral("MARIA DA SILVA 30,50")}));
    EXPECT_TRUE(form.BtnGerar->isEnabled());
    EXPECT_TRUE(form.BtnImprimir->isEnabled());

    const QStringList caixas = clica(form.BtnGerar);
    EXPECT_TRUE(caixas.isEmpty()) << caixas.join(u'|').toStdString();
    EXPECT_EQ(conteudo(), ArquivoEsperado);
    // No temporary file may stay beside the finished one.
    EXPECT_FALSE(QFile::exists(arquivo() + QStringLiteral(".tmp")));
    const QStringList feitas = remessas();
    ASSERT_EQ(feitas.size(), 1);
    // Only the end of the line is compared, because the remittance number is given by the
    // database. 1265,00 is 1234,50 and 30,50.
    EXPECT_TRUE(feitas[0].endsWith(QStringLiteral(" 3 1265,00 Em aberto"))) << feitas[0].toStdString();
    // Maria's three instalments of March and José's one. Her instalment of April stays unmarked.
    EXPECT_EQ(marcadas().size(), 4);
    EXPECT_EQ(quantos(QStringLiteral("SELECT COUNT(*) FROM ITENSREMESSACONVENIO")), 2);
    // The statements were shown; the preview went with the remittance.
    EXPECT_EQ(previas, QStringList{QStringLiteral("Extrato da Remessa de Convênio")});
    EXPECT_TRUE(previa().isEmpty());
    EXPECT_FALSE(form.BtnGerar->isEnabled());

    // The statement lists the sale in three instalments once.
    const auto itens = db.query(QStringLiteral("SELECT CODIGOCLIENTE, PRODUTO, VALORTOTAL, VALORCOMPRA, VALORPAGO,"
                                               " VALORDESCONTO, VALORPAGAR FROM PROC_CALCULAVALORCONVENIO(3, ?, ?)"
                                               " WHERE CODIGOCLIENTE = 12"),
                                {QDate(2011, 3, 31), *db.query(QStringLiteral("SELECT REMESSA FROM REMESSACONVENIO"))
                                                            .front()
                                                            .integer(QStringLiteral("REMESSA"))});
    // The two rows are the products of sale 100. Joined to its three instalments they would be
    // six, and the purchase of 30,50 would be counted up to 91,50.
    ASSERT_EQ(itens.size(), 2u);
    EXPECT_EQ(fb::displayText(itens[1][QStringLiteral("PRODUTO")]), QStringLiteral("VITAMINA C"));
    EXPECT_EQ(fb::displayText(itens[1][QStringLiteral("VALORCOMPRA")]), QStringLiteral("30,50"));
    EXPECT_EQ(fb::displayText(itens[1][QStringLiteral("VALORPAGAR")]), QStringLiteral("30,50"));

    // A second remittance of the agreement is refused while this one is open:
    // by the window, and by the procedure itself.
    cliente(16, QStringLiteral("BETO"), std::int64_t(3));
    // A new customer with a debt is needed here: José and Maria are billed already, and with an
    // empty preview BtnGerar would be disabled and the refusal never reached.
    item(105, 16, QStringLiteral("GAZE"), 500, 3, fb::Value());
    parcela(16, QDate(2011, 3, 15), 500, 0, QStringLiteral("1/1"), 105);
    clica(form.BtnCalcular);
    EXPECT_EQ(previa(), QStringList{QStringLiteral("BETO 5,00")});
    EXPECT_EQ(clica(form.BtnGerar), QStringList{TGeraRemessaConvenio::RemessaEmAberto});
    EXPECT_EQ(remessas().size(), 1);
    // The procedure is called directly to show that the rule does not depend on the window. The
    // call must throw, so the line after it is the failure.
    try {
        executa(QStringLiteral("SELECT REMESSA FROM PROC_GERAREMESSACONVENIO(5, 3, ?, 'N')"), {QDate(2011, 3, 31)});
        ADD_FAILURE() << "a second open remittance was made";
    } catch (const std::exception &erro) {
        EXPECT_TRUE(QString::fromUtf8(erro.what()).contains(QStringLiteral("Existe uma remessa em aberto para este convênio!!!")))
            << erro.what();
    }
    EXPECT_EQ(remessas().size(), 1);
}

// The preview can be edited before generating. Taking a customer out affects that preview only: a
// new calculation brings him back, and his debt stays unbilled if he is taken out again.
TEST_F(RemessasTest, ACustomerTakenOutOfThePreviewStaysOutAndAnEmptyPreviewCannotBeGenerated)
{
    TGeraRemessaConvenio &form = abreGeracao();
    clica(form.BtnCalcular);
    // BtnExcluir removes the row the table stands on, so the customer has to be found first.
    ASSERT_TRUE(form.TBAuxConvenio.localiza(QStringLiteral("CLIENTE"), QStringLiteral("JOSÉ PEREIRA")));
    EXPECT_EQ(clica(form.BtnExcluir), QStringList{QStringLiteral("Confirma a exclusão?")});
    EXPECT_TRUE(form.BtnGerar->isEnabled());
    ASSERT_TRUE(form.TBAuxConvenio.localiza(QStringLiteral("CLIENTE"), QStringLiteral("MARIA DA SILVA")));
    clica(form.BtnExcluir);
    EXPECT_TRUE(previa().isEmpty());
    // With the last customer gone there is nothing left to generate or to remove.
    EXPECT_FALSE(form.BtnGerar->isEnabled());
    EXPECT_FALSE(form.BtnExcluir->isEnabled());

    // Again, without José: he stays out of the remittance and of its file.
    clica(form.BtnCalcular);
    ASSERT_TRUE(form.TBAuxConvenio.localiza(QStringLiteral("CLIENTE"), QStringLiteral("JOSÉ PEREIRA")));
    clica(form.BtnExcluir);
    clica(form.BtnGerar);
    EXPECT_EQ(conteudo(), LinhaMaria);
    ASSERT_EQ(remessas().size(), 1);
    EXPECT_TRUE(remessas()[0].endsWith(QStringLiteral(" 30,50 Em aberto")));
    // José's instalment was not marked, so a later remittance can still bill it.
    EXPECT_EQ(quantos(QStringLiteral("SELECT COUNT(*) FROM PARCELADECOMPRA WHERE CODIGOCLIENTE = 13"
                                     " AND REMESSACONVENIO IS NULL")),
              1);
}

// Generating must leave all or nothing. Whether a sale does not fit the line or the file cannot be
// written, there may be no remittance, no marked instalment, no file and no statement shown.
TEST_F(RemessasTest, ASaleThatDoesNotFitItsLineStopsTheRemittanceBeforeAnythingIsWritten)
{
    struct Caso
    {
        const char *mudanca;
        const char *mensagem;
    };
    const Caso casos[] = {
        {"UPDATE VENDAS SET ATENDENTE = 1000 WHERE VENDA = 100",
         "O código do atendente 1000 da venda do cliente MARIA DA SILVA não cabe no arquivo do convênio (até 999)!!!"},
        {"UPDATE CLIENTES SET MATRICULA = '123456' WHERE CODIGO = 12",
         "O N° Controle \"123456\" do cliente MARIA DA SILVA deve ter no máximo cinco dígitos!!!"},
    };
    TGeraRemessaConvenio &form = abreGeracao();
    for (const Caso &caso : casos) {
        SCOPED_TRACE(caso.mudanca);
        db.execute(QString::fromUtf8(caso.mudanca));
        // Calculating accepts the bad value; the refusal comes from BtnGerar.
        clica(form.BtnCalcular);
        EXPECT_EQ(clica(form.BtnGerar), QStringList{QString::fromUtf8(caso.mensagem)});
        EXPECT_TRUE(remessas().isEmpty());
        EXPECT_TRUE(marcadas().isEmpty());
        // Neither the final name nor the temporary one may exist, as a file left behind could be
        // taken for a remittance that was never made.
        EXPECT_FALSE(QDir(dm.pastaPrograma()).exists(QStringLiteral("CONVENIOS/03-2011/PCCONVE.007")));
        EXPECT_FALSE(QDir(dm.pastaPrograma()).exists(QStringLiteral("CONVENIOS/03-2011/PCCONVE.007.tmp")));
        EXPECT_TRUE(previas.isEmpty());
        // Both changes are undone after each case, whichever one was made, so that the next case
        // fails for its own reason only.
        db.execute(QStringLiteral("UPDATE VENDAS SET ATENDENTE = 7 WHERE VENDA = 100"));
        db.execute(QStringLiteral("UPDATE CLIENTES SET MATRICULA = '42' WHERE CODIGO = 12"));
    }
    // A file that cannot be written rolls the remittance back too.
    QDir(dm.pastaPrograma()).mkpath(QStringLiteral("CONVENIOS"));
    // An ordinary file takes the name of the month's folder, so the folder cannot be created and
    // the write has to fail. The parent is made first, or this file could not be opened either.
    QFile bloqueio(QDir(dm.pastaPrograma()).filePath(QStringLiteral("CONVENIOS/03-2011")));
    ASSERT_TRUE(bloqueio.open(QIODevice::WriteOnly));
    bloqueio.close();
    clica(form.BtnCalcular);
    const QStringList caixas = clica(form.BtnGerar);
    ASSERT_EQ(caixas.size(), 1);
    EXPECT_TRUE(caixas[0].startsWith(QStringLiteral("Não foi possível gravar o arquivo "))) << caixas[0].toStdString();
    EXPECT_TRUE(remessas().isEmpty());
    EXPECT_TRUE(marcadas().isEmpty());
}

// The two ends of an open remittance. Cancelling releases its instalments for another one;
// settling keeps them tied to it and brings what remains to zero. The test makes both in turn, the
// second from the instalments the first released.
TEST_F(RemessasTest, CancellingFreesTheInstalmentsAndSettlingPaysThemWithoutATill)
{
    // Two calls, in this order: the one with 'Y' prepares the preview and creates no remittance,
    // the one with 'N' creates it and returns its number. It can run a second time only after the
    // first remittance is no longer open.
    const auto gerar = [this] {
        executa(QStringLiteral("SELECT REMESSA FROM PROC_GERAREMESSACONVENIO(5, 3, ?, 'Y')"), {QDate(2011, 3, 31)});
        return *executa(QStringLiteral("SELECT REMESSA FROM PROC_GERAREMESSACONVENIO(5, 3, ?, 'N')"),
                         {QDate(2011, 3, 31)})
                    .front()
                    .integer(QStringLiteral("REMESSA"));
    };
    const std::int64_t primeira = gerar();
    consulta = new TFrmConsultaRemessa(dm, &principal);
    consulta->show();
    QCoreApplication::processEvents();
    ASSERT_EQ(consulta->QRemessas.quantidade(), 1);
    EXPECT_EQ(consulta->QItens.quantidade(), 2);
    EXPECT_TRUE(consulta->BtnCancelar->isEnabled());
    EXPECT_TRUE(consulta->BtnQuitar->isEnabled());
    EXPECT_TRUE(consulta->BtnListaDetalhada->isEnabled());

    EXPECT_EQ(clica(consulta->BtnCancelar), (QStringList{QStringLiteral("Confirma o cancelamento da remessa?"),
                                                         QStringLiteral("Remessa cancelada com sucesso!!!")}));
    // The cancelled remittance stays in the table with its total; only the instalments let go of
    // it.
    EXPECT_EQ(remessas(), QStringList{QStringLiteral("%1 3 1265,00 Cancelada").arg(primeira)});
    EXPECT_TRUE(marcadas().isEmpty());
    // A cancelled remittance can be neither cancelled again nor settled, and its detailed list is
    // not offered.
    EXPECT_FALSE(consulta->BtnCancelar->isEnabled());
    EXPECT_FALSE(consulta->BtnQuitar->isEnabled());
    EXPECT_FALSE(consulta->BtnListaDetalhada->isEnabled());

    // The freed instalments go into the next one, which the company pays.
    const std::int64_t segunda = gerar();
    // The second remittance was made outside the window. Typing its number makes the window search
    // again and leaves it as the only one.
    QTest::keyClicks(consulta->Edit1, QString::number(segunda));
    ASSERT_EQ(consulta->QRemessas.quantidade(), 1);
    EXPECT_TRUE(consulta->BtnQuitar->isEnabled());
    // One text only: unlike cancelling, settling asks no question first.
    EXPECT_EQ(clica(consulta->BtnQuitar), QStringList{QStringLiteral("Remessa quitada com sucesso!!!")});
    EXPECT_EQ(remessas().last(), QStringLiteral("%1 3 1265,00 Baixada").arg(segunda));
    // Three instalments of Maria and one of José, all with nothing left to pay and still carrying
    // the number of the remittance that paid them.
    EXPECT_EQ(marcadas(), (QStringList{QStringLiteral("12 %1 0,00").arg(segunda), QStringLiteral("12 %1 0,00").arg(segunda),
                                       QStringLiteral("12 %1 0,00").arg(segunda), QStringLiteral("13 %1 0,00").arg(segunda)}));
    EXPECT_FALSE(consulta->BtnQuitar->isEnabled());
    // The company's payment does not pass through a till, so CAIXA stays empty, while the
    // customers' accounts in FICHA get two credits for the four instalments.
    EXPECT_EQ(quantos(QStringLiteral("SELECT COUNT(*) FROM CAIXA")), 0);
    EXPECT_EQ(quantos(QStringLiteral("SELECT COUNT(*) FROM FICHA WHERE CREDITO > 0")), 2);

    // The list of customers prints for any remittance.
    clica(consulta->BtnListaGeral);
    // The only preview of the whole test: neither cancelling nor settling opened one.
    EXPECT_EQ(previas, QStringList{QStringLiteral("Remessa de Convênio")});
}

// The statements: a page per customer with the footer of what it owes, the
// list of customers after them; OcultaSubtotal leaves out two columns, on
// laser and dot-matrix printers alike.
TEST_F(RemessasTest, TheStatementsShowEachCustomersAccountAndOcultaSubtotalHidesTwoColumns)
{
    // The window is left out of this part: the procedure makes the remittance, and the window's
    // queries then feed the reports directly.
    executa(QStringLiteral("SELECT REMESSA FROM PROC_GERAREMESSACONVENIO(5, 3, ?, 'Y')"), {QDate(2011, 3, 31)});
    const std::int64_t remessa =
        *executa(QStringLiteral("SELECT REMESSA FROM PROC_GERAREMESSACONVENIO(5, 3, ?, 'N')"), {QDate(2011, 3, 31)})
             .front()
             .integer(QStringLiteral("REMESSA"));
    const std::vector<fb::Row> itens =
        db.query(retaguarda::consultas::QExtratoRemessa.selecao, {std::int64_t(3), QDate(2011, 3, 31), remessa});
    const std::vector<fb::Row> clientes = db.query(retaguarda::consultas::QClientesRemessa.selecao, {remessa});
    // José's one product and Maria's two.
    ASSERT_EQ(itens.size(), 3u);
    ASSERT_EQ(clientes.size(), 2u);

    ScratchDir saida;
    // Both settings run on the same rows, so a difference between the pages comes from the setting
    // alone. The PDF is written to the same path each time.
    for (const bool oculta : {false, true}) {
        SCOPED_TRACE(oculta ? "OcultaSubtotal" : "completo");
        const QString pdf = QDir(saida.path()).filePath(QStringLiteral("extrato.pdf"));
        retaguarda::extratoRemessa(QStringLiteral("PREFEITURA"), itens, clientes, oculta).salvaPdf(pdf);
        const QStringList paginas = textoDasPaginas(pdf);
        // A page per customer; the list follows the last one.
        ASSERT_EQ(paginas.size(), 2);
        // José comes before Maria although his code is higher, so the pages follow the names. The
        // code is printed with six digits.
        EXPECT_TRUE(paginas[0].contains(QStringLiteral("000013 - JOSÉ PEREIRA"))) << paginas[0].toStdString();
        EXPECT_TRUE(paginas[1].contains(QStringLiteral("000012 - MARIA DA SILVA")));
        for (const char *parte : {"Convênio:", "PREFEITURA", "Valor das Compras:", "Valor Pago:", "Valor da Multa:",
                                  "Valor do Desconto:", "Valor a Pagar:", "30,50", "VITAMINA C"})
            EXPECT_TRUE(paginas[1].contains(QString::fromUtf8(parte))) << parte << "\n" << paginas[1].toStdString();
        EXPECT_EQ(paginas[1].contains(QStringLiteral("Subtotal")), !oculta);
        // The footer always has "Valor do Desconto:", so looking for the bare word would find it
        // even with the column hidden. A space or a line break after the word tells the column
        // heading from the footer.
        EXPECT_EQ(paginas[1].contains(QStringLiteral("Desconto ")) || paginas[1].contains(QStringLiteral("Desconto\n")),
                  !oculta);
        // The grand total belongs to the list of customers, which stands on the last page only.
        EXPECT_FALSE(paginas[0].contains(QStringLiteral("Total dos Débitos:")));
        EXPECT_TRUE(paginas[1].contains(QStringLiteral("Total dos Débitos:"))) << paginas[1].toStdString();
        EXPECT_TRUE(paginas[1].contains(QStringLiteral("1265,00"))) << paginas[1].toStdString();

        const QString texto = retaguarda::extratoRemessaMatricial(QStringLiteral("PREFEITURA"), itens, clientes, oculta)
                                  .join(u'\n');
        for (const char *parte : {"VL.UN.", "VL.TOT.", "QUANT.", "MARIA DA SILVA", "TOTAL DOS DÉBITOS:",
                                  "VALOR DAS COMPRAS:", "VALOR PAGO:", "VALOR DA MULTA:", "VALOR DO DESCONTO:",
                                  "VALOR A PAGAR:"})
            EXPECT_TRUE(texto.contains(QString::fromUtf8(parte))) << parte << "\n" << texto.toStdString();
        EXPECT_EQ(texto.contains(QStringLiteral("SUBTOT.")), !oculta);
        // The dot after DESC matters: "VALOR DO DESCONTO:" is still printed but does not contain
        // it.
        EXPECT_EQ(texto.contains(QStringLiteral("DESC.")), !oculta);
    }

    // "Lista Detalhada" of the query window on the dot-matrix port, in the
    // layout of dolvero.ini: each customer's footer of what it bought, paid
    // and owes, as the laser statement has it.
    Clock::Fixed relogio(QDateTime(QDate(2026, 3, 20), QTime(14, 30)));
    db.execute(QStringLiteral("UPDATE PADRAO SET NOME = 'DROGARIA CENTRAL', TELEFONE = '3333-4444'"));
    DolveroConfig config(dm.pastaPrograma());
    // The setting and the port are written before the window opens and the list is printed; this
    // time the window takes them from the configuration instead of an argument.
    config.writeBool(QStringLiteral("OcultaSubtotal"), true);
    const QString porta = QDir(saida.path()).filePath(QStringLiteral("LPT1.prn"));
    config.setPortaMatricial(porta);
    consulta = new TFrmConsultaRemessa(dm, &principal);
    consulta->show();
    consulta->RBMatricial->setChecked(true);
    // The handler in clica prints the pages from their preview, which is what fills the port file
    // read below.
    EXPECT_TRUE(clica(consulta->BtnListaDetalhada).isEmpty());
    QFile impresso(porta);
    ASSERT_TRUE(impresso.open(QIODevice::ReadOnly));
    const QByteArray bytes = impresso.readAll();
    // One character per byte, so the text can be searched without any byte being lost.
    const QString pagina = QString::fromLatin1(bytes);
    QFile esperado(test::caminhoFonte(DOLVERO_CONVENIOS_DADOS "/extrato-remessa.prn"));
    ASSERT_TRUE(esperado.open(QIODevice::ReadOnly)) << esperado.fileName().toStdString();
    EXPECT_EQ(bytes, esperado.readAll());
    EXPECT_TRUE(pagina.contains(QStringLiteral("VL.TOT."))) << pagina.toStdString();
    // A date is never cut to its column.
    EXPECT_TRUE(pagina.contains(QStringLiteral("05/03/2011 INSULINA"))) << pagina.toStdString();
    EXPECT_FALSE(pagina.contains(QStringLiteral("SUBTOT.")));
    // Letter case is ignored here; the comparison of bytes above already fixes it.
    EXPECT_TRUE(pagina.contains(QStringLiteral("DROGARIA CENTRAL     -:-     3333-4444"), Qt::CaseInsensitive))
        << pagina.toStdString();
}

// Two sales of a customer on one day by one attendant without receipt
// numbers are two lines; a cancelled sale is none.
TEST_F(RemessasTest, EverySaleIsALineOfItsOwn)
{
    // Sale 106 shares customer, day, attendant and missing receipt number with José's sale 102, so
    // only the sale number tells them apart. Sale 107 is like them but is cancelled.
    item(106, 13, QStringLiteral("ALGODÃO"), 700, 3, fb::Value());
    parcela(13, QDate(2011, 3, 15), 700, 0, QStringLiteral("1/1"), 106);
    item(107, 13, QStringLiteral("ESPARADRAPO"), 900, 3, fb::Value());
    parcela(13, QDate(2011, 3, 15), 900, 0, QStringLiteral("1/1"), 107);
    // Cancelled before the remittance is made, while its instalment of 9,00 stays in place.
    db.execute(QStringLiteral("UPDATE VENDAS SET CANCELAMENTO = '2011-03-06' WHERE VENDA = 107"));
    executa(QStringLiteral("SELECT REMESSA FROM PROC_GERAREMESSACONVENIO(5, 3, ?, 'Y')"), {QDate(2011, 3, 31)});
    const std::int64_t remessa =
        *executa(QStringLiteral("SELECT REMESSA FROM PROC_GERAREMESSACONVENIO(5, 3, ?, 'N')"), {QDate(2011, 3, 31)})
             .front()
             .integer(QStringLiteral("REMESSA"));
    QStringList linhas;
    for (const fb::Row &venda : db.query(retaguarda::consultas::QArquivoRemessa.selecao, {remessa}))
        linhas << venda.string(QStringLiteral("NOME")) + u' ' + fb::displayText(venda[QStringLiteral("PRECOTOTAL")]);
    // Grouping by receipt number would have joined José's two sales into one line of 1241,50. The
    // cancelled 9,00 appears nowhere, and Maria's two products are still one line.
    EXPECT_EQ(linhas, (QStringList{QStringLiteral("JOSÉ PEREIRA 1234,50"), QStringLiteral("JOSÉ PEREIRA 7,00"),
                                   QStringLiteral("MARIA DA SILVA 30,50")}));
}

} // namespace remessas_janelas
