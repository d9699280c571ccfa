// The delivery form and its customer picker, driven by keys: the phone's
// look-up, the credit sale's customer, the keys it writes, and the delivery
// reaching the recorded cash sale and its receipt.

#include "common/configuracao/DolveroConfig.h"
#include "common/janelas/CurrencyEdit.h"
#include "pos/entrega/TFrmLocalEntrega.h"
#include "pos/entrega/TFrmSelClientes.h"
#include "pos/venda/QuadroVenda.h"
#include "tests/pos/venda/TelaDeVenda.h"

#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QTableView>
#include <QLineEdit>
#include <QPushButton>

// Texts in the failures as text.
inline void PrintTo(const QString &texto, std::ostream *os)
{
    *os << '"' << texto.toStdString() << '"';
}

using namespace dolvero;
using namespace dolvero::pos;
using Q = QuadroVenda;

namespace {

const QString Fone = QStringLiteral("(11)3333-4444");

// A shop in (11) with two delivery sectors; MARIA DA SILVA (12) on the phone
// (11)3333-4444, which had two deliveries, the latest to sector NORTE;
// JOSE PEREIRA (13) on (11)5555-6666, without city and without deliveries.
class LocalEntrega : public test::TelaDeVenda
{
protected:
    LocalEntrega()
    {
        db.execute(QStringLiteral("UPDATE PADRAO SET TELEFONE = '(11)2222-0000', CIDADE = 'SAO PAULO', DESCONTO = 0, "
                                  "BLOQUEIAESTOQUENEGATIVO = 'N'"));
        db.execute(QStringLiteral("INSERT INTO SETORESENTREGA (CODIGO, NOME) VALUES (1, 'CENTRO')"));
        db.execute(QStringLiteral("INSERT INTO SETORESENTREGA (CODIGO, NOME) VALUES (2, 'NORTE')"));
        db.execute(QStringLiteral("INSERT INTO CLIENTES (CODIGO, NOME, ENDERECORESIDENCIAL, BAIRRORESIDENCIAL, "
                                  "CIDADERESIDENCIAL, TELEFONERESIDENCIAL) VALUES (12, 'MARIA DA SILVA', "
                                  "'RUA DAS PALMEIRAS, 15', 'JARDIM', 'OSASCO', ?)"),
                   {Fone});
        db.execute(QStringLiteral("INSERT INTO CLIENTES (CODIGO, NOME, ENDERECORESIDENCIAL, BAIRRORESIDENCIAL, "
                                  "TELEFONERESIDENCIAL) VALUES (13, 'JOSE PEREIRA', 'RUA B, 2', 'VILA', "
                                  "'(11)5555-6666')"));
        for (const auto &[nome, endereco, setor] :
             {std::tuple{"MARIA ANTIGA", "RUA VELHA, 1", 1}, std::tuple{"MARIA NOVA", "RUA NOVA, 9", 2}})
            db.execute(QStringLiteral("INSERT INTO ENTREGAS (CODIGOVENDA, DATA, NOME, ENDERECO, BAIRRO, CIDADE, TELEFONE, "
                                      "SETORENTREGA) VALUES (900, CURRENT_DATE, ?, ?, 'CENTRO', 'GUARULHOS', ?, ?)"),
                       {QString::fromLatin1(nome), QString::fromLatin1(endereco), Fone, std::int64_t(setor)});
    }

    // The phone typed over the field's number, and the field left.
    static void telefone(TFrmLocalEntrega &f, const QString &digitos)
    {
        f.MaskEdit1->setFocus();
        f.MaskEdit1->selectAll();
        QTest::keyClick(f.MaskEdit1, Qt::Key_Delete);
        f.MaskEdit1->setCursorPosition(0);
        QTest::keyClicks(f.MaskEdit1, digitos);
        QTest::keyClick(f.MaskEdit1, Qt::Key_Return); // to the next field
    }

    static QStringList campos(const TFrmLocalEntrega &f)
    {
        return {f.Edit1->text(), f.Edit2->text(), f.Edit3->text(), f.Edit4->text(), f.DBLookupComboBox1->currentText()};
    }

    QStringList quadroEntrega()
    {
        const Q q(pasta.path());
        return {q.le(Q::NomeEntrega), q.le(Q::EnderecoEntrega), q.le(Q::BairroEntrega), q.le(Q::CidadeEntrega),
                q.le(Q::TelefoneEntrega), QString::number(q.le(Q::SetorEntrega)), q.le(Q::TrocoEntrega).format(2)};
    }

    // F9 from the sale screen, and what the operator does in the form.
    void entrega(const std::function<void(TFrmLocalEntrega &)> &operador)
    {
        bool aberta = false;
        outroFormulario = [&](QDialog &form) {
            if (auto *f = qobject_cast<TFrmLocalEntrega *>(&form)) {
                aberta = true;
                operador(*f);
                if (f->isVisible())
                    QTest::keyClick(test::keyTarget(*f), Qt::Key_Escape);
            } else if (seletor) {
                seletor(form);
            }
        };
        tecla(Qt::Key_F9);
        outroFormulario = nullptr;
        ASSERT_TRUE(aberta);
    }

    // The form on its own, active as the sale screen's modal form would be.
    static void mostra(TFrmLocalEntrega &f)
    {
        f.show();
        f.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
    }

    std::function<void(QDialog &)> seletor;
};

TEST_F(LocalEntrega, ThePhoneFillsFromItsLatestSearchOnly)
{
    dm.TBPadrao.atualiza();
    TFrmLocalEntrega f(dm);
    mostra(f);
    // The shop's area code, the caret after it, the shop's city.
    EXPECT_EQ(f.telefone(), QStringLiteral("(11)    -    "));
    EXPECT_TRUE(f.MaskEdit1->hasFocus());
    EXPECT_EQ(f.MaskEdit1->cursorPosition(), 4);
    EXPECT_EQ(campos(f), (QStringList{{}, {}, {}, QStringLiteral("SAO PAULO"), {}}));

    // The latest of two deliveries, before the customer, with its sector.
    telefone(f, QStringLiteral("1133334444"));
    EXPECT_EQ(campos(f), (QStringList{QStringLiteral("MARIA NOVA"), QStringLiteral("RUA NOVA, 9"), QStringLiteral("CENTRO"),
                                      QStringLiteral("GUARULHOS"), QStringLiteral("NORTE")}));

    // Another phone of ten digits is looked up anew: only a customer, whose
    // sector (0) is none, and whose blank city leaves the city typed.
    telefone(f, QStringLiteral("1155556666"));
    EXPECT_EQ(campos(f), (QStringList{QStringLiteral("JOSE PEREIRA"), QStringLiteral("RUA B, 2"), QStringLiteral("VILA"),
                                      QStringLiteral("GUARULHOS"), QStringLiteral("NORTE")}));

    // Nine digits: no search, and nothing of an earlier one comes back.
    f.Edit1->setFocus();
    f.Edit1->selectAll();
    QTest::keyClicks(f.Edit1, QStringLiteral("jose da silva"));
    telefone(f, QStringLiteral("113333444"));
    EXPECT_EQ(f.Edit1->text(), QStringLiteral("JOSE DA SILVA"));
    EXPECT_EQ(campos(f).mid(1), (QStringList{QStringLiteral("RUA B, 2"), QStringLiteral("VILA"),
                                             QStringLiteral("GUARULHOS"), QStringLiteral("NORTE")}));
}

// "Cadastrar entrega" writes the seven keys; reopened, the form shows them.
TEST_F(LocalEntrega, TheConfirmationWritesTheSevenKeys)
{
    abreTela();
    iniciaVenda();
    entrega([&](TFrmLocalEntrega &f) {
        telefone(f, QStringLiteral("1133334444"));
        f.hhfCurrencyEdit1->setFocus();
        f.hhfCurrencyEdit1->selectAll();
        QTest::keyClicks(f.hhfCurrencyEdit1, QStringLiteral("50"));
        QTest::keyClick(f.hhfCurrencyEdit1, Qt::Key_Return);
        ASSERT_TRUE(f.BitBtn1->hasFocus());
        QTest::keyClick(f.BitBtn1, Qt::Key_Return);
    });
    const QStringList esperado{QStringLiteral("MARIA NOVA"), QStringLiteral("RUA NOVA, 9"), QStringLiteral("CENTRO"),
                               QStringLiteral("GUARULHOS"), Fone, QStringLiteral("2"), QStringLiteral("50,00")};
    EXPECT_EQ(quadroEntrega(), esperado);
    entrega([&](TFrmLocalEntrega &f) {
        EXPECT_EQ(f.telefone(), Fone);
        EXPECT_EQ(campos(f).last(), QStringLiteral("NORTE"));
        EXPECT_EQ(f.hhfCurrencyEdit1->value(), reais(u"50"));
        QTest::keyClick(test::keyTarget(f), Qt::Key_Escape); // writes nothing
    });
    EXPECT_EQ(quadroEntrega(), esperado);
    EXPECT_EQ(textos(), QStringList());
}

// Nothing typed: empty texts, no phone (the area code alone is none), sector 0, change 0.
TEST_F(LocalEntrega, AnEmptyConfirmationWritesEmptyKeys)
{
    db.execute(QStringLiteral("UPDATE PADRAO SET CIDADE = NULL"));
    Q(pasta.path()).grava(Q::SetorEntrega, 7); // left by nothing that still exists
    dm.TBPadrao.atualiza();
    TFrmLocalEntrega f(dm);
    mostra(f);
    f.BitBtn1->setFocus();
    QTest::keyClick(f.BitBtn1, Qt::Key_Return);
    EXPECT_EQ(quadroEntrega(), (QStringList{{}, {}, {}, {}, {}, QStringLiteral("0"), QStringLiteral("0,00")}));
}

// A credit sale's customer fills an empty form; typed data stays.
TEST_F(LocalEntrega, ACreditSalesCustomerFillsAnEmptyForm)
{
    abreTela();
    iniciaVenda();
    dm.TBClientes.parametro(QStringLiteral("PROCURA"), QStringLiteral("13"));
    dm.TBClientes.abre();
    pdv->Label8->setText(TPDV::VendaAPrazo);
    entrega([&](TFrmLocalEntrega &f) {
        EXPECT_EQ(f.telefone(), QStringLiteral("(11)5555-6666"));
        EXPECT_EQ(campos(f), (QStringList{QStringLiteral("JOSE PEREIRA"), QStringLiteral("RUA B, 2"), QStringLiteral("VILA"),
                                          QStringLiteral("SAO PAULO"), {}})); // the shop's city for a blank one
        f.Edit2->setFocus();
        f.Edit2->selectAll();
        QTest::keyClicks(f.Edit2, QStringLiteral("rua c, 3"));
        f.BitBtn1->setFocus();
        QTest::keyClick(f.BitBtn1, Qt::Key_Return);
    });
    entrega([&](TFrmLocalEntrega &f) { EXPECT_EQ(f.Edit2->text(), QStringLiteral("RUA C, 3")); });
    // Only on sales.
    pdv->Label8->setText(TPDV::Recebimento);
    tecla(Qt::Key_F9);
    EXPECT_EQ(textos(), QStringList{QStringLiteral("Função disponível apenas para vendas!!!")});
}

// F3: the picker fills the form from the customer chosen.
TEST_F(LocalEntrega, TheCustomerPickerFillsTheForm)
{
    abreTela();
    iniciaVenda();
    seletor = [](QDialog &form) {
        auto *s = qobject_cast<TFrmSelClientes *>(&form);
        ASSERT_TRUE(s);
        EXPECT_EQ(s->windowTitle(), QStringLiteral("Selecionar Cliente para Entrega de Compra"));
        QTest::keyClicks(s->Edit1, QStringLiteral("ZZ"));
        s->BitBtn1->setFocus();
        QTest::keyClick(s->BitBtn1, Qt::Key_Return); // nobody found
        EXPECT_TRUE(s->Edit1->hasFocus());
        s->Edit1->selectAll();
        QTest::keyClicks(s->Edit1, QStringLiteral("MARIA"));
        QTest::keyClick(s->Edit1, Qt::Key_Return);    // to the grid
        ASSERT_TRUE(s->DBGrid1->hasFocus());
        QTest::keyClick(s->DBGrid1, Qt::Key_Return);  // as TAB, to the button
        ASSERT_TRUE(s->BitBtn1->hasFocus());
        QTest::keyClick(s->BitBtn1, Qt::Key_Return);
    };
    entrega([&](TFrmLocalEntrega &f) {
        QTest::keyClick(test::keyTarget(f), Qt::Key_F3);
        EXPECT_EQ(campos(f), (QStringList{QStringLiteral("MARIA DA SILVA"), QStringLiteral("RUA DAS PALMEIRAS, 15"),
                                          QStringLiteral("JARDIM"), QStringLiteral("OSASCO"), {}}));
        EXPECT_EQ(f.telefone(), Fone);
    });
    EXPECT_EQ(textos(), QStringList{QStringLiteral("Nenhum cliente foi selecionado!!!")});
}

// F9 in a cash sale: the delivery reaches the sale's ENTREGAS row and the
// block of its receipt.
TEST_F(LocalEntrega, TheDeliveryReachesTheRecordedSaleAndItsReceipt)
{
    // "Imprimir comprovante?": Yes once, then No.
    int copias = 1;
    DialogHost::ScopedAnswers impressao{[&](const MessageRequest &m) {
                                            mensagens.asked.push_back(m);
                                            if (m.text == QStringLiteral("Imprimir comprovante?"))
                                                return copias-- > 0 ? ModalResult::Yes : ModalResult::No;
                                            return m.buttons.front();
                                        },
                                        driver()};
    const QString porta = pasta.path(QStringLiteral("comprovante.prn"));
    DolveroConfig config(pasta.path());
    config.setImprimeComprovante(true);
    config.setImprimeMatricial(true);
    config.setPortaMatricial(porta);
    db.execute(QStringLiteral("INSERT INTO PRODUTOS (CODIGO, PRODUTO, UNIDADE, PRECOVENDA, ESTOQUEATUAL) "
                              "VALUES ('7891058017392', 'PARACETAMOL 750MG', 'UN', 10, 8)"));
    abreTela();
    iniciaVenda();
    entrega([&](TFrmLocalEntrega &f) {
        telefone(f, QStringLiteral("1133334444"));
        f.hhfCurrencyEdit1->setValue(reais(u"50"));
        f.BitBtn1->setFocus();
        QTest::keyClick(f.BitBtn1, Qt::Key_Return);
    });
    pdv->Edit1->setFocus();
    QTest::keyClicks(pdv->Edit1, QStringLiteral("7891058017392"));
    QTest::keyClick(pdv->Edit1, Qt::Key_Return);
    ASSERT_EQ(pdv->TotalVenda, reais(u"10"));
    tecla(Qt::Key_F12);
    pdv->hhfCurrencyEdit1->selectAll();
    QTest::keyClicks(pdv->hhfCurrencyEdit1, QStringLiteral("50"));
    tecla(Qt::Key_Return);
    tecla(Qt::Key_Return);
    ASSERT_TRUE(pdv->paginaMostrada(TPDV::PaginaFinal));
    tecla(Qt::Key_Return);

    const std::vector<fb::Row> entregas = db.query(QStringLiteral(
        "SELECT NOME, ENDERECO, BAIRRO, CIDADE, TELEFONE, SETORENTREGA, TROCOPARA FROM ENTREGAS WHERE CODIGOVENDA <> 900"));
    ASSERT_EQ(entregas.size(), 1u) << textos().join(u'|').toStdString();
    const fb::Row &e = entregas[0];
    EXPECT_EQ(e.string(QStringLiteral("NOME")), QStringLiteral("MARIA NOVA"));
    EXPECT_EQ(e.string(QStringLiteral("ENDERECO")), QStringLiteral("RUA NOVA, 9"));
    EXPECT_EQ(e.string(QStringLiteral("CIDADE")), QStringLiteral("GUARULHOS"));
    EXPECT_EQ(e.string(QStringLiteral("TELEFONE")), Fone);
    EXPECT_EQ(e.integer(QStringLiteral("SETORENTREGA")), 2);
    EXPECT_EQ(e.money(QStringLiteral("TROCOPARA")), reais(u"50"));

    QFile impresso(porta);
    ASSERT_TRUE(impresso.open(QIODevice::ReadOnly));
    const QString recibo = QString::fromLatin1(impresso.readAll());
    EXPECT_TRUE(recibo.contains(QStringLiteral("ENTREGAR PARA:"))) << recibo.toStdString();
    for (const QString &linha : {QStringLiteral("MARIA NOVA"), Fone, QStringLiteral("RUA NOVA, 9"), QStringLiteral("GUARULHOS")})
        EXPECT_TRUE(recibo.contains(linha)) << linha.toStdString();
}

} // namespace
