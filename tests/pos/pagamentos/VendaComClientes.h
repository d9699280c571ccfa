#pragma once

#include "common/processo/Clock.h"
#include "common/janelas/CurrencyEdit.h"
#include "pos/pagamentos/TCheque.h"
#include "pos/pagamentos/TSelClientes.h"
#include "pos/venda/QuadroVenda.h"
#include "tests/pos/venda/CatalogoDeTeste.h"

#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QTest>

#include <ostream>

// Texts as text in the failures of the tests.
inline void PrintTo(const QString &texto, std::ostream *saida)
{
    *saida << '"' << texto.toStdString() << '"';
}

namespace dolvero::test {

// The sale screen over the small catalogue, on 15/05/2024 (the terminal's
// clock), with customers that the tests insert: the customer choice finds
// them by name.
class VendaComClientes : public VendaComCatalogo
{
protected:
    static inline const QDate Hoje{2024, 5, 15};
    static inline const QString FormatoData = QStringLiteral("dd/MM/yyyy");

    // A customer; `colunas` and `valores` add columns of CLIENTES
    // (", LIMITEDECOMPRA" and ", 100").
    void cliente(int codigo, const QString &nome, const QString &colunas = {}, const QString &valores = {})
    {
        db.execute(QStringLiteral("INSERT INTO CLIENTES (CODIGO, NOME, ENDERECORESIDENCIAL, BAIRRORESIDENCIAL, CIC%1) "
                                  "VALUES (?, ?, 'RUA DOS IPES, 45', 'JARDIM AMERICA', '123.456.789-09'%2)")
                       .arg(colunas, valores),
                   {std::int64_t(codigo), nome});
    }

    // An instalment of a customer, open for `restante`.
    void parcela(int codigo, const QDate &vencimento, const char16_t *restante)
    {
        db.execute(QStringLiteral("INSERT INTO PARCELADECOMPRA (CODIGOCLIENTE, CODIGOVENDA, VENCIMENTO, VALOR, VALORPAGO, "
                                  "VALORRESTANTE) VALUES (?, 1, ?, ?, 0, ?)"),
                   {std::int64_t(codigo), vencimento, fb::toValue(reais(restante)), fb::toValue(reais(restante))});
    }

    // In the customer choice: the name searched, ENTER on the grid.
    static void escolhe(pos::TSelClientes &form, const QString &busca)
    {
        form.Edit1->clear();
        QTest::keyClicks(form.Edit1, busca);
        QTest::keyClick(form.Edit1, Qt::Key_Down); // the grid
        QTest::keyClick(form.DBGrid1, Qt::Key_Return);
    }

    static void digitaEm(QLineEdit *edit, const QString &texto)
    {
        edit->setFocus();
        edit->selectAll();
        QTest::keyClicks(edit, texto);
    }

    // A cheque as the operator types it.
    struct Cheque
    {
        QString banco = QStringLiteral("001");
        QString agencia = QStringLiteral("1234-5");
        QString conta = QStringLiteral("98765-0");
        QString numero = QStringLiteral("000123");
        QString valor = QStringLiteral("20.00"); // a "." is typed as ","
        QString para = QStringLiteral("15062024");
        QString documento = QStringLiteral("123.456.789-09");
    };

    // The fields typed in order by ENTER, the document left by ENTER.
    static void preenche(pos::TCheque &f, const Cheque &c)
    {
        digitaEm(f.EdtBanco, c.banco);
        digitaEm(f.EdtAgencia, c.agencia);
        digitaEm(f.EdtConta, c.conta);
        digitaEm(f.EdtCheque, c.numero);
        digitaEm(f.HHFValorCheque, c.valor);
        QTest::keyClick(f.HHFValorCheque, Qt::Key_Return);
        f.EdtChequepara->setFocus();
        f.EdtChequepara->home(false);
        QTest::keyClicks(f.EdtChequepara, c.para);
        digitaEm(f.EdtCPFCNPJ, c.documento);
        QTest::keyClick(f.EdtCPFCNPJ, Qt::Key_Return);
    }

    pos::QuadroVenda quadroDaVenda() const { return pos::QuadroVenda(pasta.path()); }

    Clock::Fixed relogio{QDateTime(Hoje, QTime(10, 0))};
};

} // namespace dolvero::test
