// Pictures of the employee register for the README: its first page and the
// rights page, rendered offscreen from the real form over a test shop.
//
//     build/tests/backoffice/usuarios/render_funcionarios docs

#include "backoffice/dados/TDatacliente.h"
#include "backoffice/usuarios/TFuncionarios.h"
#include "common/seguranca/Password.h"
#include "tests/support/Retrato.h"
#include "tests/support/ShopDatabase.h"

#include <QApplication>
#include <QTabWidget>

using namespace dolvero;

// Fills a test database, shows the form over it and saves two pictures, each on a row found by
// name.
int main(int argc, char **argv)
{
    // Comes first, since Qt allows no widget before its application object exists.
    test::Retrato retrato(argc, argv);

    test::ShopDatabase db;
    struct Funcionario
    {
        // direitos holds one letter for each right, in the order of the last eight columns of the
        // INSERT: NNNNNYNY gives PDV and CANCELAMENTOS.
        const char *nome, *funcao, *cidade, *telefone, *direitos;
    };
    const Funcionario equipe[] = {
        {"BEATRIZ MOURA SANTOS", "FARMACÊUTICA", "CAMPINAS", "(19) 3251-4470", "YYYYYYYY"},
        {"CARLOS EDUARDO LIMA", "BALCONISTA", "CAMPINAS", "(19) 3242-1188", "NNNNNYNN"},
        {"DENISE APARECIDA ROCHA", "CAIXA", "VALINHOS", "(19) 3871-0925", "NNNNNYNY"},
        {"FERNANDO TAVARES", "GERENTE", "CAMPINAS", "(19) 3233-6012", "YYYYYYYY"},
    };
    // Raised before use, so the four rows get the codes 11 to 14.
    std::int64_t codigo = 10;
    for (const Funcionario &f : equipe) {
        // Cut into single letters below; a text shorter than eight would leave the last columns
        // empty.
        const QString d = QString::fromLatin1(f.direitos);
        db.execute(QStringLiteral("INSERT INTO FUNCIONARIOS (CODIGO, NOME, FUNCAO, ENDERECO, BAIRRO, CIDADE, ESTADO, CEP,"
                                  " TELEFONE, ADMISSAO, COMISSAO, SENHA, ADMINISTRADOR, CADASTRO, FINANCEIROS,"
                                  " RELATORIOS, FISCAL, PDV, ESTOQUE, CANCELAMENTOS)"
                                  " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                   {++codigo, QString::fromUtf8(f.nome), QString::fromUtf8(f.funcao),
                    QStringLiteral("RUA DAS PAINEIRAS, 120"), QStringLiteral("CENTRO"), QString::fromUtf8(f.cidade),
                    QStringLiteral("SP"), QStringLiteral("13010-000"), QString::fromUtf8(f.telefone),
                    QDate(2021, 3, 1), fb::Numeric{15000, 4}, hashPassword(QStringLiteral("x")), d.mid(0, 1), d.mid(1, 1),
                    d.mid(2, 1), d.mid(3, 1), d.mid(4, 1), d.mid(5, 1), d.mid(6, 1), d.mid(7, 1)});
    }

    // Declared before dm and so destroyed after it.
    test::ScratchDir pasta;
    retaguarda::TDatacliente dm(pasta.path());
    db.connect(dm);

    retaguarda::TFuncionarios form(dm);
    form.resize(760, 800);
    form.show();
    form.consulta().localiza(QStringLiteral("NOME"), QStringLiteral("BEATRIZ MOURA SANTOS"));
    bool ok = retrato.grava(form, QStringLiteral("cadastro-funcionarios.png"));
    form.consulta().localiza(QStringLiteral("NOME"), QStringLiteral("DENISE APARECIDA ROCHA"));
    form.PageControl1->setCurrentIndex(2);
    // grava stands before && ok so that the second picture is attempted even when the first
    // failed.
    ok = retrato.grava(form, QStringLiteral("cadastro-funcionarios-permissoes.png")) && ok;
    // The exit code is 0 only when both pictures were saved.
    return ok ? 0 : 1;
}
