// A picture of the update form for the README, drawn from the real form
// during a real update over a test shop: a newer point of sale and one
// structure script, with the maker's and the shop's FTP servers on
// 127.0.0.1 and the version database on the test server, as the success
// message is shown.
//
//     build/tests/backoffice/atualizacao/render_atualiza docs
//
// Needs the Firebird server of the tests (DOLVERO_TEST_SERVER and
// DOLVERO_TEST_SYSDBA_PASSWORD, as ./setup.sh test sets them) and
// python3-pyftpdlib.

#include "tests/backoffice/atualizacao/AtualizacaoTeste.h"
#include "tests/support/Retrato.h"

#include <cstdio>

using namespace dolvero;

int main(int argc, char **argv)
{
    test::Retrato retrato(argc, argv);
    if (!test::serverAvailable()) {
        std::fprintf(stderr, "DOLVERO_TEST_SERVER and DOLVERO_TEST_SYSDBA_PASSWORD name the Firebird server.\n");
        return 1;
    }

    test::ShopDatabase db;
    test::ScratchDir pasta;
    const QString kelmo = pasta.path(QStringLiteral("kelmo"));
    const QString loja = pasta.path(QStringLiteral("loja"));
    QDir().mkpath(kelmo);
    QDir().mkpath(loja);
    test::BancoDeVersoes versoes;
    test::ServidorFtp servidorKelmo(kelmo);
    test::ServidorFtp servidorLoja(
        loja, {QStringLiteral("kelmosystem"), SenhaAplicacao, QStringLiteral("elradfmw"), -1});
    if (servidorKelmo.porta == 0 || servidorLoja.porta == 0) {
        std::fprintf(stderr, "python3-pyftpdlib is needed.\n");
        return 1;
    }

    IniFile ini(QDir(pasta.path()).filePath(QStringLiteral("dolvero.ini")));
    const QString k = retaguarda::ServidoresAtualizacao::Secao;
    ini.writeString(k, QStringLiteral("ServidorVersoes"), versoes.params().server);
    ini.writeString(k, QStringLiteral("BancoVersoes"), versoes.params().path);
    ini.writeString(k, QStringLiteral("UsuarioVersoes"), versoes.params().user);
    ini.writeString(k, QStringLiteral("SenhaVersoes"), versoes.params().password);
    ini.writeString(k, QStringLiteral("ServidorArquivos"), QStringLiteral("127.0.0.1"));
    ini.writeString(k, QStringLiteral("PortaArquivos"), QString::number(servidorKelmo.porta));
    ini.writeString(k, QStringLiteral("UsuarioArquivos"), QStringLiteral("abc"));
    ini.writeString(k, QStringLiteral("SenhaArquivos"), QStringLiteral("senha"));
    DolveroConfig config(pasta.path() + QLatin1Char('/'));
    config.writeString(QStringLiteral("ServidorFTP"), QStringLiteral("127.0.0.1"));
    config.writeString(QStringLiteral("PortaFTP"), QString::number(servidorLoja.porta));

    {
        fb::Attachment admin = db.connectAdmin();
        test::gravaVersoes(admin, test::Versoes{});
    }
    test::Versoes publicadas;
    publicadas.banco = 901;
    publicadas.pdv = {1, 0, 0, 4};
    versoes.publica(publicadas);
    versoes.publicaScript(901, QStringLiteral("CREATE TABLE T41 (X INTEGER);"));
    test::writeBytes(kelmo + QStringLiteral("/KELMOPDV.EXE_"), test::zlibDe(test::programaFalso(900000, 2)));

    retaguarda::TDatacliente dm(pasta.path());
    db.connect(dm);
    auto *form = new retaguarda::TAtualiza(dm);
    form->setAttribute(Qt::WA_DeleteOnClose, false);
    form->show();
    bool gravou = false;
    {
        DialogHost::ScopedAnswers respostas([&](const MessageRequest &pedido) {
            // The picture as the success message comes up.
            gravou = retrato.grava(*form, QStringLiteral("atualizacao.png"));
            return pedido.buttons.front();
        });
        form->BitBtn1->click();
    }
    delete form;
    return gravou ? 0 : 1;
}
