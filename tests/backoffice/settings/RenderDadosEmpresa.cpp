// A picture of the company form for the README, rendered offscreen from the
// real form over a test shop whose company is filled in.
//
//     build/tests/backoffice/settings/render_dados_empresa docs

#include "backoffice/data/TDatacliente.h"
#include "backoffice/settings/TDadosEmpresa.h"
#include "tests/support/ShopDatabase.h"
#include "tests/support/TestDatabase.h"

#include <QApplication>
#include <QDir>

#include <cstdio>

using namespace dolvero;

int main(int argc, char **argv)
{
    // QApplication picks its platform plugin while it is constructed, so the variable must be set
    // before it. A value already in the environment wins, which lets the caller render on another
    // platform.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QString saida = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("docs");
    QDir().mkpath(saida);

    test::ShopDatabase db;
    // The sixteen values are bound by position and must stay in the order of the columns. Without
    // a WHERE the update reaches every row of PADRAO.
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
    // The server is cleared and the path set before Conecta(), so that the connection goes to the
    // test shop's file.
    dm.ParametrosIBDolvero.server.clear();
    dm.ParametrosIBDolvero.path = db.adminParams().path;
    dm.Conecta();

    auto *form = new retaguarda::TDadosEmpresa(dm);
    // The form stays owned by this function, whose delete below must be the only one.
    form->setAttribute(Qt::WA_DeleteOnClose, false);
    form->show();
    // Lets the events queued by show() run before the picture is taken.
    QCoreApplication::processEvents();
    const QString arquivo = QDir(saida).filePath(QStringLiteral("dados-empresa.png"));
    // save() picks PNG from the file's extension and answers false when it cannot write, for
    // instance when the folder could not be made. The result is kept so that the form is deleted
    // on both ways out, and before the data module it was built on.
    const bool gravou = form->grab().save(arquivo);
    delete form;
    if (!gravou) {
        std::fprintf(stderr, "could not write %s\n", qPrintable(arquivo));
        return 1;
    }
    std::printf("%s\n", qPrintable(arquivo));
    return 0;
}
