// Pictures of the customer register for the README: "Dados Pessoais",
// "Ficha" and "Prestações em aberto", rendered offscreen from the real form,
// at the size it opens with, over a test shop.
//
//     build/tests/backoffice/clientes/render_clientes docs

#include "backoffice/clientes/TCadAss.h"
#include "backoffice/dados/TDatacliente.h"
#include "common/processo/Clock.h"
#include "tests/support/Retrato.h"
#include "tests/support/ShopDatabase.h"

#include <QApplication>
#include <QTabWidget>

using namespace dolvero;

int main(int argc, char **argv)
{
    test::Retrato retrato(argc, argv);
    // Due dates and ledger dates below are counted from this day and the clock is held on it, so
    // the pictures do not change with the day the program is run.
    const QDate hoje(2026, 3, 20);
    Clock::Fixed relogio(hoje);

    test::ShopDatabase db;
    // An update, not an insert: it counts on the test shop already having its PADRAO row.
    db.execute(QStringLiteral("UPDATE PADRAO SET TIPOMULTA = 'Multa com Juros Mensais', JUROS = 3, MORA = 0.1,"
                              " TOLERANCIA = 5"));
    db.execute(QStringLiteral("INSERT INTO CONVENIOS (CODIGO, CODIGOINTERNO, NOME, LIMITE) VALUES (3, 30,"
                              " 'PREFEITURA DE CAMPINAS', 5000)"));
    struct Cliente
    {
        std::int64_t codigo;
        const char *nome, *cpf, *telefone;
        // True links the customer to agreement 3, by its CODIGO and not its CODIGOINTERNO of 30;
        // false leaves the column empty.
        bool convenio;
    };
    const Cliente clientes[] = {
        {12, "MARIA APARECIDA DA SILVA", "529.982.247-25", "(19) 3251-4470", true},
        {13, "JOSÉ CARLOS PEREIRA", "111.444.777-35", "(19) 3242-1188", false},
        {14, "ANA LÚCIA MOREIRA", "390.533.447-05", "(19) 3871-0925", false},
    };
    // MATRICULA is derived from the code, so customer 12 gets 1012. Names go through fromUtf8
    // because they carry accents.
    for (const Cliente &c : clientes)
        db.execute(QStringLiteral("INSERT INTO CLIENTES (CODIGO, NOME, NASCIMENTO, DATAABERTURA, MATRICULA, CONVENIOS,"
                                  " DIAVENCIMENTO, LIMITEDECOMPRA, CIC, RG, BLOQUEIACLIENTE, ENDERECORESIDENCIAL,"
                                  " BAIRRORESIDENCIAL, CIDADERESIDENCIAL, ESTADORESIDENCIAL, TELEFONERESIDENCIAL)"
                                  " VALUES (?, ?, '1978-05-14', '2024-02-01', ?, ?, 10, 800, ?, '12.345.678-9', 'N',"
                                  " 'RUA DAS PAINEIRAS, 120', 'CENTRO', 'CAMPINAS', 'SP', ?)"),
                   {c.codigo, QString::fromUtf8(c.nome), QString::number(1000 + c.codigo),
                    c.convenio ? fb::Value(std::int64_t(3)) : fb::Value(), QString::fromUtf8(c.cpf),
                    QString::fromUtf8(c.telefone)});
    struct Parcela
    {
        // Days from hoje to the due date, negative when already past: -25 is 23 February 2026 and
        // 35 is 24 April 2026.
        int dias;
        const char *descricao;
        std::int64_t valor, pago;
    };
    // All four belong to customer 12, two overdue and two still to come. The second is partly
    // paid: 120.00 less 50.00 leaves 70.00 in VALORRESTANTE.
    const Parcela parcelas[] = {
        {-25, "VENDA 801 - PARCELA 2/3", 8450, 0},
        {-10, "VENDA 812 - PARCELA 1/2", 12000, 5000},
        {5, "VENDA 801 - PARCELA 3/3", 8450, 0},
        {35, "VENDA 812 - PARCELA 2/2", 12000, 0},
    };
    for (const Parcela &p : parcelas)
        db.execute(QStringLiteral("INSERT INTO PARCELADECOMPRA (CODIGOCLIENTE, CODIGOVENDA, DESCRICAO, VENCIMENTO, VALOR,"
                                  " VALORPAGO, VALORRESTANTE, MULTA) VALUES (12, 801, ?, ?, ?, ?, ?, 0)"),
                   {QString::fromUtf8(p.descricao), hoje.addDays(p.dias), fb::Numeric{p.valor, 2},
                    fb::Numeric{p.pago, 2}, fb::Numeric{p.valor - p.pago, 2}});

    struct Lancamento
    {
        int dias;
        const char *hora, *descricao;
        std::int64_t debito, credito, multa, recibo;
    };
    // The ledger agrees with the instalments above, so change both together. Sale 801 is 3 x 84.50
    // = 253.50 and sale 812 is 2 x 120.00 = 240.00. Debits of 493.50 less receipts of 134.50 leave
    // 359.00, the same as the open amounts 84.50 + 70.00 + 84.50 + 120.00.
    const Lancamento ficha[] = {
        {-55, "16:20:11", "COMPRA A PRAZO N° 801", 25350, 0, 0, 801},
        {-40, "09:05:47", "COMPRA A PRAZO N° 812", 24000, 0, 0, 812},
        {-30, "11:32:02", "RECEBIMENTO N° 95", 0, 8450, 0, 95},
        {-10, "15:47:38", "RECEBIMENTO N° 131", 0, 5000, 0, 131},
    };
    for (const Lancamento &l : ficha)
        db.execute(QStringLiteral("INSERT INTO FICHA (CODIGO, DATA, HORA, DESCRICAO, DEBITO, CREDITO, MULTA, RECIBO)"
                                  " VALUES (12, ?, ?, ?, ?, ?, ?, ?)"),
                   {hoje.addDays(l.dias), QTime::fromString(QLatin1String(l.hora), Qt::ISODate),
                    QString::fromUtf8(l.descricao), fb::Numeric{l.debito, 2}, fb::Numeric{l.credito, 2},
                    fb::Numeric{l.multa, 2}, l.recibo});

    test::ScratchDir pasta;
    retaguarda::TDatacliente dm(pasta.path());
    // The data module is connected before the form is built on it, and the rows are already in
    // place by then. Being declared first, it also outlives the form.
    db.connect(dm);

    retaguarda::TCadAss form(dm);
    form.show();
    // Customer 12 is the one with instalments and ledger entries; on another customer the last two
    // pictures would have no rows to show.
    form.consulta().localiza(QStringLiteral("NOME"), QStringLiteral("MARIA APARECIDA DA SILVA"));
    // No tab is chosen first, so this picture shows the page the form opens on.
    bool ok = retrato.grava(form, QStringLiteral("cadastro-clientes.png"));
    form.PageControl1->setCurrentIndex(retaguarda::TCadAss::Ficha);
    // The call stands to the left of && so that it runs even when an earlier picture failed; with
    // ok first, it would be skipped. One failure is still enough to make the exit status 1.
    ok = retrato.grava(form, QStringLiteral("cadastro-clientes-ficha.png")) && ok;
    form.PageControl1->setCurrentIndex(retaguarda::TCadAss::Prestacoes);
    ok = retrato.grava(form, QStringLiteral("cadastro-clientes-prestacoes.png")) && ok;
    return ok ? 0 : 1;
}
