// Pictures of payment forms for the README: the customer choice with a
// customer's limits, the discount of one item, and the instalments with an
// entry; rendered offscreen from the real windows, at the sizes they open
// with, over a test shop.
//
//     build/tests/pos/pagamentos/render_pagamentos docs

#include "common/dinheiro/Quantity.h"
#include "common/janelas/CurrencyEdit.h"
#include "common/janelas/DialogHost.h"
#include "pos/dialogos/TSenhaGerente.h"
#include "pos/pagamentos/TDescontos.h"
#include "pos/pagamentos/TFormaPagamento.h"
#include "pos/pagamentos/TSelClientes.h"
#include "pos/venda/TPDV.h"
#include "pos/principal/FormulariosPDV.h"
#include "tests/pos/venda/CaixaDeTeste.h"
#include "tests/support/Retrato.h"

#include <QLineEdit>
#include <QSpinBox>
#include <QTest>

using namespace dolvero;

// Renders three payment windows offscreen and saves each as a picture. It first fills a test
// database with customers, debts and a product, then opens the sale screen, which stays open as
// the parent of the last form. Each window is then shown, brought to the wanted state by keys or
// by setting its values, and saved. The answers to dialogs are installed before the sale screen is
// created, so that nothing waits for a person. The program returns 1 at the first failure and 0
// when the last picture is saved.
int main(int argc, char **argv)
{
    test::Retrato retrato(argc, argv);
    test::CaixaDeTeste caixa;
    auto &db = caixa.db;
    db.execute(QStringLiteral("UPDATE PADRAO SET DESCONTO = 0, LIMITEDECOMPRA = 'Y', BLOQUEIACLIENTE = 'Y', "
                              "DIASPARABLOQUEIO = 10"));
    // Customer 27 below refers to this agreement by its code, 3.
    db.execute(QStringLiteral("INSERT INTO CONVENIOS (CODIGO, NOME, LIMITE) VALUES (3, 'METALURGICA SAO JORGE', 800)"));
    db.execute(QStringLiteral(
        "INSERT INTO CLIENTES (CODIGO, NOME, ENDERECORESIDENCIAL, BAIRRORESIDENCIAL, CIDADERESIDENCIAL, ESTADORESIDENCIAL,"
        " TELEFONERESIDENCIAL, CIC, LIMITEDECOMPRA, OBSEVACOES) VALUES (12, 'MARIA DA SILVA', 'RUA DAS ACACIAS, 120',"
        " 'CENTRO', 'CAMPINAS', 'SP', '(19) 3232-1010', '123.456.789-09', 500, 'Prefere receber aviso por telefone.')"));
    db.execute(QStringLiteral("INSERT INTO CLIENTES (CODIGO, NOME, CONVENIOS) VALUES (27, 'MARIANA COSTA', 3)"));
    // This name, like those of customers 12 and 27, begins with MARI, the text typed into the
    // customer search further down.
    db.execute(QStringLiteral("INSERT INTO CLIENTES (CODIGO, NOME) VALUES (31, 'MARIO LOPES')"));
    db.execute(QStringLiteral("INSERT INTO PESAUTOR (CODIGO, NUMERO, NOME, CIC, RG) VALUES "
                              "(12, 1, 'JOAO DA SILVA', '987.654.321-00', '12.345.678-9')"));
    // Two unpaid instalments of 120,50, so the remaining value equals the full one. Customer 12
    // owes 241,00 in all, against a limit of 500.
    for (const auto &[vencimento, valor] :
         {std::pair{QDate(2024, 5, 10), u"120,50"}, std::pair{QDate(2024, 6, 10), u"120,50"}})
        db.execute(QStringLiteral("INSERT INTO PARCELADECOMPRA (CODIGOCLIENTE, VENCIMENTO, VALOR, VALORPAGO, VALORRESTANTE)"
                                  " VALUES (12, ?, ?, 0, ?)"),
                   {vencimento, fb::toValue(test::CaixaDeTeste::reais(valor)),
                    fb::toValue(test::CaixaDeTeste::reais(valor))});
    db.execute(QStringLiteral("INSERT INTO SUBSECAO (CODIGO, NOME, DESCONTOMAXIMO) VALUES (1, 'ANALGESICOS', 10)"));
    // The prices agree with each other: 4.99 less 5 per cent is 4.7405, or 4.74 to the cent.
    db.execute(QStringLiteral("INSERT INTO PRODUTOS (CODIGO, PRODUTO, APRESENTACAO, PRECOVENDA, PRECOPROMVISTA,"
                              " DESCPROMVISTA, DESCPROMPRAZO, ESTOQUEATUAL, SUBSECAO) VALUES ('7896004700014',"
                              " 'DIPIRONA SODICA 500MG', '10 CPR', 4.99, 4.74, 5, 0, 50, 1)"));
    // PADRAO was changed by direct SQL above, so the data module's table is refreshed before the
    // windows are built on it.
    caixa.dm.TBPadrao.atualiza();

    // The operator confirms the open till session with the password.
    DialogHost::ScopedAnswers respostas([](const MessageRequest &pedido) { return pedido.buttons.front(); },
                                        [](QDialog &form) {
                                            // Only the password form is typed into; any other form
                                            // passed to this handler is left as it is. Message
                                            // boxes are answered with their first button.
                                            if (auto *senha = qobject_cast<pos::TSenhaGerente *>(&form)) {
                                                QTest::keyClicks(senha->Edit1, QStringLiteral("op99"));
                                                QTest::keyClick(senha->Edit1, Qt::Key_Return);
                                            }
                                        });
    pos::RegistraFormulariosPDV();
    pos::TPDV pdv(caixa.dm);
    pdv.show();
    // Lets the events queued by show() run before the next window is opened.
    QCoreApplication::processEvents();

    pos::TSelClientes clientes(caixa.dm);
    clientes.show();
    QTest::keyClicks(clientes.Edit1, QStringLiteral("MARI"));
    if (!retrato.grava(clientes, QStringLiteral("selecao-clientes.png")))
        return 1;
    clientes.hide();

    // F10 on a row of two boxes: the form as the sale screen opens it, 10% typed.
    pdv.Itens.VerificaProduto(QStringLiteral("7896004700014"));
    pos::TDescontos descontos(caixa.dm);
    const Quantity quantidade = Quantity::parse(u"2").value();
    descontos.setModo(4);
    // Quantity is not a type QVariant knows by itself, hence fromValue. The other properties are
    // set as text already formatted for display.
    descontos.setProperty("QuantidadeItem", QVariant::fromValue(quantidade));
    descontos.setProperty("Produto", QStringLiteral("DIPIRONA SODICA 500MG 10 CPR"));
    descontos.setProperty("Quantidade", QStringLiteral("2,000"));
    // These texts are not worked out here and have to agree by hand: 2 x 4,99 is 9,98, 5 per cent
    // of that is 0,50 to the cent, and 9,48 remains.
    descontos.setProperty("ValorUnitario", QStringLiteral("4,99"));
    descontos.setProperty("SubTotal", QStringLiteral("9,98"));
    descontos.setProperty("Desconto", QStringLiteral("0,50"));
    descontos.setProperty("ValorTotal", QStringLiteral("9,48"));
    descontos.show();
    descontos.activateWindow();
    // Qt gives keyboard focus only within the active window, so the keys below wait for it. If it
    // does not become active in time, the program ends with 1.
    if (!QTest::qWaitForWindowActive(&descontos))
        return 1;
    QTest::keyClick(descontos.ValorPagar, Qt::Key_F6);
    // Equal to the DESCONTOMAXIMO of 10 given to the product's subsection above.
    QTest::keyClicks(descontos.Desconto, QStringLiteral("10"));
    QTest::keyClick(descontos.Desconto, Qt::Key_Return);
    if (!retrato.grava(descontos, QStringLiteral("descontos-item.png")))
        return 1;
    descontos.hide();

    // F12 of a credit sale: three instalments, the first an entry of 1.250,00,
    // over the sale screen that opens it.
    pos::TFormaPagamento formaPagamento(caixa.dm, {pdv.terminal(), pdv.TotalVenda, pdv.ValorRecebido()}, &pdv);
    formaPagamento.show();
    // The number of instalments comes before the entry, because with a single instalment the form
    // disables the entry and sets it back to zero.
    formaPagamento.SpinEdit1->setValue(3);
    formaPagamento.hhfCurrencyEdit1->setValue(test::CaixaDeTeste::reais(u"1250,00"));
    return retrato.grava(formaPagamento, QStringLiteral("forma-pagamento.png")) ? 0 : 1;
}
