// Page-2 ENTER of the sale screen: recording through the sale procedures,
// the receipt and the screen cleared for the next sale.

#include "common/relatorio/RelatorioTexto.h"
#include "common/janelas/ChamaFormulario.h"
#include "common/processo/Clock.h"
#include "common/janelas/CurrencyEdit.h"
#include "common/processo/Wait.h"
#include "pos/pagamentos/FormulariosPagamento.h"
#include "pos/venda/GravacaoVenda.h"
#include "pos/venda/ItemNaVenda.h"
#include "pos/venda/QuadroVenda.h"
#include "tests/pos/venda/TelaDeVenda.h"
#include "tests/support/TestFiles.h"
#include "tests/support/CaminhosTeste.h"

#include <QKeyEvent>
#include <QLabel>
#include <QTabWidget>

using namespace dolvero;
using namespace dolvero::pos;
using Q = QuadroVenda;

namespace {

// Shown when a form that the sale asks for is not registered; the salesperson test expects it
// before the sale goes on without that form.
const QString NaoDisponivel = QStringLiteral("Operação não disponível para este módulo!!!");
const QString Pergunta = QStringLiteral("Imprimir comprovante?");
const QString Sucesso = QStringLiteral("Operação realizada com sucesso !!!");

// The checkout of TelaDeVenda with a shop to sell from: three products, the
// shop's data for the receipt header and the receipt printed raw to a file.
class GravacaoDaVenda : public test::TelaDeVenda
{
protected:
    // The settings and products are written before any test opens the screen. Negative stock is
    // allowed here, so tests can sell more than there is and switch the block on later.
    GravacaoDaVenda()
    {
        db.execute(QStringLiteral("UPDATE PADRAO SET DESCONTO = 0, BLOQUEIAESTOQUENEGATIVO = 'N', NOME = ?, ENDERECO = ?,"
                                  " BAIRRO = ?, CIDADE = ?, ESTADO = ?, CGC = ?, INSCRICAOESTADUAL = ?, CCUSTOPDV = 4"),
                   {QStringLiteral("DROGARIA PAINEIRA"), QStringLiteral("RUA DAS ACACIAS, 120"), QStringLiteral("CENTRO"),
                    QStringLiteral("SÃO PAULO"), QStringLiteral("SP"), QStringLiteral("12.345.678/0001-90"),
                    QStringLiteral("123.456.789.110")});
        produto(Dipirona, QStringLiteral("DIPIRONA SÓDICA 500MG"), QStringLiteral("10 COMPRIMIDOS REVESTIDOS"), u"12,5", 20);
        produto(Amoxicilina, QStringLiteral("AMOXICILINA 500MG"), QStringLiteral("21 CAPS"), u"32,9", 5);
        produto(Paracetamol, QStringLiteral("PARACETAMOL 750MG"), QStringLiteral("20 CPR"), u"10", 8);
        // A second employee besides the session user, 501, so that a chosen salesperson can be
        // told from the default one.
        db.execute(QStringLiteral("INSERT INTO FUNCIONARIOS (CODIGO, NOME, PDV) VALUES (502, 'CARLA VENDEDORA', 'Y')"));
        DolveroConfig config(pasta.path());
        config.setImprimeComprovante(true);
        config.setImprimeMatricial(true);
        // The printer port is a file in the test's own folder, which lets the tests read back the
        // bytes that were printed.
        config.setPortaMatricial(porta());
    }

    static inline const QString Dipirona = QStringLiteral("7891000100103");
    static inline const QString Amoxicilina = QStringLiteral("7896422507462");
    static inline const QString Paracetamol = QStringLiteral("7891058017392");

    void produto(const QString &codigo, const QString &nome, const QString &apresentacao, const char16_t *preco, int estoque)
    {
        // The price goes through reais() and fb::toValue, so "12,5" with its comma reaches the
        // database as an exact amount and not as text.
        db.execute(QStringLiteral("INSERT INTO PRODUTOS (CODIGO, PRODUTO, APRESENTACAO, UNIDADE, PRECOVENDA, ESTOQUEATUAL)"
                                  " VALUES (?, ?, ?, 'UN', ?, ?)"),
                   {codigo, nome, apresentacao, fb::toValue(reais(preco)), std::int64_t(estoque)});
    }

    // Nothing creates this file beforehand. The refusal tests rely on that: if it exists, a
    // receipt was printed.
    QString porta() const { return pasta.path(QStringLiteral("comprovante.prn")); }

    // An item of the sale through the item procedure, as the sale screen writes it.
    void vende(const QString &codigo, const char16_t *quantidade, const char16_t *descontoItem = nullptr)
    {
        ItemNaVenda item;
        item.codigoProduto = codigo;
        item.quantidade = Quantity::parse(quantidade).value();
        // The sale type is read from Label8, so a test of a credit sale has to set that label
        // before it calls this helper.
        item.tipoVenda = pdv->Label8->text() == TPDV::VendaAVista ? 1 : 2;
        item.caixa = Caixa;
        // The item takes the current number and the counter then moves on: the first item of a
        // sale is 1 and leaves the counter at 2.
        item.item = pdv->ContadorItem++;
        if (descontoItem)
            item.descontoItem = reais(descontoItem);
        ASSERT_TRUE(CadastraItemNaVenda(dm, pdv->ProcCadastraItem, item));
        // The item did not pass through the entry field, so the total and the list have to be
        // brought up to date here.
        somaItens();
    }

    // An item typed into the entry field and registered by ENTER, as the operator does.
    void digitaItem(const QString &texto)
    {
        // Keys go to the widget itself, so the focus is put there first, as it would be for the
        // operator.
        pdv->Edit1->setFocus();
        QTest::keyClicks(pdv->Edit1, texto);
        QTest::keyClick(pdv->Edit1, Qt::Key_Return);
    }

    // The sale-level discount row, as F11 writes it.
    void descontoDaVenda(const char16_t *valor)
    {
        // The sign tells a discount from a surcharge: a discount of 5 is stored as -5, and the row
        // then lowers the sum of VALORTOTAL.
        pdv->ValorAcrescimoDesconto = -reais(valor);
        // Here the counter moves before the row is written, unlike in vende, so the row carries
        // the new number.
        ++pdv->ContadorItem;
        ASSERT_TRUE(pdv->CadastraAcrescimoDesconto(pdv->ContadorItem));
        somaItens();
    }

    void somaItens()
    {
        // The total is added up from the work rows and not kept as a running sum, so a discount
        // row counts with its negative value. COALESCE turns the NULL sum of an empty table into
        // 0, since the result is dereferenced without a check.
        pdv->TotalVenda = *db.query(QStringLiteral("SELECT COALESCE(SUM(VALORTOTAL), 0) AS T FROM AUXVENDAS WHERE CAIXA = ?"),
                                    {std::int64_t(Caixa)})
                               .front()
                               .money(QStringLiteral("T"));
        // Reloads the data module's view of the same rows; without it the item list and the
        // database would differ.
        dm.TBAuxVendas.atualiza();
    }

    // F12, the cash typed in, ENTER to leave the field, ENTER to confirm.
    void paga(const char16_t *dinheiro)
    {
        tecla(Qt::Key_F12);
        ASSERT_TRUE(pdv->paginaMostrada(TPDV::PaginaPagamento));
        // Selected so that the typed amount replaces what the field shows.
        pdv->hhfCurrencyEdit1->selectAll();
        QTest::keyClicks(pdv->hhfCurrencyEdit1, QString::fromUtf16(dinheiro));
        tecla(Qt::Key_Return);
        tecla(Qt::Key_Return);
        ASSERT_TRUE(pdv->paginaMostrada(TPDV::PaginaFinal));
        // Label31 marks a sale waiting for its last ENTER. After a refusal it is hidden and a
        // further ENTER does nothing, so the tests that record depend on it being visible here.
        ASSERT_TRUE(pdv->Label31->isVisible());
    }

    // Page 1 of a receipt, as the receipts form leaves it, then its ENTER.
    void recebe(const QString &tipo, const char16_t *devido, const char16_t *dinheiro)
    {
        pdv->Label8->setText(tipo);
        pdv->Label6->setText(QStringLiteral("12 - MARIA DA SILVA"));
        pdv->ValorRecebimento = reais(devido);
        // Raised just for this page change and dropped before the ENTER, so that the later move to
        // the last page is the screen's own doing.
        pdv->PermiteTrocaPagina = true;
        pdv->PageControl1->setCurrentIndex(TPDV::PaginaPagamento);
        pdv->PermiteTrocaPagina = false;
        pdv->hhfCurrencyEdit1->setValue(reais(dinheiro));
        // With the focus on the page control and not on the money field, a single ENTER is enough;
        // paga needs a first one to leave the field.
        pdv->PageControl1->setFocus();
        tecla(Qt::Key_Return);
        ASSERT_TRUE(pdv->paginaMostrada(TPDV::PaginaFinal));
    }

    // A credit sale up to page 2: the instalments form ends with OK.
    void aPrazoAteOFinal()
    {
        // A plain dialog takes the place of the instalments form. The lambda below gives the only
        // things the sale needs from it, the number of instalments and an OK result.
        RegistroFormularios::registra(QStringLiteral("TFormaPagamento"), [](QWidget *dono) { return new QDialog(dono); });
        outroFormulario = [this](QDialog &form) {
            pdv->ParcelasVenda = 3;
            endModal(form, ModalResult::Ok);
        };
        tecla(Qt::Key_F12);
        // The registry is shared by the whole program, so the plain dialog is taken out and the
        // real forms are registered again; otherwise later tests would open the wrong form.
        RegistroFormularios::retira(QStringLiteral("TFormaPagamento"));
        RegistraFormulariosPagamento(); // the program's own again
        // Cleared so that another form opened later in the test is not answered as if it were the
        // instalments.
        outroFormulario = nullptr;
        ASSERT_TRUE(pdv->paginaMostrada(TPDV::PaginaFinal));
    }

    void clienteMaria()
    {
        // The agreement is inserted before the customer who refers to it. Its code, 3, is the
        // CONVENIO expected in the credit sale's echo.
        db.execute(QStringLiteral("INSERT INTO CONVENIOS (CODIGO, NOME) VALUES (3, 'PREFEITURA')"));
        db.execute(QStringLiteral("INSERT INTO CLIENTES (CODIGO, NOME, CONVENIOS, MATRICULA) VALUES (12, 'MARIA DA SILVA', 3, '4471')"));
    }

    // Replaces a procedure's body (same parameters) by one of the test's.
    void corpo(const QString &procedimento, const QString &parametros, const QString &corpo)
    {
        // CREATE OR ALTER replaces the whole declaration, which is why the parameters have to be
        // given again. The three texts are filled in by one call to arg, so a percent sign inside
        // a body is not taken for a placeholder.
        db.executeImmediate(QStringLiteral("CREATE OR ALTER PROCEDURE %1 (%2) AS %3").arg(procedimento, parametros, corpo));
    }

    // The procedure refuses with its parameters as the message.
    void ecoaParametros(const QString &procedimento, const QString &parametros, const QString &texto)
    {
        // The exception has to exist before a procedure body can name it, and the procedure is
        // then granted its use. Raising it undoes the procedure's work, so the only trace of the
        // call is the message with the parameters.
        db.executeImmediate(QStringLiteral("CREATE OR ALTER EXCEPTION E_TESTE_PARAMETROS 'parametros'"));
        corpo(procedimento, parametros, QStringLiteral("BEGIN EXCEPTION E_TESTE_PARAMETROS %1; END").arg(texto));
        db.executeImmediate(QStringLiteral("GRANT USAGE ON EXCEPTION E_TESTE_PARAMETROS TO PROCEDURE %1").arg(procedimento));
    }

    // Shared by the test that empties this procedure and the one that echoes its parameters, so
    // both declare the same names, types and order.
    static inline const QString ParametrosPrazo = QStringLiteral(
        "CODIGOVENDA INTEGER, PREVENDA INTEGER, DATAMOVIMENTO DATE, CAIXA INTEGER, CODIGOCLIENTE INTEGER,"
        " NOMECLIENTE VARCHAR(60), DOCUMENTOCLIENTE VARCHAR(18), ENTRADA NUMERIC(15,2), NUMEROPARCELAS INTEGER,"
        " CODIGOATENDENTE INTEGER, CLASSECOBRANCA INTEGER, CONVENIO INTEGER, VALORDINHEIRO NUMERIC(15,2),"
        " FARMACIAPOPULAR CHAR(1), SOLICITACAO INTEGER, NUMEROSERIE VARCHAR(20), NUMEROCOO INTEGER, CONTADOR INTEGER,"
        " IDSESSAO INTEGER, NOMEENTREGA VARCHAR(60), TELEFONEENTREGA VARCHAR(20), ENDERECOENTREGA VARCHAR(70),"
        " BAIRROENTREGA VARCHAR(40), CIDADEENTREGA VARCHAR(60), SETORENTREGA INTEGER, TROCOPARAENTREGA NUMERIC(15,2),"
        " PBM VARCHAR(20)");
    static inline const QString ParametrosBaixa = QStringLiteral(
        "DATAMOVIMENTO DATE, NUMEROSERIE VARCHAR(20), CAIXA INTEGER, CODIGOCLIENTE INTEGER, VALORPAGO NUMERIC(15,2),"
        " MULTAMANUAL NUMERIC(15,2), VALORDINHEIRO NUMERIC(15,2), SELETIVO CHAR(1), NUMEROCOO INTEGER,"
        " CONTADOR INTEGER, IDSESSAO INTEGER");
    static inline const QString ParametrosConvenio = QStringLiteral(
        "DATAMOVIMENTO DATE, NUMEROSERIE VARCHAR(20), REMESSA INTEGER, VALORDINHEIRO NUMERIC(15,2), CAIXA INTEGER,"
        " NUMEROCOO INTEGER, CONTADOR INTEGER, IDSESSAO INTEGER, RECEBIMENTORETAGUARDA CHAR(1)");

    std::int64_t conta(const QString &sql)
    {
        // The statement must name its count N. COUNT gives a row and a value even for an empty
        // table, so the dereference holds.
        return *db.query(sql).front().integer(QStringLiteral("N"));
    }
    std::int64_t vendasGravadas() { return conta(QStringLiteral("SELECT COUNT(*) AS N FROM VENDAS")); }
    std::int64_t linhasDeCaixa() { return conta(QStringLiteral("SELECT COUNT(*) AS N FROM CAIXA")); }
    Money estoque(const QString &codigo)
    {
        // The product must exist, as the first row is taken without a check. Stock is returned as
        // Money only so that it can be compared with reais().
        return *db.query(QStringLiteral("SELECT ESTOQUEATUAL FROM PRODUTOS WHERE CODIGO = ?"), {codigo})
                    .front()
                    .money(QStringLiteral("ESTOQUEATUAL"));
    }

    // The lines the receipt printer got (Latin-1, each ended by a line feed).
    QStringList impresso() const
    {
        // In Latin-1 an accented letter is one byte, so a line's length in characters is its
        // printed width. After the final line feed the split leaves one empty entry.
        return QString::fromLatin1(test::readBytes(porta())).split(u'\n');
    }

    // Answers to "Imprimir comprovante?": this many Yes, then No.
    int impressoes = 1;
    // Records each message in the list that textos() reads. Messages other than the receipt
    // question get their first button, and forms still go to the base class's driver. With
    // impressoes at 1 the question is answered Yes, then No, which leaves the counter at -1; a
    // test that sells twice must set it again.
    DialogHost::ScopedAnswers respostasDaGravacao{[this](const MessageRequest &m) {
                                                      mensagens.asked.push_back(m);
                                                      if (m.text == Pergunta)
                                                          return impressoes-- > 0 ? ModalResult::Yes : ModalResult::No;
                                                      return m.buttons.front();
                                                  },
                                                  driver()};
    // This clock gives the day printed on receipts. The DATA of a recorded sale is the server's
    // own date, so the tests compare that column with CURRENT_DATE and not with this day.
    Clock::Fixed relogio{QDateTime(QDate(2024, 5, 15), QTime(14, 30))};
    // Keeps the lengths of the waits asked for, which the receipt test reads back through
    // pauses().
    Wait::Instant pausas;
};

TEST_F(GravacaoDaVenda, ACashSaleByKeysIsRecordedOnceWithItsTillRowAndStockThenTheScreenIsIdle)
{
    abreTela();
    iniciaVenda();
    Q q(pasta.path());
    // A customer number of -1 must be recorded as 0. The blanks around the name and the
    // punctuation of the document are there to be removed as well.
    q.grava(Q::NumeroCliente, -1);
    q.grava(Q::NomeCliente, QStringLiteral("  JOSÉ DA SILVA  "));
    q.grava(Q::DocCliente, QStringLiteral("123.456.789-09"));
    q.grava(Q::NomeEntrega, QStringLiteral("JOSÉ DA SILVA"));
    q.grava(Q::TelefoneEntrega, QStringLiteral("(11) 5555-1234"));
    q.grava(Q::EnderecoEntrega, QStringLiteral("RUA DAS FLORES, 10"));
    q.grava(Q::TrocoEntrega, reais(u"50"));
    digitaItem(Paracetamol);
    ASSERT_EQ(pdv->TotalVenda, reais(u"10"));
    paga(u"50,00");
    EXPECT_EQ(pdv->Label20->text(), QStringLiteral("R$ 40,00"));

    // ENTER twice in a row: the second one is dropped, not taken as the
    // start of another sale.
    for (int vez = 0; vez < 2; ++vez)
        QCoreApplication::postEvent(pdv.get(), new QKeyEvent(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier));
    // Both ENTERs are already queued when the events are processed, so the second one is waiting
    // while the first is still recording. Sent one at a time, they would not test this.
    QCoreApplication::processEvents();

    // One Yes and one No to the question, then the success message, once: a second recording would
    // have lengthened this list.
    EXPECT_EQ(textos(), (QStringList{Pergunta, Pergunta, Sucesso}));
    const std::vector<fb::Row> vendas = db.query(QStringLiteral(
        "SELECT VENDA, CODIGOPRODUTO, QUANTIDADE, PRECOTOTAL, CODIGOCLIENTE, NOMECLIENTE, DOCUMENTOCLIENTE, ATENDENTE,"
        " NATUREZA, NUMEROSERIE, NUMEROCOO, TERMINAL, IDSESSAO, DATA, CURRENT_DATE AS HOJE FROM VENDAS"));
    // Stops here if the sale was recorded twice or not at all, since the first row is used below
    // without a check.
    ASSERT_EQ(vendas.size(), 1u);
    const fb::Row &v = vendas[0];
    EXPECT_EQ(v.string(QStringLiteral("CODIGOPRODUTO")), Paracetamol);
    EXPECT_EQ(v.money(QStringLiteral("PRECOTOTAL")), reais(u"10"));
    EXPECT_EQ(v.integer(QStringLiteral("CODIGOCLIENTE")), 0); // -1 on the blackboard
    EXPECT_EQ(v.string(QStringLiteral("NOMECLIENTE")), QStringLiteral("JOSÉ DA SILVA"));
    EXPECT_EQ(v.string(QStringLiteral("DOCUMENTOCLIENTE")), QStringLiteral("12345678909"));
    EXPECT_EQ(v.integer(QStringLiteral("ATENDENTE")), 501); // the session user
    EXPECT_EQ(v.string(QStringLiteral("NATUREZA")), QStringLiteral("Vista"));
    EXPECT_EQ(v.string(QStringLiteral("NUMEROSERIE")), QStringLiteral("NAOFISCAL"));
    EXPECT_EQ(v.integer(QStringLiteral("TERMINAL")), Caixa);
    EXPECT_EQ(v.integer(QStringLiteral("IDSESSAO")), 1);
    EXPECT_EQ(v.date(QStringLiteral("DATA")), v.date(QStringLiteral("HOJE")));

    const std::vector<fb::Row> caixa = db.query(
        QStringLiteral("SELECT CODIGOVENDA, DINHEIRO, TROCO, TOTAL, NUMEROCOO, TERMINAL, IDSESSAO FROM CAIXA"));
    ASSERT_EQ(caixa.size(), 1u);
    // The till row has to point to the same sale and carry the same NUMEROCOO as the sale row, or
    // the two could not be matched later.
    EXPECT_EQ(caixa[0].integer(QStringLiteral("CODIGOVENDA")), v.integer(QStringLiteral("VENDA")));
    EXPECT_EQ(caixa[0].integer(QStringLiteral("NUMEROCOO")), v.integer(QStringLiteral("NUMEROCOO")));
    EXPECT_EQ(caixa[0].money(QStringLiteral("DINHEIRO")), reais(u"50"));
    // 50,00 in cash for a sale of 10,00 leaves 40,00 of change.
    EXPECT_EQ(caixa[0].money(QStringLiteral("TROCO")), reais(u"40"));
    EXPECT_EQ(caixa[0].money(QStringLiteral("TOTAL")), reais(u"10"));
    EXPECT_EQ(caixa[0].integer(QStringLiteral("IDSESSAO")), 1);
    // One unit sold out of the 8 the fixture put in stock.
    EXPECT_EQ(estoque(Paracetamol), reais(u"7"));
    const std::vector<fb::Row> entrega = db.query(
        QStringLiteral("SELECT CODIGOVENDA, NOME, TELEFONE, ENDERECO, TROCOPARA FROM ENTREGAS"));
    ASSERT_EQ(entrega.size(), 1u);
    EXPECT_EQ(entrega[0].integer(QStringLiteral("CODIGOVENDA")), v.integer(QStringLiteral("VENDA")));
    EXPECT_EQ(entrega[0].string(QStringLiteral("ENDERECO")), QStringLiteral("RUA DAS FLORES, 10"));
    EXPECT_EQ(entrega[0].money(QStringLiteral("TROCOPARA")), reais(u"50"));

    // The terminal's work rows and the blackboard are clear, the screen idle.
    for (const char *tabela : {"AUXVENDAS", "AUXCHEQUES", "AUXCARTAO", "AUXPARCELAMENTO"})
        EXPECT_EQ(linhas(QLatin1String(tabela), Caixa), 0) << tabela;
    // Each default passed to le differs from the value expected, so a blackboard that lost its
    // entries would fail too: they must be there and empty.
    EXPECT_EQ(q.le(Q::NumeroCliente, -1), 0);
    EXPECT_EQ(q.le(Q::NomeCliente, QStringLiteral("?")), QString());
    EXPECT_EQ(q.le(Q::NomeEntrega, QStringLiteral("?")), QString());
    EXPECT_EQ(q.le(Q::TrocoEntrega, reais(u"1")), Money());
    EXPECT_TRUE(pdv->Panel13->isVisible());
    EXPECT_EQ(pdv->PageControl1->currentIndex(), TPDV::PaginaItens);
    EXPECT_TRUE(pdv->Label31->isHidden());
    EXPECT_EQ(pdv->ContadorItem, 1);
    EXPECT_EQ(pdv->TotalVenda, Money());
    EXPECT_EQ(pdv->hhfCurrencyEdit1->value(), Money());
    for (QLabel *valor : {pdv->Label11, pdv->Label17, pdv->Label18, pdv->Label20, pdv->Label27})
        EXPECT_EQ(valor->text(), QStringLiteral("R$ 0,00")) << valor->objectName().toStdString();
    EXPECT_EQ(dm.TBAuxVendas.quantidade(), 0);

    // The receipt went raw to the port: no saving on this sale, the delivery
    // block without the change lines, then the paper fed.
    const QStringList linhasImpressas = impresso();
    // The receipt is 48 columns wide: 13 blanks, 22 characters of text and 13 blanks again.
    EXPECT_TRUE(linhasImpressas.contains(QStringLiteral("             NAO E DOCUMENTO FISCAL             ")));
    EXPECT_TRUE(linhasImpressas.contains(QStringLiteral("VENDEDOR(A): 501 - BRUNO CAIXA").leftJustified(48)));
    const qsizetype bloco = linhasImpressas.indexOf(QStringLiteral("ENTREGAR PARA:"));
    // Guards the slice below, which needs a real starting position.
    ASSERT_GE(bloco, 0);
    // Heading, name, telephone, address and a rule, in that order and with nothing between them,
    // although a change amount of 50 was set for this delivery.
    EXPECT_EQ(linhasImpressas.mid(bloco, 5),
              (QStringList{QStringLiteral("ENTREGAR PARA:"), QStringLiteral("JOSÉ DA SILVA"), QStringLiteral("(11) 5555-1234"),
                           QStringLiteral("RUA DAS FLORES, 10"), QString(48, u'-')}));
    for (const QString &linha : linhasImpressas) {
        EXPECT_FALSE(linha.contains(QStringLiteral("ECONOMIZOU"))) << linha.toStdString();
        EXPECT_FALSE(linha.contains(QStringLiteral("TROCO"))) << linha.toStdString();
    }
    // Seven bare line feeds after the last text line move the paper on, so a change in the feed
    // shows here.
    EXPECT_TRUE(test::readBytes(porta()).endsWith(QByteArray(" \n") + QByteArray(7, '\n')));
}

TEST_F(GravacaoDaVenda, TheReceiptOfASaleWithItemAndSaleDiscountsIsPrintedAsTheFixtureEachTimeAsked)
{
    // Two copies are accepted and the third question is refused, which gives the three questions
    // expected below.
    impressoes = 2;
    abreTela();
    iniciaVenda();
    vende(Dipirona, u"2", u"2");
    vende(Amoxicilina, u"1");
    descontoDaVenda(u"5");
    // 2 x 12,50 = 25,00, less 2,00 on the item, is 23,00; with 32,90 that makes 55,90, and the
    // sale discount of 5,00 brings it to 50,90. The item discount is thus taken once from the row
    // and not from each unit.
    ASSERT_EQ(pdv->TotalVenda, reais(u"50,9"));
    paga(u"60,00");
    EXPECT_EQ(pdv->Label20->text(), QStringLiteral("R$ 9,10"));

    tecla(Qt::Key_Return);

    EXPECT_EQ(textos(), (QStringList{Pergunta, Pergunta, Pergunta, Sucesso}));
    EXPECT_EQ(pausas.pauses(), (std::vector<int>{100, 100})); // two copies, each waited for
    // Compared byte for byte, so blanks, accents and line ends count as well as the words.
    EXPECT_EQ(test::readBytes(porta()),
              test::readBytes(test::caminhoFonte(DOLVERO_COMPROVANTES "/comprovante_venda_vista.txt")));
    EXPECT_EQ(vendasGravadas(), 3); // the discount row is recorded with the items
}

TEST_F(GravacaoDaVenda, ARefusedSaleWritesNothingAndKeepsItsItemsOnTheLastPage)
{
    struct Caso
    {
        const char *nome;
        QString preparo;  // run after the screen opened
        QString mensagem; // the database's text
    };
    // Both refusals come from the database during the recording and not from the screen, which has
    // accepted the items and the payment by then.
    const Caso casos[] = {
        {"sessao fechada", QStringLiteral("UPDATE SESSAOCAIXA SET FECHAMENTO = CURRENT_TIMESTAMP"),
         QStringLiteral("Não existe sessão de caixa aberta neste terminal!!!")},
        {"estoque", QStringLiteral("UPDATE PADRAO SET BLOQUEIAESTOQUENEGATIVO = 'Y'"),
         QStringLiteral("Quantidade ultrapassa o estoque do produto 7891058017392. Estoque: 8.000!!!")},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        // Closes the previous case's screen by hand, because all cases run inside one test. The
        // first turn calls it before any screen is open.
        TearDown();
        mensagens.asked.clear();
        // Reopens the session that the first case closed; without this the second case would be
        // refused for the wrong reason.
        db.execute(QStringLiteral("UPDATE SESSAOCAIXA SET FECHAMENTO = NULL"));
        dm.TBSessaoCaixa.fecha(); // the data module outlives the screens of this test
        db.execute(QStringLiteral("UPDATE PADRAO SET BLOQUEIAESTOQUENEGATIVO = 'N'"));
        abreTela();
        iniciaVenda();
        // 9 units against a stock of 8 go in while the block on negative stock is off. The
        // preparation below switches it on, so the stock refusal comes only at the recording. In
        // the closed session case the block stays off and the excess plays no part.
        vende(Paracetamol, u"9");
        db.execute(c.preparo);
        paga(u"90,00");

        tecla(Qt::Key_Return);

        // Exactly one message: after a refusal neither the receipt question nor the success text
        // may follow.
        ASSERT_EQ(mensagens.asked.size(), 1u) << textos().join(u'|').toStdString();
        // The procedure's own text, without the status lines around it.
        EXPECT_EQ(mensagens.asked[0].text, c.mensagem);
        EXPECT_EQ(vendasGravadas(), 0);
        EXPECT_EQ(linhasDeCaixa(), 0);
        EXPECT_EQ(estoque(Paracetamol), reais(u"8"));
        // The work row stays, so the operator does not have to enter the sale again.
        EXPECT_EQ(linhas(QStringLiteral("AUXVENDAS"), Caixa), 1);
        EXPECT_EQ(dm.TBAuxVendas.quantidade(), 1);
        EXPECT_TRUE(pdv->paginaMostrada(TPDV::PaginaFinal));
        EXPECT_TRUE(pdv->Label31->isHidden());
        EXPECT_EQ(pdv->TotalVenda, reais(u"90"));
        EXPECT_FALSE(QFile::exists(porta()));

        tecla(Qt::Key_Return); // the bar is gone: nothing more happens
        EXPECT_EQ(mensagens.asked.size(), 1u);
        // Escape still leads back to the payment, so the sale can be corrected from there.
        tecla(Qt::Key_Escape);
        EXPECT_TRUE(pdv->paginaMostrada(TPDV::PaginaPagamento));
    }
}

TEST_F(GravacaoDaVenda, ASaleWithoutWorkRowsIsNotRecordedButCancelled)
{
    abreTela();
    iniciaVenda();
    // The total is set by hand with no row in AUXVENDAS, so the screen lets the payment through
    // and the lack of rows is met only at the recording.
    pdv->TotalVenda = reais(u"10"); // the rows went (another program cleared them)
    paga(u"10,00");

    tecla(Qt::Key_Return);

    // Here the text goes to the panel and not to a message box, so the list of messages stays
    // empty.
    EXPECT_EQ(paineis, QStringList{QStringLiteral("Falha ao gravar dados!!! Repita esta venda!!!")});
    EXPECT_TRUE(mensagens.asked.empty()) << textos().join(u'|').toStdString();
    EXPECT_EQ(vendasGravadas(), 0);
    EXPECT_TRUE(pdv->Panel13->isVisible()); // ESC twice: the sale cancelled
    EXPECT_EQ(pdv->TotalVenda, Money());
}

TEST_F(GravacaoDaVenda, OfflineTheProgramEndsAfterTheSaleWhenTheServerAnswersAgain)
{
    // Written before the screen opens; the address in the ping expected below must be this one.
    DolveroConfig(pasta.path()).writeString(QStringLiteral("Servidor"), QStringLiteral("192.168.0.5"));
    for (bool responde : {false, true}) {
        SCOPED_TRACE(responde);
        TearDown();
        paineis.clear();
        abreTela();
        iniciaVenda();
        vende(Paracetamol, u"1");
        paga(u"10,00");
        // Set only after the payment, so the opening of the screen and the sale itself run as
        // usual and only the step after the recording sees the offline mode. It is switched off
        // again before the next turn opens a screen.
        dm.ModoOffline = true;
        // Cleared just before the ENTER, so the calls compared below are those of this recording
        // alone.
        pinger.calls.clear();
        pinger.answers = responde;

        tecla(Qt::Key_Return);
        dm.ModoOffline = false;

        // One attempt for each sale, whether or not the server answers.
        EXPECT_EQ(pinger.calls, (std::vector<std::pair<QString, int>>{{QStringLiteral("192.168.0.5"), 5000}}));
        EXPECT_FALSE(pdv->Panel13->isHidden());
        // The screen closes only when the server answered; otherwise it stays, ready for the next
        // sale.
        EXPECT_EQ(pdv->isVisible(), !responde);
        EXPECT_EQ(paineis, responde ? QStringList{QStringLiteral("A conexão com o servidor foi restabelecida!!! O sistema "
                                                                 "deverá ser reiniciado!!!")}
                                    : QStringList{});
    }
}

TEST_F(GravacaoDaVenda, ASaleWhoseRecordedRowsDisagreeIsRolledBackWithoutAskingToRepeatIt)
{
    struct Caso
    {
        const char *nome;
        QString tipo;
        std::function<void()> preparo;
    };
    // Both changes let the procedure finish without an error, so only a comparison after it can
    // notice the difference. In the first case the trigger makes the recorded row 11,00 against
    // 10,00 in the work row; in the second the emptied procedure writes nothing.
    const Caso casos[] = {
        // The recorded rows come to more than the work rows.
        {"linhas diferentes", TPDV::VendaAVista,
         [this] {
             db.executeImmediate(QStringLiteral("CREATE OR ALTER TRIGGER TRG_TESTE_VENDAS FOR VENDAS BEFORE INSERT AS "
                                                "BEGIN NEW.PRECOTOTAL = NEW.PRECOTOTAL + 1; END"));
         }},
        // A credit sale recorded without its rows and instalments.
        {"a prazo sem linhas", TPDV::VendaAPrazo,
         [this] { corpo(QStringLiteral("PROC_EXECVENDAPRAZO"), ParametrosPrazo, QStringLiteral("BEGIN END")); }},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        TearDown();
        mensagens.asked.clear();
        c.preparo();
        abreTela();
        iniciaVenda();
        // Set before vende, which takes the type of the item from this label.
        pdv->Label8->setText(c.tipo);
        vende(Paracetamol, u"1");
        if (c.tipo == TPDV::VendaAVista)
            paga(u"10,00");
        else
            aPrazoAteOFinal();

        tecla(Qt::Key_Return);

        EXPECT_EQ(textos(), QStringList{GravacaoVenda::Inconsistencia});
        // The procedure did write rows in the first case, so the zeros here and the unchanged
        // stock of 8 show that the whole transaction was undone.
        EXPECT_EQ(vendasGravadas(), 0);
        EXPECT_EQ(linhasDeCaixa(), 0);
        EXPECT_EQ(estoque(Paracetamol), reais(u"8"));
        EXPECT_EQ(linhas(QStringLiteral("AUXVENDAS"), Caixa), 1);
        EXPECT_EQ(dm.TBAuxVendas.quantidade(), 1);
        EXPECT_TRUE(paineis.isEmpty()); // no "repeat this sale" on the panel
        EXPECT_TRUE(pdv->paginaMostrada(TPDV::PaginaFinal));
        EXPECT_EQ(pdv->TotalVenda, reais(u"10"));
        EXPECT_FALSE(QFile::exists(porta()));
        // Leaves the trigger inactive and empty, so the next case does not add 1 to its rows.
        // CREATE OR ALTER also works in the second case, where the trigger is already inactive.
        db.executeImmediate(QStringLiteral("CREATE OR ALTER TRIGGER TRG_TESTE_VENDAS FOR VENDAS INACTIVE BEFORE INSERT AS "
                                           "BEGIN END"));
    }
}

TEST_F(GravacaoDaVenda, CreditSaleAndReceiptsShowTheProcedureRefusalAndChangeNothing)
{
    // The customer exists but no case chooses her, so the refusals come from the missing choice
    // and not from an empty table.
    clienteMaria();
    struct Caso
    {
        const char *nome;
        QString tipo;
        QString mensagem;
    };
    const Caso casos[] = {
        // No customer was chosen for the credit sale.
        {"a prazo", TPDV::VendaAPrazo, QStringLiteral("Selecione o cliente da venda a prazo!!!")},
        // No customer with debt, no remittance.
        {"recebimento", TPDV::Recebimento, QStringLiteral("Não há compra para ser recebida!!!")},
        {"convenio", TPDV::Convenio, QStringLiteral("A remessa 0 não está cadastrada!!!")},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        TearDown();
        mensagens.asked.clear();
        abreTela();
        iniciaVenda();
        // Written as false and read back below with true as the default: the check fails if the
        // entry was changed and also if it is gone.
        Q(pasta.path()).grava(Q::RecebimentoBaixado, false);
        // Only the credit sale has items and an instalments form. The two receipts start on the
        // payment page with an amount due and enough cash.
        if (c.tipo == TPDV::VendaAPrazo) {
            pdv->Label8->setText(c.tipo);
            vende(Paracetamol, u"1");
            aPrazoAteOFinal();
        } else {
            recebe(c.tipo, u"30", u"30");
        }

        tecla(Qt::Key_Return);

        ASSERT_EQ(mensagens.asked.size(), 1u) << textos().join(u'|').toStdString();
        // The procedure's own text, without the status lines around it.
        EXPECT_EQ(mensagens.asked[0].text, c.mensagem);
        EXPECT_EQ(vendasGravadas(), 0);
        EXPECT_EQ(linhasDeCaixa(), 0);
        EXPECT_FALSE(Q(pasta.path()).le(Q::RecebimentoBaixado, true));
        EXPECT_TRUE(pdv->paginaMostrada(TPDV::PaginaFinal));
        // The type must stay, since the refused operation is still open on the screen.
        EXPECT_EQ(pdv->Label8->text(), c.tipo);
        EXPECT_FALSE(QFile::exists(porta()));
    }
}

TEST_F(GravacaoDaVenda, TheProceduresGetTheSaleStateTheBlackboardAndNoMadeUpDate)
{
    clienteMaria();
    struct Caso
    {
        const char *nome;
        QString tipo;
        QString procedimento;
        QString parametros;
        QString eco;      // what the procedure answers with
        QString esperado; // its parameters as it got them
    };
    // Values that change from run to run are echoed as marks: V for a sale number above 0, HOJE
    // for the server's date, COO for a counter above 0. In SQL a NULL joined to a text makes the
    // whole text NULL, so the parameters that may be NULL are wrapped in COALESCE. The receipts
    // expect NULL as their date.
    const Caso casos[] = {
        {"a prazo", TPDV::VendaAPrazo, QStringLiteral("PROC_EXECVENDAPRAZO"), ParametrosPrazo,
         QStringLiteral("IIF(CODIGOVENDA > 0, 'V', '?') || '|' || PREVENDA || '|' || IIF(DATAMOVIMENTO = CURRENT_DATE, "
                        "'HOJE', 'ERRO') || '|' || CAIXA || '|' || CODIGOCLIENTE || '|' || NOMECLIENTE || '|' || "
                        "DOCUMENTOCLIENTE || '|' || ENTRADA || '|' || NUMEROPARCELAS || '|' || CODIGOATENDENTE || '|' || "
                        "CLASSECOBRANCA || '|' || CONVENIO || '|' || VALORDINHEIRO || '|' || FARMACIAPOPULAR || '|' || "
                        "SOLICITACAO || '|' || NUMEROSERIE || '|' || IIF(NUMEROCOO > 0, 'COO', '?') || '|' || CONTADOR "
                        "|| '|' || IDSESSAO || '|' || NOMEENTREGA || '|' || TELEFONEENTREGA || '|' || ENDERECOENTREGA || "
                        "'|' || BAIRROENTREGA || '|' || CIDADEENTREGA || '|' || SETORENTREGA || '|' || TROCOPARAENTREGA "
                        "|| '|' || COALESCE(PBM, '') || '|'"),
         QStringLiteral("V|0|HOJE|7|12|MARIA DA SILVA|12345678909|0.00|3|501|4|3|0.00|N|0|NAOFISCAL|COO|0|1|MARIA|"
                        "(11) 98765-43|RUA DAS PALMEIRAS, 15|JARDIM DAS PALMEIRAS DO S|SÃO PAULO|2|20.00||")},
        {"recebimento", TPDV::Recebimento, QStringLiteral("PROC_EXECUTABAIXA"), ParametrosBaixa,
         QStringLiteral("COALESCE(CAST(DATAMOVIMENTO AS VARCHAR(10)), 'NULL') || '|' || NUMEROSERIE || '|' || CAIXA || "
                        "'|' || CODIGOCLIENTE || '|' || VALORPAGO || '|' || MULTAMANUAL || '|' || VALORDINHEIRO || '|' "
                        "|| SELETIVO || '|' || IIF(NUMEROCOO > 0, 'COO', '?') || '|' || CONTADOR || '|' || IDSESSAO"),
         QStringLiteral("NULL|NÃO FISCAL|7|12|30.00|1.50|40.00|N|COO|0|1")},
        {"convenio", TPDV::Convenio, QStringLiteral("PROC_EXECUTABAIXACONVENIO"), ParametrosConvenio,
         QStringLiteral("COALESCE(CAST(DATAMOVIMENTO AS VARCHAR(10)), 'NULL') || '|' || NUMEROSERIE || '|' || REMESSA || "
                        "'|' || VALORDINHEIRO || '|' || CAIXA || '|' || IIF(NUMEROCOO > 0, 'COO', '?') || '|' || "
                        "CONTADOR || '|' || IDSESSAO || '|' || COALESCE(RECEBIMENTORETAGUARDA, 'NULL')"),
         QStringLiteral("NULL|NÃO FISCAL|5|40.00|7|COO|0|1|NULL")},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        TearDown();
        mensagens.asked.clear();
        ecoaParametros(c.procedimento, c.parametros, c.eco);
        abreTela();
        iniciaVenda();
        Q q(pasta.path());
        q.grava(Q::NumeroCliente, 12);
        q.grava(Q::NomeCliente, QStringLiteral("MARIA DA SILVA"));
        q.grava(Q::DocCliente, QStringLiteral("123.456.789-09"));
        q.grava(Q::NomeEntrega, QStringLiteral("MARIA"));
        // The sale passes on the first 13 characters, "(11) 98765-43". The parameter would hold
        // 20, so the cut is made before the call.
        q.grava(Q::TelefoneEntrega, QStringLiteral("(11) 98765-43210"));
        q.grava(Q::EnderecoEntrega, QStringLiteral("RUA DAS PALMEIRAS, 15"));
        // Cut to 25 characters, which ends the text at "DO S", although the parameter would take
        // 40.
        q.grava(Q::BairroEntrega, QStringLiteral("JARDIM DAS PALMEIRAS DO SUL"));
        q.grava(Q::CidadeEntrega, QStringLiteral("SÃO PAULO"));
        q.grava(Q::SetorEntrega, 2);
        q.grava(Q::TrocoEntrega, reais(u"20"));
        pdv->ClienteRecebimento = 12;
        pdv->RemessaRecebimento = 5;
        // In the receipt this amount arrives as MULTAMANUAL, 1.50, apart from the 30.00 paid and
        // the 40.00 in cash.
        pdv->ValorAcrescimoDesconto = reais(u"1,5");
        if (c.tipo == TPDV::VendaAPrazo) {
            // The customer chosen for the credit sale.
            dm.TBClientes.parametro(QStringLiteral("PROCURA"), QStringLiteral("12"));
            // Opened with the customer's number as the search text, so that her row is the current
            // one when the sale is recorded; the agreement 3 in the echo is hers.
            dm.TBClientes.abre();
            pdv->Label6->setText(QStringLiteral("12 - MARIA DA SILVA"));
            pdv->Label8->setText(c.tipo);
            vende(Paracetamol, u"1");
            aPrazoAteOFinal();
        } else {
            recebe(c.tipo, u"30", u"40");
        }

        tecla(Qt::Key_Return);

        // The echo is raised as a refusal, so it must be the only message; a second one would mean
        // the recording went on after it.
        ASSERT_EQ(mensagens.asked.size(), 1u) << textos().join(u'|').toStdString();
        EXPECT_TRUE(mensagens.asked[0].text.contains(c.esperado)) << mensagens.asked[0].text.toStdString();
    }
}

TEST_F(GravacaoDaVenda, ARecordedReceiptIsPrintedWithTheDayOfThePaymentAndClearsTheScreen)
{
    // An empty body succeeds without touching a table, so the test needs no debt and sees just
    // what the screen does after a recorded receipt.
    corpo(QStringLiteral("PROC_EXECUTABAIXA"), ParametrosBaixa, QStringLiteral("BEGIN END"));
    DolveroConfig(pasta.path()).setImprimeMatricial(false); // the report path
    std::vector<QStringList> relatorios;
    // The lines are caught in a local list and nothing is printed. The previous destination is
    // kept and put back right after the ENTER, because the lambda refers to a variable of this
    // test.
    const RelatorioTexto::Destino anterior =
        RelatorioTexto::setDestino([&](const RelatorioTexto &r) { relatorios.push_back(r.linhas()); });
    abreTela();
    iniciaVenda();
    Q(pasta.path()).grava(Q::RecebimentoBaixado, false);
    recebe(TPDV::Recebimento, u"130,5", u"150");

    tecla(Qt::Key_Return);
    RelatorioTexto::setDestino(anterior);

    EXPECT_EQ(textos(), (QStringList{Pergunta, Pergunta, Sucesso}));
    // This time the default is false, so true can only have been written by the recording.
    EXPECT_TRUE(Q(pasta.path()).le(Q::RecebimentoBaixado, false));
    ASSERT_EQ(relatorios.size(), 1u);
    // The day comes from the fixture's fixed clock, as the procedure was given no date.
    EXPECT_TRUE(relatorios[0].contains(QStringLiteral("   Data do Pagamento: 15/05/2024")));
    EXPECT_TRUE(relatorios[0].contains(QStringLiteral("   Valor do Pagamento: R$ 130,50")));
    EXPECT_TRUE(relatorios[0].contains(QStringLiteral("   Cliente: 12 - MARIA DA SILVA").leftJustified(51)));
    for (const QString &linha : relatorios[0])
        EXPECT_FALSE(linha.contains(QStringLiteral("1899"))) << linha.toStdString();
    // The screen is back to its idle state: a cash sale, no customer and nothing left to receive.
    EXPECT_TRUE(pdv->Panel13->isVisible());
    EXPECT_EQ(pdv->Label8->text(), TPDV::VendaAVista);
    EXPECT_EQ(pdv->Label6->text(), QStringLiteral("Nenhum"));
    EXPECT_EQ(pdv->ValorRecebimento, Money());
}

TEST_F(GravacaoDaVenda, TheSalespersonComesFromItsFormOrIsTheSessionUser)
{
    db.execute(QStringLiteral("UPDATE PADRAO SET SELECIONAVENDEDOR = 'Y'"));
    dm.TBPadrao.atualiza(); // the sale screen reads the setting when it is created
    struct Caso
    {
        const char *nome;
        bool formulario; // the salesperson form can be opened
        std::int64_t atendente;
        QStringList mensagens;
    };
    const Caso casos[] = {
        {"com o formulario", true, 502, {Pergunta, Pergunta, Sucesso}},
        {"sem o formulario", false, 501, {NaoDisponivel, Pergunta, Pergunta, Sucesso}},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        TearDown();
        mensagens.asked.clear();
        // The previous case used up the Yes and left the counter below zero; without this the
        // second receipt would not be printed.
        impressoes = 1;
        // The cases share one database, and the check below wants a single sale in the table.
        db.execute(QStringLiteral("DELETE FROM CAIXA"));
        db.execute(QStringLiteral("DELETE FROM VENDAS"));
        if (c.formulario)
            RegistroFormularios::registra(QStringLiteral("TSelVendedor"), [](QWidget *dono) { return new QDialog(dono); });
        // Set in both cases, but it runs only if the form opens. Without the form the choice of
        // 502 never happens and the session user, 501, is recorded.
        outroFormulario = [this](QDialog &form) {
            pdv->CodigoAtendente = 502;
            endModal(form, ModalResult::Ok);
        };
        abreTela();
        iniciaVenda();
        vende(Paracetamol, u"1");
        paga(u"10,00");

        tecla(Qt::Key_Return);
        // Taken out after each turn so that the second case finds no form registered.
        RegistroFormularios::retira(QStringLiteral("TSelVendedor"));

        EXPECT_EQ(textos(), c.mensagens);
        const std::vector<fb::Row> vendas = db.query(QStringLiteral("SELECT ATENDENTE FROM VENDAS"));
        ASSERT_EQ(vendas.size(), 1u);
        EXPECT_EQ(vendas[0].integer(QStringLiteral("ATENDENTE")), c.atendente);
        const QString vendedor = c.formulario ? QStringLiteral("VENDEDOR(A): 502 - CARLA VENDEDORA")
                                              : QStringLiteral("VENDEDOR(A): 501 - BRUNO CAIXA");
        // The salesperson recorded with the sale and the one printed must agree; the line is
        // padded to the receipt's 48 columns.
        EXPECT_TRUE(impresso().contains(vendedor.leftJustified(48))) << impresso().join(u'\n').toStdString();
    }
}

// The customer's document reaches the sale procedures without its
// punctuation, the letters of an alphanumeric CNPJ kept.
TEST(DadosVendaDoQuadro, TheCustomersDocumentLosesItsPunctuationButNotItsLetters)
{
    // Dots, slash and hyphen go and the rest keeps its order, so the third document keeps its
    // letters ABC and DE and comes down to 14 characters. An empty document stays empty.
    const struct {
        QString doc;
        QString esperado;
    } casos[] = {
        {QStringLiteral("123.456.789-09"), QStringLiteral("12345678909")},
        {QStringLiteral("11.222.333/0001-81"), QStringLiteral("11222333000181")},
        {QStringLiteral("12.ABC.345/01DE-35"), QStringLiteral("12ABC34501DE35")},
        {QString(), QString()},
    };
    // No screen and no database are needed here: the blackboard works on a folder alone.
    test::ScratchDir pasta;
    Q q(pasta.path());
    for (const auto &c : casos) {
        q.grava(Q::DocCliente, c.doc);
        // A new object for each document, so the empty one at the end cannot show what was read
        // before it.
        DadosVenda d;
        d.leQuadro(q);
        EXPECT_EQ(d.documentoCliente, c.esperado) << c.doc.toStdString();
    }
}

} // namespace
