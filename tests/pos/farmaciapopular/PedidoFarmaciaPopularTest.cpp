// The Farmácia Popular order driven by keys, over the shop database, with the
// programme's service answering on 127.0.0.1 and its client program a script.

#include "common/configuracao/IniFile.h"
#include "common/configuracao/ProgramPaths.h"
#include "common/farmaciapopular/TFrmAutenticaFP.h"
#include "common/janelas/CurrencyEdit.h"
#include "common/processo/Clock.h"
#include "pos/farmaciapopular/TFrmCadAutorizacao.h"
#include "pos/farmaciapopular/TPesqProdutosFP.h"
#include "pos/farmaciapopular/TQuantidadeDiaria.h"
#include "tests/pos/venda/TelaDeVenda.h"
#include "tests/support/CaminhosTeste.h"
#include "tests/support/ServidorHttps.h"
#include "tests/support/TestFiles.h"

#include <QDir>
#include <QFile>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTemporaryDir>
#include <QTableView>

#include <gtest/gtest.h>

namespace dolvero::pos {
namespace {

using farmaciapopular::TFrmAutenticaFP;

// The same codes are written out in respostaPedidoFP, so a change here has to be made there too.
const QString Losartana = QStringLiteral("7896004703398");
const QString Salbutamol = QStringLiteral("7891058017392");

// The dosage typed: the package quantity, then the daily one with ENTER;
// `fecha`: the dialog closed without the daily ENTER.
struct DosagemFP
{
    QString embalagem;
    QString diaria;
    bool fecha = false;
};

// Drives the order by keys on top of the sale screen. The dialogs open while a key is being
// handled and are answered by conduz, so a test has to set the dosages and the two handlers below
// before it presses the key that opens them.
class PedidoFarmaciaPopular : public test::TelaDeVenda
{
protected:
    void SetUp() override
    {
        // The shop's data feed the request: the login is sent with it, and the CGC, here with
        // punctuation, reaches the station client as digits.
        db.execute(QStringLiteral("UPDATE PADRAO SET NOME = 'DROGARIA MODELO', ENDERECO = 'RUA DAS FLORES, 10',"
                                  " TELEFONE = '(11) 3333-4444', BAIRRO = 'CENTRO', CIDADE = 'SAO PAULO',"
                                  " ESTADO = 'SP', CEP = '01001-000', CGC = '12.345.678/0001-95',"
                                  " LOGINFARMACIAPOPULAR = 'farmacia01', SENHAFARMACIAPOPULAR = 's3nha'"));
        // With both prices filled in, the programme's 9.00 must win over the sale price of 12.50.
        db.execute(QStringLiteral("INSERT INTO PRODUTOS (CODIGO, PRODUTO, APRESENTACAO, PRECOVENDA,"
                                  " PRECOFARMACIAPOPULAR, ESTOQUEATUAL, FRACIONAMENTO) VALUES (?, 'LOSARTANA',"
                                  " '50MG', 12.50, 9.00, 10, 0)"),
                   {Losartana});
        // No programme price for this one, so the order has to fall back on the sale price of
        // 5.00.
        db.execute(QStringLiteral("INSERT INTO PRODUTOS (CODIGO, PRODUTO, APRESENTACAO, PRECOVENDA, ESTOQUEATUAL,"
                                  " FRACIONAMENTO) VALUES (?, 'SALBUTAMOL', 'SPRAY', 5.00, 10, 2)"),
                   {Salbutamol});
        // A product whose code a scale label would carry.
        db.execute(QStringLiteral("INSERT INTO PRODUTOS (CODIGO, PRODUTO, PRECOVENDA, ESTOQUEATUAL)"
                                  " VALUES ('2200000', 'GLICOSE GRANEL', 3.10, 10)"));
        // The shop's row was changed by plain SQL, so the table is refreshed after it and before
        // the screen opens.
        dm.TBPadrao.atualiza();
        outroFormulario = [this](QDialog &form) { conduz(form); };
        abreTela();
    }

    // The dialogs the order opens, each answered as the test says.
    void conduz(QDialog &form)
    {
        // The class of the form decides the answer; a form of another class fails the test by its
        // name.
        if (auto *dosagem = qobject_cast<TQuantidadeDiaria *>(&form)) {
            // Checked first because front() on an empty queue is undefined. It also catches a
            // dosage asked for an item that should have been refused earlier.
            ASSERT_FALSE(dosagens.empty()) << "dosage not expected";
            // A copy, so the values stay valid once the entry leaves the queue.
            const DosagemFP d = dosagens.front();
            dosagens.pop_front();
            QTest::keyClicks(dosagem->hhfCurrencyEdit2, d.embalagem);
            QTest::keyClick(dosagem->hhfCurrencyEdit2, Qt::Key_Return);
            // The daily quantity is typed even when the dialog is then closed, so that case shows
            // that a typed value without ENTER does not count.
            QTest::keyClicks(dosagem->hhfCurrencyEdit1, d.diaria);
            if (d.fecha)
                dosagem->reject();
            else
                QTest::keyClick(dosagem->hhfCurrencyEdit1, Qt::Key_Return);
        } else if (auto *autentica = qobject_cast<TFrmAutenticaFP *>(&form)) {
            // The salesperson's login. The same user and password are looked for later in the
            // request and in the recorded row.
            QTest::keyClicks(autentica->EdtUsuario, QStringLiteral("98765432100"));
            QTest::keyClick(autentica->EdtUsuario, Qt::Key_Return);
            QTest::keyClicks(autentica->EdtSenha, QStringLiteral("senha-da-maria"));
            QTest::keyClick(autentica->EdtSenha, Qt::Key_Return);
        } else if (auto *pesquisa = qobject_cast<TPesqProdutosFP *>(&form)) {
            // An empty std::function throws when called, so a search that the test did not
            // announce is reported here.
            ASSERT_TRUE(conduzPesquisa) << "search not expected";
            conduzPesquisa(*pesquisa);
        } else if (auto *pedido = qobject_cast<TFrmCadAutorizacao *>(&form)) {
            ASSERT_TRUE(conduzPedido);
            conduzPedido(*pedido);
        } else {
            ADD_FAILURE() << "unexpected form " << form.metaObject()->className();
        }
    }

    // The order over the sale screen, shown as its programme panel shows it.
    TFrmCadAutorizacao *abrePedido()
    {
        // The tests keep the result in a QPointer, which turns null once the form is deleted.
        auto *pedido = new TFrmCadAutorizacao(dm, *pdv, pdv.get());
        pedido->show();
        return pedido;
    }

    // An item typed into the order's Edit1 with ENTER.
    static void digitaItem(TFrmCadAutorizacao &pedido, const QString &texto)
    {
        pedido.Edit1->setFocus();
        QTest::keyClicks(pedido.Edit1, texto);
        QTest::keyClick(pedido.Edit1, Qt::Key_Return);
    }

    // Reads the work rows of this terminal alone, in the order they were entered; rows of another
    // terminal do not disturb the counts.
    std::vector<fb::Row> itensDoCaixa()
    {
        return db.query(QStringLiteral("SELECT CODIGOPRODUTO, QUANTIDADE, QUANTIDADEEMBALAGEM, QUANTIDADEDIARIA,"
                                       " VALORUNITARIO, VALORTOTAL FROM AUXVENDAS WHERE CAIXA = ? ORDER BY SEQUENCIAL"),
                        {std::int64_t(Caixa)});
    }

    // One entry for each dosage dialog, taken from the front, so they are queued in the order the
    // items will be typed.
    std::deque<DosagemFP> dosagens;
    std::function<void(TPesqProdutosFP &)> conduzPesquisa;
    // Has to be set when the order is opened through the sale screen; abrePedido shows the form
    // directly and does without it.
    std::function<void(TFrmCadAutorizacao &)> conduzPedido;
};

// Quantity "*" code, or a code, with its dosage: what is written and what is
// refused before anything is written.
TEST_F(PedidoFarmaciaPopular, ItemsAreWrittenWithTheirQuantityAndDosageOrRefusedBeforeAnyWrite)
{
    // The defaults let a case name just what it expects: a refused item leaves the product empty,
    // and then the quantity and total are not looked at.
    struct Caso
    {
        const char *nome;
        QString texto;
        std::vector<DosagemFP> dosagem = {}; // the dialog shown, answered so
        QString recusa = {};                 // a notice; empty: none
        QString painel = {};                 // on the message panel; empty: none
        QString produto = {};                // the row written; empty: none
        const char16_t *quantidade = u"0";
        const char16_t *valorTotal = u"0";
    };
    // The totals are quantity times price: 2 x 9,00 = 18,00 at the programme's price, and 1 x 5,00
    // for the product without one. The label's code is cut to 2200000 and sold as 1 x 3,10,
    // whatever its last digits say. Zero and below zero go to the message panel, while 2,5,1,
    // which is no number, gives a notice. The cases without a dosage are refused before that
    // dialog would open.
    const Caso casos[] = {
        {"quantity and code, the programme's price", QStringLiteral("2*") + Losartana, {{QStringLiteral("30"), QStringLiteral("2")}},
         {}, {}, Losartana, u"2", u"18,00"},
        {"a code alone, the sale price", Salbutamol, {{QStringLiteral("1"), QStringLiteral("1,5")}}, {}, {}, Salbutamol,
         u"1", u"5,00"},
        // Sent whole, as typed, and not as a weighed label: one unit at the product's price.
        {"a label's code by its seven characters", QStringLiteral("2200000012345"),
         {{QStringLiteral("10"), QStringLiteral("1")}}, {}, {}, QStringLiteral("2200000"), u"1", u"3,10"},
        {"zero", QStringLiteral("0*") + Losartana, {}, {}, QStringLiteral("Quantidade não pode ser menor ou igual a zero!!!")},
        {"below zero", QStringLiteral("-1*") + Losartana, {}, {}, QStringLiteral("Quantidade não pode ser menor ou igual a zero!!!")},
        {"no quantity", QStringLiteral("2,5,1*") + Losartana, {}, QStringLiteral("Quantidade Inválida!!!")},
        {"a daily quantity of zero", Losartana, {{QStringLiteral("30"), QStringLiteral("0")}},
         QStringLiteral("Quantidade diária inválida!!!")},
        {"the dosage closed without ENTER", Losartana, {{QStringLiteral("30"), QStringLiteral("2"), true}},
         QStringLiteral("Quantidade diária inválida!!!")},
        {"a package quantity of zero", Losartana, {{QStringLiteral("0"), QStringLiteral("2")}},
         QStringLiteral("Quantidade por embalagem inválida!!!")},
    };
    // Each case opens an order of its own, and its rows are gone before the next one starts, so a
    // row found belongs to the case at hand.
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        QPointer<TFrmCadAutorizacao> pedido = abrePedido();
        // Notices and panel messages pile up across the cases, so both lists are emptied before
        // the key that may add to them.
        mensagens.asked.clear();
        paineis.clear();
        dosagens.assign(c.dosagem.begin(), c.dosagem.end());
        digitaItem(*pedido, c.texto);
        // A dosage left in the queue means the item was accepted or refused without asking for it.
        EXPECT_TRUE(dosagens.empty()) << "the dosage was not asked";
        EXPECT_EQ(textos(), c.recusa.isEmpty() ? QStringList() : QStringList{c.recusa});
        EXPECT_EQ(paineis, c.painel.isEmpty() ? QStringList() : QStringList{c.painel});
        const std::vector<fb::Row> itens = itensDoCaixa();
        if (c.produto.isEmpty()) {
            EXPECT_TRUE(itens.empty());
            EXPECT_EQ(pedido->ContadorItem, 0);
        } else {
            ASSERT_EQ(itens.size(), 1u);
            const fb::Row &item = itens.front();
            EXPECT_EQ(item.string(QStringLiteral("CODIGOPRODUTO")), c.produto);
            EXPECT_EQ(item.quantity(QStringLiteral("QUANTIDADE")), Quantity::parse(c.quantidade));
            EXPECT_EQ(item.money(QStringLiteral("VALORTOTAL")), reais(c.valorTotal));
            // With one item the order's total equals that item's value.
            EXPECT_EQ(pedido->Label7->text(), QStringLiteral("R$ ") + reais(c.valorTotal).format(2));
            EXPECT_EQ(pedido->ContadorItem, 1);
            // An accepted item clears the field, ready for the next code.
            EXPECT_EQ(pedido->Edit1->text(), QString());
        }
        // Closing the order takes its work rows with it.
        pedido->close();
        EXPECT_TRUE(itensDoCaixa().empty());
        // Closed windows are deleted now and do not linger into the next case.
        test::deletePendingWindows();
    }
}

// A code that finds nothing opens the search with it; a product picked after
// "2*" keeps the 2; the search shows the programme's price.
TEST_F(PedidoFarmaciaPopular, AProductPickedInTheSearchKeepsTheQuantityTyped)
{
    QPointer<TFrmCadAutorizacao> pedido = abrePedido();
    QStringList procurados;
    // Leaves the search without choosing, after noting the text it was opened with: the part after
    // the star, without the 3.
    conduzPesquisa = [&](TPesqProdutosFP &pesquisa) {
        procurados << pesquisa.IB_IncSearch1->text();
        pesquisa.reject();
    };
    digitaItem(*pedido, QStringLiteral("3*LOSAR"));
    EXPECT_EQ(procurados, QStringList{QStringLiteral("LOSAR")});
    EXPECT_TRUE(itensDoCaixa().empty());

    std::map<QString, Money> valores;
    // Replaces the first handler. It lists all products to note their prices, then narrows the
    // list with lower-case letters and picks the row from the grid by ENTER.
    conduzPesquisa = [&](TPesqProdutosFP &pesquisa) {
        pesquisa.pesquisa(QString()); // every product
        // A product without a price would be noted as zero, which matches neither value expected
        // below.
        for (const fb::Row &linha : pesquisa.Q.linhas())
            valores[linha.string(QStringLiteral("CODIGO"))] = linha.money(QStringLiteral("VALOR")).value_or(Money());
        QTest::keyClicks(pesquisa.IB_IncSearch1, QStringLiteral("losar"));
        QTest::keyClick(pesquisa.IB_IncSearch1, Qt::Key_Return); // to the grid
        QTest::keyClick(pesquisa.IB_Grid1, Qt::Key_Return);      // chosen
    };
    QTest::keyClicks(pedido->Edit1, QStringLiteral("2*"));
    // F7 opens the search without ENTER having been pressed, so the 2* is still waiting in the
    // field.
    QTest::keyClick(pedido->Edit1, Qt::Key_F7);
    // Choosing a product just completes the text; the row is written later, on ENTER.
    EXPECT_EQ(pedido->Edit1->text(), QStringLiteral("2*") + Losartana);
    EXPECT_EQ(valores[Losartana], reais(u"9,00"));
    EXPECT_EQ(valores[Salbutamol], reais(u"5,00"));

    // Queued now because the next ENTER, and not the choice in the search, asks for the dosage.
    dosagens = {{QStringLiteral("30"), QStringLiteral("2")}};
    QTest::keyClick(pedido->Edit1, Qt::Key_Return);
    const std::vector<fb::Row> itens = itensDoCaixa();
    ASSERT_EQ(itens.size(), 1u);
    EXPECT_EQ(itens.front().quantity(QStringLiteral("QUANTIDADE")), Quantity::parse(u"2"));

    // F5 takes the row away after the question, and its value from the total.
    EXPECT_EQ(pedido->Label7->text(), QStringLiteral("R$ 18,00"));
    mensagens.asked.clear();
    // The first F5 asks and removes the single row; the second finds none and gives the other
    // notice instead of the question.
    QTest::keyClick(pedido->Edit1, Qt::Key_F5);
    QTest::keyClick(pedido->Edit1, Qt::Key_F5);
    EXPECT_EQ(textos(), (QStringList{QStringLiteral("Confirma a exclusão?"),
                                     QStringLiteral("Não existe nenhum produto a ser excluído!!!")}));
    EXPECT_TRUE(itensDoCaixa().empty());
    EXPECT_EQ(pedido->Label7->text(), QStringLiteral("R$ 0,00"));

    // Without a quantity the code replaces what was typed.
    conduzPesquisa = [&](TPesqProdutosFP &pesquisa) {
        pesquisa.pesquisa(Salbutamol);
        pesquisa.BitBtn1Click();
    };
    // There is no star in the text, so no quantity has to be kept and XYZ gives way to the code.
    QTest::keyClicks(pedido->Edit1, QStringLiteral("XYZ"));
    QTest::keyClick(pedido->Edit1, Qt::Key_F7);
    EXPECT_EQ(pedido->Edit1->text(), Salbutamol);
    pedido->close();
}

// The service's answer to an order of both medicines, with the request's status as its one
// variable. The marks are filled by number and not by position: %2, the request number, comes
// before %1 in the text. The amounts end in odd cents (8.29 and 0.57) so that a rounding slip
// would show.
QByteArray respostaPedidoFP(const QString &status)
{
    return QStringLiteral(
               "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
               "<soapenv:Envelope xmlns:soapenv=\"http://schemas.xmlsoap.org/soap/envelope/\"><soapenv:Body>"
               "<ns1:executarSolicitacaoResponse xmlns:ns1=\"http://servico.farmaciapopular.invalid/\">"
               "<executarSolicitacaoReturn>"
               "<arrMedicamentoDTO><MedicamentoDTO><coCodigoBarra>7896004703398</coCodigoBarra>"
               "<inAutorizacaoMedicamento>00SM AUTORIZADO</inAutorizacaoMedicamento>"
               "<qtAutorizada>60.0</qtAutorizada><qtPrescrita>2.0</qtPrescrita><qtSolicitada>60.0</qtSolicitada>"
               "<vlPrecoSubsidiadoMS>8.29</vlPrecoSubsidiadoMS>"
               "<vlPrecoSubsidiadoPaciente>0.57</vlPrecoSubsidiadoPaciente></MedicamentoDTO>"
               "<MedicamentoDTO><coCodigoBarra>7891058017392</coCodigoBarra>"
               "<inAutorizacaoMedicamento>12N NAO AUTORIZADO</inAutorizacaoMedicamento>"
               "<qtAutorizada>0</qtAutorizada><qtSolicitada>1.0</qtSolicitada>"
               "<vlPrecoSubsidiadoMS>1</vlPrecoSubsidiadoMS>"
               "<vlPrecoSubsidiadoPaciente>0.5</vlPrecoSubsidiadoPaciente></MedicamentoDTO></arrMedicamentoDTO>"
               "<coSolicitacaoFarmacia>%2</coSolicitacaoFarmacia>"
               "<descMensagemErro>Solicitacao autorizada</descMensagemErro>"
               "<inAutorizacaoSolicitacao>%1</inAutorizacaoSolicitacao>"
               "<noPessoa>JOSE DA SILVA</noPessoa><nuAutorizacao>1234567890123</nuAutorizacao>"
               "</executarSolicitacaoReturn></ns1:executarSolicitacaoResponse></soapenv:Body></soapenv:Envelope>")
        .arg(status, QStringLiteral("77"))
        .toUtf8();
}

// F12: the salesperson, the station code, the service's answer on the
// result panel, where only ENTER and ESC act; an authorisation ("01S" as
// "00S") records its "00SM" medicines and ENTER hands the request to the
// sale screen; a refusal records nothing and ENTER goes back to the order.
TEST_F(PedidoFarmaciaPopular, ThePreAuthorisationRecordsThe00SMMedicinesAndHandsTheRequestToTheSaleScreen)
{
    // The time is fixed because the answer on the panel is compared in full with a stored text.
    Clock::Fixed agora(QDateTime(QDate(2026, 3, 5), QTime(14, 30, 15)));
    // Keeps a proxy from the environment out of the way of the local server.
    qputenv("no_proxy", "*");
    qputenv("NO_PROXY", "*");
    QTemporaryDir certificados;
    const test::CertificadoTeste certificado = test::CertificadoTeste::cria(certificados.path(), QStringLiteral("fp"));
    test::ServidorHttps servidor(certificado, QStringLiteral("127.0.0.1"), 9443);
    ASSERT_GT(servidor.porta, 0);
    // The order finds the service through the program's ini file, so the address and the authority
    // file are written there before the form is opened.
    IniFile ini(pasta.path(DolveroIniName));
    ini.writeString(QStringLiteral("FARMACIAPOPULAR"), QStringLiteral("Namespace"),
                    QStringLiteral("http://servico.farmaciapopular.invalid/"));
    ini.writeString(QStringLiteral("FARMACIAPOPULAR"), QStringLiteral("ServidorProducao"), QStringLiteral("127.0.0.1"));
    ini.writeString(QStringLiteral("FARMACIAPOPULAR"), QStringLiteral("ArquivoCA"), certificado.certificado);
    // The client program prints its arguments as the station code.
    {
        // The script must be closed and executable before F12 runs it. Echoing its arguments makes
        // the station code in the request show exactly what the client was given.
        QFile programa(pasta.path(QStringLiteral("gbasmsb.exe")));
        ASSERT_TRUE(programa.open(QIODevice::WriteOnly));
        programa.write("#!/bin/sh\nfor a in \"$@\"; do printf '%s|' \"$a\"; done\nprintf '\\r\\n'\n");
        programa.close();
        programa.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    // Another terminal's work stays.
    item(OutroCaixa, 1, Losartana, QStringLiteral("LOSARTANA 50MG"), u"1", u"12,50");

    struct Caso
    {
        const char *status;
        bool autorizado;
    };
    // Both rounds share the sale screen and the database, so the lines below put back whatever the
    // authorised round changes before the refused one looks at it.
    for (const Caso c : {Caso{"01S", true}, Caso{"05N", false}}) {
        SCOPED_TRACE(c.status);
        servidor.responde(respostaPedidoFP(QString::fromLatin1(c.status)));
        // Forgets the earlier round's request, so that the count of one below holds in both.
        servidor.esquecePedidos();
        db.execute(QStringLiteral("DELETE FROM PREAUTORIZACAOFP"));
        pdv->Edit1->clear();
        pdv->AutorizacaoPrograma = false;
        pdv->Image3->hide();
        // Starts at 1 so that the 0 expected after an authorisation is known to have been written
        // by it.
        pdv->Image3->setProperty("Tag", 1);
        mensagens.asked.clear();
        int solicitacao = 0;
        QString memo;
        // Runs inside ChamaFormulario while the order is open. What the checks after the form has
        // closed need, the request number and the text on the panel, is copied out to the
        // variables above.
        conduzPedido = [&](TFrmCadAutorizacao &pedido) {
            // Two dosages, for the two items in the order they are typed: 30 a package and 2 a
            // day, then 1 and 1.
            dosagens = {{QStringLiteral("30"), QStringLiteral("2")}, {QStringLiteral("1"), QStringLiteral("1")}};
            digitaItem(pedido, QStringLiteral("2*") + Losartana);
            digitaItem(pedido, Salbutamol);
            // Just the digits are typed; the recorded row has the CPF with its punctuation.
            QTest::keyClicks(pedido.MaskEdit1, QStringLiteral("12345678909"));
            QTest::keyClicks(pedido.Edit2, QStringLiteral("12.345"));
            pedido.MaskEdit2->setText(QStringLiteral("02/03/2026"));
            // The whole exchange takes place within this key: the salesperson's dialog, the client
            // program, the request and the answer. When it returns, the panel must already be
            // showing.
            QTest::keyClick(pedido.Edit1, Qt::Key_F12);
            ASSERT_EQ(textos(), QStringList());
            ASSERT_TRUE(pedido.RespostaMostrada());
            solicitacao = pedido.Solicitacao;
            memo = pedido.Memo1->toPlainText();
            EXPECT_EQ(pedido.Autorizado(), c.autorizado);
            if (c.autorizado) {
                // Each medicine's values once, whatever its quantity or status.
                EXPECT_EQ(pedido.TotalGoverno, reais(u"9,29"));
                // 0,57 + 0,50 = 1,07, as 8,29 + 1,00 = 9,29 for the government: the medicine
                // refused with 12N counts too.
                EXPECT_EQ(pedido.TotalPaciente, reais(u"1,07"));
            }
            EXPECT_EQ(pedido.Memo1->palette().color(QPalette::Text),
                      c.autorizado ? QColor(Qt::darkGreen) : QColor(Qt::red));
            // The order's fields are locked while the answer is shown and come back if the user
            // returns to them.
            EXPECT_FALSE(pedido.MaskEdit1->isEnabled());

            // The request: the units asked, and the station code of the client program.
            ASSERT_EQ(servidor.pedidos().size(), 1u);
            const QByteArray corpo = servidor.pedidos().front().corpo;
            // The client gets the documents as bare digits, although the shop's CGC and the CRM
            // were entered with punctuation, followed by the state and the prescription date.
            EXPECT_TRUE(corpo.contains(">--solicitacao|12345678909|12345678000195|12345|SP|02/03/2026|<"))
                << corpo.toStdString();
            EXPECT_TRUE(corpo.contains(">farmacia01<") && corpo.contains(">98765432100<")
                        && corpo.contains(">senha-da-maria<"));

            // Only ENTER and ESC act on the answer.
            for (Qt::Key tecla : {Qt::Key_F2, Qt::Key_F5, Qt::Key_F12, Qt::Key_F7, Qt::Key_F4})
                QTest::keyClick(pedido.Memo1, tecla);
            EXPECT_EQ(pedido.Memo1->toPlainText(), memo);
            EXPECT_TRUE(pedido.RespostaMostrada());
            // Still one request: F12 on the panel does not send the order a second time. The two
            // items also remain, so F5 removed nothing.
            EXPECT_EQ(servidor.pedidos().size(), 1u);
            EXPECT_EQ(textos(), QStringList());
            EXPECT_EQ(itensDoCaixa().size(), 2u);

            // Tells whether ENTER has destroyed the form, which has to be known before it is
            // touched again.
            QPointer<TFrmCadAutorizacao> aberto(&pedido);
            QTest::keyClick(pedido.Memo1, Qt::Key_Return);
            // An authorised order is ending here, so the handler leaves it alone.
            if (c.autorizado)
                return; // ended with Ok
            // Back to the order, its items kept.
            ASSERT_FALSE(aberto.isNull());
            EXPECT_FALSE(pedido.RespostaMostrada());
            EXPECT_TRUE(pedido.MaskEdit1->isEnabled());
            EXPECT_EQ(pedido.Memo1->toPlainText(), QString());
            EXPECT_EQ(itensDoCaixa().size(), 2u);
            // After a refusal the order stays open, and Escape is what lets ChamaFormulario
            // return, with Cancel.
            QTest::keyClick(pedido.Edit1, Qt::Key_Escape);
        };
        // Returns once the order has closed; in the meantime the form is passed to conduz, which
        // runs the handler above.
        const ModalResult fim = pdv->ChamaFormulario(QStringLiteral("TFrmCadAutorizacao"), ModoFormulario::Modal);
        EXPECT_EQ(fim, c.autorizado ? ModalResult::Ok : ModalResult::Cancel);
        // Also proves that the handler got as far as the answer, since the number starts at zero.
        EXPECT_GT(solicitacao, 0);
        // The work rows go whether the order ended in an authorisation or not; from here on the
        // authorised medicines are found in PREAUTORIZACAOFP.
        EXPECT_TRUE(itensDoCaixa().empty());
        EXPECT_EQ(linhas(QStringLiteral("AUXVENDAS"), OutroCaixa), 1);

        const std::vector<fb::Row> registros = db.query(
            QStringLiteral("SELECT SOLICITACAO, AUTORIZACAO, CODIGOPRODUTO, DESCRICAO, CPFPACIENTE, NOMEPACIENTE, CRM,"
                           " ESTADOCRM, DATAPRESCRICAO, QUANTIDADE, QUANTIDADEDIARIA, QUANTIDADEINTEGRAL,"
                           " VALORUNITARIOGOVERNO, VALORUNITARIOPACIENTE, USUARIOVENDEDOR, SENHAVENDEDOR"
                           " FROM PREAUTORIZACAOFP"));
        // A refusal must leave the sale screen as it was set before the round, with no number,
        // flag or picture.
        if (!c.autorizado) {
            EXPECT_TRUE(registros.empty());
            EXPECT_EQ(pdv->Edit1->text(), QString());
            EXPECT_FALSE(pdv->AutorizacaoPrograma);
            EXPECT_TRUE(pdv->Image3->isHidden());
            continue;
        }
        // The number goes into the sale screen's field, so the sale can pick up the recorded
        // request by it.
        EXPECT_EQ(pdv->Edit1->text(), QString::number(solicitacao));
        EXPECT_TRUE(pdv->AutorizacaoPrograma);
        EXPECT_FALSE(pdv->Image3->isHidden());
        EXPECT_EQ(pdv->Image3->property("Tag").toInt(), 0);

        // Only the "00SM" medicine, its amounts to the cent.
        ASSERT_EQ(registros.size(), 1u);
        const fb::Row &r = registros.front();
        // The number kept is the one the order held while its answer was on the panel.
        EXPECT_EQ(r.integer(QStringLiteral("SOLICITACAO")), solicitacao);
        EXPECT_EQ(r.string(QStringLiteral("AUTORIZACAO")), QStringLiteral("1234567890123"));
        EXPECT_EQ(r.string(QStringLiteral("CODIGOPRODUTO")), Losartana);
        EXPECT_EQ(r.string(QStringLiteral("DESCRICAO")), QStringLiteral("LOSARTANA 50MG"));
        EXPECT_EQ(r.string(QStringLiteral("CPFPACIENTE")), QStringLiteral("123.456.789-09"));
        EXPECT_EQ(r.string(QStringLiteral("NOMEPACIENTE")), QStringLiteral("JOSE DA SILVA"));
        EXPECT_EQ(r.string(QStringLiteral("CRM")), QStringLiteral("12.345"));
        EXPECT_EQ(r.string(QStringLiteral("ESTADOCRM")), QStringLiteral("SP"));
        EXPECT_EQ(r.date(QStringLiteral("DATAPRESCRICAO")), QDate(2026, 3, 2));
        // Compared as the stored integer, which shows the four decimals: 2 packages x 30 units =
        // 60, held as 600000.
        EXPECT_EQ(fb::toNumeric(r[QStringLiteral("QUANTIDADE")])->value, 600000);
        EXPECT_EQ(fb::toNumeric(r[QStringLiteral("QUANTIDADEDIARIA")])->value, 20000);
        // The number of packages, 2, and not the units.
        EXPECT_EQ(fb::toNumeric(r[QStringLiteral("QUANTIDADEINTEGRAL")])->value, 20000);
        // The amount as the service gave it, neither multiplied by the 2 packages nor divided by
        // the 60 units.
        EXPECT_EQ(r.money(QStringLiteral("VALORUNITARIOGOVERNO")), reais(u"8,29"));
        EXPECT_EQ(r.money(QStringLiteral("VALORUNITARIOPACIENTE")), reais(u"0,57"));
        EXPECT_EQ(r.string(QStringLiteral("USUARIOVENDEDOR")), QStringLiteral("98765432100"));
        EXPECT_EQ(r.string(QStringLiteral("SENHAVENDEDOR")), QStringLiteral("senha-da-maria"));

        // The answer laid out like a receipt; each medicine's values count once in the totals.
        const QString esperado =
            QString::fromUtf8(test::readBytes(test::caminhoFonte(DOLVERO_PEDIDOFP_DADOS "/autorizacao_fp.txt")));
        // Split into lines so that the two texts are compared line by line, blank ones included.
        EXPECT_EQ(memo.split(QLatin1Char('\n')), esperado.split(QLatin1Char('\n')));
    }
}

} // namespace
} // namespace dolvero::pos
