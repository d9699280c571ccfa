#pragma once

#include "common/janelas/CurrencyEdit.h"
#include "pos/menus/TFrmMenu.h"
#include "tests/pos/venda/TelaDeVenda.h"

#include <QLineEdit>
#include <QPushButton>

#include <map>

namespace dolvero::test {

// The sale screen of the till tests: the forms it opens are driven by the
// driver set for their class name in `formularios` (a class with none fails
// the test); `abertos` lists the classes in the order they were shown.
class TelaDoCaixa : public TelaDeVenda
{
protected:
    TelaDoCaixa()
    {
        outroFormulario = [this](QDialog &form) {
            const QString classe = RegistroFormularios::nomeDaClasse(*form.metaObject());
            abertos << classe;
            const auto driver = formularios.find(classe);
            if (driver == formularios.end())
                ADD_FAILURE() << "unexpected form " << classe.toStdString();
            else
                driver->second(form);
        };
    }

    // The terminal without its open till session (the data module reads
    // the sessions again when the next sale screen shows).
    void semSessao()
    {
        db.execute(QStringLiteral("DELETE FROM SESSAOCAIXA"));
        dm.TBSessaoCaixa.fecha();
    }

public:
    // The amount typed into a currency edit, over what it held.
    static void digitaValor(CurrencyEdit &campo, const QString &valor)
    {
        campo.setFocus(Qt::OtherFocusReason);
        campo.selectAll();
        QTest::keyClicks(&campo, valor);
    }

protected:
    // Opens the cashier menu from the idle panel; its driver is `menu`.
    void abreMenu(std::function<void(pos::TFrmMenu &)> menu)
    {
        formularios[QStringLiteral("TFrmMenu")] = [menu](QDialog &form) {
            menu(static_cast<pos::TFrmMenu &>(form));
        };
        tecla(Qt::Key_F2);
    }

    // Every row written into the till ledger (CAIXA) fails with "Falha de
    // teste no livro caixa!!!" while FALHA_CAIXA holds a row (it holds one).
    void falhaNoLivroCaixa()
    {
        db.executeImmediate(QStringLiteral("CREATE TABLE FALHA_CAIXA (X INTEGER)"));
        db.execute(QStringLiteral("INSERT INTO FALHA_CAIXA VALUES (1)"));
        db.executeImmediate(QStringLiteral("CREATE EXCEPTION E_FALHA_TESTE 'Falha de teste no livro caixa!!!'"));
        db.executeImmediate(QStringLiteral("CREATE TRIGGER TRG_FALHA_CAIXA FOR CAIXA ACTIVE BEFORE INSERT POSITION 5 AS "
                                           "BEGIN IF (EXISTS (SELECT 1 FROM FALHA_CAIXA)) THEN EXCEPTION E_FALHA_TESTE; END"));
        db.executeImmediate(QStringLiteral("GRANT SELECT ON FALHA_CAIXA TO TRIGGER TRG_FALHA_CAIXA"));
        db.executeImmediate(QStringLiteral("GRANT USAGE ON EXCEPTION E_FALHA_TESTE TO TRIGGER TRG_FALHA_CAIXA"));
    }

    // The N of a counting query (SELECT COUNT(*) AS N ...), read as the administrator.
    std::int64_t contagem(const QString &sql)
    {
        return *db.query(sql).front().integer(QStringLiteral("N"));
    }

    std::map<QString, std::function<void(QDialog &)>> formularios;
    QStringList abertos;
};

} // namespace dolvero::test
