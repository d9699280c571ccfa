// A picture of the invoice types' register for the README, rendered
// offscreen from the real form, at the size it opens with, over a test shop
// with a few types.
//
//     build/tests/backoffice/notasfiscais/render_config_nota docs

#include "backoffice/dados/TDatacliente.h"
#include "backoffice/notasfiscais/TFrmConfigNota.h"
#include "common/consulta/Consulta.h"
#include "tests/support/Retrato.h"
#include "tests/support/ShopDatabase.h"
#include "tests/support/TestDatabase.h"

using namespace dolvero;

// The types are inserted before the form opens, so it reads them all at once. The exit code is 0
// only if the picture was written.
int main(int argc, char **argv)
{
    test::Retrato retrato(argc, argv);

    test::ShopDatabase db;
    // The fields follow the order of the columns in the INSERT below, which passes them by
    // position.
    struct Tipo
    {
        std::int64_t codigo;
        const char *descricao, *natureza, *emissor, *estoque, *preco, *altera;
        std::int64_t mesmo, stMesmo, outro, stOutro;
    };
    const Tipo tipos[] = {
        {1, "COMPRA PARA REVENDA", "E", "T", "Y", "C", "Y", 1102, 1403, 2102, 2403},
        {2, "DEVOLUÇÃO DE COMPRA", "S", "P", "Y", "C", "N", 5202, 5411, 6202, 6411},
        {3, "TRANSFERÊNCIA ENTRE LOJAS", "S", "P", "Y", "O", "N", 5152, 5409, 6152, 6409},
    };
    // The texts are UTF-8 literals, some with accents such as "DEVOLUÇÃO", so they go through
    // fromUtf8; read as Latin-1, each accented letter would become two characters.
    for (const Tipo &t : tipos)
        db.execute(QStringLiteral("INSERT INTO CONFIGURACAONOTASFISCAIS (CODIGO, DESCRICAO, NATUREZA, EMISSOR,"
                                  " ALTERARESTOQUE, TIPOPRECO, PERMITIRALTERACAOPRECO, CFOPMESMOESTADO,"
                                  " CFOPSTMESMOESTADO, CFOPOUTROESTADO, CFOPSTOUTROESTADO)"
                                  " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                   {t.codigo, QString::fromUtf8(t.descricao), QString::fromUtf8(t.natureza),
                    QString::fromUtf8(t.emissor), QString::fromUtf8(t.estoque), QString::fromUtf8(t.preco),
                    QString::fromUtf8(t.altera), t.mesmo, t.stMesmo, t.outro, t.stOutro});

    test::ScratchDir pasta;
    retaguarda::TDatacliente dm(pasta.path());
    db.connect(dm);

    retaguarda::TFrmConfigNota form(dm);
    form.show();
    // Found by its description, so the picture shows this type whatever row the form opens on.
    form.consulta().localiza(QStringLiteral("DESCRICAO"), QStringLiteral("COMPRA PARA REVENDA"));
    return retrato.grava(form, QStringLiteral("configuracao-notas-fiscais.png")) ? 0 : 1;
}
