// The reversal window driven by keys over a shop database, against the
// service's HTTPS server of the test: what is sent, what the receipt says,
// what is recorded once, and what is refused before anything is sent.

#include "backoffice/farmaciapopular/FormulariosFarmaciaPopular.h"
#include "backoffice/farmaciapopular/TDetExtornoFP.h"
#include "backoffice/farmaciapopular/TExtornaFP.h"
#include "common/configuracao/DolveroConfig.h"
#include "common/consulta/ModeloConsulta.h"
#include "common/farmaciapopular/TFrmAutenticaFP.h"
#include "common/relatorio/RelatorioTexto.h"
#include "common/janelas/ChamaFormulario.h"
#include "tests/backoffice/farmaciapopular/LojaFarmaciaPopular.h"
#include "tests/support/TestFiles.h"
#include "tests/support/CaminhosTeste.h"
#include "tests/support/VendaPrograma.h"

#include <QDir>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>

#include <gtest/gtest.h>

using namespace dolvero;
using namespace dolvero::retaguarda;
using namespace dolvero::test;
using farmaciapopular::TFrmAutenticaFP;

namespace {

// The folder of the expected printout that the last test compares byte by byte.
const QString Dados = test::caminhoFonte(DOLVERO_EXTORNOFP_DADOS);

// The item's columns as the database holds them: packages reversed, to
// reverse (empty for NULL).
struct EstadoItem
{
    // Kept as text of four decimals, so that NULL (empty) and zero ("0,0000") are told apart: an
    // item with nothing to reverse is not the same as one with zero typed.
    QString extornada;
    QString aExtornar;
    bool operator==(const EstadoItem &) const = default;
    // Lets GoogleTest print both values when a comparison fails.
    friend std::ostream &operator<<(std::ostream &s, const EstadoItem &e)
    {
        return s << "{" << e.extornada.toStdString() << ", " << e.aExtornar.toStdString() << "}";
    }
};

// One shop, one computer and one HTTPS server for each test. A reversal goes through abre, which
// opens the window, extorna, which types packages and presses the button, and the callback
// identifica, which answers the second dialog. What came of it is then read from the database
// through item and extornos, and from the server through pedidos.
class ExtornaFPTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        cadastraVendasFarmaciaPopular(db);
        registraFormulariosFarmaciaPopular();
    }

    // Opens the window from the menu and runs `conduz` on it; the
    // identification is answered by `identifica`, the detail by `detalhe`.
    void abre(const std::function<void(TExtornaFP &)> &conduz)
    {
        // One callback serves all three windows, because the identification and the detail open
        // while the reversal window is still running. The type of the dialog decides which part of
        // the test drives it.
        DialogHost::ScopedAnswers atende(respostas.answerer(), [&](QDialog &form) {
            if (auto *janela = dynamic_cast<TExtornaFP *>(&form)) {
                conduz(*janela);
                // Ends the window even when conduz stopped at a failed ASSERT; otherwise the menu
                // call would not return.
                janela->reject();
            } else if (auto *autentica = dynamic_cast<TFrmAutenticaFP *>(&form)) {
                // Counted so that a test can tell a refusal made before the identification from
                // one made after it.
                ++identificacoes;
                // Unlike the other two, this window is not closed here: identifica has to end it
                // by accepting or with ESC.
                identifica(*autentica);
            } else if (auto *det = dynamic_cast<TDetExtornoFP *>(&form)) {
                detalhe(*det);
                det->reject();
            }
        });
        ChamaFormulario(QStringLiteral("TExtornaFP"), ModoFormulario::Modal);
    }

    // Types the packages to reverse into the item's row of the grid, as the
    // user does: the row chosen, the digits typed, ENTER.
    static void digita(TExtornaFP &janela, int linha, const QString &pacotes)
    {
        // The cast gives access to coluna, which finds a column by its field name and not by its
        // position.
        auto &modelo = static_cast<ModeloConsulta &>(*janela.IB_Grid2->model());
        janela.IB_Grid2->setFocus(Qt::OtherFocusReason);
        janela.IB_Grid2->setCurrentIndex(modelo.index(linha, 0));
        // Column 0 is asked for, yet the current cell has to be the quantity to reverse; typing
        // into any other column would test nothing.
        ASSERT_EQ(janela.IB_Grid2->currentIndex().column(), modelo.coluna(QStringLiteral("QUANTIDADEAEXTORNAR")));
        // The first digit goes to the grid, which opens its editor on it; the rest is typed to
        // whatever then has the focus. The text must not be empty, since its first character is
        // taken.
        QTest::keyClick(janela.IB_Grid2, pacotes.at(0).toLatin1());
        typeText(janela, pacotes.mid(1));
        pressKey(janela, Qt::Key_Return);
        // The grid commits what was typed once the key was handled (a queued call).
        QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
    }

    // The whole reversal: the packages typed for each row, then "Extornar".
    static void extorna(TExtornaFP &janela, const std::vector<std::pair<int, QString>> &pacotes)
    {
        // With no packages the loop does nothing and only the button is pressed, which is how the
        // case of nothing to reverse is made.
        for (const auto &[linha, quantidade] : pacotes)
            digita(janela, linha, quantidade);
        QTest::mouseClick(janela.BitBtn2, Qt::LeftButton);
    }

    // Takes the first row without a check, so the item must exist. Items 1 and 2 belong to the
    // first sale, item 3 to the second.
    EstadoItem item(std::int64_t sequencial) const
    {
        const fb::Row linha = db.query(QStringLiteral("SELECT QUANTIDADEEXTORNADA, QUANTIDADEAEXTORNAR"
                                                      " FROM ITENSVENDAFARMACIAPOPULAR WHERE SEQUENCIAL = ?"),
                                       {sequencial})
                                  .front();
        const auto texto = [&](const char *coluna) {
            // NULL becomes an empty text; anything else is brought to four decimals, so the scale
            // the column is read with does not change the comparison.
            const std::optional<fb::Numeric> n = linha.numeric(QLatin1String(coluna));
            return n ? farmaciapopular::QuantidadeFP::fromScaled(n->value, n->scale, Rounding::HalfEven).format(4)
                     : QString();
        };
        return {texto("QUANTIDADEEXTORNADA"), texto("QUANTIDADEAEXTORNAR")};
    }

    std::vector<fb::Row> extornos() const
    {
        // In the order in which they were recorded, with the server's current date beside each
        // row, so that DATA can be compared with the clock that filled it.
        return db.query(QStringLiteral("SELECT SEQUENCIALVENDA, DATA, HORA, QUANTIDADEEXTORNADA, AUTORIZACAOEXTORNO,"
                                       " CODIGOOPERADOR, OPERADOR, CURRENT_DATE AS HOJE FROM EXTORNOFP"
                                       " ORDER BY SEQUENCIAL"));
    }

    // The log lies in the data folder of the computer, the same folder the module was built with.
    QString logNaoRegistrados() const
    {
        return QString::fromUtf8(readBytes(QDir(computador.pasta.path()).filePath(QStringLiteral("ERRO_EXTORNOFP.LOG"))));
    }

    ShopDatabase db;
    // Members are built in this order and need it: the computer connects to the shop, and the
    // service is set up in the computer's folder.
    ModuloEstoque computador{db};
    ServicoDeTeste servico{computador.pasta.path()};
    // Stops the program's clock on the day of the shop's sales, so the window opens on a period
    // that lists them. The database server keeps its own date.
    Clock::Fixed hoje{DiaDasVendas};
    RespostasEmOrdem respostas;
    int identificacoes = 0;
    // A CPF typed in full, and a password.
    std::function<void(TFrmAutenticaFP &)> identifica = [](TFrmAutenticaFP &form) {
        typeText(form, QStringLiteral("123.456.789-09"));
        pressKey(form, Qt::Key_Return);
        typeText(form, QStringLiteral("senha-vendedor"));
        pressKey(form, Qt::Key_Return);
    };
    // Does nothing unless a test replaces it; abre closes the detail afterwards in either case.
    std::function<void(TDetExtornoFP &)> detalhe = [](TDetExtornoFP &) {};
};

// Two packages are asked for and the service reverses one, so a window that recorded what it asked
// for would fail. Units go out and packages are recorded: 2 x 30 = 60 sent, 30.0 / 30 = 1
// recorded.
TEST_F(ExtornaFPTest, UnitsAreSentAndThePackagesTheServiceReversedAreRecordedOnce)
{
    servico.servidor->responde(respostaEstorno(QStringLiteral("00E"), QStringLiteral("Estorno realizado"),
                                               {{Losartana, QStringLiteral("ESTORNO OK"), QStringLiteral("30.0")}}));
    abre([&](TExtornaFP &janela) {
        EXPECT_EQ(janela.TBFPVendas.quantidade(), 2);
        EXPECT_TRUE(janela.BitBtn2->isEnabled());
        extorna(janela, {{0, QStringLiteral("2")}});

        // The receipt must be up before its lines are compared; on failure only this lambda is
        // left and abre still closes the window.
        ASSERT_TRUE(janela.mostrandoRecibo());
        EXPECT_EQ(janela.recibo(), (QStringList{QStringLiteral("EXTORNO AUTORIZADO"), QString(),
                                                QStringLiteral("Estorno realizado"), QString(),
                                                Losartana + QStringLiteral(" - LOSARTANA 50MG"),
                                                QStringLiteral("ESTORNO OK"),
                                                QStringLiteral("Quantidade Extornada: 1,000"), QString(),
                                                QStringLiteral("TECLE ESC PARA SAIR OU ESPAÇO PARA IMPRIMIR")}));
        EXPECT_EQ(janela.Memo1->toPlainText(), janela.recibo().join(u'\n'));
        EXPECT_EQ(janela.focusWidget(), janela.Memo1);
        // No wait cursor may be left over once the answer is shown.
        EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
        // The item list shows what was recorded, on the item it was on.
        EXPECT_EQ(janela.TBFPIVendas.posicao(), 0);
        // Three were sold and one had been reversed before; with the new one, 3 - 2 = 1 is left.
        EXPECT_EQ(janela.TBFPIVendas.linhaAtual()->quantity(QStringLiteral("SALDO"))->format(), QStringLiteral("1,000"));

        // ESC hides the receipt.
        pressKey(janela, Qt::Key_Escape);
        // ESC closes in two stages: with the receipt up it only hides it, and the window goes on.
        EXPECT_FALSE(janela.mostrandoRecibo());
        EXPECT_TRUE(janela.isVisible());
        // What was reversed is not to be sent again.
        QTest::mouseClick(janela.BitBtn2, Qt::LeftButton);
    });

    // The message belongs to the second press of the button: the quantity was emptied when the
    // reversal was recorded.
    EXPECT_EQ(respostas.textos(), QStringList{TExtornaFP::NenhumMedicamento});
    // Still one after two presses, so the lack of medicines is found before anyone is asked to
    // identify themselves.
    EXPECT_EQ(identificacoes, 1);
    const std::vector<QByteArray> pedidos = servico.pedidos();
    ASSERT_EQ(pedidos.size(), 1u);
    EXPECT_EQ(servico.servidor->pedidos()[0].caminho, QStringLiteral("/farmaciapopular/services/ServicoSolicitacaoWS"));
    // 2 packages of 30 units: 60 units; the sale's authorisation, the CNPJ's
    // digits; the pharmacy's credentials and the CPF typed, as digits.
    EXPECT_EQ(valores(pedidos[0], QStringLiteral("coCodigoBarra")), QStringList{Losartana});
    EXPECT_EQ(valores(pedidos[0], QStringLiteral("qtDevolvida")), QStringList{QStringLiteral("60")});
    EXPECT_EQ(valores(pedidos[0], QStringLiteral("nuAutorizacao")), QStringList{Autorizacao});
    EXPECT_EQ(valores(pedidos[0], QStringLiteral("nuCnpj")), QStringList{QStringLiteral("12345678000195")});
    EXPECT_EQ(valores(pedidos[0], QStringLiteral("usuarioFarmacia")), QStringList{QStringLiteral("farmacia01")});
    // Compared as it stands in the XML, with its special characters escaped; sent raw, they would
    // break the request.
    EXPECT_EQ(valores(pedidos[0], QStringLiteral("senhaFarmacia")), QStringList{QStringLiteral("s3nh@&amp;&lt;x&gt;")});
    // The CPF was typed with its punctuation and goes out as digits only.
    EXPECT_EQ(valores(pedidos[0], QStringLiteral("usuarioVendedor")), QStringList{QStringLiteral("12345678909")});
    EXPECT_EQ(valores(pedidos[0], QStringLiteral("senhaVendedor")), QStringList{QStringLiteral("senha-vendedor")});

    // One package more reversed; nothing left to reverse on the item.
    EXPECT_EQ(item(1), (EstadoItem{QStringLiteral("2,0000"), QString()}));
    // The item nothing was typed for is neither sent nor touched.
    EXPECT_EQ(item(2), (EstadoItem{QStringLiteral("0,0000"), QString()}));
    const std::vector<fb::Row> recordados = extornos();
    ASSERT_EQ(recordados.size(), 1u);
    EXPECT_EQ(recordados[0].integer(QStringLiteral("SEQUENCIALVENDA")), 1);
    // Ten-thousandths again: 10000 is one package, not the 30 units of the answer.
    EXPECT_EQ(recordados[0].money(QStringLiteral("QUANTIDADEEXTORNADA")), Money::fromRaw(10000));
    EXPECT_EQ(recordados[0].string(QStringLiteral("AUTORIZACAOEXTORNO")), Autorizacao);
    EXPECT_EQ(recordados[0].string(QStringLiteral("OPERADOR")), computador.usuario.nome);
    // The operator is recorded by name alone; the code stays NULL.
    EXPECT_TRUE(recordados[0].isNull(QStringLiteral("CODIGOOPERADOR")));
    // Compared with the server's date, because the program's clock is stopped on the day of the
    // sales and would give another one.
    EXPECT_EQ(recordados[0].date(QStringLiteral("DATA")), recordados[0].date(QStringLiteral("HOJE")));
    EXPECT_FALSE(recordados[0].isNull(QStringLiteral("HORA")));
}

// A sale that the checkout's procedures recorded from its request: listed
// with its authorisation, coupon and parts, its medicines by the package;
// the packages typed go out as units and what the service reversed is
// recorded on the item.
TEST_F(ExtornaFPTest, ASaleTheCheckoutRecordedIsListedAndReversedByThePackage)
{
    // The fixture's own sales go, items before the sales they belong to, so that the list can hold
    // only the sale recorded below.
    db.execute(QStringLiteral("DELETE FROM ITENSVENDAFARMACIAPOPULAR"));
    db.execute(QStringLiteral("DELETE FROM VENDASFARMACIAPOPULAR"));
    db.execute(QStringLiteral("INSERT INTO SESSAOCAIXA (TERMINAL, IDSESSAO, ABERTURA, TROCOINICIAL, OPERADOR)"
                              " VALUES (1, 1, CURRENT_TIMESTAMP, 0, 1)"));
    // The checkout's procedures are run on a connection of their own, apart from the window's.
    fb::Attachment att = fb::Attachment::connect(db.userParams());
    cadastraMedicamentoPrograma(att, Losartana, QStringLiteral("LOSARTANA 50MG"), 500);
    cadastraMedicamentoPrograma(att, Salbutamol, QStringLiteral("SALBUTAMOL SPRAY"), 1890);
    // The last two numbers of each medicine are cents, the government's part and the patient's;
    // before them come the packages and the units in each. The totals expected below are their
    // sums: 2430 + 1620 = 40,50 and 270 + 180 = 4,50.
    const SolicitacaoPrograma solicitacao{
        .numero = 700, .autorizacao = Autorizacao, .cpf = QStringLiteral("123.456.789-09"),
        .medicamentos = {{Losartana, QStringLiteral("LOSARTANA 50MG"), 3, 30, 2430, 270},
                         {Salbutamol, QStringLiteral("SALBUTAMOL SPRAY"), 2, 1, 1620, 180}}};
    // Request, items, then the sale: the sale is recorded from the request numbered 700 and refers
    // to it.
    gravaSolicitacaoPrograma(att, solicitacao);
    lancaItensPrograma(att, 1, solicitacao.medicamentos);
    gravaVendaProgramaSozinha(att, {.codigoVenda = 77, .solicitacao = 700, .dinheiroCentavos = 1000,
                                    .numeroCoo = 4520});
    // The window opens on the day of the sale, the server's.
    const Clock::Fixed diaDaVenda{
        *db.query(QStringLiteral("SELECT CURRENT_DATE AS HOJE FROM RDB$DATABASE")).front().date(QStringLiteral("HOJE"))};

    // 60.0 units at 30 to the package are the two packages asked for, so this time all is
    // reversed.
    servico.servidor->responde(respostaEstorno(QStringLiteral("00E"), QStringLiteral("Estorno realizado"),
                                               {{Losartana, QStringLiteral("ESTORNO OK"), QStringLiteral("60.0")}}));
    abre([&](TExtornaFP &janela) {
        ASSERT_EQ(janela.TBFPVendas.quantidade(), 1);
        const fb::Row &venda = *janela.TBFPVendas.linhaAtual();
        EXPECT_EQ(venda.string(QStringLiteral("AUTORIZACAO")), Autorizacao);
        EXPECT_EQ(venda.string(QStringLiteral("CPFPACIENTE")), QStringLiteral("123.456.789-09"));
        EXPECT_EQ(venda.integer(QStringLiteral("NUMEROCUPOMFISCAL")), 4520);
        EXPECT_EQ(venda.money(QStringLiteral("TOTALGOVERNO")), Money::parse(u"40,50"));
        EXPECT_EQ(venda.money(QStringLiteral("TOTALPACIENTE")), Money::parse(u"4,50"));
        ASSERT_EQ(janela.TBFPIVendas.quantidade(), 2);
        // Nothing has been reversed yet, so the whole 3 packages are left; after the reversal
        // below 3 - 2 = 1.
        EXPECT_EQ(janela.TBFPIVendas.linhaAtual()->quantity(QStringLiteral("SALDO"))->format(), QStringLiteral("3,000"));
        extorna(janela, {{0, QStringLiteral("2")}});
        ASSERT_TRUE(janela.mostrandoRecibo());
        EXPECT_TRUE(janela.recibo().contains(QStringLiteral("Quantidade Extornada: 2,000"))) << janela.recibo().join(u'|').toStdString();
        EXPECT_EQ(janela.TBFPIVendas.linhaAtual()->quantity(QStringLiteral("SALDO"))->format(), QStringLiteral("1,000"));
    });

    const std::vector<QByteArray> pedidos = servico.pedidos();
    ASSERT_EQ(pedidos.size(), 1u);
    EXPECT_EQ(valores(pedidos[0], QStringLiteral("coCodigoBarra")), QStringList{Losartana});
    EXPECT_EQ(valores(pedidos[0], QStringLiteral("qtDevolvida")), QStringList{QStringLiteral("60")});
    EXPECT_EQ(valores(pedidos[0], QStringLiteral("nuAutorizacao")), QStringList{Autorizacao});
    QStringList itens;
    for (const fb::Row &linha : db.query(QStringLiteral("SELECT CODIGOPRODUTO, QUANTIDADE, QUANTIDADEEXTORNADA"
                                                        " FROM ITENSVENDAFARMACIAPOPULAR WHERE CODIGOVENDA = 77"
                                                        " ORDER BY SEQUENCIAL")))
        itens << linha.string(QStringLiteral("CODIGOPRODUTO")) + u' '
                     + linha.money(QStringLiteral("QUANTIDADE"))->format() + u' '
                     + linha.money(QStringLiteral("QUANTIDADEEXTORNADA"))->format();
    // Sold and reversed side by side: the SALBUTAMOL, for which nothing was typed, stays at 0,00.
    EXPECT_EQ(itens, (QStringList{Losartana + QStringLiteral(" 3,00 2,00"), Salbutamol + QStringLiteral(" 2,00 0,00")}));
    const std::vector<fb::Row> recordados = extornos();
    ASSERT_EQ(recordados.size(), 1u);
    EXPECT_EQ(recordados[0].money(QStringLiteral("QUANTIDADEEXTORNADA")), Money::fromRaw(20000));
    EXPECT_EQ(recordados[0].string(QStringLiteral("AUTORIZACAOEXTORNO")), Autorizacao);
}

// Each situation heads the receipt; of two medicines, only the one whose
// qtEstornada is not zero is recorded.
TEST_F(ExtornaFPTest, TheReceiptIsHeadedByTheSituationAndOnlyWhatWasReversedIsRecorded)
{
    struct Caso
    {
        QString situacao;
        QString cabecalho;
    };
    // The heading comes from the situation alone. An empty one counts as not authorised, the same
    // as 02E.
    const std::vector<Caso> casos = {
        {QStringLiteral("00E"), QStringLiteral("EXTORNO AUTORIZADO")},
        {QStringLiteral("01E"), QStringLiteral("EXTORNO PARCIALMENTE AUTORIZADO")},
        {QStringLiteral("02E"), QStringLiteral("EXTORNO NÃO AUTORIZADO")},
        {QString(), QStringLiteral("EXTORNO NÃO AUTORIZADO")},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.situacao.toStdString());
        // The cases share one shop, so what the case before recorded is taken back. Both items
        // start from zero here, item 1 included, which the fixture gives as already reversed once.
        db.execute(QStringLiteral("DELETE FROM EXTORNOFP"));
        db.execute(QStringLiteral("UPDATE ITENSVENDAFARMACIAPOPULAR SET QUANTIDADEEXTORNADA = 0"));
        // The same two entries for each situation, one refused and one reversed, so the rows
        // recorded cannot depend on the heading: even under 02E the SALBUTAMOL is recorded.
        servico.servidor->responde(respostaEstorno(
            c.situacao, QStringLiteral("Mensagem do serviço"),
            {{Losartana, QStringLiteral("NEGADO"), QStringLiteral("0.0")},
             {Salbutamol, QStringLiteral("ESTORNADO"), QStringLiteral("1.0")}}));
        QStringList recibo;
        abre([&](TExtornaFP &janela) {
            extorna(janela, {{0, QStringLiteral("1")}, {1, QStringLiteral("2")}});
            recibo = janela.recibo();
        });
        // 4 lines of heading, 4 for each of the two medicines and the closing line make 13. An
        // ASSERT, because the parts below are taken by position.
        ASSERT_EQ(recibo.size(), 13);
        EXPECT_EQ(recibo.mid(0, 4), (QStringList{c.cabecalho, QString(), QStringLiteral("Mensagem do serviço"), QString()}));
        EXPECT_EQ(recibo.mid(4, 4), (QStringList{Losartana + QStringLiteral(" - LOSARTANA 50MG"), QStringLiteral("NEGADO"),
                                                 QStringLiteral("Quantidade Extornada: 0,000"), QString()}));
        // Two packages of one unit were sent and one came back, and the receipt gives the one.
        EXPECT_EQ(recibo.mid(8, 4), (QStringList{Salbutamol + QStringLiteral(" - SALBUTAMOL SPRAY"),
                                                 QStringLiteral("ESTORNADO"), QStringLiteral("Quantidade Extornada: 1,000"),
                                                 QString()}));
        // The refused one keeps what was typed; the reversed one is recorded.
        EXPECT_EQ(item(1), (EstadoItem{QStringLiteral("0,0000"), QStringLiteral("1,0000")}));
        // Emptied although only one of the two typed was reversed: any reversal recorded on the
        // item ends what was typed for it.
        EXPECT_EQ(item(2), (EstadoItem{QStringLiteral("1,0000"), QString()}));
        const std::vector<fb::Row> recordados = extornos();
        ASSERT_EQ(recordados.size(), 1u);
        EXPECT_EQ(recordados[0].integer(QStringLiteral("SEQUENCIALVENDA")), 2);
    }
    EXPECT_EQ(respostas.textos(), QStringList());
}

// Entries are matched to the medicines sent by code, each medicine answered
// once: an answer shorter than the request, an entry of a code not sent and a
// code sent twice record only what they answer.
TEST_F(ExtornaFPTest, AnAnswerRecordsOnlyTheMedicinesSentThatItAnswers)
{
    // A second item of the sale with the same medicine.
    db.execute(QStringLiteral("INSERT INTO ITENSVENDAFARMACIAPOPULAR (SEQUENCIAL, CODIGOVENDA, CODIGOPRODUTO, PRODUTO,"
                              " QUANTIDADE, QUANTIDADEEXTORNADA, QUANTIDADEEMBALAGEM)"
                              " VALUES (4, 10, ?, 'LOSARTANA 50MG', 2, 0, 30)"),
               {Losartana});
    // A code that is in no item of the sale, so an entry with it has nothing to be matched to.
    const QString desconhecido = QStringLiteral("7890000000000");
    struct Caso
    {
        const char *nome;
        std::vector<EntradaResposta> entradas;
        // Items 1 and 4 are both LOSARTANA, which is what makes the matching by code ambiguous and
        // the order of the entries important.
        std::vector<std::int64_t> registrados; // items, in order
        QStringList linhasDeProduto;           // the first line of each entry
    };
    // In the last case the entries of LOSARTANA are dealt out in the order sent: 30 units to item
    // 1 as one package, 60 to item 4 as two. The third has no item left and is shown as not sent.
    const std::vector<Caso> casos = {
        {"mais curta", {{Losartana, QStringLiteral("OK"), QStringLiteral("30")}}, {1}, {Losartana + QStringLiteral(" - LOSARTANA 50MG")}},
        {"codigo desconhecido",
         {{desconhecido, QStringLiteral("OK"), QStringLiteral("30")}, {Salbutamol, QStringLiteral("OK"), QStringLiteral("1")}},
         {2},
         {desconhecido + QStringLiteral(" - MEDICAMENTO NÃO ENVIADO NESTE EXTORNO"), Salbutamol + QStringLiteral(" - SALBUTAMOL SPRAY")}},
        {"mesmo codigo duas vezes",
         {{Losartana, QStringLiteral("OK"), QStringLiteral("30")}, {Salbutamol, QStringLiteral("OK"), QStringLiteral("1")},
          {Losartana, QStringLiteral("OK"), QStringLiteral("60")}, {Losartana, QStringLiteral("OK"), QStringLiteral("30")}},
         {1, 2, 4},
         {Losartana + QStringLiteral(" - LOSARTANA 50MG"), Salbutamol + QStringLiteral(" - SALBUTAMOL SPRAY"), Losartana + QStringLiteral(" - LOSARTANA 50MG"),
          Losartana + QStringLiteral(" - MEDICAMENTO NÃO ENVIADO NESTE EXTORNO")}},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        db.execute(QStringLiteral("DELETE FROM EXTORNOFP"));
        db.execute(QStringLiteral("UPDATE ITENSVENDAFARMACIAPOPULAR SET QUANTIDADEEXTORNADA = 0"));
        // Forgets the requests of the case before, so that exactly one is expected each time.
        servico.servidor->esquecePedidos();
        servico.servidor->responde(respostaEstorno(QStringLiteral("01E"), QString(), c.entradas));
        QStringList recibo;
        abre([&](TExtornaFP &janela) {
            // Rows 0, 1 and 2 are items 1, 2 and 4; the packages typed become 30, 1 and 60 units.
            extorna(janela, {{0, QStringLiteral("1")}, {1, QStringLiteral("1")}, {2, QStringLiteral("2")}});
            recibo = janela.recibo();
        });
        const std::vector<QByteArray> pedidos = servico.pedidos();
        ASSERT_EQ(pedidos.size(), 1u);
        EXPECT_EQ(valores(pedidos[0], QStringLiteral("coCodigoBarra")), (QStringList{Losartana, Salbutamol, Losartana}));
        EXPECT_EQ(valores(pedidos[0], QStringLiteral("qtDevolvida")),
                  (QStringList{QStringLiteral("30"), QStringLiteral("1"), QStringLiteral("60")}));
        // Picks out the first line of every entry. The entries begin after the 4 lines of heading
        // and take 4 lines each; one with the ATENÇÃO line takes 5, so the index moves one
        // further. The loop stops short of the last line, which is the hint about the keys.
        QStringList linhasDeProduto;
        for (int i = 4; i + 1 < recibo.size(); i += 4) {
            linhasDeProduto << recibo[i];
            if (recibo[i + 3].startsWith(QStringLiteral("ATENÇÃO")))
                ++i;
        }
        EXPECT_EQ(linhasDeProduto, c.linhasDeProduto) << recibo.join(u'|').toStdString();
        std::vector<std::int64_t> registrados;
        for (const fb::Row &r : extornos())
            registrados.push_back(*r.integer(QStringLiteral("SEQUENCIALVENDA")));
        // Compared in order, so the records are also known to follow the order of the entries.
        EXPECT_EQ(registrados, c.registrados);
        // What the answer did not reverse stays to be reversed.
        for (std::int64_t sequencial : {1, 2, 4})
            EXPECT_EQ(item(sequencial).aExtornar.isEmpty(),
                      std::count(c.registrados.begin(), c.registrados.end(), sequencial) == 1)
                << sequencial;
    }
    // The entry of a code not sent says it was recorded nowhere; no log.
    EXPECT_TRUE(logNaoRegistrados().isEmpty());
}

// Nothing is sent when nothing can be: no medicine to reverse, a medicine
// without its units per package, a client that cannot be built, an
// identification cancelled.
TEST_F(ExtornaFPTest, NothingIsSentWhenTheReversalCannotStart)
{
    // Each case stops the reversal at a different point; the number of identifications tells
    // whether that was before the operator was asked.
    struct Caso
    {
        const char *nome;
        // Kept as SQL text because one case needs NULL; it is put into the statement with arg and
        // not as a parameter.
        QString embalagem;       // the SALBUTAMOL's units per package, in SQL
        QString servidor;        // the production host configured
        bool cancelaIdentificacao;
        std::vector<std::pair<int, QString>> pacotes;
        QStringList mensagens;
        int identificacoes;
    };
    // One medicine without its units per package holds back the whole reversal, also the LOSARTANA
    // that could have been sent: packages cannot be turned into units without it.
    const QString semEmbalagem = QStringLiteral(
        "O medicamento 7891058017392 - SALBUTAMOL SPRAY não tem a quantidade por embalagem cadastrada na venda."
        " Nenhum medicamento foi extornado!!!");
    // A zero typed counts as nothing to reverse. In every case but the last the identification is
    // not reached, the missing host included, so nobody types a password for a request that could
    // not be sent.
    const std::vector<Caso> casos = {
        {"nada a extornar", QStringLiteral("1"), QStringLiteral("127.0.0.1"), false, {}, {TExtornaFP::NenhumMedicamento}, 0},
        {"zero a extornar", QStringLiteral("1"), QStringLiteral("127.0.0.1"), false, {{0, QStringLiteral("0")}},
         {TExtornaFP::NenhumMedicamento}, 0},
        {"embalagem zero", QStringLiteral("0"), QStringLiteral("127.0.0.1"), false,
         {{0, QStringLiteral("1")}, {1, QStringLiteral("1")}}, {semEmbalagem}, 0},
        {"embalagem vazia", QStringLiteral("NULL"), QStringLiteral("127.0.0.1"), false,
         {{0, QStringLiteral("1")}, {1, QStringLiteral("1")}}, {semEmbalagem}, 0},
        {"sem servidor de producao", QStringLiteral("1"), QString(), false, {{0, QStringLiteral("1")}},
         {TExtornaFP::FalhaConexao}, 0},
        {"identificacao cancelada", QStringLiteral("1"), QStringLiteral("127.0.0.1"), true, {{0, QStringLiteral("1")}},
         {}, 1},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        db.execute(QStringLiteral("UPDATE ITENSVENDAFARMACIAPOPULAR SET QUANTIDADEEMBALAGEM = %1 WHERE SEQUENCIAL = 2")
                       .arg(c.embalagem));
        // The configuration is written before the window opens; the empty host is what keeps the
        // client from being built.
        servico.configura(computador.pasta.path(), c.servidor);
        // The fixture's recorder and counter outlast a case and are started again for each one.
        respostas = RespostasEmOrdem();
        identificacoes = 0;
        // The replacement is not undone, so this case has to stay the last that identifies anyone.
        if (c.cancelaIdentificacao)
            identifica = [](TFrmAutenticaFP &form) {
                typeText(form, QStringLiteral("12345678909"));
                // ESC after the CPF is typed, before any password.
                pressKey(form, Qt::Key_Escape);
            };
        abre([&](TExtornaFP &janela) {
            extorna(janela, c.pacotes);
            EXPECT_FALSE(janela.mostrandoRecibo());
            // The window must be usable again after each refusal: no wait cursor and the button
            // enabled.
            EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
            EXPECT_TRUE(janela.BitBtn2->isEnabled());
            // The window goes on: the quantities typed are where they were.
            for (const auto &[linha, quantidade] : c.pacotes)
                EXPECT_EQ(janela.TBFPIVendas.linhas()[std::size_t(linha)].quantity(QStringLiteral("QUANTIDADEAEXTORNAR")),
                          Quantity::parse(quantidade));
        });
        EXPECT_EQ(respostas.textos(), c.mensagens);
        EXPECT_EQ(identificacoes, c.identificacoes);
        // The requests are not forgotten between cases, so a request sent by any earlier case
        // would show here too.
        EXPECT_TRUE(servico.pedidos().empty());
        EXPECT_TRUE(extornos().empty());
        EXPECT_EQ(item(1).extornada, QStringLiteral("1,0000"));
    }
}

// A call that gets no answer, a SOAP fault or an answer that cannot be read
// reaches the operator with its reason; nothing is recorded and what was
// typed stays, to be sent again.
TEST_F(ExtornaFPTest, ACallWithoutAnAnswerRecordsNothingAndKeepsWhatWasTyped)
{
    // A SOAP fault comes with HTTP status 500, so the reason has to be read from the body and not
    // only from the status. The accents check that its text is decoded.
    const QByteArray falha = QByteArrayLiteral(
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
        "<soapenv:Envelope xmlns:soapenv=\"http://schemas.xmlsoap.org/soap/envelope/\"><soapenv:Body><soapenv:Fault>"
        "<faultcode>soapenv:Server.userException</faultcode>"
        "<faultstring>Usuário ou senha do vendedor inválidos</faultstring>"
        "</soapenv:Fault></soapenv:Body></soapenv:Envelope>");
    // A complete, valid answer. The cases below spoil it or the connection, so that only the
    // transport can be the cause of their failure.
    const QByteArray valida = respostaEstorno(QStringLiteral("00E"), QStringLiteral("ok"),
                                              {{Losartana, QStringLiteral("ESTORNO OK"), QStringLiteral("30")}});
    // An authority that did not sign the certificate of the test's server, so the TLS check has to
    // fail.
    const QString outroCA = servico.caDeOutroServidor();
    struct Caso
    {
        const char *nome;
        QByteArray corpo;
        int status;
        ServidorHttps::Modo modo;
        QString servidor; // the production host
        QString arquivoCA;
        // Tells apart failures before and after the request: the server got one when it answered
        // badly or closed the connection, and none when the certificate or the port kept the
        // client out.
        std::size_t pedidos; // requests the test's server got
        QString mensagem;    // what the error box says, in part
    };
    // The answer cut by 40 bytes still comes with status 200, so it is the parsing that has to
    // refuse it; taken for a success it would record a reversal from half an answer.
    const std::vector<Caso> casos = {
        {"falha SOAP", falha, 500, ServidorHttps::Modo::Normal, QStringLiteral("127.0.0.1"), {}, 1,
         QStringLiteral("O serviço do Farmácia Popular recusou a operação: Usuário ou senha do vendedor inválidos")},
        {"resposta cortada", valida.left(valida.size() - 40), 200, ServidorHttps::Modo::Normal,
         QStringLiteral("127.0.0.1"), {}, 1, QStringLiteral("A resposta do serviço do Farmácia Popular não pôde ser lida")},
        {"conexão fechada", valida, 200, ServidorHttps::Modo::Fecha, QStringLiteral("127.0.0.1"), {}, 1,
         QStringLiteral("Falha na comunicação com o serviço do Farmácia Popular")},
        {"certificado não confiável", valida, 200, ServidorHttps::Modo::Normal, QStringLiteral("127.0.0.1"), outroCA, 0,
         QStringLiteral("Falha na comunicação com o serviço do Farmácia Popular")},
        // Nothing listens on port 9443 of this loopback address.
        {"porta fechada", valida, 200, ServidorHttps::Modo::Normal, QStringLiteral("127.0.0.2"), {}, 0,
         QStringLiteral("Falha na comunicação com o serviço do Farmácia Popular")},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        servico.configura(computador.pasta.path(), c.servidor, c.arquivoCA);
        // The counts above are for each case, so the requests of the one before are dropped.
        servico.servidor->esquecePedidos();
        servico.servidor->responde(c.corpo, c.status, c.modo);
        respostas = RespostasEmOrdem();
        abre([&](TExtornaFP &janela) {
            // Both quantities differ, 1 and 2, so the checks on what was kept can tell the items
            // apart.
            extorna(janela, {{0, QStringLiteral("1")}, {1, QStringLiteral("2")}});
            EXPECT_FALSE(janela.mostrandoRecibo());
            EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
            EXPECT_TRUE(janela.BitBtn2->isEnabled());
            // Quantity counts in thousandths: 2000 is the two packages typed.
            EXPECT_EQ(janela.TBFPIVendas.linhas()[1].quantity(QStringLiteral("QUANTIDADEAEXTORNAR")),
                      Quantity::fromRaw(2000));
        });
        // Exactly one box; an ASSERT, since the first question is read next.
        ASSERT_EQ(respostas.perguntas.size(), 1u);
        EXPECT_EQ(respostas.perguntas[0].kind, MessageKind::Error);
        // Only a part is compared, because what the network library adds to the reason is not
        // fixed here.
        EXPECT_TRUE(respostas.perguntas[0].text.contains(c.mensagem)) << respostas.perguntas[0].text.toStdString();
        EXPECT_EQ(servico.pedidos().size(), c.pedidos);
        EXPECT_TRUE(extornos().empty());
        // The quantities typed are still in the database as well as in the grid, and the 1,0000
        // reversed before has not moved.
        EXPECT_EQ(item(1), (EstadoItem{QStringLiteral("1,0000"), QStringLiteral("1,0000")}));
        EXPECT_EQ(item(2), (EstadoItem{QStringLiteral("0,0000"), QStringLiteral("2,0000")}));
        // The log is for reversals the service made and the shop could not record; a call that
        // failed made none as far as the answer tells.
        EXPECT_TRUE(logNaoRegistrados().isEmpty());
    }
}

// An employee's code at the identification sends that employee's CPF, as
// digits, and that employee's own password for the service, not the
// session user's.
TEST_F(ExtornaFPTest, AnEmployeeCodeSendsThatEmployeesCpfAndPassword)
{
    // The refusal comes without a single medicine, which also tests a receipt that has only its
    // heading and its last line.
    servico.servidor->responde(respostaEstorno(QStringLiteral("02E"), QStringLiteral("Vendedor sem permissão"), {}));
    // The first ENTER brings the employee's CPF and password, the second accepts them.
    identifica = [](TFrmAutenticaFP &form) {
        typeText(form, QStringLiteral("50"));
        pressKey(form, Qt::Key_Return);
        pressKey(form, Qt::Key_Return);
    };
    QStringList recibo;
    abre([&](TExtornaFP &janela) {
        // Only the second row is typed, so the single medicine sent is item 2.
        extorna(janela, {{1, QStringLiteral("1")}});
        recibo = janela.recibo();
    });
    const std::vector<QByteArray> pedidos = servico.pedidos();
    ASSERT_EQ(pedidos.size(), 1u);
    // The window shows this CPF with its punctuation; the request carries the digits.
    EXPECT_EQ(valores(pedidos[0], QStringLiteral("usuarioVendedor")), QStringList{QStringLiteral("98765432100")});
    EXPECT_EQ(valores(pedidos[0], QStringLiteral("senhaVendedor")), QStringList{QStringLiteral("senha-da-maria")});
    // An answer without medicines: its head and the last line, nothing recorded.
    EXPECT_EQ(recibo, (QStringList{QStringLiteral("EXTORNO NÃO AUTORIZADO"), QString(),
                                   QStringLiteral("Vendedor sem permissão"), QString(),
                                   QStringLiteral("TECLE ESC PARA SAIR OU ESPAÇO PARA IMPRIMIR")}));
    EXPECT_TRUE(extornos().empty());
    // Refused by the service, so the package typed stays to be sent again.
    EXPECT_EQ(item(2).aExtornar, QStringLiteral("1,0000"));
}

// A medicine the service reversed that the database refuses (here: more
// than is left of the item) is marked on the receipt as not recorded and its
// answer is kept in ERRO_EXTORNOFP.LOG; it is not to be sent again, and the
// other medicines of the answer are recorded.
TEST_F(ExtornaFPTest, AReversalTheDatabaseRefusesIsMarkedAndLogged)
{
    // 90 units are three packages of 30, while one was sent and only two are left of the item: 1
    // already reversed + 3 is more than the 3 sold.
    servico.servidor->responde(respostaEstorno(QStringLiteral("00E"), QStringLiteral("ok"),
                                               {{Losartana, QStringLiteral("ESTORNO OK"), QStringLiteral("90")},
                                                {Salbutamol, QStringLiteral("ESTORNO OK"), QStringLiteral("2")}}));
    QStringList recibo;
    abre([&](TExtornaFP &janela) {
        extorna(janela, {{0, QStringLiteral("1")}, {1, QStringLiteral("2")}});
        recibo = janela.recibo();
    });
    EXPECT_EQ(recibo.mid(4, 5), (QStringList{Losartana + QStringLiteral(" - LOSARTANA 50MG"), QStringLiteral("ESTORNO OK"),
                                             QStringLiteral("Quantidade Extornada: 3,000"),
                                             QStringLiteral("ATENÇÃO: EXTORNO NÃO REGISTRADO NO SISTEMA (ERRO_EXTORNOFP.LOG)"),
                                             QString()}));
    EXPECT_EQ(recibo.mid(9, 4), (QStringList{Salbutamol + QStringLiteral(" - SALBUTAMOL SPRAY"), QStringLiteral("ESTORNO OK"),
                                             QStringLiteral("Quantidade Extornada: 2,000"), QString()}));
    // The database's refusal as its own text, after the support line.
    ASSERT_EQ(respostas.perguntas.size(), 1u);
    // A single box for the two medicines: the failure of the first does not stop the recording of
    // the second.
    EXPECT_EQ(respostas.perguntas[0].text, ModuloDados::MensagemFalhaOperacao
                                               + QStringLiteral("\nQuantidade a extornar excede a quantidade vendida!!!"));
    // The reversed quantity has not changed, since its record was refused, yet the quantity to
    // reverse is emptied: the service has already reversed it, and sending it again would reverse
    // it twice.
    EXPECT_EQ(item(1), (EstadoItem{QStringLiteral("1,0000"), QString()}));
    EXPECT_EQ(item(2), (EstadoItem{QStringLiteral("2,0000"), QString()}));
    ASSERT_EQ(extornos().size(), 1u);
    EXPECT_EQ(extornos()[0].integer(QStringLiteral("SEQUENCIALVENDA")), 2);

    // Lines end in CR and LF; one refused reversal gives one line.
    const QStringList log = logNaoRegistrados().split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    ASSERT_EQ(log.size(), 1);
    // The line has to be enough to record the reversal by hand: authorisation, product, item,
    // units sent and reversed, packages and operator.
    for (const QString &parte : {Autorizacao, QStringLiteral("estorno 2300417"), Losartana, QStringLiteral("item 1"),
                                 QStringLiteral("enviadas 30,0000 unidades"), QStringLiteral("estornadas 90,0000 unidades"),
                                 QStringLiteral("3,0000 embalagens"), computador.usuario.nome})
        EXPECT_TRUE(log[0].contains(parte)) << parte.toStdString() << " in " << log[0].toStdString();
}

// Item 1 has 3 sold and 1 reversed, so 2 is the most that can be typed: 3 is refused and 2
// accepted.
TEST_F(ExtornaFPTest, AQuantityAboveWhatIsLeftIsRefusedByTheRule)
{
    abre([&](TExtornaFP &janela) {
        digita(janela, 0, QStringLiteral("3"));
        // A refused quantity goes back to NULL; it is not cut down to what is left.
        EXPECT_TRUE(janela.TBFPIVendas.linhas()[0].isNull(QStringLiteral("QUANTIDADEAEXTORNAR")));
        digita(janela, 0, QStringLiteral("2"));
        EXPECT_EQ(janela.TBFPIVendas.linhas()[0].quantity(QStringLiteral("QUANTIDADEAEXTORNAR")),
                  Quantity::fromRaw(2000));
    });
    EXPECT_EQ(respostas.textos(), QStringList{QStringLiteral("Quantidade a extornar excede a quantidade vendida!!!")});
    // The accepted quantity is in the database although "Extornar" was not pressed: it is saved as
    // soon as it is entered.
    EXPECT_EQ(item(1), (EstadoItem{QStringLiteral("1,0000"), QStringLiteral("2,0000")}));
}

// Goes from sale 10 to sale 11 and back, with something typed in both, to show which quantities
// are emptied and when.
TEST_F(ExtornaFPTest, LeavingASaleAndComingBackEmptiesWhatWasTypedForIt)
{
    abre([&](TExtornaFP &janela) {
        digita(janela, 0, QStringLiteral("1"));
        digita(janela, 1, QStringLiteral("2"));
        // Proves that the quantity was really stored; otherwise finding it empty later would say
        // nothing.
        EXPECT_EQ(item(2).aExtornar, QStringLiteral("2,0000"));
        janela.IB_Grid1->setFocus(Qt::OtherFocusReason);
        // The grid of sales moves with the arrow keys, and the items follow the sale it stands on.
        pressKey(janela, Qt::Key_Down);
        EXPECT_EQ(janela.TBFPVendas.linhaAtual()->integer(QStringLiteral("CODIGOVENDA")), 11);
        EXPECT_EQ(janela.TBFPIVendas.quantidade(), 1);
        // Typed into the only item of sale 11, which is item 3.
        digita(janela, 0, QStringLiteral("1"));
        janela.IB_Grid1->setFocus(Qt::OtherFocusReason);
        pressKey(janela, Qt::Key_Up);
        EXPECT_EQ(janela.TBFPVendas.linhaAtual()->integer(QStringLiteral("CODIGOVENDA")), 10);
        // Checked in the list the window shows; the same is checked in the database after it
        // closes.
        for (const fb::Row &linha : janela.TBFPIVendas.linhas())
            EXPECT_TRUE(linha.isNull(QStringLiteral("QUANTIDADEAEXTORNAR")));
        // "Extornar" has nothing to send now.
        QTest::mouseClick(janela.BitBtn2, Qt::LeftButton);
    });
    EXPECT_EQ(respostas.textos(), QStringList{TExtornaFP::NenhumMedicamento});
    EXPECT_EQ(item(1).aExtornar, QString());
    EXPECT_EQ(item(2).aExtornar, QString());
    // Still there after sale 11 was left: the quantities are emptied when a sale is entered, and
    // sale 11 was not entered again.
    EXPECT_EQ(item(3).aExtornar, QStringLiteral("1,0000"));
    EXPECT_TRUE(servico.pedidos().empty());
}

// The period chosen lists its sales; a sale without items offers neither
// the reversal nor the detail.
TEST_F(ExtornaFPTest, TheFilterListsTheSalesOfThePeriod)
{
    // A third sale, one day after the fixture's and without items, so that it shows only when the
    // period is widened.
    db.execute(QStringLiteral("INSERT INTO VENDASFARMACIAPOPULAR (CODIGOVENDA, DATA, AUTORIZACAO) VALUES (12, ?, '77')"),
               {DiaDasVendas.addDays(1)});
    abre([&](TExtornaFP &janela) {
        // The period opens on the stopped clock's day.
        EXPECT_EQ(janela.MaskEdit1->text(), QStringLiteral("02/05/2024"));
        EXPECT_EQ(janela.TBFPVendas.quantidade(), 2);
        // The fields have a mask, so only the digits are typed; the new period counts once the
        // button is pressed.
        retype(janela.MaskEdit2, QStringLiteral("03052024"));
        QTest::mouseClick(janela.BitBtn1, Qt::LeftButton);
        EXPECT_EQ(janela.TBFPVendas.quantidade(), 3);
        retype(janela.MaskEdit1, QStringLiteral("03052024"));
        QTest::mouseClick(janela.BitBtn1, Qt::LeftButton);
        // With both dates on the 3rd only the sale without items is left, and the two buttons that
        // need an item must be disabled.
        ASSERT_EQ(janela.TBFPVendas.quantidade(), 1);
        EXPECT_EQ(janela.TBFPIVendas.quantidade(), 0);
        EXPECT_FALSE(janela.BitBtn2->isEnabled());
        EXPECT_FALSE(janela.BitBtn3->isEnabled());
        // 31 February has the form of a date but is none; the focus goes back to the field that
        // holds it.
        retype(janela.MaskEdit1, QStringLiteral("31022024"));
        QTest::mouseClick(janela.BitBtn1, Qt::LeftButton);
        EXPECT_EQ(QApplication::focusWidget(), janela.MaskEdit1);
    });
    EXPECT_EQ(respostas.textos(), QStringList{QStringLiteral("Data Inválida!!!")});
}

// The detail lists the reversals recorded for the item, by date and time;
// an item never reversed has none.
TEST_F(ExtornaFPTest, TheDetailListsTheReversalsOfTheItem)
{
    // The later reversal is inserted first, so a list in the order of insertion would fail. The
    // two halves make up the 1.0000 that item 1 has as reversed.
    db.execute(QStringLiteral("INSERT INTO EXTORNOFP (SEQUENCIALVENDA, DATA, HORA, QUANTIDADEEXTORNADA, AUTORIZACAOEXTORNO,"
                              " OPERADOR) VALUES (1, '2024-05-03', '10:15:00', 0.5, '1234567890123', 'ANA')"));
    db.execute(QStringLiteral("INSERT INTO EXTORNOFP (SEQUENCIALVENDA, DATA, HORA, QUANTIDADEEXTORNADA, AUTORIZACAOEXTORNO,"
                              " OPERADOR) VALUES (1, '2024-05-02', '16:00:00', 0.5, '1234567890123', 'BETO')"));
    // Gathers the rows of every detail that opens.
    QStringList linhas;
    detalhe = [&](TDetExtornoFP &det) {
        EXPECT_EQ(det.windowTitle(), QStringLiteral("Detalhamento do Extorno"));
        const QAbstractItemModel &modelo = *det.IB_Grid1->model();
        QStringList titulos;
        // The headings are read from the model, so this also fixes the columns shown and their
        // order.
        for (int c = 0; c < modelo.columnCount(); ++c)
            titulos << modelo.headerData(c, Qt::Horizontal).toString();
        EXPECT_EQ(titulos, (QStringList{QStringLiteral("Data"), QStringLiteral("Hora"), QStringLiteral("Quantidade"),
                                        QStringLiteral("Autorização"), QStringLiteral("Operador")}));
        for (int r = 0; r < modelo.rowCount(); ++r) {
            QStringList celulas;
            for (int c = 0; c < modelo.columnCount(); ++c)
                celulas << modelo.index(r, c).data().toString();
            linhas << celulas.join(u'|');
        }
    };
    abre([&](TExtornaFP &janela) {
        QTest::mouseClick(janela.BitBtn3, Qt::LeftButton); // the first item
        // Row 1 is item 2, which has no reversal recorded; it gets a message in place of an empty
        // list.
        janela.IB_Grid2->setCurrentIndex(janela.IB_Grid2->model()->index(1, 0));
        QTest::mouseClick(janela.BitBtn3, Qt::LeftButton); // never reversed
    });
    EXPECT_EQ(linhas, (QStringList{QStringLiteral("02/05/2024|16:00:00|0,500|1234567890123|BETO"),
                                   QStringLiteral("03/05/2024|10:15:00|0,500|1234567890123|ANA")}));
    EXPECT_EQ(respostas.textos(), QStringList{TExtornaFP::SemExtorno});
}

// SPACE on the receipt prints it once confirmed: raw on the dot-matrix port
// when ImprimeMatricial is set, else through the text report with an indent
// of 5; a printer that fails says so.
TEST_F(ExtornaFPTest, TheReceiptIsPrintedOnTheDotMatrixPortOrTheDefaultPrinter)
{
    // One entry is reversed and one refused, with accents in the texts, so the printout compared
    // below covers both kinds and the encoding of the letters.
    servico.servidor->responde(respostaEstorno(QStringLiteral("01E"),
                                               QStringLiteral("Estorno parcial: saldo da autorização é menor"),
                                               {{Losartana, QStringLiteral("ESTORNO PARCIAL"), QStringLiteral("30.0")},
                                                {Salbutamol, QStringLiteral("Não há saldo para estorno"),
                                                 QStringLiteral("0.0")}}));
    // An ordinary file takes the place of the port; what is written to it can be read back as
    // bytes.
    const QString porta = QDir(computador.pasta.path()).filePath(QStringLiteral("LPT1.prn"));
    QStringList impressoPelaImpressora;
    // The text report's destination is shared by the whole program and the callback refers to a
    // local of this test, so the earlier one is kept and put back after the window closes.
    const RelatorioTexto::Destino anterior = RelatorioTexto::setDestino(
        [&](const RelatorioTexto &texto) { impressoPelaImpressora = texto.linhas(); });
    // One answer for each of the four presses of SPACE. The failure box has only Ok and takes none
    // of them.
    respostas = RespostasEmOrdem({ModalResult::No, ModalResult::Yes, ModalResult::Yes, ModalResult::Yes});
    QStringList recibo;
    abre([&](TExtornaFP &janela) {
        extorna(janela, {{0, QStringLiteral("2")}, {1, QStringLiteral("1")}});
        recibo = janela.recibo();
        // Writes the settings of the window's own computer while the receipt is open; each press
        // of SPACE must follow the settings as they are then.
        DolveroConfig config(computador.pasta.path());
        config.setImprimeMatricial(true);
        config.setPortaMatricial(porta);
        pressKey(janela, Qt::Key_Space); // No: nothing printed
        EXPECT_FALSE(QFile::exists(porta));
        pressKey(janela, Qt::Key_Space);
        // The second print went to the port; from here the same receipt goes to the text report.
        config.setImprimeMatricial(false);
        pressKey(janela, Qt::Key_Space);
        config.setImprimeMatricial(true);
        // A folder cannot be opened for writing as a file, which makes the printing fail after it
        // was confirmed.
        config.setPortaMatricial(computador.pasta.path()); // a folder: no port
        pressKey(janela, Qt::Key_Space);
        // Neither a print nor a failed one closes the receipt, so it can be tried again.
        EXPECT_TRUE(janela.mostrandoRecibo());
    });
    RelatorioTexto::setDestino(anterior);

    const QString confirma = QStringLiteral("Confirma a impressão ?");
    // Four questions, and the failure only after the last: the two prints before it gave no
    // message.
    EXPECT_EQ(respostas.textos(), (QStringList{confirma, confirma, confirma, confirma, TExtornaFP::FalhaImpressao}));
    // Compared as bytes, control codes and encoding included. The file also shows that only one
    // print reached the port.
    EXPECT_EQ(readBytes(porta), readBytes(Dados + QStringLiteral("/comprovante_extorno.prn")));
    // The expected report is made from the receipt's own lines, each moved five spaces to the
    // right, the empty ones too.
    QStringList comMargem;
    for (const QString &linha : recibo)
        comMargem << QStringLiteral("     ") + linha;
    EXPECT_EQ(impressoPelaImpressora, comMargem);
}

} // namespace
