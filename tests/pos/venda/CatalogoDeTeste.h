#pragma once

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QString>
#include <QTableView>

#include "tests/pos/venda/TelaDeVenda.h"

namespace dolvero::test {

// The sale screen over a small catalogue (no company cash discount):
// - 789100 VITAMINA C 1G, 10,00, 100 in stock;
// - 7891000100103 DIPIRONA 500 MG (auxiliary code DIP500), 12,35, subclass 1;
// - 2001234 ALGODAO, sold by the kilo at 20,00 (weighed labels 2001234.....);
// - 20012340050, a product whose code only looks like a label, 3,00;
// - SEMPRECO, price 0 and no stock;
// - ESTOQUE5, 4,00, 5 in stock;
// - BLOQ01 CLONAZEPAM, 15,00 in subclass 2, which agreement 3 does not sell
//   (customer 40 belongs to it);
// - COLIRIO D'AGUA with the principle "CLORETO D'SODIO" and 2 in stock,
//   AGUA DESTILADA with none.
class VendaComCatalogo : public TelaDeVenda
{
protected:
    explicit VendaComCatalogo(DbMode modo = DbMode::Embedded) : TelaDeVenda(modo)
    {
        db.execute(QStringLiteral("UPDATE PADRAO SET DESCONTO = 0, BLOQUEIAESTOQUENEGATIVO = 'N', "
                                  "ENTERPARAPESQUISAR = 'N'"));
        db.execute(QStringLiteral("INSERT INTO SUBSECAO (CODIGO, NOME, DESCONTOMAXIMO) VALUES (1, 'ANALGESICOS', 10)"));
        db.execute(QStringLiteral("INSERT INTO SUBSECAO (CODIGO, NOME) VALUES (2, 'CONTROLADOS')"));
        db.execute(QStringLiteral("INSERT INTO LABORATORIOS (CODIGO, NOME) VALUES (1, 'MEDLEY')"));
        produto(QStringLiteral("789100"), QStringLiteral("VITAMINA C 1G"), u"10", u"100");
        db.execute(QStringLiteral("INSERT INTO PRODUTOS (CODIGO, CODIGOAUXILIAR, PRODUTO, APRESENTACAO, PRECOVENDA, "
                                  "ESTOQUEATUAL, SUBSECAO, LABORATORIO, PRINCIPIOATIVO) VALUES ('7891000100103', "
                                  "'DIP500', 'DIPIRONA', '500 MG', 12.35, 40, 1, 1, 'DIPIRONA SODICA')"));
        produto(QStringLiteral("2001234"), QStringLiteral("ALGODAO"), u"20", u"10");
        produto(QStringLiteral("20012340050"), QStringLiteral("GAZE"), u"3", u"10");
        produto(QStringLiteral("SEMPRECO"), QStringLiteral("BRINDE"), u"0", u"0");
        produto(QStringLiteral("ESTOQUE5"), QStringLiteral("LUVA"), u"4", u"5");
        produto(QStringLiteral("BLOQ01"), QStringLiteral("CLONAZEPAM"), u"15", u"10");
        db.execute(QStringLiteral("UPDATE PRODUTOS SET SUBSECAO = 2 WHERE CODIGO = 'BLOQ01'"));
        db.execute(QStringLiteral("INSERT INTO PRODUTOS (CODIGO, PRODUTO, PRECOVENDA, ESTOQUEATUAL, PRINCIPIOATIVO) "
                                  "VALUES ('COL01', 'COLIRIO D''AGUA', 8, 2, 'CLORETO D''SODIO')"));
        produto(QStringLiteral("AGUA01"), QStringLiteral("AGUA DESTILADA"), u"2", u"0");
        db.execute(QStringLiteral("INSERT INTO CONVENIOS (CODIGO, CODIGOINTERNO, NOME) VALUES (3, 3, 'METALURGICA')"));
        db.execute(QStringLiteral("INSERT INTO CLIENTES (CODIGO, NOME, CONVENIOS) VALUES (40, 'ANA LIMA', 3)"));
        db.execute(QStringLiteral("INSERT INTO DESCONTOCONVENIOSUBSECAO (CONVENIO, SUBSECAO, DESCONTOVISTA, "
                                  "DESCONTOPRAZO, BLOQUEADA) VALUES (3, 2, 0, 0, 'Y')"));
        dm.TBPadrao.atualiza();
    }

    void produto(const QString &codigo, const QString &nome, const char16_t *preco, const char16_t *estoque)
    {
        db.execute(QStringLiteral("INSERT INTO PRODUTOS (CODIGO, PRODUTO, PRECOVENDA, ESTOQUEATUAL) VALUES (?, ?, ?, ?)"),
                   {codigo, nome, fb::toValue(reais(preco)), fb::toValue(Quantity::parse(estoque).value())});
    }

    // Types the text into the entry field and presses ENTER.
    void digita(const QString &texto)
    {
        pdv->Edit1->setFocus();
        QTest::keyClicks(pdv->Edit1, texto);
        tecla(Qt::Key_Return);
    }

    // The terminal's rows, in the order written: "code quantity total".
    QStringList itens(int caixa = Caixa)
    {
        QStringList lista;
        for (const fb::Row &linha :
             db.query(QStringLiteral("SELECT CODIGOPRODUTO, QUANTIDADE, VALORTOTAL FROM AUXVENDAS WHERE CAIXA = ? "
                                     "ORDER BY SEQUENCIAL"),
                      {std::int64_t(caixa)}))
            lista << linha.string(QStringLiteral("CODIGOPRODUTO")) + QLatin1Char(' ')
                    + linha.quantity(QStringLiteral("QUANTIDADE"))->format(3) + QLatin1Char(' ')
                    + linha.money(QStringLiteral("VALORTOTAL"))->format(2);
        return lista;
    }

    Money somaDoCaixa(int caixa = Caixa)
    {
        return db.query(QStringLiteral("SELECT COALESCE(SUM(VALORTOTAL), 0) AS T FROM AUXVENDAS WHERE CAIXA = ?"),
                        {std::int64_t(caixa)})
            .front()
            .money(QStringLiteral("T"))
            .value();
    }
};

} // namespace dolvero::test
