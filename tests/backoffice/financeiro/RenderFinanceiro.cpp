// The picture of income and expenses for the README, rendered offscreen from
// the real window, at the size it opens with, over a test shop.
//
//     build/tests/backoffice/financeiro/render_financeiro docs

#include "backoffice/dados/TDatacliente.h"
#include "backoffice/financeiro/TFrmDespesasReceitas.h"
#include "common/consulta/Consulta.h"
#include "tests/support/Retrato.h"
#include "tests/support/ShopDatabase.h"

using namespace dolvero;

// The exit code is 0 when the picture was written and 1 otherwise, so a build step can notice a
// failure.
int main(int argc, char **argv)
{
    test::Retrato retrato(argc, argv);
    test::ShopDatabase db;
    // Codes are given explicitly because the entries below refer to them by number, and these rows
    // go in first so that the references hold.
    db.execute(QStringLiteral("INSERT INTO LANCAMENTOSFINANCEIROS (CODIGO, NOME, TIPO) VALUES (1, 'VENDAS', 'R')"));
    db.execute(QStringLiteral("INSERT INTO LANCAMENTOSFINANCEIROS (CODIGO, NOME, TIPO) VALUES (2, 'ALUGUEL', 'D')"));
    db.execute(QStringLiteral("INSERT INTO LANCAMENTOSFINANCEIROS (CODIGO, NOME, TIPO) VALUES (3, 'ENERGIA', 'D')"));
    db.execute(QStringLiteral("INSERT INTO CONTASFINANCEIRAS (CODIGO, DESCRICAO) VALUES (1, 'CAIXA DA LOJA')"));
    db.execute(QStringLiteral("INSERT INTO CONTASFINANCEIRAS (CODIGO, DESCRICAO) VALUES (2, 'BANCO DO BRASIL C/C')"));
    db.execute(QStringLiteral("INSERT INTO FORNECEDORES (CODIGO, NOME) VALUES (1, 'IMOBILIARIA CENTRAL')"));
    struct Entrada
    {
        // The amount is a whole number of cents, passed on with a scale of 2: 48732 is stored as
        // 487.32. A null `realizado` becomes a NULL date, an entry foreseen but not yet settled.
        std::int64_t movimento, lancamento, conta;
        const char *descricao;
        std::int64_t centavos;
        const char *previsto, *realizado;
    };
    const Entrada entradas[] = {
        {1, 2, 2, "ALUGUEL DA LOJA - MARÇO/2026", 350000, "2026-03-05", "2026-03-05"},
        {2, 3, 2, "CONTA DE ENERGIA ELÉTRICA - FEVEREIRO/2026", 48732, "2026-03-12", "2026-03-11"},
        {3, 1, 1, "VENDAS DO CONVÊNIO PREFEITURA - FEVEREIRO/2026", 1274550, "2026-03-15", nullptr},
        {4, 2, 2, "ALUGUEL DA LOJA - ABRIL/2026", 350000, "2026-04-05", nullptr},
    };
    // Ledger item 2, the rent, is the one given supplier 1; the energy bill and the income get
    // NULL. Descriptions go through `fromUtf8` because they hold accented letters.
    for (const Entrada &e : entradas)
        db.execute(QStringLiteral("INSERT INTO DESPESASERECEITAS (MOVIMENTO, LANCAMENTOFINANCEIRO, CONTADESTINO,"
                                  " FORNECEDOR, DESCRICAO, VALOR, PREVISTO, REALIZADO) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
                   {e.movimento, e.lancamento, e.conta, e.lancamento == 2 ? fb::Value(std::int64_t(1)) : fb::Value{},
                    QString::fromUtf8(e.descricao), fb::Numeric{e.centavos, 2},
                    QDate::fromString(QLatin1String(e.previsto), Qt::ISODate),
                    e.realizado ? fb::Value(QDate::fromString(QLatin1String(e.realizado), Qt::ISODate)) : fb::Value{}});

    // The folder is declared before the data module and the module before the form, so they are
    // destroyed in the reverse order and each outlives what was built on it.
    test::ScratchDir pasta;
    retaguarda::TDatacliente dm(pasta.path());
    db.connect(dm);

    retaguarda::TFrmDespesasReceitas form(dm);
    form.show();
    // Puts the energy bill, an entry with both dates, on the current row for the picture. The
    // result is not checked, so a miss would still render.
    form.consulta().localiza(QStringLiteral("MOVIMENTO"), 2);
    return retrato.grava(form, QStringLiteral("receitas-despesas.png")) ? 0 : 1;
}
