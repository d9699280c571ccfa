// A picture of the company form for the README, rendered offscreen from the
// real form over a test shop whose company is filled in.
//
//     build/tests/backoffice/configuracoes/render_dados_empresa docs

#include "backoffice/dados/TDatacliente.h"
#include "backoffice/configuracoes/TDadosEmpresa.h"
#include "tests/support/Retrato.h"
#include "tests/support/ShopDatabase.h"
#include "tests/support/TestDatabase.h"

#include <QApplication>

using namespace dolvero;

// Qt needs its application object before the first widget, and main creates none itself, so
// retrato, which takes argc and argv, has to stay ahead of the form.
int main(int argc, char **argv)
{
    test::Retrato retrato(argc, argv);

    test::ShopDatabase db;
    // Sixteen columns and sixteen values, matched by position: a column added here needs its value
    // at the same place in the list.
    db.execute(QStringLiteral("UPDATE PADRAO SET RAZAOSOCIAL = ?, NOME = ?, ENDERECO = ?, NUMERO = ?, COMPLEMENTO = ?, "
                              "BAIRRO = ?, ESTADO = ?, CODIGOMUNICIPIO = ?, CIDADE = ?, CEP = ?, CGC = ?, "
                              "INSCRICAOESTADUAL = ?, CONTATO = ?, TELEFONE = ?, EMAIL = ?, NOMECONTABILISTA = ?"),
               {QStringLiteral("Drogaria Paineira Ltda"), QStringLiteral("Drogaria Paineira"),
                QStringLiteral("Rua das Acácias"), QStringLiteral("120"), QStringLiteral("Loja 2"),
                QStringLiteral("Centro"), QStringLiteral("SP"), std::int64_t(3509502), QStringLiteral("Campinas"),
                QStringLiteral("13010-000"), QStringLiteral("11.222.333/0001-81"), QStringLiteral("110.042.490.114"),
                QStringLiteral("Marta Souza"), QStringLiteral("(19) 3232-0000"),
                QStringLiteral("contato@paineira.com.br"), QStringLiteral("Ricardo Alves")});

    test::ScratchDir pasta;
    retaguarda::TDatacliente dm(pasta.path());
    db.connect(dm);

    auto *form = new retaguarda::TDadosEmpresa(dm);
    // The form is freed by the delete below. Left to delete itself on close, it could be freed
    // before that and then a second time.
    form->setAttribute(Qt::WA_DeleteOnClose, false);
    form->show();
    const bool gravou = retrato.grava(*form, QStringLiteral("dados-empresa.png"));
    // Freed while dm, which the form was built on, still exists.
    delete form;
    return gravou ? 0 : 1;
}
