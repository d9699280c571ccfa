// The receipt window of the checkout, driven by keys from the sale screen's
// F8: the debt with its fines, the confirmation and its refusals, the
// selective payment, the settlement plan, the discount or surcharge, the
// agreement remittances, the statements, ESC, and the receipt recorded by
// the sale screen as the till closing counts it.

#include "common/configuracao/DolveroConfig.h"
#include "common/fechamento/TotaisCaixa.h"
#include "common/fb/Transaction.h"
#include "common/processo/Clock.h"
#include "common/consulta/ModeloConsulta.h"
#include "common/processo/Wait.h"
#include "common/janelas/CurrencyEdit.h"
#include "pos/pagamentos/TDescontos.h"
#include "pos/recebimentos/TFrmDetClientes.h"
#include "pos/recebimentos/TRecebimentos.h"
#include "pos/venda/QuadroVenda.h"
#include "tests/pos/venda/TelaDeVenda.h"
#include "tests/support/DbTestHelpers.h"
#include "tests/support/TestFiles.h"
#include "tests/support/CaminhosTeste.h"

#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>

#include <future>
#include <optional>

// Texts in the failures as text.
inline void PrintTo(const QString &texto, std::ostream *os)
{
    *os << '"' << texto.toStdString() << '"';
}

using namespace dolvero;
using namespace dolvero::pos;

namespace {

const QString Sucesso = QStringLiteral("Operação realizada com sucesso !!!");
const QString NaoPermitido =
    QStringLiteral("Recebimento não permitido!!! Já foi emitida um remessa para convênio que inclui este cliente!!!");

// The checkout of TelaDeVenda with customers who owe: fines of "Multa com
// Juros Mensais" at JUROS 3,00 (MORA 0,1000) after 5 days; MARIA DA SILVA
// (12), JOSE PEREIRA (13), and ANA LIMA (40) of the agreement PREFEITURA (3).
class Recebimento : public test::TelaDeVenda
{
protected:
    Recebimento()
    {
        db.execute(QStringLiteral("UPDATE PADRAO SET TIPOMULTA = 'Multa com Juros Mensais', JUROS = 3, MORA = 0.1, "
                                  "TOLERANCIA = 5, DESCONTORECEBIMENTO = 0, NOME = 'DROGARIA PAINEIRA', "
                                  "ENDERECO = 'RUA DAS ACACIAS, 120', TELEFONE = '(11)3333-0000', BAIRRO = 'CENTRO', "
                                  "CIDADE = 'SAO PAULO', ESTADO = 'SP', CEP = '01001-000'"));
        db.execute(QStringLiteral("INSERT INTO CONVENIOS (CODIGO, NOME) VALUES (3, 'PREFEITURA')"));
        db.execute(QStringLiteral("INSERT INTO CLIENTES (CODIGO, NOME, ENDERECORESIDENCIAL, BAIRRORESIDENCIAL, "
                                  "CIDADERESIDENCIAL, ESTADORESIDENCIAL, CEPRESIDENCIAL) VALUES (12, 'MARIA DA SILVA', "
                                  "'RUA DAS PALMEIRAS, 15', 'JARDIM', 'SAO PAULO', 'SP', '04001-000')"));
        db.execute(QStringLiteral("INSERT INTO CLIENTES (CODIGO, NOME) VALUES (13, 'JOSE PEREIRA')"));
        db.execute(QStringLiteral("INSERT INTO CLIENTES (CODIGO, NOME, CONVENIOS) VALUES (40, 'ANA LIMA', 3)"));
        outroFormulario = [this](QDialog &form) {
            if (auto *r = qobject_cast<TRecebimentos *>(&form)) {
                ASSERT_TRUE(noRecebimento) << "the receipt window was not expected";
                noRecebimento(*r);
            } else if (auto *d = qobject_cast<TDescontos *>(&form)) {
                ASSERT_TRUE(noDesconto) << "the discount form was not expected";
                noDesconto(*d);
            } else if (auto *det = qobject_cast<TFrmDetClientes *>(&form)) {
                detalhes << det->LblNome->text() << det->LblEndereco->text() << det->LblCep->text();
                QTest::keyClick(det, Qt::Key_Escape);
            } else {
                ADD_FAILURE() << "unexpected form " << form.metaObject()->className();
            }
        };
    }

    QDate hoje()
    {
        return *db.query(QStringLiteral("SELECT CURRENT_DATE AS HOJE FROM RDB$DATABASE")).front().date(QStringLiteral("HOJE"));
    }

    // An open instalment due `dias` days ago (ahead, when negative).
    void parcela(int cliente, int venda, int dias, const char16_t *valor, std::optional<int> remessa = std::nullopt)
    {
        db.execute(QStringLiteral("INSERT INTO PARCELADECOMPRA (CODIGOCLIENTE, CODIGOVENDA, DESCRICAO, VENCIMENTO, VALOR, "
                                  "VALORPAGO, VALORRESTANTE, MULTA, REMESSACONVENIO) VALUES (?, ?, ?, ?, ?, 0, ?, 0, ?)"),
                   {std::int64_t(cliente), std::int64_t(venda), QStringLiteral("VENDA %1 - PARCELA 1/1").arg(venda),
                    hoje().addDays(-dias), fb::toValue(reais(valor)), fb::toValue(reais(valor)),
                    remessa ? fb::Value(std::int64_t(*remessa)) : fb::Value()});
    }

    // F8 on page 0, and what the operator does in the receipt window.
    void recebimentos(const std::function<void(TRecebimentos &)> &operador)
    {
        if (!pdv)
            abreTela();
        if (pdv->painelLivre())
            iniciaVenda();
        bool aberta = false;
        noRecebimento = [&](TRecebimentos &r) {
            aberta = true;
            operador(r);
            // Whatever the operator left open is closed, as ESC does.
            for (int i = 0; i < 4 && r.isVisible(); ++i)
                QTest::keyClick(test::keyTarget(r), Qt::Key_Escape);
        };
        tecla(Qt::Key_F8);
        noRecebimento = nullptr;
        ASSERT_TRUE(aberta);
    }

    static void carrega(TRecebimentos &r, const QString &busca)
    {
        r.IB_SearchEdit1->setFocus();
        r.IB_SearchEdit1->selectAll();
        QTest::keyClicks(r.IB_SearchEdit1, busca);
        QTest::keyClick(r.IB_SearchEdit1, Qt::Key_Return);
    }

    // The amount typed over what the field shows.
    static void digitaValor(TRecebimentos &r, const QString &texto)
    {
        r.hhfCurrencyEdit2->setFocus();
        r.hhfCurrencyEdit2->selectAll();
        QTest::keyClick(r.hhfCurrencyEdit2, Qt::Key_Delete);
        QTest::keyClicks(r.hhfCurrencyEdit2, texto);
    }

    // ENTER to the button and ENTER on it (or the button alone when the
    // amount cannot be typed).
    static void confirma(TRecebimentos &r)
    {
        if (r.hhfCurrencyEdit2->hasFocus())
            QTest::keyClick(r.hhfCurrencyEdit2, Qt::Key_Return);
        else
            r.Button1->setFocus();
        ASSERT_TRUE(r.Button1->hasFocus());
        QTest::keyClick(r.Button1, Qt::Key_Return);
    }

    // Page 1: the cash handed over, ENTER, ENTER; page 2: ENTER records.
    void pagaERegistra(const char16_t *dinheiro)
    {
        ASSERT_TRUE(pdv->paginaMostrada(TPDV::PaginaPagamento));
        pdv->hhfCurrencyEdit1->selectAll();
        QTest::keyClicks(pdv->hhfCurrencyEdit1, QString::fromUtf16(dinheiro));
        tecla(Qt::Key_Return);
        tecla(Qt::Key_Return);
        ASSERT_TRUE(pdv->paginaMostrada(TPDV::PaginaFinal));
        tecla(Qt::Key_Return);
    }

    std::string restantes(int cliente)
    {
        QStringList valores;
        for (const fb::Row &r : db.query(QStringLiteral("SELECT VALORRESTANTE FROM PARCELADECOMPRA WHERE CODIGOCLIENTE = ? "
                                                        "ORDER BY VENCIMENTO, SEQUENCIAL"),
                                         {std::int64_t(cliente)}))
            valores << r.money(QStringLiteral("VALORRESTANTE"))->format(2);
        return valores.join(u' ').toStdString();
    }

    std::int64_t conta(const QString &sql)
    {
        return *fb::toInteger(db.query(sql).front().at(0));
    }

    // Every row a receipt writes.
    std::int64_t gravados()
    {
        return conta(QStringLiteral("SELECT (SELECT COUNT(*) FROM RECEBIMENTOS) + (SELECT COUNT(*) FROM CAIXA) + "
                                    "(SELECT COUNT(*) FROM FICHA) + (SELECT COUNT(*) FROM PARCELADECOMPRA WHERE "
                                    "DATAULTIMOPAGAMENTO IS NOT NULL) FROM RDB$DATABASE"));
    }

    // Another terminal receives 10,00 of the instalment of sale `venda` and
    // holds its row until this checkout's write is seen waiting for it, then
    // commits: the write loses its try to it. The future gives whether the
    // write was seen so.
    std::future<bool> outroCaixaRecebe(int venda)
    {
        outroCaixa.emplace(db.connectAdmin());
        monitor.emplace(db.connectAdmin());
        recebimentoDoOutro.emplace(*outroCaixa);
        outroCaixa->execute(*recebimentoDoOutro,
                            QStringLiteral("UPDATE PARCELADECOMPRA SET VALORPAGO = VALORPAGO + 10, "
                                           "VALORRESTANTE = VALORRESTANTE - 10 WHERE CODIGOVENDA = ?"),
                            {std::int64_t(venda)});
        return test::commitWhenWaiting(*monitor, test::attachmentId(dm.IBDolvero), *recebimentoDoOutro);
    }

    std::function<void(TRecebimentos &)> noRecebimento;
    std::function<void(TDescontos &)> noDesconto;
    QStringList detalhes;
    std::optional<fb::Attachment> outroCaixa;
    std::optional<fb::Attachment> monitor;
    std::optional<fb::Transaction> recebimentoDoOutro;
};

/* ------------------------------------------------------------------------ */

// The fines of 150,00 at the house rule, as the window shows them.
TEST_F(Recebimento, TheDebtShowsItsFinesByTheHouseRule)
{
    struct Caso
    {
        const char *nome;
        const char *tipo;
        int dias;
        const char16_t *multa;
        const char16_t *total;
    };
    const Caso casos[] = {
        {"five days", "Multa com Juros Mensais", 5, u"R$ 0,00", u"R$ 150,00"},
        {"six days", "Multa com Juros Mensais", 6, u"R$ 0,90", u"R$ 150,90"},
        {"ten days", "Multa com Juros Mensais", 10, u"R$ 1,50", u"R$ 151,50"},
        {"manual fines", "Multa Manual", 10, u"R$ 0,00", u"R$ 150,00"},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        db.execute(QStringLiteral("DELETE FROM PARCELADECOMPRA"));
        db.execute(QStringLiteral("UPDATE PADRAO SET TIPOMULTA = ?"), {QString::fromLatin1(c.tipo)});
        parcela(12, 100, c.dias, u"150");
        recebimentos([&](TRecebimentos &r) {
            carrega(r, QStringLiteral("MARIA"));
            EXPECT_EQ(r.Label11->text(), QStringLiteral("MARIA DA SILVA"));
            EXPECT_EQ(r.Label6->text(), QStringLiteral("R$ 150,00"));
            EXPECT_EQ(r.Label7->text(), QString::fromUtf16(c.multa));
            EXPECT_EQ(r.Label8->text(), QString::fromUtf16(c.total));
            EXPECT_EQ(r.hhfCurrencyEdit2->value().formatCurrency(), QString::fromUtf16(c.total));
            EXPECT_TRUE(r.hhfCurrencyEdit2->hasFocus());
        });
    }
    EXPECT_EQ(textos(), QStringList());
}

// 100,00 of the ten-day case paid with 150,00: 51,50 left, and the till
// closing counts the receipt once, with the cash kept.
TEST_F(Recebimento, AReceiptIsRecordedByTheSaleScreenAndCountedOnceByTheTillClosing)
{
    parcela(12, 100, 10, u"150");
    recebimentos([&](TRecebimentos &r) {
        carrega(r, QStringLiteral("MARIA"));
        digitaValor(r, QStringLiteral("100"));
        confirma(r);
    });
    EXPECT_EQ(pdv->Label8->text(), TPDV::Recebimento);
    EXPECT_EQ(pdv->Label6->text(), QStringLiteral("12 - MARIA DA SILVA"));
    EXPECT_EQ(pdv->Label15->text(), QStringLiteral("Valor a Pagar"));
    EXPECT_EQ(pdv->Label13->text(), QStringLiteral("R$ 100,00"));
    EXPECT_EQ(pdv->SeletivoRecebimento, QStringLiteral("N"));
    QuadroVenda q(pasta.path());
    EXPECT_EQ(q.le(QuadroVenda::StatusVenda), QStringLiteral("Recebimento"));
    EXPECT_EQ(q.le(QuadroVenda::NumeroCliente), 12);
    EXPECT_EQ(q.le(QuadroVenda::ValorPagamento), reais(u"100"));

    pagaERegistra(u"150");

    EXPECT_EQ(textos(), QStringList{Sucesso});
    EXPECT_EQ(restantes(12), "51,50");
    EXPECT_TRUE(pdv->painelLivre());
    Consulta soma(dm.IBDolvero, dm.IB_TransPrincipal, QStringLiteral("soma"), {}, {}, {}, nullptr);
    const TotaisCaixa t = TotaisCaixa::apura(soma, Caixa, 1, Money());
    EXPECT_EQ(t.recebimentos, reais(u"100"));
    EXPECT_EQ(t.entradas, Money());
    EXPECT_EQ(t.dinheiro, reais(u"100"));
    EXPECT_EQ(t.vendasVista + t.vendasPrazo, Money());
}

// The refusals of the confirmation, in their order, each leaving the
// window as it was; then the exact total is accepted.
TEST_F(Recebimento, TheConfirmationRefusesInItsOrder)
{
    parcela(12, 100, 10, u"150"); // 151,50 with its fine
    recebimentos([&](TRecebimentos &r) {
        carrega(r, QStringLiteral("MARIA"));
        for (const auto &[valor, mensagem] :
             {std::pair{u"0", u"O valor a pagar não pode ser igual a zero!!!"},
              std::pair{u"-10", u"O valor a pagar não pode ser negativo!!!"},
              std::pair{u"151,51", u"O Valor a ser recebido não pode ser maior que o valor devido !!!"}}) {
            mensagens.asked.clear();
            digitaValor(r, QString::fromUtf16(valor));
            ASSERT_EQ(r.hhfCurrencyEdit2->value(), reais(valor));
            confirma(r);
            EXPECT_EQ(textos(), QStringList{QString::fromUtf16(mensagem)});
            EXPECT_TRUE(r.isVisible());
            EXPECT_TRUE(r.hhfCurrencyEdit2->isEnabled());
            EXPECT_TRUE(r.hhfCurrencyEdit2->hasFocus());
            EXPECT_TRUE(r.Button1->isEnabled());
        }
        // No debt loaded any more (ESC), an amount typed.
        QTest::keyClick(test::keyTarget(r), Qt::Key_Escape);
        EXPECT_EQ(r.Label11->text(), TRecebimentos::Nenhum);
        mensagens.asked.clear();
        digitaValor(r, QStringLiteral("10"));
        confirma(r);
        EXPECT_EQ(textos(), QStringList{QStringLiteral("Não há compra para ser recebida")});
        EXPECT_TRUE(r.IB_SearchEdit1->hasFocus());

        carrega(r, QStringLiteral("MARIA"));
        mensagens.asked.clear();
        digitaValor(r, QStringLiteral("151,50"));
        confirma(r);
        EXPECT_EQ(textos(), QStringList());
        EXPECT_FALSE(r.isVisible());
    });
    EXPECT_EQ(pdv->Label13->text(), QStringLiteral("R$ 151,50"));
}

// A surcharge of 5,00 under the manager's password: the amount must be above it.
TEST_F(Recebimento, ASurchargeNeedsAnAmountAboveIt)
{
    parcela(12, 100, 10, u"150");
    noDesconto = [](TDescontos &d) {
        QTest::keyClick(test::keyTarget(d), Qt::Key_F7);
        QTest::keyClicks(d.Desconto, QStringLiteral("5"));
        QTest::keyClick(d.Desconto, Qt::Key_Return);
        ASSERT_TRUE(d.BitBtn1->hasFocus());
        QTest::keyClick(d.BitBtn1, Qt::Key_Return);
    };
    recebimentos([&](TRecebimentos &r) {
        carrega(r, QStringLiteral("MARIA"));
        senhas.clear();
        QTest::keyClick(test::keyTarget(r), Qt::Key_F11);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&r));
        EXPECT_EQ(senhas, std::vector{TSenhaGerente::Modo::Gerente});
        EXPECT_EQ(r.Label15->text(), QStringLiteral("Acréscimo:"));
        EXPECT_EQ(r.Label16->text(), QStringLiteral("R$ 5,00"));
        EXPECT_EQ(r.Label8->text(), QStringLiteral("R$ 156,50"));
        EXPECT_EQ(r.hhfCurrencyEdit2->value(), reais(u"156,5"));
        digitaValor(r, QStringLiteral("5"));
        confirma(r);
        EXPECT_EQ(textos(), QStringList{QStringLiteral("O Valor a pagar deve ser maior que o valor do acréscimo!!!")});
        digitaValor(r, QStringLiteral("156,50"));
        confirma(r);
    });
    EXPECT_EQ(pdv->ValorAcrescimoDesconto, reais(u"5"));
    pagaERegistra(u"160");
    EXPECT_EQ(restantes(12), "0,00");
}

/* ------------------------------------------------------------------------ */
/* Selective payment                                                        */
/* ------------------------------------------------------------------------ */

// The column of a field in the instalment grid.
int colunaParcelas(TRecebimentos &r, const char *campo)
{
    return qobject_cast<ModeloConsulta *>(r.DBGParcelas->model())->coluna(QString::fromLatin1(campo));
}

// The amount to pay typed into the current instalment's "Valor a Pagar".
void marca(TRecebimentos &r, const QString &valor)
{
    QTableView *grade = r.DBGParcelas;
    grade->setCurrentIndex(grade->model()->index(grade->currentIndex().row(), colunaParcelas(r, "PAGAMENTOSELETIVO")));
    QTest::keyClicks(grade, valor.left(1)); // opens the cell's editor
    QWidget *editor = QApplication::focusWidget();
    ASSERT_NE(editor, grade);
    QTest::keyClicks(editor, valor.mid(1));
    QTest::keyClick(editor, Qt::Key_Return);
    QCoreApplication::processEvents(); // the editor hands the value over on the next turn
}

void linha(TRecebimentos &r, int n)
{
    r.DBGParcelas->setFocus();
    while (r.DBGParcelas->currentIndex().row() < n)
        QTest::keyClick(r.DBGParcelas, Qt::Key_Down);
}

TEST_F(Recebimento, ASelectivePaymentPaysTheChosenInstalments)
{
    parcela(12, 100, -10, u"30");
    parcela(12, 101, -40, u"40");
    parcela(12, 102, -70, u"50");
    recebimentos([&](TRecebimentos &r) {
        carrega(r, QStringLiteral("MARIA"));
        QTest::keyClick(test::keyTarget(r), Qt::Key_F5);
        ASSERT_TRUE(r.PnSeletivo->isVisible());
        ASSERT_EQ(dm.TBParcelas.quantidade(), 3);

        // All zero, then one above what is due.
        QTest::keyClick(test::keyTarget(r), Qt::Key_F12);
        linha(r, 1);
        marca(r, QStringLiteral("40,01"));
        EXPECT_EQ(textos(), (QStringList{QStringLiteral("Não foi cadastrado nenhum pagamento seletivo!!!"),
                                         QStringLiteral("O valor a pagar não pode ser maior que o valor devido!!!")}));
        EXPECT_TRUE(r.PnSeletivo->isVisible());

        mensagens.asked.clear();
        marca(r, QStringLiteral("40"));
        linha(r, 2);
        marca(r, QStringLiteral("20"));
        QTest::keyClick(test::keyTarget(r), Qt::Key_F12);
        EXPECT_EQ(textos(), QStringList());
        EXPECT_FALSE(r.PnSeletivo->isVisible());
        EXPECT_EQ(r.hhfCurrencyEdit2->value(), reais(u"60"));
        EXPECT_FALSE(r.hhfCurrencyEdit2->isEnabled());
        confirma(r);
    });
    EXPECT_EQ(pdv->SeletivoRecebimento, QStringLiteral("S"));
    EXPECT_EQ(QuadroVenda(pasta.path()).le(QuadroVenda::PagamentoSeletivo), QStringLiteral("S"));
    pagaERegistra(u"60");
    EXPECT_EQ(textos(), QStringList{Sucesso});
    EXPECT_EQ(restantes(12), "30,00 0,00 30,00");
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM PARCELADECOMPRA WHERE PAGAMENTOSELETIVO IS NOT NULL")), 0);
}

// The grid shows each instalment's fine, and the amount to pay reaches what
// the instalment owes with it: that amount settles it, fine included.
// 150,00 ten days late (1,50 at 3 % a month) and 40,00 not yet due.
TEST_F(Recebimento, ASelectiveAmountReachesTheInstalmentWithItsFineAndSettlesIt)
{
    parcela(12, 100, 10, u"150");
    parcela(12, 101, -20, u"40");
    recebimentos([&](TRecebimentos &r) {
        carrega(r, QStringLiteral("MARIA"));
        QTest::keyClick(test::keyTarget(r), Qt::Key_F5);
        ASSERT_TRUE(r.PnSeletivo->isVisible());
        QAbstractItemModel *grade = r.DBGParcelas->model();
        QStringList titulos;
        for (int c = 0; c < grade->columnCount(); ++c)
            titulos << grade->headerData(c, Qt::Horizontal).toString();
        EXPECT_EQ(titulos, (QStringList{QStringLiteral("Vencimento"), QStringLiteral("Descrição"),
                                        QStringLiteral("Valor Devido"), QStringLiteral("Multa"),
                                        QStringLiteral("Valor a Pagar")}));
        const int multa = colunaParcelas(r, "MULTA");
        ASSERT_GE(multa, 0);
        EXPECT_EQ(grade->index(0, multa).data().toString(), QStringLiteral("1,50"));
        EXPECT_EQ(grade->index(1, multa).data().toString(), QStringLiteral("0,00"));

        marca(r, QStringLiteral("151,51"));
        EXPECT_EQ(textos(), QStringList{QStringLiteral("O valor a pagar não pode ser maior que o valor devido!!!")});
        mensagens.asked.clear();
        marca(r, QStringLiteral("151,50"));
        QTest::keyClick(test::keyTarget(r), Qt::Key_F12);
        EXPECT_EQ(textos(), QStringList());
        EXPECT_FALSE(r.PnSeletivo->isVisible());
        EXPECT_EQ(r.hhfCurrencyEdit2->value(), reais(u"151,5"));
        confirma(r);
    });
    pagaERegistra(u"151,50");
    EXPECT_EQ(textos(), QStringList{Sucesso});
    EXPECT_EQ(restantes(12), "0,00 40,00");
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM PARCELADECOMPRA WHERE MULTA <> 0")), 0);
}

// F5 after a discount cancels it with its message, even when nothing is then chosen.
TEST_F(Recebimento, F5AfterADiscountCancelsIt)
{
    parcela(12, 100, -10, u"100");
    noDesconto = [](TDescontos &d) {
        QTest::keyClick(test::keyTarget(d), Qt::Key_F5);
        QTest::keyClicks(d.Desconto, QStringLiteral("10"));
        QTest::keyClick(d.Desconto, Qt::Key_Return);
        QTest::keyClick(d.BitBtn1, Qt::Key_Return);
    };
    recebimentos([&](TRecebimentos &r) {
        carrega(r, QStringLiteral("MARIA"));
        QTest::keyClick(test::keyTarget(r), Qt::Key_F11);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&r));
        EXPECT_EQ(r.Label15->text(), QStringLiteral("Desconto:"));
        EXPECT_EQ(r.Label8->text(), QStringLiteral("R$ 90,00"));
        QTest::keyClick(test::keyTarget(r), Qt::Key_F5);
        EXPECT_EQ(textos(), QStringList{QStringLiteral(
                                "Em caso de pagamento seletivo, o DESCONTO/ACRÉSCIMO deve ser feito após a seleção dos "
                                "pagamentos, portanto, o Desconto/Acréscimo foi cancelado!!!")});
        EXPECT_EQ(r.ajuste(), Money());
        EXPECT_EQ(r.Label15->text(), QStringLiteral("Desc./Acrésc.:"));
        EXPECT_EQ(r.Label8->text(), QStringLiteral("R$ 100,00"));
        // ESC closes the panel: the amount at zero, to be typed.
        QTest::keyClick(test::keyTarget(r), Qt::Key_Escape);
        EXPECT_FALSE(r.PnSeletivo->isVisible());
        EXPECT_EQ(r.hhfCurrencyEdit2->value(), Money());
        EXPECT_TRUE(r.hhfCurrencyEdit2->hasFocus());
        // A discount again, and the window left without a receipt.
        QTest::keyClick(test::keyTarget(r), Qt::Key_F11);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&r));
        EXPECT_EQ(pdv->ValorAcrescimoDesconto, -reais(u"10"));
    });
    // The next sale keeps nothing of it.
    EXPECT_EQ(pdv->ValorAcrescimoDesconto, Money());
    EXPECT_EQ(QuadroVenda(pasta.path()).le(QuadroVenda::ValorDesconto), Money());
}

// Another terminal changes the marks after the confirmation: the recording
// is refused and writes nothing.
TEST_F(Recebimento, MarksChangedAfterTheConfirmationAreRefusedAtRecording)
{
    parcela(12, 100, -10, u"30");
    parcela(12, 101, -40, u"40");
    recebimentos([&](TRecebimentos &r) {
        carrega(r, QStringLiteral("MARIA"));
        QTest::keyClick(test::keyTarget(r), Qt::Key_F5);
        marca(r, QStringLiteral("30"));
        QTest::keyClick(test::keyTarget(r), Qt::Key_F12);
        confirma(r);
    });
    db.execute(QStringLiteral("UPDATE PARCELADECOMPRA SET PAGAMENTOSELETIVO = 40 WHERE CODIGOVENDA = 101"));
    pagaERegistra(u"30");
    EXPECT_EQ(textos(), QStringList{QStringLiteral(
                            "Os valores do pagamento seletivo foram alterados!!! Refaça o pagamento seletivo!!!")});
    EXPECT_EQ(gravados(), 0);
    EXPECT_EQ(restantes(12), "30,00 40,00");
    EXPECT_TRUE(pdv->paginaMostrada(TPDV::PaginaFinal));
}

// The marks a given-up selective payment left (ESC on the payment page
// writes 0) are cleared by F5 while another terminal receives one of the
// instalments: F5 loses its try to it and runs again, and the panel opens
// with every mark cleared and the other terminal's receipt kept.
TEST_F(Recebimento, F5ThatLosesAnInstalmentToAnotherTerminalRunsAgainAndOpensThePanel)
{
    parcela(12, 100, -10, u"30");
    parcela(12, 101, -40, u"40");
    db.execute(QStringLiteral("UPDATE PARCELADECOMPRA SET PAGAMENTOSELETIVO = 0"));
    Wait::Instant pausas;
    recebimentos([&](TRecebimentos &r) {
        carrega(r, QStringLiteral("MARIA"));
        std::future<bool> liberacao = outroCaixaRecebe(101);
        QTest::keyClick(test::keyTarget(r), Qt::Key_F5);
        ASSERT_TRUE(liberacao.get()) << "F5 was never seen waiting for the instalment";
        EXPECT_TRUE(textos().isEmpty()) << textos().join(u'|').toStdString();
        EXPECT_TRUE(r.PnSeletivo->isVisible());
        EXPECT_EQ(dm.TBParcelas.quantidade(), 2);
    });
    EXPECT_EQ(pausas.pauses().size(), 1u);
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM PARCELADECOMPRA WHERE PAGAMENTOSELETIVO IS NOT NULL")), 0);
    EXPECT_EQ(restantes(12), "30,00 30,00");
}

// ESC on the payment page gives a selective receipt up while another
// terminal receives the chosen instalment: ESC loses its try to it and runs
// again, and the receipt is given up, its mark cleared to 0 and the other
// terminal's receipt kept.
TEST_F(Recebimento, EscOnThePaymentPageThatLosesAnInstalmentToAnotherTerminalRunsAgainAndGivesTheReceiptUp)
{
    parcela(12, 100, -10, u"30");
    parcela(12, 101, -40, u"40");
    recebimentos([&](TRecebimentos &r) {
        carrega(r, QStringLiteral("MARIA"));
        QTest::keyClick(test::keyTarget(r), Qt::Key_F5);
        linha(r, 1);
        marca(r, QStringLiteral("40"));
        QTest::keyClick(test::keyTarget(r), Qt::Key_F12);
        confirma(r);
    });
    ASSERT_TRUE(pdv->paginaMostrada(TPDV::PaginaPagamento));
    ASSERT_EQ(pdv->SeletivoRecebimento, QStringLiteral("S"));
    ASSERT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM PARCELADECOMPRA WHERE PAGAMENTOSELETIVO = 40")), 1);

    Wait::Instant pausas;
    std::future<bool> liberacao = outroCaixaRecebe(101);
    tecla(Qt::Key_Escape);
    ASSERT_TRUE(liberacao.get()) << "ESC was never seen waiting for the instalment";
    EXPECT_TRUE(textos().isEmpty()) << textos().join(u'|').toStdString();
    EXPECT_EQ(pausas.pauses().size(), 1u);
    EXPECT_TRUE(pdv->painelLivre());
    EXPECT_EQ(pdv->SeletivoRecebimento, QStringLiteral("N"));
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM PARCELADECOMPRA WHERE PAGAMENTOSELETIVO <> 0")), 0);
    EXPECT_EQ(restantes(12), "30,00 30,00");
    EXPECT_EQ(gravados(), 0);
}

// A customer with an instalment in an agreement remittance: refused, and
// with a selective payment only when a chosen instalment is in it.
TEST_F(Recebimento, TheRemittanceGuardRefusesWhatARemittanceHolds)
{
    parcela(40, 200, -10, u"30", 9);
    parcela(40, 201, -40, u"20");
    for (bool seletivoNaRemessa : {false, true}) {
        SCOPED_TRACE(seletivoNaRemessa);
        TearDown();
        mensagens.asked.clear();
        recebimentos([&](TRecebimentos &r) {
            carrega(r, QStringLiteral("ANA"));
            digitaValor(r, QStringLiteral("50"));
            confirma(r);
            EXPECT_EQ(textos(), QStringList{NaoPermitido});
            mensagens.asked.clear();
            QTest::keyClick(test::keyTarget(r), Qt::Key_F5);
            linha(r, seletivoNaRemessa ? 0 : 1);
            marca(r, seletivoNaRemessa ? QStringLiteral("30") : QStringLiteral("20"));
            QTest::keyClick(test::keyTarget(r), Qt::Key_F12);
            confirma(r);
            EXPECT_EQ(textos(), seletivoNaRemessa ? QStringList{NaoPermitido} : QStringList());
        });
        EXPECT_EQ(pdv->paginaMostrada(TPDV::PaginaPagamento), !seletivoNaRemessa);
    }
}

/* ------------------------------------------------------------------------ */
/* The fine's rule and the debt's day                                       */
/* ------------------------------------------------------------------------ */

// The fine comes from the monthly rate as the financial settings keep it
// (JUROS, with MORA = JUROS / 30 at four places beside it): 1.000,00
// thirty days late.
TEST_F(Recebimento, TheFineIsWorkedOutFromTheMonthlyRate)
{
    for (const auto &[juros, mora, multa] : {std::tuple{200, 667, u"20"}, std::tuple{250, 833, u"25"}}) {
        SCOPED_TRACE(juros);
        db.execute(QStringLiteral("DELETE FROM PARCELADECOMPRA"));
        db.execute(QStringLiteral("UPDATE PADRAO SET JUROS = ?, MORA = ?"),
                   {fb::Numeric{juros, 2}, fb::Numeric{mora, 4}});
        parcela(12, 100, 30, u"1000");
        recebimentos([&](TRecebimentos &r) {
            carrega(r, QStringLiteral("MARIA"));
            EXPECT_EQ(r.multa(), reais(multa));
            EXPECT_EQ(r.Label7->text(), reais(multa).formatCurrency());
            EXPECT_EQ(r.hhfCurrencyEdit2->value(), reais(u"1000") + reais(multa));
        });
    }
    EXPECT_EQ(textos(), QStringList());
}

// The terminal's clock a day ahead of the server: the window shows the debt
// of the server's day, and the recording takes that amount and settles it.
TEST_F(Recebimento, ATerminalADayAheadShowsAndRecordsTheDebtOfTheServersDay)
{
    parcela(12, 100, 10, u"150"); // 1,50 today, 1,65 tomorrow
    Clock::Fixed relogio(QDateTime(hoje().addDays(1), QTime(9, 0)));
    recebimentos([&](TRecebimentos &r) {
        carrega(r, QStringLiteral("MARIA"));
        EXPECT_EQ(r.Label7->text(), QStringLiteral("R$ 1,50"));
        EXPECT_EQ(r.Label8->text(), QStringLiteral("R$ 151,50"));
        confirma(r);
    });
    pagaERegistra(u"160");
    EXPECT_EQ(textos(), QStringList{Sucesso});
    EXPECT_EQ(restantes(12), "0,00");
    EXPECT_EQ(gravados(), 4);
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM CAIXA WHERE DINHEIRO = 160 AND TROCO = 8.50")), 1);
}

// Loaded before midnight, recorded after: the recording works the debt out
// for the day the window showed it, and the amount shown settles the
// instalment, fine included, whole or chosen with F5. Midnight passing is
// played by moving every day the database and the sale screen hold one day
// back while the server's date stays: 150,00 ten days late shows 1,50, and
// eleven days (the recording's day) would make it 1,65.
TEST_F(Recebimento, AReceiptLoadedBeforeMidnightIsRecordedForTheDayItShowed)
{
    for (bool seletivo : {false, true}) {
        SCOPED_TRACE(seletivo ? "chosen with F5" : "the whole debt");
        TearDown();
        db.execute(QStringLiteral("DELETE FROM PARCELADECOMPRA"));
        parcela(12, 100, 10, u"150");
        mensagens.asked.clear();
        recebimentos([&](TRecebimentos &r) {
            carrega(r, QStringLiteral("MARIA"));
            EXPECT_EQ(r.diaDebito(), hoje());
            if (seletivo) {
                QTest::keyClick(test::keyTarget(r), Qt::Key_F5);
                marca(r, QStringLiteral("151,50"));
                QTest::keyClick(test::keyTarget(r), Qt::Key_F12);
            }
            EXPECT_EQ(r.hhfCurrencyEdit2->value(), reais(u"151,5"));
            confirma(r);
        });
        ASSERT_EQ(pdv->DiaRecebimento, hoje());
        // Midnight.
        db.execute(QStringLiteral("UPDATE PARCELADECOMPRA SET VENCIMENTO = VENCIMENTO - 1"));
        pdv->DiaRecebimento = pdv->DiaRecebimento.addDays(-1);

        pagaERegistra(u"151,50");
        EXPECT_EQ(textos(), QStringList{Sucesso});
        EXPECT_EQ(restantes(12), "0,00");
    }
}

/* ------------------------------------------------------------------------ */
/* Settlement plan                                                          */
/* ------------------------------------------------------------------------ */

TEST_F(Recebimento, TheSettlementPlanDiscountsTheBalanceNotYetDue)
{
    db.execute(QStringLiteral("UPDATE PADRAO SET DESCONTORECEBIMENTO = 5"));
    parcela(12, 100, -20, u"100");
    parcela(12, 101, 3, u"50"); // overdue, within the tolerance
    parcela(13, 102, 2, u"50");
    recebimentos([&](TRecebimentos &r) {
        carrega(r, QStringLiteral("MARIA"));
        QTest::keyClick(test::keyTarget(r), Qt::Key_F10);
        EXPECT_EQ(r.Label15->text(), QStringLiteral("Desconto:"));
        EXPECT_EQ(r.Label16->text(), QStringLiteral("R$ 5,00"));
        EXPECT_EQ(r.Label8->text(), QStringLiteral("R$ 145,00"));
        EXPECT_EQ(r.hhfCurrencyEdit2->value(), reais(u"145"));
        EXPECT_TRUE(r.hhfCurrencyEdit2->isReadOnly());
        EXPECT_TRUE(r.Button1->hasFocus());
        QTest::keyClick(r.Button1, Qt::Key_Return);
    });
    EXPECT_EQ(pdv->ValorRecebimento, reais(u"145"));
    EXPECT_EQ(pdv->ValorAcrescimoDesconto, -reais(u"5"));
    pagaERegistra(u"145");
    EXPECT_EQ(restantes(12), "0,00 0,00");

    recebimentos([&](TRecebimentos &r) {
        carrega(r, QStringLiteral("JOSE"));
        mensagens.asked.clear();
        QTest::keyClick(test::keyTarget(r), Qt::Key_F10);
        EXPECT_EQ(textos(), QStringList{QStringLiteral("Todas as parcelas vencidas!!!")});
        EXPECT_EQ(r.ajuste(), Money());
    });
}

/* ------------------------------------------------------------------------ */
/* Agreement remittances                                                    */
/* ------------------------------------------------------------------------ */

TEST_F(Recebimento, ARemittanceIsReceivedOnceAtTheCheckout)
{
    db.execute(QStringLiteral("INSERT INTO REMESSACONVENIO (REMESSA, CONVENIO, DATALIMITE, VALORTOTAL, STATUS) "
                              "VALUES (9, 3, CURRENT_DATE, 80, 'em aberto')"));
    db.execute(QStringLiteral("INSERT INTO ITENSREMESSACONVENIO (REMESSA, CODIGOCLIENTE, CLIENTE, VALOR) "
                              "VALUES (9, 40, 'ANA LIMA', 80)"));
    parcela(40, 200, 2, u"50", 9);
    parcela(40, 201, -5, u"30", 9);
    const auto remessa = [&](TRecebimentos &r) {
        QTest::keyClick(test::keyTarget(r), Qt::Key_F9);
        ASSERT_TRUE(r.PnRemessa->isVisible());
        QTest::keyClicks(r.EdRemessa, QStringLiteral("9"));
        QTest::keyClick(test::keyTarget(r), Qt::Key_F12);
    };
    recebimentos([&](TRecebimentos &r) {
        remessa(r);
        EXPECT_EQ(r.Label11->text(), QStringLiteral("Convênio PREFEITURA"));
        EXPECT_EQ(r.Label8->text(), QStringLiteral("R$ 80,00"));
        EXPECT_FALSE(r.hhfCurrencyEdit2->isEnabled());
        EXPECT_TRUE(r.Button1->hasFocus());
        // No discount for an agreement.
        QTest::keyClick(test::keyTarget(r), Qt::Key_F11);
        EXPECT_EQ(textos(), QStringList{QStringLiteral("Não é permitido descontos ou acréscimos para convênios!!!")});
        mensagens.asked.clear();
        confirma(r);
    });
    EXPECT_EQ(pdv->Label8->text(), TPDV::Convenio);
    EXPECT_EQ(pdv->RemessaRecebimento, 9);
    EXPECT_EQ(QuadroVenda(pasta.path()).le(QuadroVenda::StatusVenda), QStringLiteral("RecebimentoConvênio"));
    pagaERegistra(u"100");
    EXPECT_EQ(textos(), QStringList{Sucesso});
    EXPECT_EQ(restantes(40), "0,00 0,00");
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM REMESSACONVENIO WHERE STATUS = 'Baixada'")), 1);

    // Again: the window refuses it.
    mensagens.asked.clear();
    recebimentos([&](TRecebimentos &r) {
        remessa(r);
        EXPECT_EQ(textos(), QStringList{QStringLiteral("Esta remessa já foi baixada ou cancelada!!!")});
        EXPECT_EQ(r.Label11->text(), TRecebimentos::Nenhum);
    });
}

// Settled by the back office while the checkout was receiving it: the
// recording is refused and writes nothing.
TEST_F(Recebimento, ARemittanceSettledElsewhereMeanwhileIsRefusedAtRecording)
{
    db.execute(QStringLiteral("INSERT INTO REMESSACONVENIO (REMESSA, CONVENIO, VALORTOTAL, STATUS) "
                              "VALUES (9, 3, 30, 'Em aberto')"));
    parcela(40, 200, 2, u"30", 9);
    recebimentos([&](TRecebimentos &r) {
        QTest::keyClick(test::keyTarget(r), Qt::Key_F9);
        QTest::keyClick(test::keyTarget(r), Qt::Key_F12);
        confirma(r);
    });
    db.execute(QStringLiteral("EXECUTE PROCEDURE PROC_EXECUTABAIXACONVENIO(CURRENT_DATE, '', 9, 0, 0, "
                              "NEXT VALUE FOR GEN_NUMEROCOO, 0, 0, 'Y')"));
    const std::int64_t antes = gravados();
    pagaERegistra(u"30");
    EXPECT_EQ(textos(), QStringList{QStringLiteral("Esta remessa já foi baixada ou cancelada!!!")});
    EXPECT_EQ(gravados(), antes);
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM RECEBIMENTOS")), 0);
}

/* ------------------------------------------------------------------------ */
/* Statements, details and ESC                                              */
/* ------------------------------------------------------------------------ */

class Demonstrativo : public Recebimento
{
protected:
    Demonstrativo()
    {
        const auto item = [&](int venda, QDate dia, const char *produto, const char16_t *qtde, const char16_t *unit,
                              const char16_t *sub, const char16_t *desc, const char16_t *total) {
            db.execute(QStringLiteral("INSERT INTO VENDAS (VENDA, DATA, CODIGOPRODUTO, PRODUTO, QUANTIDADE, "
                                      "PRECOUNITARIO, SUBTOTAL, DESCONTO, PRECOTOTAL, CODIGOCLIENTE, NATUREZA) "
                                      "VALUES (?, ?, 'X', ?, ?, ?, ?, ?, ?, 12, 'Prazo')"),
                       {std::int64_t(venda), dia, QString::fromLatin1(produto),
                        fb::toValue(Quantity::parse(qtde).value()), fb::toValue(reais(unit)), fb::toValue(reais(sub)),
                        fb::toValue(reais(desc)), fb::toValue(reais(total))});
        };
        const auto prestacao = [&](int cliente, int venda, QDate venc, const char *desc, const char16_t *valor,
                                   const char16_t *multa, const char16_t *pago, const char16_t *resta) {
            db.execute(QStringLiteral("INSERT INTO PARCELADECOMPRA (CODIGOCLIENTE, CODIGOVENDA, DESCRICAO, VENCIMENTO, "
                                      "VALOR, MULTA, VALORPAGO, VALORRESTANTE) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
                       {std::int64_t(cliente), std::int64_t(venda), QString::fromLatin1(desc), venc,
                        fb::toValue(reais(valor)), fb::toValue(reais(multa)), fb::toValue(reais(pago)),
                        fb::toValue(reais(resta))});
        };
        item(101, QDate(2024, 4, 20), "AMOXICILINA 500MG", u"1", u"32,9", u"32,9", u"0", u"32,9");
        item(100, QDate(2024, 4, 2), "DIPIRONA SODICA 500MG 10 COMPRIMIDOS REVESTIDOS", u"2", u"12,5", u"25", u"1,25",
             u"23,75");
        item(100, QDate(2024, 4, 2), "PARACETAMOL 750MG", u"1,5", u"10", u"15", u"0", u"15");
        prestacao(12, 100, QDate(2024, 5, 2), "VENDA 100 - PARCELA 1/2", u"19,38", u"0,2", u"19,38", u"0");
        prestacao(12, 100, QDate(2024, 6, 2), "VENDA 100 - PARCELA 2/2", u"19,37", u"0", u"0", u"19,37");
        prestacao(12, 101, QDate(2024, 5, 20), "VENDA 101 - PARCELA 1/1", u"32,9", u"0", u"10", u"22,9");
        prestacao(12, 102, QDate(2024, 5, 1), "VENDA 102 - PARCELA 1/1", u"40", u"1,1", u"0", u"40");
        prestacao(13, 103, QDate(2024, 5, 1), "VENDA 103 - PARCELA 1/1", u"25", u"0,5", u"0", u"25");
    }

    // F6 or F7 for a customer, the fines of the fixture put back after the
    // debt was brought up to the server's day (by which the open instalments
    // of 2024 have long been overdue).
    QString demonstrativo(const QString &cliente, Qt::Key tecla)
    {
        QString texto;
        recebimentos([&](TRecebimentos &r) {
            carrega(r, cliente);
            db.execute(QStringLiteral("UPDATE PARCELADECOMPRA SET MULTA = 0 WHERE CODIGOVENDA IN (100, 101) "
                                      "AND VALORRESTANTE <> 0"));
            db.execute(QStringLiteral("UPDATE PARCELADECOMPRA SET MULTA = 1.10 WHERE CODIGOVENDA = 102"));
            db.execute(QStringLiteral("UPDATE PARCELADECOMPRA SET MULTA = 0.50 WHERE CODIGOVENDA = 103"));
            QTest::keyClick(test::keyTarget(r), tecla);
            EXPECT_TRUE(r.Richedit1->isVisible());
            EXPECT_TRUE(r.Richedit1->hasFocus());
            EXPECT_EQ(r.Richedit1->textCursor().position(), 0);
            texto = r.Richedit1->toPlainText() + u'\n';
        });
        return texto;
    }

    Clock::Fixed relogio{QDateTime(QDate(2024, 5, 15), QTime(14, 30, 5))};
};

QString fixture(const char *nome)
{
    QFile arquivo(test::caminhoFonte(DOLVERO_DEMONSTRATIVOS "/") + QString::fromLatin1(nome));
    if (!arquivo.open(QIODevice::ReadOnly))
        return QStringLiteral("missing fixture ") + arquivo.fileName();
    return QString::fromUtf8(arquivo.readAll());
}

TEST_F(Demonstrativo, TheStatementsAreLaidOutColumnByColumn)
{
    struct Caso
    {
        const char *arquivo;
        const char *cliente;
        Qt::Key tecla;
        bool ocultaSubtotal;
    };
    const Caso casos[] = {
        {"demonstrativo_detalhado.txt", "MARIA", Qt::Key_F6, false},
        {"demonstrativo_detalhado_oculta.txt", "MARIA", Qt::Key_F6, true},
        {"demonstrativo_simplificado.txt", "MARIA", Qt::Key_F7, false},
        {"demonstrativo_simplificado_oculta.txt", "MARIA", Qt::Key_F7, true},
        {"demonstrativo_detalhado_sem_itens.txt", "JOSE", Qt::Key_F6, false},
        {"demonstrativo_simplificado_sem_itens.txt", "JOSE", Qt::Key_F7, false},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.arquivo);
        TearDown();
        abreTela();
        iniciaVenda();
        pdv->OcultarSubtotal = c.ocultaSubtotal;
        EXPECT_EQ(demonstrativo(QString::fromLatin1(c.cliente), c.tecla).toStdString(),
                  fixture(c.arquivo).toStdString());
    }
    EXPECT_EQ(textos(), QStringList());
}

// SPACE on the statement asks, then prints it raw on the dot-matrix port.
TEST_F(Demonstrativo, SpacePrintsTheStatementAfterTheQuestion)
{
    DolveroConfig config(pasta.path());
    config.setImprimeMatricial(true);
    config.setPortaMatricial(pasta.path(QStringLiteral("matricial.prn")));
    recebimentos([&](TRecebimentos &r) {
        carrega(r, QStringLiteral("MARIA"));
        QTest::keyClick(test::keyTarget(r), Qt::Key_F7);
        QTest::keyClick(r.Richedit1, Qt::Key_Space);
        EXPECT_EQ(textos(), QStringList{QStringLiteral("Confirma a impressão ???")});
        // ESC: the statement closes, the amount takes the focus again.
        QTest::keyClick(r.Richedit1, Qt::Key_Escape);
        EXPECT_FALSE(r.Richedit1->isVisible());
        EXPECT_TRUE(r.hhfCurrencyEdit2->hasFocus());
        EXPECT_EQ(r.Label11->text(), QStringLiteral("MARIA DA SILVA"));
        // ESC: the customer goes; ESC: the window.
        QTest::keyClick(test::keyTarget(r), Qt::Key_Escape);
        EXPECT_EQ(r.Label11->text(), TRecebimentos::Nenhum);
        EXPECT_EQ(r.Label8->text(), QStringLiteral("R$ 0,00"));
        EXPECT_TRUE(r.IB_SearchEdit1->hasFocus());
        EXPECT_TRUE(r.isVisible());
        QTest::keyClick(test::keyTarget(r), Qt::Key_Escape);
        EXPECT_FALSE(r.isVisible());
    });
    QFile impresso(pasta.path(QStringLiteral("matricial.prn")));
    ASSERT_TRUE(impresso.open(QIODevice::ReadOnly));
    const QByteArray bytes = impresso.readAll();
    EXPECT_TRUE(bytes.contains("VALOR DA COMPRA:"));
    EXPECT_TRUE(bytes.contains(" 000012 - MARIA DA SILVA"));
    EXPECT_TRUE(pdv->paginaMostrada(TPDV::PaginaItens));
}

// Moving to another customer unloads the debt; a double click shows the address.
TEST_F(Recebimento, AnotherCustomerUnloadsTheDebtAndADoubleClickShowsTheAddress)
{
    parcela(12, 100, 10, u"150");
    recebimentos([&](TRecebimentos &r) {
        carrega(r, QString());
        ASSERT_EQ(r.Label11->text(), QStringLiteral("ANA LIMA")); // by name, the first
        r.IB_Grid1->setFocus();
        QTest::keyClick(r.IB_Grid1, Qt::Key_Down);
        QTest::keyClick(r.IB_Grid1, Qt::Key_Down);
        EXPECT_EQ(r.Label11->text(), TRecebimentos::Nenhum);
        QTest::keyClick(r.IB_Grid1, Qt::Key_Return);
        EXPECT_EQ(r.Label11->text(), QStringLiteral("MARIA DA SILVA"));
        EXPECT_EQ(r.Label8->text(), QStringLiteral("R$ 151,50"));
        QTest::keyClick(r.IB_Grid1, Qt::Key_Up);
        EXPECT_EQ(r.Label11->text(), TRecebimentos::Nenhum);
        EXPECT_EQ(r.Label8->text(), QStringLiteral("R$ 0,00"));
        EXPECT_EQ(r.devido(), Money());
        QTest::keyClick(r.IB_Grid1, Qt::Key_Down);
        const QRect celula = r.IB_Grid1->visualRect(r.IB_Grid1->currentIndex());
        QTest::mouseClick(r.IB_Grid1->viewport(), Qt::LeftButton, {}, celula.center());
        QTest::mouseDClick(r.IB_Grid1->viewport(), Qt::LeftButton, {}, celula.center());
    });
    EXPECT_EQ(detalhes, (QStringList{QStringLiteral("MARIA DA SILVA"), QStringLiteral("RUA DAS PALMEIRAS, 15"),
                                     QStringLiteral("04001-000")}));
}

} // namespace
