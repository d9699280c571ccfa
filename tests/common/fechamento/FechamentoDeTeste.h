/*
 * Gives the closing tests a shop database, a stopped clock and short helpers that insert the rows
 * of a till session directly, without running a sale. A test writes the session and its movements,
 * opens the form on the shared connection and reads what it shows. The helpers do not check each
 * other: a sale consists of whatever rows the test writes for it, linked by the sale number,
 * terminal and session. The gtest fixture adds the message boxes, so that no test waits for a
 * person to answer.
 */
#pragma once

#include "common/configuracao/DolveroConfig.h"
#include "common/fb/Attachment.h"
#include "common/fechamento/TFechaCaixa.h"
#include "common/login/UsuarioSessao.h"
#include "common/dinheiro/Money.h"
#include "common/processo/Clock.h"
#include "tests/common/janelas/DialogTesting.h"
#include "tests/support/ShopDatabase.h"
#include "tests/support/TestDatabase.h"

#include <QDateTime>
#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

#include <memory>
#include <optional>

namespace dolvero::test {

// A shop with two till operators, BRUNO CAIXA (501) and ANA CAIXA (502), and
// helpers that write the rows the checkout's procedures would write for a
// till session. The clock stands at 10/05/2024 19:00.
class CaixaDeFechamento
{
public:
    static constexpr int Terminal = 7;
    static constexpr int Sessao = 10001;
    // Must match the codes written as literals in the constructor's INSERTs.
    static constexpr int Bruno = 501;
    static constexpr int Ana = 502;

    // The body runs after the members are initialised, so the database is already there. Tests
    // rely on customers 31 and 32 and on their names as printed in the report.
    CaixaDeFechamento()
    {
        db.execute(QStringLiteral("INSERT INTO FUNCIONARIOS (CODIGO, NOME, PDV) VALUES (501, 'BRUNO CAIXA', 'Y')"));
        db.execute(QStringLiteral("INSERT INTO FUNCIONARIOS (CODIGO, NOME, PDV) VALUES (502, 'ANA CAIXA', 'Y')"));
        db.execute(QStringLiteral("INSERT INTO CLIENTES (CODIGO, NOME) VALUES (31, 'MARIA DA SILVA')"));
        db.execute(QStringLiteral("INSERT INTO CLIENTES (CODIGO, NOME) VALUES (32, 'JOSE PEREIRA')"));
    }

    // Takes amounts with a decimal comma, such as "4,5" or "-0,5". The text must be one that
    // Money::parse accepts, as the result is unwrapped without a check.
    static Money reais(const char16_t *texto) { return Money::parse(texto).value(); }
    // A moment in May 2024: dia(10, 18, 30) is 10/05/2024 18:30. The rows of the other helpers
    // carry the fixed date 2024-05-10, so a session meant to hold them should be on day 10.
    static QDateTime dia(int d, int h, int m = 0) { return QDateTime(QDate(2024, 5, d), QTime(h, m)); }

    // Without a fechamento the column is written as NULL, which leaves the session open.
    void sessao(int terminal, int id, const QDateTime &abertura, const std::optional<QDateTime> &fechamento,
                const char16_t *troco, int operador)
    {
        db.execute(QStringLiteral("INSERT INTO SESSAOCAIXA (TERMINAL, IDSESSAO, ABERTURA, FECHAMENTO, TROCOINICIAL, "
                                  "OPERADOR) VALUES (?, ?, ?, ?, ?, ?)"),
                   {std::int64_t(terminal), std::int64_t(id), abertura,
                    fechamento ? fb::Value(*fechamento) : fb::Value(), fb::toValue(reais(troco)),
                    std::int64_t(operador)});
    }

    // A supply (REFORCO) or a withdrawal (RETIRADAS).
    void movimento(const QString &tabela, int terminal, int id, const QString &descricao, const char16_t *valor)
    {
        // SQL takes no parameter for a table name, so it is put into the text. That works for both
        // tables because they share these column names.
        db.execute(QStringLiteral("INSERT INTO %1 (DATA, DATAMOVIMENTO, DESCRICAO, VALOR, NUMEROSERIE, NUMEROCOO, "
                                  "TERMINAL, IDSESSAO) VALUES ('2024-05-10', '2024-05-10', ?, ?, 'NAOFISCAL', 1, ?, ?)")
                       .arg(tabela),
                   {descricao, fb::toValue(reais(valor)), std::int64_t(terminal), std::int64_t(id)});
    }

    // The cash book row of a sale or receipt, as the sale procedure writes it:
    // DINHEIRO the cash handed over, TROCO the change given back.
    void caixa(int terminal, int id, int venda, const QString &natureza, const char16_t *dinheiro,
               const char16_t *cheque, const char16_t *cartao, const char16_t *troco, const char16_t *total,
               const QTime &hora)
    {
        // TOTAL comes before TROCO in the columns but after it in the arguments, so the bound list
        // swaps them; keep both orders in step when adding a column. The sale number also serves
        // as NUMEROCOO.
        db.execute(QStringLiteral("INSERT INTO CAIXA (DATA, HORA, CODIGOVENDA, NATUREZADAOPERACAO, DINHEIRO, CHEQUE, "
                                  "CARTAO, TOTAL, TROCO, NUMEROSERIE, NUMEROCOO, TERMINAL, IDSESSAO) "
                                  "VALUES ('2024-05-10', ?, ?, ?, ?, ?, ?, ?, ?, 'NAOFISCAL', ?, ?, ?)"),
                   {hora, std::int64_t(venda), natureza, fb::toValue(reais(dinheiro)), fb::toValue(reais(cheque)),
                    fb::toValue(reais(cartao)), fb::toValue(reais(total)), fb::toValue(reais(troco)),
                    std::int64_t(venda), std::int64_t(terminal), std::int64_t(id)});
    }

    // One item row of a sale.
    struct Item
    {
        // Calls to item with the same number add rows to one sale. Callers use designated
        // initialisers, which must follow the order of these fields, so moving a field breaks
        // them.
        int venda = 0;
        QString natureza = QStringLiteral("Vista");
        QString produto;
        // Holds a pointer, not a copy, so the text must outlive the call; string literals do.
        const char16_t *total = u"0";
        int cliente = 0;              // 0: none
        bool farmaciaPopular = false;
        // Left empty, it is stored as NULL and the row counts as not cancelled.
        std::optional<QDate> cancelamento = std::nullopt;
        QTime hora = QTime(9, 0);
    };
    void item(int terminal, int id, const Item &i)
    {
        // The quantity is fixed at 1 and the discount at 0, so this one amount serves as unit
        // price, subtotal and final price.
        const Money total = reais(i.total);
        db.execute(QStringLiteral("INSERT INTO VENDAS (VENDA, DATA, HORA, CODIGOPRODUTO, PRODUTO, UNIDADE, QUANTIDADE, "
                                  "PRECOUNITARIO, SUBTOTAL, DESCONTO, PRECOTOTAL, CODIGOCLIENTE, NATUREZA, "
                                  "FARMACIAPOPULAR, NUMEROSERIE, NUMEROCOO, TERMINAL, IDSESSAO, CANCELAMENTO) "
                                  "VALUES (?, '2024-05-10', ?, 'P1', ?, 'UN', 1, ?, ?, 0, ?, ?, ?, ?, 'NAOFISCAL', ?, "
                                  "?, ?, ?)"),
                   {std::int64_t(i.venda), i.hora, i.produto, fb::toValue(total), fb::toValue(total),
                    fb::toValue(total), i.cliente ? fb::Value(std::int64_t(i.cliente)) : fb::Value(), i.natureza,
                    QString::fromLatin1(i.farmaciaPopular ? "Y" : "N"), std::int64_t(i.venda),
                    std::int64_t(terminal), std::int64_t(id),
                    i.cancelamento ? fb::Value(*i.cancelamento) : fb::Value()});
    }

    void cartao(int terminal, int id, int venda, const QString &bandeira, const QString &nsu, const char16_t *valor)
    {
        // The time is fixed at 10:15, the hour casoResolvido gives to its card sale. The amount is
        // a row of its own: the VENDAS and CAIXA rows of the sale have to be written separately.
        db.execute(QStringLiteral("INSERT INTO VENDACARTAO (CODIGOVENDA, DATA, HORA, BANDEIRA, NSU, VALORTOTAL, "
                                  "NUMEROSERIE, NUMEROCOO, TERMINAL, IDSESSAO) "
                                  "VALUES (?, '2024-05-10', '10:15:00', ?, ?, ?, 'NAOFISCAL', ?, ?, ?)"),
                   {std::int64_t(venda), bandeira, nsu, fb::toValue(reais(valor)), std::int64_t(venda),
                    std::int64_t(terminal), std::int64_t(id)});
    }

    // A receipt: TIPO 'R' instalment, 'C' agreement, 'E' down payment.
    void recebimento(int terminal, int id, int cliente, const char *tipo, const char16_t *valor,
                     std::optional<QDate> cancelamento = std::nullopt)
    {
        // A cancelled receipt stays in the table with its date of cancellation, and one without it
        // gets NULL.
        db.execute(QStringLiteral("INSERT INTO RECEBIMENTOS (DATA, HORA, CLIENTE, TIPO, VALOR, NUMEROSERIE, NUMEROCOO, "
                                  "TERMINAL, IDSESSAO, CANCELAMENTO) "
                                  "VALUES ('2024-05-10', '11:00:00', ?, ?, ?, 'NÃO FISCAL', 1, ?, ?, ?)"),
                   {std::int64_t(cliente), QString::fromLatin1(tipo), fb::toValue(reais(valor)),
                    std::int64_t(terminal), std::int64_t(id), cancelamento ? fb::Value(*cancelamento) : fb::Value()});
    }

    void cheque(int terminal, int id, int venda, const QString &numero, const char16_t *valor)
    {
        // The cheque is dated 2024-06-10, a month after it was taken in, and is still in the till.
        db.execute(QStringLiteral("INSERT INTO CHEQUES (VENDA, DATAENTRADA, BANCO, AGENCIA, CONTA, CHEQUENUM, VALOR, "
                                  "CPF, CHEQUEPARA, STATUS, NUMEROSERIE, NUMEROCOO, TERMINAL, IDSESSAO) "
                                  "VALUES (?, '2024-05-10', '001', '1234', '56789-0', ?, ?, '123.456.789-09', "
                                  "'2024-06-10', 'EM CAIXA', 'NAOFISCAL', ?, ?, ?)"),
                   {std::int64_t(venda), numero, fb::toValue(reais(valor)), std::int64_t(venda),
                    std::int64_t(terminal), std::int64_t(id)});
    }

    // A Farmácia Popular sale (its VENDAS rows apart) with its medicines:
    // each medicine is {product, government value, patient value, quantity}.
    struct Medicamento
    {
        QString produto;
        const char16_t *governo;
        const char16_t *paciente;
        int quantidade;
    };
    // Writes one row per medicine and one for the sale, whose two totals are summed from the list.
    // For sale 104 that is 20 + 9 = 29,00 from the government and 4 + 1 = 5,00 from the patient.
    // The VENDAS rows the sale also needs come from item.
    void vendaFarmaciaPopular(int venda, const QString &natureza, int cliente, const char16_t *descontoAcrescimo,
                              const char16_t *valorPago, const std::vector<Medicamento> &medicamentos)
    {
        Money governo;
        Money paciente;
        for (const Medicamento &m : medicamentos) {
            // The values are added as given; the quantity is stored but does not multiply them.
            governo += reais(m.governo);
            paciente += reais(m.paciente);
            db.execute(QStringLiteral("INSERT INTO ITENSVENDAFARMACIAPOPULAR (CODIGOVENDA, CODIGOPRODUTO, PRODUTO, "
                                      "VALORUNITARIOGOVERNO, VALORUNITARIOPACIENTE, QUANTIDADE) "
                                      "VALUES (?, '7890000000001', ?, ?, ?, ?)"),
                       {std::int64_t(venda), m.produto, fb::toValue(reais(m.governo)),
                        fb::toValue(reais(m.paciente)), std::int64_t(m.quantidade)});
        }
        // Written after the loop because it needs the finished totals. The request and
        // authorisation numbers come from the sale number, 804 and AUT104 for sale 104, so they
        // differ between sales.
        db.execute(QStringLiteral("INSERT INTO VENDASFARMACIAPOPULAR (CODIGOVENDA, DATA, HORA, NATUREZA, CODIGOCLIENTE, "
                                  "SOLICITACAO, AUTORIZACAO, NOMEPACIENTE, CPFPACIENTE, CRM, ESTADOCRM, DATAPRESCRICAO, "
                                  "TOTALGOVERNO, TOTALPACIENTE, DESCONTO_ACRESCIMO, VALORPAGO) "
                                  "VALUES (?, '2024-05-10', '14:00:00', ?, ?, ?, ?, 'CARLOS SOUZA', '98765432100', "
                                  "'12345', 'SP', '2024-05-02', ?, ?, ?, ?)"),
                   {std::int64_t(venda), natureza, cliente ? fb::Value(std::int64_t(cliente)) : fb::Value(),
                    std::int64_t(700 + venda), QStringLiteral("AUT%1").arg(venda), fb::toValue(governo),
                    fb::toValue(paciente), fb::toValue(reais(descontoAcrescimo)), fb::toValue(reais(valorPago))});
    }

    // The case the till closing is checked on: a float of 100,00, a supply of
    // 10,00, a cash sale of 30,00 paid with 50,00 (20,00 change), a card sale
    // of 25,00 and a withdrawal of 40,00.
    void casoResolvido(int terminal = Terminal, int id = Sessao)
    {
        // The cash left in the drawer works out at 100 + 10 + 50 - 20 - 40 = 100,00; the card sale
        // does not touch it. Another terminal and id repeat the case in a second session.
        sessao(terminal, id, dia(10, 8), dia(10, 18, 30), u"100", Bruno);
        movimento(QStringLiteral("REFORCO"), terminal, id, QStringLiteral("REFORÇO DE TROCO"), u"10");
        item(terminal, id, {.venda = 1, .produto = QStringLiteral("DIPIRONA 500 MG"), .total = u"30"});
        // 50,00 handed over less 20,00 of change equals the total of 30,00, and so agrees with the
        // item above.
        caixa(terminal, id, 1, QStringLiteral("Venda à Vista"), u"50", u"0", u"0", u"20", u"30", QTime(9, 0));
        item(terminal, id, {.venda = 2, .produto = QStringLiteral("PROTETOR SOLAR"), .total = u"25",
                            .hora = QTime(10, 15)});
        // The card sale needs three rows that agree on 25,00: the item, the card slip and the cash
        // book with the amount under CARTAO.
        cartao(terminal, id, 2, QStringLiteral("VISA"), QStringLiteral("000123"), u"25");
        caixa(terminal, id, 2, QStringLiteral("Venda à Vista"), u"0", u"0", u"25", u"0", u"25", QTime(10, 15));
        movimento(QStringLiteral("RETIRADAS"), terminal, id, QStringLiteral("SANGRIA"), u"40");
    }

    std::optional<UsuarioSessao> usuario(int codigo = Bruno) const
    {
        UsuarioSessao u;
        u.codigo = codigo;
        // Any code other than Bruno's gets Ana's name, so pass one of the two constants.
        u.nome = codigo == Bruno ? QStringLiteral("BRUNO CAIXA") : QStringLiteral("ANA CAIXA");
        return u;
    }

    // The form as a program opens it; `todos` clears its flag before it shows,
    // as the back office does.
    std::unique_ptr<TFechaCaixa> abreFormulario(bool todos = false, int codigo = Bruno)
    {
        // The caller owns the form. Held in a local of the test, it is destroyed before the
        // connection and the database of the fixture.
        auto form = std::make_unique<TFechaCaixa>(conexao, usuario(codigo), pasta.path());
        if (todos)
            form->flag = false;
        form->show();
        return form;
    }

    // The period typed and searched.
    static void periodo(TFechaCaixa &form, const QString &de, const QString &ate)
    {
        form.MaskEdit1->setText(de);
        form.MaskEdit2->setText(ate);
        // Goes through the button, so the search runs as it does for an operator, with the dates
        // read from the fields.
        form.BtnPesquisa->click();
    }

    // Declared before conexao, which takes its parameters from it; destruction runs in reverse, so
    // the connection goes before the database.
    ShopDatabase db;
    ScratchDir pasta;
    // With the clock stopped, the date and time printed on a report can be compared literally.
    Clock::Fixed relogio{dia(10, 19)};
    fb::Attachment conexao = fb::Attachment::connect(db.userParams());
};

// The shop of CaixaDeFechamento for a test; message boxes are answered with
// OK and kept.
class FechamentoDeTeste : public ::testing::Test, public CaixaDeFechamento
{
protected:
    // The texts of the boxes shown so far; an empty list means that none came up.
    QStringList textos() const { return mensagens.texts(); }

    // Must stay above respostas, which takes its answerer from here and is destroyed first.
    MessageRecorder mensagens;
    // In force for the whole test. A test that expects another dialog puts a ScopedAnswers of its
    // own on top, with a handler for it.
    DialogHost::ScopedAnswers respostas{mensagens.answerer()};
};

} // namespace dolvero::test
